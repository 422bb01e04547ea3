// Linear interpolation in a code table.
#pragma once

#include <span>

namespace kv {

// Y at x for the ascending abscissae X and the ordinates Y (same length):
// Y[0] at or below X[0], the last Y at or above the last X, else linear
// between the two abscissae that enclose x. Empty tables give 0; only the
// common length of X and Y is read.
double InterpolateTable(std::span<const double> X, std::span<const double> Y, double x);

}  // namespace kv
