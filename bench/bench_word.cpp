// Time of one Word export of the typical multi-storey building: drawing and
// PNG encoding of its figures, building the document, writing the package.
//   build/bench/bench_word [--benchmark_repetitions=9]
#include <benchmark/benchmark.h>

#include <QFileInfo>
#include <QTemporaryDir>

#include "calc/calculate.h"
#include "calc/defaults.h"
#include "word/export.h"

namespace {

void ExportMultiStorey(benchmark::State& state)
{
    kv::TInput input;
    input.ProjectName = "Novi projekt";
    kv::ApplyBuildingDefaults(input, kv::btMultiStorey);
    kv::TResults results;
    kv::TReportLines lines;
    kv::Calculate(input, results, &lines);
    const QImage logo = kv::ReportLogo();
    QTemporaryDir dir;
    const std::string path = dir.filePath(QStringLiteral("report.docx")).toStdString();
    for (auto _ : state) kv::ExportToWord(lines, input, results, logo, path, "Korvanta Analyzer", {});
    state.counters["bytes"] = static_cast<double>(QFileInfo(QString::fromStdString(path)).size());
    state.counters["lines"] = static_cast<double>(lines.size());
}
BENCHMARK(ExportMultiStorey)->Unit(benchmark::kMillisecond);

}  // namespace
