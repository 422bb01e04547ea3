// Timing of the drawings: all seven figures of the typical multi-storey
// building drawn into one bitmap, PNG encoding excluded.
//
//   build/bench/bench_draw --benchmark_repetitions=10 --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>

#include <QImage>

#include "calc/calculate.h"
#include "calc/defaults.h"
#include "draw/draw.h"

namespace {

using namespace kv;

void BM_AllSevenFigures(benchmark::State& state)
{
    SetDecimalSeparator(',');
    TInput in;
    ApplyBuildingDefaults(in, btMultiStorey);
    TResults results;
    Calculate(in, results);
    QImage bitmap;
    for (auto _ : state) {
        for (std::string_view name : FigureNames) DrawFigure(name, bitmap, in, results);
        benchmark::DoNotOptimize(bitmap.constBits());
    }
}
BENCHMARK(BM_AllSevenFigures)->Unit(benchmark::kMillisecond);

}  // namespace
