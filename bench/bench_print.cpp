// Time of one PDF export of the typical multi-storey building: layout of the
// title page, contents and report, its seven figures drawn as vectors, the
// PDF written to a file.
//   build/bench/bench_print [--benchmark_repetitions=9]
#include <benchmark/benchmark.h>

#include <QFileInfo>
#include <QTemporaryDir>

#include "calc/calculate.h"
#include "calc/defaults.h"
#include "calc/version.h"
#include "print/layout.h"
#include "word/export.h"

namespace {

void PdfMultiStorey(benchmark::State& state)
{
    kv::TInput input;
    kv::ApplyBuildingDefaults(input, kv::btMultiStorey);
    kv::TResults results;
    kv::TReportLines lines;
    kv::Calculate(input, results, &lines);
    const QImage logo = kv::ReportLogo();
    QTemporaryDir dir;
    const std::string path = dir.filePath(QStringLiteral("report.pdf")).toStdString();
    for (auto _ : state) kv::ExportToPdf(lines, input, results, logo, path, kv::kProgramTitle, {});
    state.counters["bytes"] = static_cast<double>(QFileInfo(QString::fromStdString(path)).size());
    state.counters["lines"] = static_cast<double>(lines.size());
}
BENCHMARK(PdfMultiStorey)->Unit(benchmark::kMillisecond);

}  // namespace
