// The stages of the calculation, in the order Calculate runs them. Each
// chapter has a Compute step that fills its part of the results, including
// everything a later step, the record or a figure uses, and a Write step that
// writes its report text from the input and the record. Calculate runs the
// Write steps only for a report.
#pragma once

#include <algorithm>
#include <array>

#include "factors.h"
#include "input.h"
#include "report.h"
#include "results.h"
#include "scope.h"

namespace kv {

// A combination factor as the report prints it: one decimal, a zero as "0".
inline TNum PsiNum(double psi) { return Num(psi == 0 ? 0 : 1, psi); }

// The text line "<lead>{psi}0 = 0,6;  {psi}1 = 0,2;  {psi}2 = 0." of an action.
inline void WritePsiFactors(std::string_view lead, const TPsiFactors& p, TReport& w)
{
    w.AddText(lead, "{psi}0 = ", PsiNum(p.psi0), ";  {psi}1 = ", PsiNum(p.psi1), ";  {psi}2 = ", PsiNum(p.psi2), ".");
}

inline constexpr double kPi = 3.14159265358979323846;
inline double Radians(double degrees) { return degrees * kPi / 180.0; }

// The roof shape of the input. An index past the options stands for the last
// option (duopitch), as its option text does.
inline TRoofType RoofShape(const TInput& in)
{
    return in.RoofType == rtFlat || in.RoofType == rtMonopitch ? TRoofType(in.RoofType) : rtDuopitch;
}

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
void WriteSnow(const TInput& in, const TResults& r, const TScopeNotes& notes, TReport& w);

// Chapter 5: wind actions, EN 1991-1-4.
// The h/d columns of table 7.1 (vertical walls). Past the last one the
// table's values at that h/d are used.
inline constexpr std::array<double, 3> kWallHd{0.25, 1.0, 5.0};
// Peak velocity pressure qp (section 5.1).
void ComputePeakPressure(const TInput& in, TResults& r);
void WritePeakPressure(const TInput& in, const TResults& r, TReport& w);
// The wind directions of the roof shape, each with its wall and roof pressure
// zones and its overall force (sections 5.2 onward).
void ComputeWindDirections(const TInput& in, TResults& r);
void WriteWindDirections(const TInput& in, const TResults& r, const TScopeNotes& notes, TReport& w);
// Whether the roof of a direction has a zone I: beyond e/2 on a flat roof
// (none when d <= e/2), the leeward slope of a duopitch roof, and on a
// monopitch roof only for theta = 90.
bool HasRoofZoneI(const TInput& in, const TWindDir& dir);
// Overall force on the face the wind meets, overturning moment and storey
// shares of one direction, computed inside the direction loop, and its three
// closing report lines with
// the warnings of the limits that the force of direction i passes.
void ComputeWindForce(const TInput& in, const TResults& r, TWindDir& dir);
void WriteWindForce(const TInput& in, const TResults& r, int i, const TScopeNotes& notes, TReport& w);
// The wind load cases W1 and W2 on one frame (theta = 0), the section that ends
// the chapter. As the last wind step it throws TKvError when any wind value is
// not a finite number (input of absurd magnitude).
void ComputeWindFrame(const TInput& in, TResults& r);
void WriteWindFrame(const TInput& in, const TResults& r, TReport& w);

// Chapter 6: thermal actions on the whole building, EN 1991-1-5.
void ComputeThermal(const TInput& in, TResults& r);
void WriteThermal(const TInput& in, const TResults& r, TReport& w);

// Chapter 7: seismic action, lateral force method.
void ComputeSeismic(const TInput& in, TResults& r);
void WriteSeismic(const TInput& in, const TResults& r, const TScopeNotes& notes, TReport& w);

// Chapter 8: earth pressure on the basement wall.
void ComputeBasementWall(const TInput& in, TResults& r);
void WriteBasementWall(const TInput& in, const TResults& r, TReport& w);

// Chapter 9: load summary and combinations; the row of an action that a
// scope note concerns is marked.
void ComputeCombinations(const TInput& in, TResults& r);
void WriteSummary(const TInput& in, const TResults& r, const TScopeNotes& notes, TReport& w);
// The fundamental combinations (6.10) of the roof per m2 of plan, each
// variable action leading in turn. Imposed load on a roof of category H is
// not combined with snow or wind (EN 1991-1-1 3.3.2(1)).
struct TRoofCombinations {
    double windPressure = 0;  // W+: the pressure part of roof surface 1 in case W2 [kN/m2]
    double snowLeading = 0, windLeading = 0, imposedH = 0;
    bool hasImposedH = false;
    double Governing() const
    {
        const double climatic = std::max(snowLeading, windLeading);
        return hasImposedH ? std::max(climatic, imposedH) : climatic;
    }
};
TRoofCombinations RoofCombinations(const TInput& in, const TResults& r);

// The most unfavourable net suction on the roof, W- = min(0; (cpe,min - cpi+) qp)
// over every computed direction and every roof zone, and where it acts (a tie
// keeps the first direction, then the first zone in the order F .. J).
struct TRoofSuction {
    double W = 0;  // [kN/m2]
    int Direction = -1, Zone = -1;  // -1 without suction anywhere
};
TRoofSuction RoofSuction(const TInput& in, const TResults& r);
// The two fundamental combinations (6.10) of the foundation totals Gk, Qk, Sk
// of the record: the floors leading and the snow leading [kN].
double FoundationFloorsLeading(const TResults& r);
double FoundationSnowLeading(const TResults& r);
// The closing note, the last line of the chapters (after chapter 10).
void WriteClosingNote(TReport& w);

}  // namespace kv
