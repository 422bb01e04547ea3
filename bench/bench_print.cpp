// Time of one PDF export of the typical multi-storey building: layout of the
// title page, contents and report, its seven figures drawn as vectors, the
// PDF written to a file; and of the same with the longest names it holds.
//   build/bench/bench_print [--benchmark_repetitions=9]
#include "bench/report_export.h"
#include "calc/version.h"
#include "print/layout.h"

namespace {

void PdfMultiStorey(benchmark::State& state)
{
    kv::bench::TimeReportExport(state, "report.pdf", [](const auto& lines, const auto& input, const auto& results,
                                                        const QImage& logo, const std::string& path) {
        kv::ExportToPdf({lines, input, results, logo, path, kv::kProgramTitle});
    });
}
BENCHMARK(PdfMultiStorey)->Unit(benchmark::kMillisecond);

// The same with the longest names a project holds: the layout of a name is
// linear in its length, so this stays near the time above.
void PdfLongestNames(benchmark::State& state)
{
    kv::bench::TimeReportExport(
        state, "report.pdf",
        [](const auto& lines, const auto& input, const auto& results, const QImage& logo, const std::string& path) {
            kv::ExportToPdf({lines, input, results, logo, path, kv::kProgramTitle});
        },
        true);
}
BENCHMARK(PdfLongestNames)->Unit(benchmark::kMillisecond);

}  // namespace
