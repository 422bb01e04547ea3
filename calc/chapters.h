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

// Chapter 2: permanent loads of the roof, floor and wall build-ups, EN 1991-1-1.
void ComputePermanentLoads(const TInput& in, TResults& r);
void WritePermanentLoads(const TInput& in, const TResults& r, TReport& w);

// Chapter 3: imposed floor and roof loads, EN 1991-1-1, with their EN 1990 factors.
void ComputeImposedLoads(const TInput& in, TResults& r);
void WriteImposedLoads(const TInput& in, const TResults& r, TReport& w);

// Chapter 4: snow on the roof, EN 1991-1-3.
void ComputeSnow(const TInput& in, TResults& r);
void WriteSnow(const TInput& in, const TResults& r, TReport& w);

// Chapter 6: thermal actions on the whole building, EN 1991-1-5.
void ComputeThermal(const TInput& in, TResults& r);
void WriteThermal(const TInput& in, const TResults& r, TReport& w);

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
