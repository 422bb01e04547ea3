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
#include "fileio/outputfile.h"
#include "project/binding.h"
#include "project/projectfile.h"

namespace kv {
namespace {

// The lines of a run of consecutive files, and what became of them.
struct TChunk {
    std::string Text;  // one JSON object a line
    bool Invalid = false, Unreadable = false;
};

void AppendFailed(TChunk& chunk, bool invalid, const char* message)
{
    (invalid ? chunk.Invalid : chunk.Unreadable) = true;
    chunk.Text.append(invalid ? "\"invalid\"" : "\"unreadable\"");
    chunk.Text.append(", \"message\": ").append(JsonString(message)).append("}\n");
}

// The typical pages of the building type and the record read from them, and
// the --set changes made to every project.
struct TTypical {
    TPageValues Pages;
    TInput Input;
    const std::vector<TFieldSetting>& Settings;
};

// One project file, as the single-file command line computes it: read over
// the typical pages, the input record read from the pages, Calculate without
// a report. An ordinary file goes from its entries straight into the record
// when no field is changed. Its line is appended to the chunk.
void AppendFile(TChunk& chunk, const std::string& file, const TTypical& typical, TProjectFileReader& reader,
                TInput& input, TResults& results)
{
    chunk.Text.append("{\"file\": ").append(JsonString(file));
    // A name that is not UTF-8 reads with U+FFFD in "file"; its bytes, in
    // hexadecimal, tell it from others that read alike.
    if (!IsValidUtf8(file)) {
        static constexpr char kDigits[] = "0123456789abcdef";
        chunk.Text.append(", \"file_bytes\": \"");
        for (const char c : file) {
            const auto byte = static_cast<unsigned char>(c);
            chunk.Text.push_back(kDigits[byte >> 4]);
            chunk.Text.push_back(kDigits[byte & 15]);
        }
        chunk.Text.push_back('"');
    }
    chunk.Text.append(", \"status\": ");
    const bool read = typical.Settings.empty() && file != "-" && reader.Read(file);
    TPageValues pages;
    std::string missing = read ? reader.Missing() : std::string();
    if (!read) {
        pages = typical.Pages;
        try {
            missing = LoadCliProject(file, pages);
        } catch (const TFieldError& e) {  // read, but holding input the program cannot take
            AppendFailed(chunk, true, e.what());
            return;
        } catch (const TKvError& e) {
            AppendFailed(chunk, false, e.what());
            return;
        }
        ApplyFieldSettings(typical.Settings, pages);
    }
    try {
        if (read) {
            input = typical.Input;
            ReadInput(reader.Entries(), input);
        } else {
            input = TInput{};
            ReadInput(pages, input);
        }
        Calculate(input, results);
    } catch (const TKvError& e) {
        AppendFailed(chunk, true, e.what());
        return;
    }
    chunk.Text.append("\"ok\", \"results\": ");
    std::vector<TScopeNote> notes = ScopeNotes(input, results);
    if (!missing.empty()) notes.insert(notes.begin(), MissingKeysNote(missing));
    AppendResultsJsonLine(chunk.Text, input, results, notes);
    chunk.Text.append("}\n");
}

// Chunks of files computed by the workers and handed to the writer in file
// order. The workers stay at most kAhead chunks ahead of the writer, so
// memory stays bounded however many files there are; the texts of written
// chunks go back to the workers to be filled again.
class TChunkQueue {
public:
    explicit TChunkQueue(std::size_t count) : Slots(count) {}

    // The index of the next chunk to compute and a text to fill, or nothing
    // when all are taken.
    std::optional<std::size_t> Take(std::string& text)
    {
        std::unique_lock lock(Mutex);
        Changed.wait(lock, [&] { return Stopped || Next < Written + kAhead; });
        if (Stopped || Next >= Slots.size()) return std::nullopt;
        if (!Spare.empty()) {
            text = std::move(Spare.back());
            Spare.pop_back();
        }
        text.clear();
        return Next++;
    }
    void Put(std::size_t i, TChunk chunk)
    {
        {
            std::lock_guard lock(Mutex);
            Slots[i] = std::move(chunk);
        }
        Changed.notify_all();
    }
    // Chunk i, once computed; i runs 0, 1, 2, ...
    TChunk Get(std::size_t i)
    {
        std::unique_lock lock(Mutex);
        Changed.wait(lock, [&] { return Slots[i].has_value(); });
        TChunk chunk = std::move(*Slots[i]);
        Slots[i].reset();
        return chunk;
    }
    // Chunk i is written: its text can be filled again.
    void Done(std::size_t i, std::string text)
    {
        {
            std::lock_guard lock(Mutex);
            Spare.push_back(std::move(text));
            Written = i + 1;
        }
        Changed.notify_all();
    }
    // Lets the workers go: no further chunk is handed out.
    void Stop()
    {
        {
            std::lock_guard lock(Mutex);
            Stopped = true;
        }
        Changed.notify_all();
    }

private:
    static constexpr std::size_t kAhead = 32;
    std::mutex Mutex;
    std::condition_variable Changed;
    std::vector<std::optional<TChunk>> Slots;
    std::vector<std::string> Spare;
    std::size_t Next = 0, Written = 0;
    bool Stopped = false;
};

// Files a chunk: enough that handing chunks between threads costs little,
// few enough that the output goes out in pieces of about half a megabyte.
constexpr std::size_t kChunkFiles = 32;

}  // namespace

int RunBatch(const std::string& outPath, const std::vector<std::string>& files, int type,
             const std::vector<TFieldSetting>& settings, unsigned jobs, std::ostream& out, std::ostream& err)
{
    TTypical typical{NewProjectPages(type), {}, settings};
    ReadInput(typical.Pages, typical.Input);
    const std::size_t chunks = (files.size() + kChunkFiles - 1) / kChunkFiles;
    TChunkQueue queue(chunks);
    const unsigned threads = static_cast<unsigned>(std::clamp<std::size_t>(
        jobs ? jobs : std::thread::hardware_concurrency(), 1, std::max<std::size_t>(chunks, 1)));
    std::vector<std::jthread> workers;
    for (unsigned t = 0; t < threads; ++t)
        workers.emplace_back([&] {
            // Kept from file to file: the reader's buffer, the records.
            TProjectFileReader reader;
            TInput input;
            TResults results;
            TChunk chunk;
            while (const std::optional<std::size_t> c = queue.Take(chunk.Text)) {
                chunk.Invalid = chunk.Unreadable = false;
                const std::size_t end = std::min(files.size(), (*c + 1) * kChunkFiles);
                for (std::size_t i = *c * kChunkFiles; i < end; ++i)
                    AppendFile(chunk, files[i], typical, reader, input, results);
                queue.Put(*c, std::move(chunk));
            }
        });

    // However the writer leaves (a message, or any other exception), the
    // workers are let go before they are joined.
    struct TStopOnExit {
        TChunkQueue& Queue;
        ~TStopOnExit() { Queue.Stop(); }
    } stopOnExit{queue};

    bool invalid = false, unreadable = false;
    try {
        std::optional<TOutputFile> file;
        if (outPath != "-") file.emplace(outPath);
        for (std::size_t c = 0; c < chunks; ++c) {
            TChunk chunk = queue.Get(c);
            invalid = invalid || chunk.Invalid;
            unreadable = unreadable || chunk.Unreadable;
            if (file) file->Write(chunk.Text);
            else WriteStdout(out, chunk.Text);
            queue.Done(c, std::move(chunk.Text));
        }
        if (file) file->Commit();
    } catch (const TKvError& e) {
        err << "korvanta-cli: " << e.what() << "\n";
        return exUsage;
    }
    return unreadable ? exUsage : invalid ? exRejected : exDone;
}

}  // namespace kv
