// Chapter 5: overall wind force of each direction (EN 1991-1-4 7.2.2(3), net
// pressure of the windward face D and the leeward face E with the lack of
// correlation factor, on the whole face the wind meets) and the net wind load cases on one frame or strip of
// width e0 for theta = 0 (external minus internal pressure, 5.2 and 7.2.9).
#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

#include "error.h"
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

// The face the wind meets, EN 1991-1-4 7.2.2 and figure 7.4: the walls up
// to the eaves and above them the roof (a long side) or the gable (theta = 90).
struct TWindFace {
    enum TShape { fsWalls, fsRoofStrip, fsGable } Shape;
    double Aref;  // [m2]
    double zF;    // height of its centroid above the foundation [m]
};

TWindFace WindFace(const TInput& in, const TResults& r, const TWindDir& dir)
{
    const double b = dir.b, he = r.he, rise = r.h - r.he;
    const double walls = b * he;
    if (RoofShape(in) == rtFlat) return {TWindFace::fsWalls, walls, he / 2};
    if (dir.Theta == 90) {  // the gable triangle (or a monopitch's side) over the walls
        const double gable = b * rise / 2;
        const double area = walls + gable;
        return {TWindFace::fsGable, area, area > 0 ? (walls * he / 2 + gable * (he + rise / 3)) / area : 0.0};
    }
    const double strip = b * rise;  // the roof seen from the long side, up to the ridge or the higher eaves
    const double area = walls + strip;
    return {TWindFace::fsRoofStrip, area, area > 0 ? (walls * he / 2 + strip * (he + r.h) / 2) / area : 0.0};
}

}  // namespace

void ComputeWindForce(const TInput& in, const TResults& r, TWindDir& dir)
{
    // Net pressure of the face [kN/m2].
    const double pressure = (WallCpe(dir, "D") - WallCpe(dir, "E")) * dir.rhoCorr * r.qp;
    const TWindFace face = WindFace(in, r, dir);
    dir.Aref = face.Aref;
    dir.zF = face.zF;
    dir.Fw = pressure * dir.Aref;
    dir.Mw = dir.Fw * dir.zF;
    // Each floor level takes one storey height of wall, the top level half of
    // one and the face above the eaves; the lower half of the ground storey
    // goes straight to the foundation.
    const double perMetre = pressure * dir.b;
    for (int j = 1; j <= in.nFloors && j <= kMaxFloors; ++j)
        dir.FwLevel[j] = perMetre * in.hs * (j == in.nFloors ? 0.5 : 1.0);
    if (in.nFloors >= 1 && in.nFloors <= kMaxFloors) dir.FwLevel[in.nFloors] += pressure * (dir.Aref - dir.b * r.he);
}

void WriteWindForce(const TInput& in, const TResults& r, int i, const TScopeNotes& notes, TReport& w)
{
    const TWindDir& dir = r.Wind[i];
    const double dCpe = dir.WallZones[dir.nWall - 2].cpe - dir.WallZones[dir.nWall - 1].cpe;  // D - E
    const TNum b = Num(2, dir.b), he = Num(2, r.he), h = Num(2, r.h), Aref = Num(2, dir.Aref);
    switch (WindFace(in, r, dir).Shape) {
    case TWindFace::fsWalls: w.AddFormula("Aref = b {dot} he = ", b, " {dot} ", he, " = ", Aref, " m{2}"); break;
    case TWindFace::fsRoofStrip: w.AddFormula("Aref = b {dot} h = ", b, " {dot} ", h, " = ", Aref, " m{2}"); break;
    case TWindFace::fsGable:
        w.AddFormula("Aref = b {dot} (he + h) / 2 = ", b, " {dot} (", he, " + ", h, ") / 2 = ", Aref, " m{2}");
        break;
    }
    w.AddFormula("Ukupna sila: Fw = {rho}corr {dot} (cpe,D - cpe,E) {dot} qp {dot} Aref = ", Num(3, dir.rhoCorr),
                 " {dot} ", Num(2, dCpe), " {dot} ", Num(3, r.qp), " {dot} ", Aref, " = ", Num(2, dir.Fw), " kN");
    WriteScopeWarnings(notes, {"wind-height", "wind-hd", "wind-cscd"}, w, i);
    w.AddFormula("Moment prevrtanja na razini temelja: Mw = Fw {dot} zF = ", Num(2, dir.Fw), " {dot} ",
                 Num(2, dir.zF), " = ", Num(2, dir.Mw), " kNm");
}

void ComputeWindFrame(const TInput& in, TResults& r)
{
    const TWindDir& dir = r.Wind[0];  // theta = 0
    // Surface 2 is zone I where there is one; a monopitch roof has a single
    // surface, and a flat roof no more than e/2 deep ends with zone H.
    const bool singleSurface = RoofShape(in) == rtMonopitch || !HasRoofZoneI(in, dir);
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
