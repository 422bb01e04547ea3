#include "cli/batch.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <ostream>
#include <thread>

#include "calc/calculate.h"
#include "calc/scope.h"
#include "cli/cli.h"
#include "cli/json.h"
#include "cli/outfile.h"
#include "project/binding.h"
#include "project/projectfile.h"

namespace kv {
namespace {

enum TFileStatus { fsOk, fsInvalid, fsUnreadable };

struct TFileOutcome {
    TFileStatus Status = fsOk;
    std::string Line;  // the JSON object with its line end
};

TFileOutcome Failed(const std::string& head, TFileStatus status, const char* message)
{
    TFileOutcome o{status, head};
    o.Line.append(status == fsInvalid ? "\"invalid\"" : "\"unreadable\"");
    o.Line.append(", \"message\": ").append(JsonString(message)).append("}\n");
    return o;
}

// The typical pages of the building type and the record read from them.
struct TTypical {
    TPageValues Pages;
    TInput Input;
};

// One project file, as the single-file command line computes it: read over
// the typical pages, the input record read from the pages, Calculate without
// a report. An ordinary file goes from its entries straight into the record.
TFileOutcome ComputeFile(const std::string& file, const TTypical& typical, TProjectFileReader& reader)
{
    const std::string head = "{\"file\": " + JsonString(file) + ", \"status\": ";
    const bool read = reader.Read(file);
    TPageValues pages;
    if (!read) {
        pages = typical.Pages;
        try {
            LoadProjectFile(QString::fromStdString(file), pages);
        } catch (const TKvError& e) {
            return Failed(head, fsUnreadable, e.what());
        }
    }
    TInput input = read ? typical.Input : TInput{};
    TResults results;
    try {
        if (read) ReadInput(reader.Entries(), input);
        else ReadInput(pages, input);
        Calculate(input, results);
    } catch (const TKvError& e) {
        return Failed(head, fsInvalid, e.what());
    }
    TFileOutcome o{fsOk, head};
    o.Line.reserve(32 * 1024);  // the results of the largest building, written without growing
    o.Line.append("\"ok\", \"results\": ");
    AppendResultsJsonLine(o.Line, results, ScopeNotes(input, results));
    o.Line.append("}\n");
    return o;
}

// Outcomes computed by the workers and handed to the writer in file order.
// The workers stay at most kAhead files ahead of the writer, so memory stays
// bounded however many files there are.
class TOutcomeQueue {
public:
    explicit TOutcomeQueue(std::size_t count) : Slots(count) {}

    // The index of the next file to compute, or nothing when all are taken.
    std::optional<std::size_t> Take()
    {
        std::unique_lock lock(Mutex);
        Changed.wait(lock, [&] { return Stopped || Next < Written + kAhead; });
        if (Stopped || Next >= Slots.size()) return std::nullopt;
        return Next++;
    }
    void Put(std::size_t i, TFileOutcome outcome)
    {
        {
            std::lock_guard lock(Mutex);
            Slots[i] = std::move(outcome);
        }
        Changed.notify_all();
    }
    // The outcome of file i, once computed; i runs 0, 1, 2, ...
    TFileOutcome Get(std::size_t i)
    {
        std::unique_lock lock(Mutex);
        Changed.wait(lock, [&] { return Slots[i].has_value(); });
        TFileOutcome outcome = std::move(*Slots[i]);
        Slots[i].reset();
        Written = i + 1;
        lock.unlock();
        Changed.notify_all();
        return outcome;
    }
    // Lets the workers go: no further file is handed out.
    void Stop()
    {
        {
            std::lock_guard lock(Mutex);
            Stopped = true;
        }
        Changed.notify_all();
    }

private:
    static constexpr std::size_t kAhead = 1024;
    std::mutex Mutex;
    std::condition_variable Changed;
    std::vector<std::optional<TFileOutcome>> Slots;
    std::size_t Next = 0, Written = 0;
    bool Stopped = false;
};

}  // namespace

int RunBatch(const std::string& outPath, const std::vector<std::string>& files, int type, std::ostream& out,
             std::ostream& err)
{
    TTypical typical{NewProjectPages(type), {}};
    ReadInput(typical.Pages, typical.Input);
    TOutcomeQueue queue(files.size());
    const unsigned threads = std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1, files.size());
    std::vector<std::jthread> workers;
    for (unsigned t = 0; t < threads; ++t)
        workers.emplace_back([&] {
            TProjectFileReader reader;
            while (const std::optional<std::size_t> i = queue.Take())
                queue.Put(*i, ComputeFile(files[*i], typical, reader));
        });

    bool invalid = false, unreadable = false;
    try {
        std::optional<TAtomicFile> file;
        if (outPath != "-") file.emplace(outPath);
        std::string buffer;  // written in pieces of about a megabyte
        auto flush = [&] {
            if (file) file->Write(buffer);
            else out << buffer;
            buffer.clear();
        };
        for (std::size_t i = 0; i < files.size(); ++i) {
            const TFileOutcome outcome = queue.Get(i);
            invalid = invalid || outcome.Status == fsInvalid;
            unreadable = unreadable || outcome.Status == fsUnreadable;
            buffer += outcome.Line;
            if (buffer.size() >= (1 << 20)) flush();
        }
        flush();
        if (file) file->Commit();
        out.flush();
    } catch (const TKvError& e) {
        queue.Stop();
        err << "korvanta-cli: " << e.what() << "\n";
        return exUsage;
    }
    return unreadable ? exUsage : invalid ? exRejected : exDone;
}

}  // namespace kv
