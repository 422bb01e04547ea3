// The timing of a report export (Word or PDF) of the typical multi-storey
// building with its figures and logo: the export into one file, again and
// again, with the file's size and the report's line count as counters.
#pragma once

#include <benchmark/benchmark.h>

#include <QFileInfo>
#include <QTemporaryDir>
#include <string>

#include "calc/calculate.h"
#include "calc/defaults.h"
#include "word/export.h"

namespace kv::bench {

// `exportTo(lines, input, results, logo, path)` writes the report to `path`.
template <class TExport>
void TimeReportExport(benchmark::State& state, const char* fileName, TExport&& exportTo)
{
    TInput input;
    input.ProjectName = "Novi projekt";
    ApplyBuildingDefaults(input, btMultiStorey);
    TResults results;
    TReportLines lines;
    Calculate(input, results, &lines);
    const QImage logo = ReportLogo();
    QTemporaryDir dir;
    const std::string path = dir.filePath(QString::fromLatin1(fileName)).toStdString();
    for (auto _ : state) exportTo(lines, input, results, logo, path);
    state.counters["bytes"] = static_cast<double>(QFileInfo(QString::fromStdString(path)).size());
    state.counters["lines"] = static_cast<double>(lines.size());
}

}  // namespace kv::bench
