// Random buildings over the whole range the pages and the calculation
// accept: every geometric field from its smallest to its largest value, the
// roof shapes and angles with overhangs, basements with groundwater and
// surcharge, seismic and wind extremes. A building comes from its seed
// alone, so a failing one can be drawn again.
#pragma once

#include <cmath>
#include <cstdint>
#include <random>
#include <utility>

#include "calc/defaults.h"
#include "calc/input.h"

namespace kv::test {

class TSweepBuilding {
public:
    explicit TSweepBuilding(std::uint64_t seed) : Random(seed) {}

    TInput Make()
    {
        TInput in;
        ApplyBuildingDefaults(in, Pick(3));
        // Sizes spread evenly over their decades, with the ends themselves
        // now and then.
        in.B = Spread(0.1, 1000);
        in.L = Spread(0.1, 1000);
        in.hs = Spread(0.1, 12);
        in.nFloors = in.BuildType == btHall ? 1 : (Chance(0.2) ? (Chance(0.5) ? 1 : 40) : 1 + Pick(40));
        in.RoofType = Pick(3);
        in.RoofAngle = Chance(0.15) ? (Chance(0.5) ? 0.0 : 74.9) : Uniform(0, 74.9);
        in.Overhang = Chance(0.3) ? 0.0 : Spread(0.05, 10);
        in.Spacing = Spread(0.5, 15);
        in.Altitude = Uniform(0, 2000);
        in.HasBasement = Chance(0.5);
        in.Hb = Spread(0.51, 15);
        in.hw = Chance(0.3) ? 99.0 : Uniform(0, in.Hb * 1.2);
        in.qSurch = Chance(0.2) ? 0.0 : Spread(0.5, 500);
        in.phi = Uniform(10, 50);
        in.EarthType = Pick(3);
        in.agR = Chance(0.1) ? 0.0 : Uniform(0.02, 0.5);
        in.SoilClass = Pick(5);
        in.ImpClass = Pick(4);
        in.CtIdx = Pick(4);
        in.qBeh = Uniform(1, 6);
        in.vb0 = Uniform(10, 60);
        in.Terrain = Pick(5);
        in.c0 = Uniform(0.8, 1.5);
        in.SnowMode = smManual;
        in.skManual = Chance(0.1) ? 0.0 : Spread(0.1, 15);
        in.Ct = Uniform(0.5, 1.0);
        in.SnowEdge = Chance(0.5);
        in.SnowGuard = Chance(0.5);
        return in;
    }

    // A building of Make() with some of its sizes and loads far past their
    // usual upper ends (up to a hundred times), since the calculation sets
    // them no upper limit.
    TInput MakeBeyond()
    {
        TInput in = Make();
        for (auto [field, usual] : {std::pair{&TInput::B, 1000.0}, {&TInput::L, 1000.0}, {&TInput::hs, 12.0},
                                    {&TInput::Overhang, 10.0}, {&TInput::Hb, 15.0}, {&TInput::qSurch, 500.0}})
            if (Chance(0.4)) in.*field = Spread(usual, 100 * usual);
        return in;
    }

    bool Chance(double p) { return std::uniform_real_distribution<double>(0, 1)(Random) < p; }
    int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(Random); }

private:
    double Uniform(double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(Random); }
    double Spread(double lo, double hi)
    {
        if (Chance(0.08)) return Chance(0.5) ? lo : hi;
        return std::exp(Uniform(std::log(lo), std::log(hi)));
    }

    std::mt19937_64 Random;
};

}  // namespace kv::test
