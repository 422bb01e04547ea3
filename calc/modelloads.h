// The loads handed over to a structural model: the load cases of every
// action with their values per storey level, the combinations of EN 1990
// (6.10, 6.12b, 6.14b - 6.16b) as factors of those cases, and the storey
// table with masses and the torsional moments of the accidental
// eccentricities. Derived from one successful calculation; the report
// prints them as appendices C and D, the programs write them as data.
//
// Axes: x along the length L, y along the width B, z up; the origin at
// foundation level in the plan corner where the windward long wall of
// theta = 0 (wind along +y) meets the windward gable of theta = 90 (wind
// along +x). Fz is downward, Fx and Fy along the positive axes, Mz about z
// (anticlockwise seen from above).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "calc/input.h"
#include "calc/report.h"
#include "calc/results.h"

namespace kv {

// What kind of action a load case is (EN 1990 4.1.1).
enum TCaseKind : std::int32_t { ckPermanent, ckVariable, ckAccidental, ckSeismic };
std::string_view CaseKindText(std::int32_t kind);  // "stalno", "promjenjivo", "izvanredno", "potresno"

// One storey level's share of a load case, at the level's centre of mass.
struct TCaseLevel {
    double Fz = 0;          // vertical, downward [kN]
    double Fx = 0, Fy = 0;  // horizontal [kN]
    double Mz = 0;          // torsional moment [kNm]
};

struct TLoadCase {
    std::string Code;   // "G", "Q", "QH", "S", "S2", "W0+e", "W1", "T+", "Ex+e", ...
    std::string Name;   // with the report's symbol tokens
    std::int32_t Kind = ckPermanent;
    std::string Holds;  // what it holds, with the report's symbol tokens
    // Index 0 the base (z = 0, straight to the foundations), j the storey
    // level j; empty for a case not given per level (W1, W2, T).
    std::vector<TCaseLevel> Levels;
    // A column of the combinations. W1 and W2, the net wind on one plane
    // frame, stand in a frame model for the storey cases of theta = 0 and
    // take their factors.
    bool Combined = true;
};

// A value of the report that a combination gives.
struct TNamedResult {
    std::string Name;  // with the report's symbol tokens
    double Value = 0;
    int Decimals = 0;
    std::string Unit;
};

struct TCombination {
    std::string Code;     // "GSN-1", "AE-3", ...
    std::string Kind;     // "GSN (6.10)", "GSU karakteristična (6.14b)", ...
    std::string Leading;  // the code of the leading case; empty where none leads
    std::vector<double> Factors;  // one per load case, in the order of the cases (0: not in it)
    std::vector<TNamedResult> Results;
};

// One storey level of the model.
struct TModelStorey {
    std::string Caption;
    double z = 0;         // [m]
    double Mass = 0;      // W / g [t]
    double xM = 0, yM = 0;  // centre of mass, the centre of the plan [m]
    double F = 0, V = 0, M = 0;  // seismic force, storey shear, overturning moment [kN, kN, kNm]
    double MtEx = 0;  // Fi e for E along x, e = 0,05 B [kNm]
    double MtEy = 0;  // Fi e for E along y, e = 0,05 L [kNm]
    std::vector<double> Fw, MtW;  // per wind direction: storey force and Fw b/10 [kN, kNm]
};

// One scalar result of the report, for a sheet that lists them all.
struct TScalarResult {
    std::string Symbol;  // with the report's symbol tokens
    std::string Name;
    double Value = 0;
    int Decimals = 0;
    std::string Unit;
    std::string Chapter;  // "5.2", "9", ...
};

struct TModelLoads {
    std::vector<TLoadCase> Cases;
    std::vector<TCombination> Combinations;
    std::vector<TModelStorey> Storeys;  // level 1 upward
    double eEx = 0, eEy = 0;            // accidental eccentricities of E along x (0,05 B) and y (0,05 L) [m]
    std::vector<TScalarResult> Scalars;  // the report's scalar results, chapter by chapter
};

// --- Field visitors (the JSON output walks the records through these) --------

template <class V> void VisitFields(const TCaseLevel& l, V&& v)
{
    v("Fz", l.Fz); v("Fx", l.Fx); v("Fy", l.Fy); v("Mz", l.Mz);
}
template <class V> void VisitFields(const TLoadCase& c, V&& v)
{
    v("Code", c.Code); v("Name", c.Name); v("Kind", std::string(CaseKindText(c.Kind))); v("Holds", c.Holds);
    v("Levels", c.Levels); v("Combined", c.Combined);
}
template <class V> void VisitFields(const TNamedResult& n, V&& v)
{
    v("Name", n.Name); v("Value", n.Value); v("Decimals", n.Decimals); v("Unit", n.Unit);
}
template <class V> void VisitFields(const TModelStorey& s, V&& v)
{
    v("Caption", s.Caption); v("z", s.z); v("Mass", s.Mass); v("xM", s.xM); v("yM", s.yM); v("F", s.F);
    v("V", s.V); v("M", s.M); v("MtEx", s.MtEx); v("MtEy", s.MtEy); v("Fw", s.Fw); v("MtW", s.MtW);
}

// The model loads of a successful calculation (Results.Valid).
TModelLoads ModelLoads(const TInput& in, const TResults& r);

// "Prilog C. Slučajevi opterećenja za model konstrukcije" and "Prilog D.
// Kombinacije opterećenja (HRN EN 1990)".
void WriteModelLoadAppendices(const TInput& in, const TResults& r, const TModelLoads& loads, TReport& w);

}  // namespace kv
