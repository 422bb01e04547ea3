#include "calculate.h"

#include <cmath>
#include <initializer_list>
#include <utility>

#include "chapters.h"
#include "scope.h"

namespace kv {
namespace {

// One input check: the fields it names with whether each passes, in the
// order the window shows them; the first that fails is reported.
void Require(const char* message, std::initializer_list<std::pair<const char*, bool>> fields)
{
    for (const auto& [key, passes] : fields)
        if (!passes) throw TFieldError(key, message);
}

// The input checks, in order; the first one that fails stops the calculation.
// Each condition is written so that a NaN fails it, except the three signs
// below that a NaN leaves to the finiteness checks.
void Validate(const TInput& in)
{
    Require("Neispravna geometrija građevine (B, L, h etaže, broj etaža 1-40).",
            {{"B", in.B > 0}, {"L", in.L > 0}, {"nFloors", in.nFloors >= 1 && in.nFloors <= kMaxFloors},
             {"hs", in.hs > 0}});
    // A hall is a single storey: its eaves height is hs, and more storeys
    // would stand beside a total height of several.
    Require("Hala ima jednu etažu: broj nadzemnih etaža n mora biti 1.",
            {{"nFloors", in.BuildType != btHall || in.nFloors == 1}});
    Require("Nagib krova mora biti između 0° i 75°.",
            {{"RoofAngle", in.RoofType == rtFlat || (in.RoofAngle >= 0 && in.RoofAngle < 75)}});
    // A negative overhang would describe a roof that does not cover the
    // walls (and, past half the width, none at all).
    Require("Prepust krova ne smije biti negativan.", {{"Overhang", in.Overhang >= 0}});
    Require("Faktor ponašanja q mora biti >= 1,0.", {{"qBeh", in.qBeh >= 1.0}});
    Require("Neispravni podaci za podrumski zid (Hb > 0,5 m, 10° <= fi <= 50°).",
            {{"Hb", !in.HasBasement || in.Hb > 0.5}, {"phi", !in.HasBasement || (in.phi >= 10 && in.phi <= 50)}});
    // Ground water above the ground makes the effective stress negative; a
    // negative surcharge pulls the wall. Neither is checked without a basement.
    Require("Dubina podzemne vode hw ne može biti negativna (voda iznad razine terena).",
            {{"hw", !in.HasBasement || !(in.hw < 0)}});
    Require("Opterećenje na terenu uz podrumski zid q ne može biti negativno.",
            {{"qSurch", !in.HasBasement || !(in.qSurch < 0)}});
    Require("Razmak okvira / utjecajna širina mora biti > 0.", {{"Spacing", in.Spacing > 0}});
    // Iv = 1 / (c0 ln(ze/z0)): c0 = 0 makes Iv infinite and qp undefined.
    Require("Faktor orografije c0 mora biti > 0.", {{"c0", in.c0 > 0}});
    // The map value of sk is used only when no region formula is chosen.
    const bool mapSnow = !(in.SnowMode == smMediterranean || in.SnowMode == smAlpine || in.SnowMode == smCentralEast);
    Require("Karakteristično opterećenje snijegom na tlu sk ne može biti negativno.",
            {{"skManual", !mapSnow || !(in.skManual < 0)}});
}

// Every input field the report prints as entered, and the printed values
// that are worked out from the record while the report is written, must be
// finite numbers: no "nan" or "inf" is ever printed. The fields of the record
// itself are checked by AllFinite; an input field that enters a checked
// result (the layers through gk, Ct through s, ...) fails there first. The
// check is made whether or not a report is written, so that a calculation
// without lines accepts exactly what one with lines accepts.
void RequirePrintableInput(const TInput& in, const TResults& r)
{
    bool finite = true;
    auto check = [&](std::initializer_list<double> values) {
        for (double x : values) finite = finite && std::isfinite(x);
    };
    check({in.B, in.L, in.hs, in.RoofAngle, in.Overhang, in.Altitude, in.Spacing, in.ZoneZ, in.Ct, in.cdir,
           in.cseason, in.vb0, in.c0, in.cpiPos, in.cpiNeg, in.Tmax, in.Tmin, in.T0, in.agR, in.qBeh});
    if (in.HasBasement) check({in.Hb, in.phi, in.gSoil, in.qSurch});
    if (in.HasBasement && in.hw < r.Hb) check({in.hw, in.gSat});
    if (in.BuildType != btHall) check({in.qkFloor, in.qPart});
    if (in.RoofCat == rcH) check({in.qkRoof, in.QRoofPt});
    if (in.Heated) check({in.TinS, in.TinW});
    // The wall tables print we - cpi qp for both internal pressures.
    for (int i = 0; i < r.nDir; ++i)
        for (int k = 0; k < r.Wind[i].nWall; ++k) {
            const double we = r.Wind[i].WallZones[k].we;
            check({we - in.cpiPos * r.qp, we - in.cpiNeg * r.qp});
        }
    if (!finite)
        throw TKvError("Ulazni podaci sadrže vrijednost koja nije konačan broj (NaN ili beskonačno).");
}

void Compute(const TInput& in, TResults& r)
{
    Validate(in);
    ComputeGeometry(in, r);
    ComputePermanentLoads(in, r);
    ComputeImposedLoads(in, r);
    ComputeSnow(in, r);
    ComputePeakPressure(in, r);
    ComputeWindDirections(in, r);
    ComputeWindFrame(in, r);
    ComputeThermal(in, r);
    ComputeSeismic(in, r);
    ComputeBasementWall(in, r);
    ComputeCombinations(in, r);
    // The chapters stop on their own overflows with a message of their own;
    // this last net keeps any other "inf" or "nan" out of the record and the report.
    if (!AllFinite(r))
        throw TKvError("Proračun nije izvediv: ulazni podaci izvan su brojčanog opsega.");
    RequirePrintableInput(in, r);
    r.Valid = true;
}

// The chapters of the report. Every value they print is computed and
// checked by then: writing cannot fail.
void Write(const TInput& in, const TResults& r, TReportLines& lines, const TInputListing* listing)
{
    TReport w(&lines);
    const TScopeNotes notes = ScopeNotes(in, r);
    WriteGeneralData(in, r, w);
    WritePermanentLoads(in, r, w);
    WriteImposedLoads(in, r, w);
    WriteSnow(in, r, notes, w);
    WritePeakPressure(in, r, w);
    WriteWindDirections(in, r, notes, w);
    WriteWindFrame(in, r, w);
    WriteThermal(in, r, w);
    WriteSeismic(in, r, notes, w);
    WriteBasementWall(in, r, w);
    WriteSummary(in, r, notes, w);
    WriteScopeNotes(notes, w);  // chapter 10, only outside a limit
    WriteClosingNote(w);
    if (listing) WriteInputAppendix(*listing, w);
    WriteLevelAppendix(r, notes, w);
}

// Resets a record to all zero by copying an empty one over it: its texts
// keep their memory, so the next calculation writes them without allocating.
void Reset(TResults& r)
{
    static const TResults empty{};
    r = empty;
}

}  // namespace

double EffectiveRoofAngle(const TInput& Input)
{
    return Input.RoofType == rtFlat ? 0.0 : Input.RoofAngle;
}

void Calculate(const TInput& Input, TResults& Results, TReportLines* Lines, const TInputListing* Listing)
{
    Reset(Results);
    try {
        Compute(Input, Results);
        // The report is written over the lines of the last one, so that their
        // memory serves again.
        if (Lines) Write(Input, Results, *Lines, Listing);
    } catch (...) {
        // Nothing half-computed or half-written survives a failure.
        Reset(Results);
        if (Lines) Lines->clear();
        throw;
    }
}

}  // namespace kv
