// Chapter 5: overall wind force of each direction (EN 1991-1-4 7.2.2(3), net
// pressure of the windward face D and the leeward face E with the lack of
// correlation factor) and the net wind load cases on one frame or strip of
// width e0 for theta = 0 (external minus internal pressure, 5.2 and 7.2.9).
#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

#include "calculate.h"
#include "chapters.h"

namespace kv {
namespace {

double WallCpe(const TWindDir& dir, std::string_view zone)
{
    for (int i = 0; i < dir.nWall; ++i)
        if (dir.WallZones[i].Zone == zone) return dir.WallZones[i].cpe;
    return 0;  // D and E exist in every direction
}

// The two frame cases: internal overpressure with the roof's suction values
// (roof uplift) and internal suction with its pressure values.
struct TFrameCase {
    std::string_view Caption;  // followed by cpi and ")"
    double TInput::*cpi;
    double TRoofZone::*cpeRoof;
};
constexpr TFrameCase kFrameCases[2] = {
    {"W1 - odizanje krova (cpe,min, cpi = ", &TInput::cpiPos, &TRoofZone::cpeMin},
    {"W2 - pritisak na krov (cpe,max, cpi = ", &TInput::cpiNeg, &TRoofZone::cpeMax},
};

// Input of absurd magnitude (a velocity of 1e200 m/s, an orography factor of
// 1e-320) overflows the arithmetic; such a run stops here with a message, so
// no "inf" or "nan" ever reaches the report.
void RequireFiniteWind(const TResults& r)
{
    bool finite = AllFinite(r.Wind) && AllFinite(r.Frame);
    for (double x : {r.z0, r.zmin, r.ze, r.kr, r.cr, r.vb, r.vm, r.Iv, r.qb, r.qp}) finite = finite && std::isfinite(x);
    if (!finite)
        throw TKvError("Djelovanje vjetra nije izračunljivo: ulazni podaci (dimenzije, vb,0, cdir, cseason, c0) "
                       "izvan su brojčanog opsega.");
}

}  // namespace

void ComputeWindForce(const TInput& in, const TResults& r, TWindDir& dir)
{
    // Net force per metre of wall height [kN/m].
    const double perMetre = (WallCpe(dir, "D") - WallCpe(dir, "E")) * dir.rhoCorr * r.qp * dir.b;
    dir.Fw = perMetre * r.he;
    dir.Mw = dir.Fw * r.he / 2;  // resultant at mid-height of the walls
    // Each floor level takes one storey height, the top level half of one; the
    // lower half of the ground storey goes straight to the foundation.
    for (int j = 1; j <= in.nFloors && j <= kMaxFloors; ++j)
        dir.FwLevel[j] = perMetre * in.hs * (j == in.nFloors ? 0.5 : 1.0);
}

void WriteWindForce(const TResults& r, int i, const TScopeNotes& notes, TReport& w)
{
    const TWindDir& dir = r.Wind[i];
    const double dCpe = dir.WallZones[dir.nWall - 2].cpe - dir.WallZones[dir.nWall - 1].cpe;  // D - E
    w.AddFormula("Ukupna sila: Fw = {rho}corr {dot} (cpe,D - cpe,E) {dot} qp {dot} b {dot} he = ", Num(3, dir.rhoCorr),
                 " {dot} ", Num(2, dCpe), " {dot} ", Num(3, r.qp), " {dot} ", Num(2, dir.b), " {dot} ", Num(2, r.he),
                 " = ", Num(2, dir.Fw), " kN");
    WriteScopeWarnings(notes, {"wind-height", "wind-hd", "wind-cscd", "wind-roof"}, w, i);
    w.AddFormula("Moment prevrtanja na razini temelja: Mw = Fw {dot} he / 2 = ", Num(2, dir.Mw), " kNm");
}

void ComputeWindFrame(const TInput& in, TResults& r)
{
    const TWindDir& dir = r.Wind[0];  // theta = 0
    const bool singleSurface = RoofShape(in) == rtMonopitch;
    for (std::size_t k = 0; k < r.Frame.size(); ++k) {
        const TFrameCase& c = kFrameCases[k];
        TFrameWind& f = r.Frame[k];
        f.cpi = in.*c.cpi;
        AssignPieces(f.Caption, c.Caption, Num(2, f.cpi), ")");
        auto net = [&](double cpe) { return (cpe - f.cpi) * r.qp * in.Spacing; };  // [kN/m]
        for (int i = 0; i < dir.nWall; ++i) {
            if (dir.WallZones[i].Zone == "D") f.wD = net(dir.WallZones[i].cpe);
            if (dir.WallZones[i].Zone == "E") f.wE = net(dir.WallZones[i].cpe);
        }
        if (dir.nRoof >= 3) {
            // Surface 1: zone H, the rest of the windward slope; surface 2: zone
            // I, the leeward slope. A monopitch roof has one surface.
            f.cpeRoof1 = dir.RoofZones[2].*c.cpeRoof;
            f.cpeRoof2 = singleSurface || dir.nRoof < 4 ? f.cpeRoof1 : dir.RoofZones[3].*c.cpeRoof;
            f.wRoof1 = net(f.cpeRoof1);
            f.wRoof2 = net(f.cpeRoof2);
        }
    }
    RequireFiniteWind(r);
}

void WriteWindFrame(const TInput& in, const TResults& r, TReport& w)
{
    w.AddHeading2("5.", r.nDir + 2, " Opterećenje okvira / trake širine e0 = ", Num(2, in.Spacing),
                  " m ({theta} = 0{deg})");
    w.AddText("Neto opterećenje w = (cpe - cpi) {dot} qp {dot} e0; pozitivno = tlak prema plohi.");
    w.AddTableRow("Slučaj;Privjetreni zid D [kN/m];Zavjetreni zid E [kN/m];Krov ploha 1 [kN/m];Krov ploha 2 [kN/m]");
    for (const TFrameWind& f : r.Frame)
        w.AddTableRow(f.Caption, ";", Num(3, f.wD), ";", Num(3, f.wE), ";", Num(3, f.wRoof1), ";", Num(3, f.wRoof2));
    w.AddBlank();
    WritePsiFactors("Faktori kombinacije: ", kPsiWind, w);
    w.AddFigure("windframe", "Slika 4. Opterećenje vjetrom na poprečni presjek (okvir)");
}

}  // namespace kv
