// Chapter 5, sections 5.2 onward: the wind directions and the external
// pressure zones of walls and roof, EN 1991-1-4 7.2.2 (vertical walls,
// table 7.1) and 7.2.3 to 7.2.5 (flat, monopitch and duopitch roofs,
// tables 7.2 to 7.4).
#include <algorithm>
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "calculate.h"
#include "chapters.h"
#include "interpolate.h"

namespace kv {
namespace {

// --- Wind directions --------------------------------------------------------

struct TDirection {
    std::int32_t Theta;
    std::string_view Caption;
};
constexpr TDirection kTheta0{0, "{theta} = 0{deg} (vjetar okomito na dulju stranu / sljeme)"};
constexpr TDirection kTheta180{180, "{theta} = 180{deg} (vjetar na višu stranu jednostrešnog krova)"};
constexpr TDirection kTheta90{90, "{theta} = 90{deg} (vjetar na zabat, paralelno sa sljemenom)"};

// A monopitch roof is taken on its lower eaves, its higher eaves and its gable;
// a flat or duopitch roof on its long side and its gable.
constexpr std::array<TDirection, 3> kMonopitchDirections{kTheta0, kTheta180, kTheta90};
constexpr std::array<TDirection, 2> kSymmetricDirections{kTheta0, kTheta90};

// --- Table 7.1: vertical walls ----------------------------------------------

struct TWallRow {
    std::string_view Zone;
    std::array<double, kWallHd.size()> cpe;  // cpe,10 at the h/d of kWallHd: 0.25, 1, 5
};

//                                   h/d <= 0.25   1     >= 5
constexpr TWallRow kWallA{"A", {-1.2, -1.2, -1.2}};
constexpr TWallRow kWallB{"B", {-0.8, -0.8, -0.8}};
constexpr TWallRow kWallC{"C", {-0.5, -0.5, -0.5}};
constexpr TWallRow kWallD{"D", {+0.7, +0.8, +0.8}};
constexpr TWallRow kWallE{"E", {-0.3, -0.5, -0.7}};

// Lack of correlation between windward and leeward side, 7.2.2(3).
constexpr std::array<double, 2> kCorrelationHd{1.0, 5.0};
constexpr std::array<double, 2> kCorrelation{0.85, 1.0};

// --- Table 7.2: flat roof (sharp eaves) -------------------------------------

struct TFlatRow {
    std::string_view Zone;
    double c1, c2;
};
constexpr std::array<TFlatRow, 4> kFlatRoof{{
    {"F", -1.8, -1.8},
    {"G", -1.2, -1.2},
    {"H", -0.7, -0.7},
    {"I", -0.2, +0.2},
}};

// --- Tables 7.3 and 7.4: pitched roofs, cpe,10 over the roof angle ----------

constexpr std::array<double, 6> kPitch{5, 15, 30, 45, 60, 75};  // alpha [degrees]
using TPitchRow = std::array<double, 6>;

// A zone where both suction and pressure may occur has two rows; a zone with
// one row carries it twice.
struct TPitchedRow {
    std::string_view Zone;
    std::string_view Descr;
    TPitchRow c1, c2;
};
constexpr TPitchedRow Single(std::string_view zone, std::string_view descr, const TPitchRow& c)
{
    return {zone, descr, c, c};
}

// Table 7.4a: duopitch roof, theta = 0.
//                                                       5     15    30    45    60    75
constexpr std::array<TPitchedRow, 5> kDuopitch0{{
    {"F", "kut privjetrene strehe e/4 x e/10",       {-1.7, -0.9, -0.5, +0.0, +0.7, +0.8},
                                                     {+0.0, +0.2, +0.7, +0.7, +0.7, +0.8}},
    {"G", "privjetrena streha, dubina e/10",         {-1.2, -0.8, -0.5, +0.0, +0.7, +0.8},
                                                     {+0.0, +0.2, +0.7, +0.7, +0.7, +0.8}},
    {"H", "ostatak privjetrene plohe",               {-0.6, -0.3, -0.2, +0.0, +0.7, +0.8},
                                                     {+0.0, +0.2, +0.4, +0.6, +0.7, +0.8}},
    {"I", "ostatak zavjetrene plohe",                {-0.6, -0.4, -0.4, -0.2, -0.2, -0.2},
                                                     {-0.6, +0.0, +0.0, +0.0, -0.2, -0.2}},
    {"J", "zavjetrena ploha uz sljeme, e/10",        {-0.6, -1.0, -0.5, -0.3, -0.3, -0.3},
                                                     {+0.2, +0.0, +0.0, +0.0, -0.3, -0.3}},
}};

// Table 7.4b: duopitch roof, theta = 90.
constexpr std::array<TPitchedRow, 4> kDuopitch90{{
    Single("F", "kut uz zabat e/4 x e/10",           {-1.6, -1.3, -1.1, -1.1, -1.1, -1.1}),
    Single("G", "uz zabat, dubina e/10",             {-1.3, -1.3, -1.4, -1.4, -1.2, -1.2}),
    Single("H", "od e/10 do e/2",                    {-0.7, -0.6, -0.8, -0.9, -0.8, -0.8}),
    Single("I", "ostatak krova",                     {-0.6, -0.5, -0.5, -0.5, -0.5, -0.5}),
}};

// Table 7.3a: monopitch roof, theta = 0 (wind on the lower eaves): the values
// of zones F, G and H of the duopitch roof at theta = 0.
constexpr std::array<TPitchedRow, 3> kMonopitch0{{
    {"F", "kut niže strehe e/4 x e/10", kDuopitch0[0].c1, kDuopitch0[0].c2},
    {"G", "niža streha, dubina e/10", kDuopitch0[1].c1, kDuopitch0[1].c2},
    {"H", "ostatak krova", kDuopitch0[2].c1, kDuopitch0[2].c2},
}};

// Table 7.3a: monopitch roof, theta = 180 (wind on the higher eaves).
constexpr std::array<TPitchedRow, 3> kMonopitch180{{
    Single("F", "kut više strehe e/4 x e/10",        {-2.3, -2.5, -1.1, -0.6, -0.5, -0.5}),
    Single("G", "viša streha, dubina e/10",          {-1.3, -1.3, -0.8, -0.5, -0.5, -0.5}),
    Single("H", "ostatak krova",                     {-0.8, -0.9, -0.8, -0.7, -0.5, -0.5}),
}};

// Table 7.3b: monopitch roof, theta = 90.
constexpr std::array<TPitchedRow, 4> kMonopitch90{{
    Single("F", "kut uz zabat e/4 x e/10",           {-2.1, -2.4, -2.1, -1.5, -1.2, -1.2}),
    Single("G", "uz zabat, dubina e/10",             {-1.8, -1.9, -1.5, -1.4, -1.2, -1.2}),
    Single("H", "od e/10 do e/2",                    {-0.6, -0.8, -1.0, -1.0, -1.0, -1.0}),
    Single("I", "ostatak krova",                     {-0.5, -0.7, -0.8, -0.9, -0.7, -0.5}),
}};

struct TPitchedCase {
    TRoofType Roof;
    std::int32_t Theta;
    std::span<const TPitchedRow> Zones;
};
constexpr TPitchedCase kPitchedCases[] = {
    {rtDuopitch, 0, kDuopitch0},
    {rtDuopitch, 90, kDuopitch90},
    {rtMonopitch, 0, kMonopitch0},
    {rtMonopitch, 180, kMonopitch180},
    {rtMonopitch, 90, kMonopitch90},
};

// Below this pitch a roof is taken as flat [degrees].
constexpr double kFlatBelow = 5;

// --- Zone filling -----------------------------------------------------------

void AddWallZone(TWindDir& dir, const TWallRow& row, double length)
{
    TWallZone& zone = dir.WallZones[dir.nWall++];
    zone.Zone = row.Zone;
    zone.Len = length;
    zone.cpe = InterpolateTable(kWallHd, row.cpe, dir.hd);
}

// Adds a roof zone; its description is made of the pieces `descr`.
template <class... P>
void AddRoofZone(TWindDir& dir, std::string_view letter, double c1, double c2, double qp, const P&... descr)
{
    TRoofZone& zone = dir.RoofZones[dir.nRoof++];
    zone.Zone = letter;
    AssignPieces(zone.Descr, descr...);
    zone.cpeMin = std::min(c1, c2);
    zone.cpeMax = std::max(c1, c2);
    zone.weMin = zone.cpeMin * qp;
    zone.weMax = zone.cpeMax * qp;
}

// Figure 7.5: A and B from the windward edge over e/5 and e, C beyond e,
// D windward and E leeward face.
void FillWallZones(TWindDir& dir, double qp)
{
    const double e = dir.e, d = dir.d;
    dir.nWall = 0;
    AddWallZone(dir, kWallA, std::min(e / 5, d));
    if (e / 5 < d) AddWallZone(dir, kWallB, std::min(e, d) - e / 5);
    if (e < d) AddWallZone(dir, kWallC, d - e);
    AddWallZone(dir, kWallD, dir.b);
    AddWallZone(dir, kWallE, dir.b);
    for (int i = 0; i < dir.nWall; ++i) dir.WallZones[i].we = dir.WallZones[i].cpe * qp;
    dir.rhoCorr = InterpolateTable(kCorrelationHd, kCorrelation, dir.hd);
}

// Figure 7.6: F and G over e/10 from the windward edge, H to e/2, I beyond.
void FillFlatRoofZones(TWindDir& dir, double qp)
{
    const double e = dir.e;
    auto add = [&](const TFlatRow& row, const auto&... descr) {
        AddRoofZone(dir, row.Zone, row.c1, row.c2, qp, descr...);
    };
    add(kFlatRoof[0], "kut, e/4 x e/10 = ", Num(2, e / 4), " x ", Num(2, e / 10), " m");
    add(kFlatRoof[1], "rub, dubina e/10 = ", Num(2, e / 10), " m");
    add(kFlatRoof[2], "od e/10 do e/2 = ", Num(2, e / 2), " m");
    add(kFlatRoof[3], "ostatak krova");
}

void FillPitchedRoofZones(TWindDir& dir, std::span<const TPitchedRow> zones, double alpha, double qp)
{
    for (const TPitchedRow& z : zones)
        AddRoofZone(dir, z.Zone, InterpolateTable(kPitch, z.c1, alpha), InterpolateTable(kPitch, z.c2, alpha), qp,
                    z.Descr);
}

void FillRoofZones(const TInput& in, TWindDir& dir, double qp)
{
    const TRoofType roof = RoofShape(in);
    const double alpha = EffectiveRoofAngle(in);
    dir.nRoof = 0;
    if (roof == rtFlat || alpha < kFlatBelow) {
        FillFlatRoofZones(dir, qp);
        return;
    }
    for (const TPitchedCase& c : kPitchedCases)
        if (c.Roof == roof && c.Theta == dir.Theta) FillPitchedRoofZones(dir, c.Zones, alpha, qp);
}

// A coefficient with its sign always written: "+0,20", "-0,30".
std::string SignedNum(int decimals, double x)
{
    std::string text = FormatNum(decimals, x);
    if (text.front() != '-') text.insert(text.begin(), '+');
    return text;
}

std::span<const TDirection> Directions(const TInput& in)
{
    if (RoofShape(in) == rtMonopitch) return kMonopitchDirections;
    return kSymmetricDirections;
}

}  // namespace

bool HasRoofZoneI(const TInput& in, const TWindDir& dir)
{
    if (RoofShape(in) == rtMonopitch && EffectiveRoofAngle(in) >= kFlatBelow) return dir.Theta == 90;
    if (RoofShape(in) == rtFlat || EffectiveRoofAngle(in) < kFlatBelow) return dir.d > dir.e / 2;
    return true;
}

void ComputeWindDirections(const TInput& in, TResults& r)
{
    const std::span<const TDirection> directions = Directions(in);
    r.nDir = static_cast<std::int32_t>(directions.size());
    for (std::size_t i = 0; i < directions.size(); ++i) {
        TWindDir& dir = r.Wind[i];
        dir.Theta = directions[i].Theta;
        dir.Caption = directions[i].Caption;
        const bool acrossLength = dir.Theta != 90;  // theta 0 and 180 blow onto the long side
        dir.b = acrossLength ? in.L : in.B;
        dir.d = acrossLength ? in.B : in.L;
        dir.e = std::min(dir.b, 2 * r.h);
        dir.hd = r.h / dir.d;
        FillWallZones(dir, r.qp);
        FillRoofZones(in, dir, r.qp);
        ComputeWindForce(in, r, dir);
    }
}

void WriteWindDirections(const TInput& in, const TResults& r, const TScopeNotes& notes, TReport& w)
{
    for (int i = 0; i < r.nDir; ++i) {
        const TWindDir& dir = r.Wind[i];
        w.AddHeading2("5.", i + 2, " Smjer ", dir.Caption);
        w.AddFormula("b = ", Num(2, dir.b), " m;  d = ", Num(2, dir.d), " m;  e = min(b; 2h) = ", Num(2, dir.e),
                     " m;  h/d = ", Num(3, dir.hd));

        w.AddText("Vertikalni zidovi (tablica 7.1):");
        w.AddTableRow("Zona;Duljina [m];cpe,10;we = qp {dot} cpe [kN/m{2}];we - cpi(", SignedNum(2, in.cpiPos),
                      ");we - cpi(", SignedNum(2, in.cpiNeg), ")");
        for (int k = 0; k < dir.nWall; ++k) {
            const TWallZone& z = dir.WallZones[k];
            w.AddTableRow(z.Zone, ";", Num(2, z.Len), ";", Num(2, z.cpe), ";", Num(3, z.we), ";",
                          Num(3, z.we - in.cpiPos * r.qp), ";", Num(3, z.we - in.cpiNeg * r.qp));
        }
        w.AddBlank();

        w.AddText("Krovne plohe:");
        w.AddTableRow("Zona;Opis;cpe,10 min;cpe,10 max;we,min [kN/m{2}];we,max [kN/m{2}]");
        for (int k = 0; k < dir.nRoof; ++k) {
            const TRoofZone& z = dir.RoofZones[k];
            w.AddTableRow(z.Zone, ";", z.Descr, ";", Num(2, z.cpeMin), ";", Num(2, z.cpeMax), ";", Num(3, z.weMin), ";",
                          Num(3, z.weMax));
        }
        w.AddBlank();

        WriteWindForce(in, r, i, notes, w);
    }
    w.AddFigure("windzones", "Slika 3. Zone tlaka vjetra na zidovima i krovu ({theta} = 0{deg})");
}

}  // namespace kv
