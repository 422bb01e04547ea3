#include "calculate.h"

#include "chapters.h"
#include "scope.h"

namespace kv {
namespace {

// The input checks, in order; the first one that fails stops the calculation.
// Written as !(condition) so that a NaN fails too.
void Validate(const TInput& in)
{
    if (!(in.B > 0 && in.L > 0 && in.hs > 0 && in.nFloors >= 1 && in.nFloors <= kMaxFloors))
        throw TKvError("Neispravna geometrija građevine (B, L, h etaže, broj etaža 1-40).");
    if (in.RoofType != rtFlat && !(in.RoofAngle >= 0 && in.RoofAngle < 75))
        throw TKvError("Nagib krova mora biti između 0° i 75°.");
    if (!(in.qBeh >= 1.0))
        throw TKvError("Faktor ponašanja q mora biti >= 1,0.");
    if (in.HasBasement && !(in.Hb > 0.5 && in.phi >= 10 && in.phi <= 50))
        throw TKvError("Neispravni podaci za podrumski zid (Hb > 0,5 m, 10° <= fi <= 50°).");
    if (!(in.Spacing > 0))
        throw TKvError("Razmak okvira / utjecajna širina mora biti > 0.");
    // Iv = 1 / (c0 ln(ze/z0)): c0 = 0 makes Iv infinite and qp undefined.
    if (!(in.c0 > 0))
        throw TKvError("Faktor orografije c0 mora biti > 0.");
}

void Run(const TInput& in, TResults& r, TReportLines* lines)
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
    r.Valid = true;

    // Fields the report prints as entered (the roof point load, the
    // temperatures, ...) are finite when they come from the pages; a record
    // built by other code may not be, and then nothing is printed.
    const unsigned long nonFiniteBefore = NonFiniteNumbersFormatted();
    TReport w(lines);
    WriteGeneralData(in, r, w);
    WritePermanentLoads(in, r, w);
    WriteImposedLoads(in, r, w);
    WriteSnow(in, r, w);
    WritePeakPressure(in, r, w);
    WriteWindDirections(in, r, w);
    WriteWindFrame(in, r, w);
    WriteThermal(in, r, w);
    WriteSeismic(in, r, w);
    WriteBasementWall(in, r, w);
    WriteSummary(in, r, w);
    if (lines) WriteScopeNotes(ScopeNotes(in, r), w);  // chapter 10, only outside a limit
    if (NonFiniteNumbersFormatted() != nonFiniteBefore)
        throw TKvError("Ulazni podaci sadrže vrijednost koja nije konačan broj (NaN ili beskonačno).");
}

}  // namespace

double EffectiveRoofAngle(const TInput& Input)
{
    return Input.RoofType == rtFlat ? 0.0 : Input.RoofAngle;
}

void Calculate(const TInput& Input, TResults& Results, TReportLines* Lines)
{
    Results = TResults{};
    if (Lines) Lines->clear();
    try {
        Run(Input, Results, Lines);
    } catch (...) {
        // Nothing half-computed or half-written survives a failure.
        Results = TResults{};
        if (Lines) Lines->clear();
        throw;
    }
}

}  // namespace kv
