#include "calculate.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <string_view>
#include <utility>

#include "chapters.h"
#include "modelloads.h"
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

// A layer of negative thickness, unit weight or weight describes no
// build-up (a negative roof weight lifts the building): every layer in use of
// the three sets is checked, in table order. A NaN is left to the finiteness
// checks.
void RequireLayers(const TInput& in)
{
    for (int k = lsRoof; k <= lsWall; ++k) {
        const TLayerSet& set = in.Layers[k];
        const int count = std::clamp<std::int32_t>(set.Count, 0, kMaxLayers);
        for (int i = 0; i < count; ++i) {
            const TLayer& layer = set.Items[i];
            const double columns[] = {layer.d, layer.gamma, layer.g};  // the table's columns 1 to 3
            for (int c = 0; c < 3; ++c) {
                if (!(columns[c] < 0)) continue;
                const TLayerCell cell{k, i, c + 1};
                throw TFieldError(cell, LayerCheckMessage(cell, i + 1));
            }
        }
    }
}

// The input checks, in order; the first one that fails stops the calculation.
// Each condition is written so that a NaN fails it, except the signs ("can
// not be negative"), which leave a NaN to the finiteness checks.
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
    RequireLayers(in);
    // Negative imposed loads would pull where they should press. The floor
    // loads are checked for every building type (a hall's accessible roof
    // carries qk), the roof's own only for category H, which uses it.
    Require("Uporabno opterećenje qk ne može biti negativno.", {{"qkFloor", !(in.qkFloor < 0)}});
    Require("Opterećenje pregradnih zidova qk,pr ne može biti negativno.", {{"qPart", !(in.qPart < 0)}});
    Require("Uporabno opterećenje krova qk (kat. H) ne može biti negativno.",
            {{"qkRoof", in.RoofCat != rcH || !(in.qkRoof < 0)}});
    Require("Faktor ponašanja q mora biti >= 1,0.", {{"qBeh", in.qBeh >= 1.0}});
    // A negative agR would turn every seismic force against its direction.
    Require("Referentno vršno ubrzanje tla agR ne može biti negativno.", {{"agR", !(in.agR < 0)}});
    Require("Neispravni podaci za podrumski zid (Hb > 0,5 m, 10° <= fi <= 50°).",
            {{"Hb", !in.HasBasement || in.Hb > 0.5}, {"phi", !in.HasBasement || (in.phi >= 10 && in.phi <= 50)}});
    // Ground water above the ground makes the effective stress negative; a
    // negative surcharge pulls the wall. Neither is checked without a basement.
    Require("Dubina podzemne vode hw ne može biti negativna (voda iznad razine terena).",
            {{"hw", !in.HasBasement || !(in.hw < 0)}});
    // Below the water table the soil weighs gamma,sat - gamma,w with gamma,w =
    // 10 kN/m3: at or under that it would float or weigh nothing.
    Require("Zapreminska težina zasićenog tla gama,sat mora biti > 10 kN/m3 kad je podzemna voda iznad dna "
            "podrumskog zida.",
            {{"gSat", !in.HasBasement || !(in.hw < in.Hb) || in.gSat > 10}});
    Require("Opterećenje na terenu uz podrumski zid q ne može biti negativno.",
            {{"qSurch", !in.HasBasement || !(in.qSurch < 0)}});
    Require("Razmak okvira / utjecajna širina mora biti > 0.", {{"Spacing", in.Spacing > 0}});
    // vb = cdir cseason vb0 (4.1): a negative velocity squares into a
    // positive pressure that hides the error.
    Require("Osnovna brzina vjetra vb,0 ne može biti negativna.", {{"vb0", !(in.vb0 < 0)}});
    // Iv = 1 / (c0 ln(ze/z0)): c0 = 0 makes Iv infinite and qp undefined.
    Require("Faktor orografije c0 mora biti > 0.", {{"c0", in.c0 > 0}});
    // The map value of sk is used only when no region formula is chosen, the
    // zone number Z only by the three region formulas.
    const bool mapSnow = !(in.SnowMode == smMediterranean || in.SnowMode == smAlpine || in.SnowMode == smCentralEast);
    Require("Karakteristično opterećenje snijegom na tlu sk ne može biti negativno.",
            {{"skManual", !mapSnow || !(in.skManual < 0)}});
    Require("Broj zone Z ne može biti negativan.", {{"ZoneZ", mapSnow || !(in.ZoneZ < 0)}});
}

// The loads handed over to the model are worked out while the report is
// written; a level load can overflow where the chapters' totals do not
// (a huge weight times its level's share), so they are checked here too.
bool AllFinite(const TModelLoads& m)
{
    bool finite = std::isfinite(m.eEx) && std::isfinite(m.eEy);
    auto check = [&](std::initializer_list<double> values) {
        for (double x : values) finite = finite && std::isfinite(x);
    };
    for (const TLoadCase& c : m.Cases)
        for (const TCaseLevel& l : c.Levels) check({l.Fz, l.Fx, l.Fy, l.Mz});
    for (const TCombination& c : m.Combinations) {
        for (double f : c.Factors) check({f});
        for (const TNamedResult& n : c.Results) check({n.Value});
    }
    for (const TModelStorey& s : m.Storeys) {
        check({s.z, s.Mass, s.xM, s.yM, s.F, s.V, s.M, s.MtEx, s.MtEy});
        for (double x : s.Fw) check({x});
        for (double x : s.MtW) check({x});
    }
    for (const TScalarResult& x : m.Scalars) check({x.Value});
    return finite;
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
    if (!AllFinite(ModelLoads(in, r)))
        throw TKvError("Proračun nije izvediv: ulazni podaci izvan su brojčanog opsega.");
    r.Valid = true;
}

// The chapters of the report. Every value they print is computed and
// checked by then: writing cannot fail.
void Write(const TInput& in, const TResults& r, TReportLines& lines, const TInputListing* listing,
           TTableNumbers* numbers)
{
    TReport w(&lines, numbers);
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
    WriteModelLoadAppendices(in, r, ModelLoads(in, r), w);
}

// Resets a record to all zero by copying an empty one over it: its texts
// keep their memory, so the next calculation writes them without allocating.
void Reset(TResults& r)
{
    static const TResults empty{};
    r = empty;
}

}  // namespace

std::string LayerCheckMessage(const TLayerCell& cell, int row)
{
    static constexpr std::string_view kWhat[] = {"Debljina sloja d", "Zapreminska težina sloja gama",
                                                 "Težina sloja g"};
    return std::string(kWhat[std::clamp(cell.Column, 1, 3) - 1]) + " ne može biti negativna (slojevi \"" +
           std::string(OptionText(static_cast<TLayerSetKind>(cell.Set))) + "\", red " + std::to_string(row) + ").";
}

double EffectiveRoofAngle(const TInput& Input)
{
    return Input.RoofType == rtFlat ? 0.0 : Input.RoofAngle;
}

void Calculate(const TInput& Input, TResults& Results, TReportLines* Lines, const TInputListing* Listing,
               TTableNumbers* Numbers)
{
    Reset(Results);
    try {
        Compute(Input, Results);
        // The report is written over the lines of the last one, so that their
        // memory serves again.
        if (Lines) Write(Input, Results, *Lines, Listing, Numbers);
    } catch (...) {
        // Nothing half-computed or half-written survives a failure.
        Reset(Results);
        if (Lines) Lines->clear();
        if (Numbers) Numbers->clear();
        throw;
    }
}

}  // namespace kv
