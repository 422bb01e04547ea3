// Time of one Word export of the typical multi-storey building: drawing and
// PNG encoding of its figures, building the document, writing the package.
//   build/bench/bench_word [--benchmark_repetitions=9]
#include "bench/report_export.h"

namespace {

void ExportMultiStorey(benchmark::State& state)
{
    kv::bench::TimeReportExport(state, "report.docx", [](const auto& lines, const auto& input, const auto& results,
                                                         const QImage& logo, const std::string& path) {
        kv::ExportToWord({lines, input, results, logo, path, "Korvanta Analyzer"});
    });
}
BENCHMARK(ExportMultiStorey)->Unit(benchmark::kMillisecond);

}  // namespace
