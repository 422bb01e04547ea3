// The stages of the calculation, in the order Calculate runs them. Each
// chapter has a Compute step that fills its part of the results and a Write
// step that writes its report text; a TReport without a target writes nothing.
#pragma once

#include "input.h"
#include "report.h"
#include "results.h"

namespace kv {

inline constexpr double kPi = 3.14159265358979323846;
inline double Radians(double degrees) { return degrees * kPi / 180.0; }

// Chapter 1: general data and the derived geometry.
void ComputeGeometry(const TInput& in, TResults& r);
void WriteGeneralData(const TInput& in, const TResults& r, TReport& w);

// Chapter 7: seismic action, lateral force method.
void ComputeSeismic(const TInput& in, TResults& r);
void WriteSeismic(const TInput& in, const TResults& r, TReport& w);

// Chapter 8: earth pressure on the basement wall.
void ComputeBasementWall(const TInput& in, TResults& r);
void WriteBasementWall(const TInput& in, const TResults& r, TReport& w);

// Chapter 9: load summary and combinations.
void ComputeCombinations(const TInput& in, TResults& r);
void WriteSummary(const TInput& in, const TResults& r, TReport& w);

}  // namespace kv
