// The design response spectrum of EN 1998-1, shared by the seismic chapter and
// the spectrum drawing.
#pragma once

namespace kv {

// Lower-bound factor beta of the design spectrum, EN 1998-1 3.2.2.5(4).
inline constexpr double kSpectrumBeta = 0.2;

// The branch of the type 1 design spectrum that a period falls in:
// 1 for T <= TB, 2 for T <= TC, 3 for T <= TD, 4 beyond TD.
int SpectrumBranch(double T, double TB, double TC, double TD);

// Design spectrum ordinate Sd(T) in the unit of ag (g), EN 1998-1 (3.13) -
// (3.16). The first two branches have no lower bound, the last two never fall
// below beta * ag. q is the behaviour factor (at least 1 after validation);
// TB, TC > 0 come from the ground-type table.
double DesignSpectrum(double T, double ag, double S, double TB, double TC, double TD, double q);

}  // namespace kv
