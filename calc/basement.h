// Numerical analysis of a 1,0 m strip of the basement wall, shared by the
// earth-pressure chapter and the basement-wall drawing.
#pragma once

#include "results.h"

namespace kv {

// Integral of a diagram over the 101 wall stations by the trapezoid rule.
double TrapezoidIntegral(const TWallArray& a, double dz);

// Moments and slab reaction of a wall strip fixed at the foundation (z = Hb)
// and pinned at the slab (z = 0) under the pressures p [kPa] at the stations z.
struct TWallBeam {
    TWallArray M{};  // bending moment at each station [kNm/m]; positive: tension on the soil side
    double R = 0;    // reaction of the slab at the top [kN/m]
};
TWallBeam WallBeamAnalysis(const TWallArray& p, const TWallArray& z, double Hb, double dz);

}  // namespace kv
