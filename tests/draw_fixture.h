// Hand-filled results for the drawing tests: the geometry from Calculate and
// plausible values for every chapter a figure reads, so the figures can be
// checked without depending on the load chapters.
#pragma once

#include <algorithm>
#include <cmath>

#include "calc/calculate.h"
#include "calc/defaults.h"

namespace kv::test {

inline void FillFigureResults(const TInput& in, TResults& r)
{
    Calculate(in, r);
    // snow
    r.sk = 1.25; r.mu1 = 0.8; r.Ce = 1.0; r.s = 1.0; r.sHalf = 0.5; r.se = 0.133; r.Fs = 1.2;
    r.sFrame = r.s * in.Spacing;
    // wind, direction 0: b = L, d = B
    r.qp = 0.951;
    r.nDir = 2;
    TWindDir& w = r.Wind[0];
    w.Caption = "{theta} = 0{deg}";
    w.b = in.L; w.d = in.B; w.e = std::min(in.L, 2 * r.h);
    w.nWall = 0;
    auto wall = [&](const char* zone, double len, double cpe) { w.WallZones[w.nWall++] = {zone, len, cpe, cpe * r.qp}; };
    if (w.e < in.B) {
        wall("A", w.e / 5, -1.2); wall("B", w.e - w.e / 5, -0.8); wall("C", in.B - w.e, -0.5);
    } else if (w.e < 5 * in.B) {
        wall("A", w.e / 5, -1.2); wall("B", in.B - w.e / 5, -0.8);
    } else {
        wall("A", in.B, -1.2);
    }
    wall("D", in.L, 0.72); wall("E", in.L, -0.36);
    w.nRoof = 0;
    auto roof = [&](const char* zone, double lo, double hi) { w.RoofZones[w.nRoof++] = {zone, "", lo, hi, lo * r.qp, hi * r.qp}; };
    roof("F", -1.8, -1.8); roof("G", -1.2, -1.2); roof("H", -0.7, -0.7); roof("I", -0.2, 0.2);
    if (in.RoofType == rtDuopitch && in.RoofAngle >= 5) roof("J", -0.6, 0.2);
    const double e0 = in.Spacing;
    r.Frame[0] = {"Slučaj 1: c{rho}i = +0,2", 0.2, (0.72 - 0.2) * r.qp * e0, (-0.36 - 0.2) * r.qp * e0,
                  (-0.7 - 0.2) * r.qp * e0, (-0.2 - 0.2) * r.qp * e0, -0.7, -0.2};
    r.Frame[1] = {"Slučaj 2: cpi = -0,3", -0.3, (0.72 + 0.3) * r.qp * e0, (-0.36 + 0.3) * r.qp * e0,
                  (-0.7 + 0.3) * r.qp * e0, (0.2 + 0.3) * r.qp * e0, -0.7, 0.2};
    // seismic
    r.gammaI = 1.0; r.ag = 0.2; r.S = 1.2; r.TB = 0.15; r.TC = 0.5; r.TD = 2.0;
    r.T1 = 0.075 * std::pow(r.he, 0.75);
    const double q = in.qBeh > 0 ? in.qBeh : 1.5;
    r.Sd = r.T1 <= r.TC ? r.ag * r.S * 2.5 / q : std::max(r.ag * r.S * 2.5 / q * r.TC / r.T1, 0.2 * r.ag);
    r.lambda = in.nFloors > 2 ? 0.85 : 1.0;
    r.nLevels = in.nFloors;
    r.W = 0;
    double sumWz = 0;
    for (int j = 0; j < r.nLevels; ++j) {
        TLevel& l = r.Levels[j];
        l.z = (j + 1) * in.hs;
        l.W = (j + 1 == r.nLevels ? 6.5 : 9.0) * r.A;
        r.W += l.W;
        sumWz += l.W * l.z;
    }
    r.Fb = r.Sd * r.lambda * r.W;
    for (int j = 0; j < r.nLevels; ++j) r.Levels[j].F = r.Fb * r.Levels[j].W * r.Levels[j].z / sumWz;
    for (int j = r.nLevels - 1; j >= 0; --j) {
        r.Levels[j].V = r.Levels[j].F + (j + 1 < r.nLevels ? r.Levels[j + 1].V : 0);
        double m = 0;
        for (int k = j; k < r.nLevels; ++k) m += r.Levels[k].F * (r.Levels[k].z - j * in.hs);
        r.Levels[j].M = m;
    }
    // basement wall: propped cantilever, pinned at the top, fixed at the foot
    if (in.HasBasement) {
        r.K = 0.5; r.Hb = in.Hb;
        const double H = r.Hb;
        for (int i = 0; i < kWallStations; ++i) {
            const double z = i * H / 100;
            r.zWall[i] = z;
            r.ehG[i] = r.K * 19 * z;
            r.uW[i] = 0;
            r.ehQ[i] = r.K * 5;
            r.ehAE[i] = 4.0 * (1 - z / H);
        }
        // triangular load p1 at the foot plus uniform p0
        const double p1 = 1.35 * r.K * 19 * H, p0 = 1.5 * r.K * 5;
        r.RTopULS = p1 * H / 10 + 3 * p0 * H / 8;
        for (int i = 0; i < kWallStations; ++i) {
            const double z = r.zWall[i];
            r.MWallULS[i] = r.RTopULS * z - p0 * z * z / 2 - p1 * z * z * z / (6 * H);
            r.MWallAE[i] = 0.7 * r.MWallULS[i];
        }
        r.MBaseULS = r.MWallULS[100]; r.MBaseAE = r.MWallAE[100];
        r.MSpanULS = *std::max_element(r.MWallULS.begin(), r.MWallULS.end());
        r.MSpanAE = 0.7 * r.MSpanULS;
    }
}

}  // namespace kv::test
