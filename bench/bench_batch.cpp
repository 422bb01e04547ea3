// Timing of the batch mode: korvanta-cli --jsonl over 10,000 project files
// made from the three typical buildings with varied dimensions, with the
// output to a file in the same temporary folder. Reports files per second.
//
//   build/bench/bench_batch --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
//
// BM_OpenLargestProject: the largest project file the size limit admits,
// opened the careful way (batch:0) and by the batch reader (batch:1).
//
// "bench_batch --write-projects DIR" only writes the files into DIR (made if
// missing) and exits, for timing or comparing korvanta-cli runs over them.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <unistd.h>
#include <vector>

#include "calc/report.h"
#include "cli/cli.h"
#include "project/binding.h"
#include "project/pagevalues.h"
#include "project/projectfile.h"

namespace {

namespace fs = std::filesystem;
using namespace kv;

constexpr int kFiles = 10000;

// The project files, made once: building type i % 3, width, length and
// storeys varied with i.
class TProjects {
public:
    explicit TProjects(fs::path dir, bool keep = false) : Dir(std::move(dir)), Keep(keep)
    {
        fs::create_directories(Dir);
        SetDecimalSeparator('.');
        for (int i = 0; i < kFiles; ++i) {
            const int type = i % 3;
            TPageValues pages = NewProjectPages(type);
            SetNumber(pages, "B", 6 + (i % 37) * 0.5);
            SetNumber(pages, "L", 10 + (i % 53) * 0.75);
            if (type != btHall) SetNumber(pages, "nFloors", 1 + i % 12);
            const std::string path = (Dir / ("p" + std::to_string(i) + ".kvr")).string();
            const QByteArray bytes = ProjectFileBytes(pages);
            std::ofstream(path, std::ios::binary).write(bytes.constData(), bytes.size());
            Files.push_back(path);
        }
    }
    ~TProjects()
    {
        if (!Keep) fs::remove_all(Dir);
    }
    fs::path Dir;
    bool Keep;
    std::vector<std::string> Files;
};

const TProjects& Projects()
{
    static const TProjects projects(fs::temp_directory_path() / ("kv-bench-batch-" + std::to_string(::getpid())));
    return projects;
}

void BM_Jsonl(benchmark::State& state)
{
    const TProjects& p = Projects();
    std::vector<std::string> args{"--decimal-separator", ",", "--jsonl", (p.Dir / "out.jsonl").string()};
    args.insert(args.end(), p.Files.begin(), p.Files.end());
    for (auto _ : state) {
        std::ostringstream out, err;
        if (RunCli(args, out, err) != exDone) state.SkipWithError(err.str().c_str());
    }
    state.counters["files_per_second"] =
        benchmark::Counter(static_cast<double>(kFiles) * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate);
    state.counters["output_MB"] = static_cast<double>(fs::file_size(p.Dir / "out.jsonl")) / 1e6;
}

// Opening the largest project file the size limit admits, a million one-key
// sections in Windows-1250, the careful way (LoadProjectFile) and the batch
// way (TProjectFileReader).
void BM_OpenLargestProject(benchmark::State& state)
{
    const fs::path path = fs::temp_directory_path() / ("kv-bench-large-" + std::to_string(::getpid()) + ".kvr");
    {
        std::string bytes = "[Input]\r\nProjectName=Ku\xe6\x61\r\nB=7.5\r\n";
        for (int i = 0; bytes.size() + 40 < static_cast<std::size_t>(kMaxProjectFileSize); ++i)
            bytes += "[s" + std::to_string(i) + "]\r\nk" + std::to_string(i) + "=\x9a\r\n";
        std::ofstream(path, std::ios::binary) << bytes;
    }
    const bool careful = state.range(0) == 0;
    TPageValues pages = NewProjectPages(0);
    TProjectFileReader reader;
    for (auto _ : state) {
        if (careful) LoadProjectFile(QString::fromStdString(path.string()), pages);
        else benchmark::DoNotOptimize(reader.Read(path.string()));
    }
    fs::remove(path);
}

}  // namespace

BENCHMARK(BM_Jsonl)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_OpenLargestProject)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->ArgNames({"batch"});

int main(int argc, char** argv)
{
    if (argc == 3 && std::string_view(argv[1]) == "--write-projects") {
        const TProjects projects(argv[2], true);
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
