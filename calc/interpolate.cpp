#include "interpolate.h"

#include <algorithm>
#include <limits>

namespace kv {

double InterpolateTable(std::span<const double> X, std::span<const double> Y, double x)
{
    const std::size_t count = std::min(X.size(), Y.size());
    if (count == 0) return 0;
    const std::size_t n = count - 1;
    if (x <= X[0]) return Y[0];
    if (x >= X[n]) return Y[n];
    for (std::size_t i = 0; i < n; ++i)
        if (x <= X[i + 1]) return Y[i] + (Y[i + 1] - Y[i]) * (x - X[i]) / (X[i + 1] - X[i]);
    return std::numeric_limits<double>::quiet_NaN();  // x is NaN: no interval holds it
}

}  // namespace kv
