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
#include "project/fields.h"
#include "word/export.h"

namespace kv::bench {

// `exportTo(lines, input, results, logo, path)` writes the report to `path`.
// With `longNames`, the project's name and every layer's name are as long as
// a text field holds (kMaxTextLength), of "[" that no line can break at, as
// the worst accepted input.
template <class TExport>
void TimeReportExport(benchmark::State& state, const char* fileName, TExport&& exportTo, bool longNames = false)
{
    TInput input;
    input.ProjectName = "Novi projekt";
    ApplyBuildingDefaults(input, btMultiStorey);
    if (longNames) {
        input.ProjectName.assign(kMaxTextLength, '[');
        for (TLayerSet& set : input.Layers)
            for (int j = 0; j < set.Count; ++j) set.Items[static_cast<std::size_t>(j)].Name.assign(kMaxTextLength, 'W');
    }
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
