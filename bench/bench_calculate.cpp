// Timing of Calculate: the typical buildings and a 40-storey building with 30
// layers in each build-up, each with and without the report lines.
//
//   build/bench/bench_calculate --benchmark_repetitions=10 --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "calc/calculate.h"
#include "calc/defaults.h"

namespace {

using namespace kv;

TInput Typical(int type)
{
    TInput in;
    ApplyBuildingDefaults(in, type);
    return in;
}

TInput FortyStoreys()
{
    TInput in = Typical(btMultiStorey);
    in.nFloors = kMaxFloors;
    for (TLayerSet& set : in.Layers) {
        set = TLayerSet{};
        for (int i = 0; i < kMaxLayers; ++i) AddLayer(set, "Sloj " + std::to_string(i + 1), 0.01, 20, 0);
    }
    return in;
}

void Run(benchmark::State& state, const TInput& in, bool withLines)
{
    SetDecimalSeparator(',');
    // The records live on the heap, as the window keeps them: on the
    // stack their place moves with each process (address randomisation), and
    // some places alias the report lines' memory in the caches' eyes (same
    // address modulo 4 KiB), which made every third run or so a third slower.
    const auto input = std::make_unique<TInput>(in);
    const auto results = std::make_unique<TResults>();
    TReportLines lines;
    for (auto _ : state) {
        Calculate(*input, *results, withLines ? &lines : nullptr);
        benchmark::DoNotOptimize(*results);
        benchmark::DoNotOptimize(lines.data());
    }
    state.counters["lines"] = static_cast<double>(lines.size());
}

void BM_House(benchmark::State& s) { Run(s, Typical(btFamilyHouse), true); }
void BM_MultiStorey(benchmark::State& s) { Run(s, Typical(btMultiStorey), true); }
void BM_Hall(benchmark::State& s) { Run(s, Typical(btHall), true); }
void BM_FortyStoreys(benchmark::State& s) { Run(s, FortyStoreys(), true); }
void BM_House_NoLines(benchmark::State& s) { Run(s, Typical(btFamilyHouse), false); }
void BM_MultiStorey_NoLines(benchmark::State& s) { Run(s, Typical(btMultiStorey), false); }
void BM_Hall_NoLines(benchmark::State& s) { Run(s, Typical(btHall), false); }
void BM_FortyStoreys_NoLines(benchmark::State& s) { Run(s, FortyStoreys(), false); }

}  // namespace

BENCHMARK(BM_House)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MultiStorey)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Hall)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FortyStoreys)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_House_NoLines)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MultiStorey_NoLines)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Hall_NoLines)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FortyStoreys_NoLines)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
