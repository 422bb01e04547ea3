// Chapter 9: load summary and the governing combinations, EN 1990 6.4.3.2
// (6.10) and annex A1, with the total vertical load on the foundations.
#include <algorithm>
#include <cmath>
#include <string>

#include "calculate.h"
#include "chapters.h"

namespace kv {
namespace {

struct TFoundationTotals {
    double Gk = 0, Qk = 0, Sk = 0, NEd = 0;  // [kN]
};

// Total vertical load on the foundations: the permanent weights of all storey
// levels, one loaded floor per level below the top (reduced by alphaN, none in
// a hall), and the snow on the plan area.
TFoundationTotals FoundationTotals(const TInput& in, const TResults& r)
{
    TFoundationTotals t;
    for (int j = 0; j < r.nLevels; ++j) t.Gk += r.Levels[j].Wg;
    if (in.BuildType != btHall)
        t.Qk = std::max(0, r.nLevels - 1) * (in.qkFloor + in.qPart) * r.A * r.alphaN;
    t.Sk = r.s * r.A;
    t.NEd = kGammaG * t.Gk + kGammaQ * t.Qk + kSnowAccompanying * t.Sk;  // snow accompanying
    return t;
}

}  // namespace

void ComputeCombinations(const TInput& in, TResults& r)
{
    // Roof line loads of the frame cases turned into loads per m2 of plan:
    // the pressure part of case W2 and the suction part of case W1.
    const double e0 = in.Spacing;
    const double windPressure = std::max(r.Frame[1].wRoof1 / e0, 0.0);
    const double windSuction = std::min(r.Frame[0].wRoof1 / e0, 0.0);

    r.qRoofULS = kGammaG * r.gkRoofPlan + kGammaQ * r.s + kWindAccompanying * windPressure;  // snow leading
    r.qRoofUplift = kGammaGInf * r.gkRoofPlan + kGammaQ * windSuction;
    r.qRoofChar = r.gkRoofPlan + r.s;
    r.qFloorULS = kGammaG * r.gk[1] + kGammaQ * (in.qkFloor + in.qPart);
    r.qFloorChar = r.gk[1] + in.qkFloor + in.qPart;

    // Input of absurd magnitude overflows the sums: the run stops with a
    // message rather than print "inf" or "nan". The foundation totals that
    // chapter 9 prints are checked here too.
    const TFoundationTotals t = FoundationTotals(in, r);
    bool finite = true;
    for (double x : {r.qRoofULS, r.qRoofUplift, r.qRoofChar, r.qFloorULS, r.qFloorChar, in.qkFloor + in.qPart,
                     in.qkRoof, t.Gk, t.Qk, t.Sk, t.NEd})
        finite = finite && std::isfinite(x);
    if (!finite)
        throw TKvError("Kombinacije opterećenja nisu izračunljive: ulazni podaci (opterećenja, dimenzije) izvan su "
                       "brojčanog opsega.");
}

void WriteSummary(const TInput& in, const TResults& r, const TScopeNotes& notes, TReport& w)
{
    const bool hall = in.BuildType == btHall;
    const TWindDir& wind0 = r.Wind[0];  // theta = 0
    // Zone D is the second-to-last wall zone in use, zone H the third roof zone.
    const int zoneD = wind0.nWall - 2;
    const double weD =
        zoneD >= 0 && zoneD < static_cast<int>(wind0.WallZones.size()) ? wind0.WallZones[zoneD].we : 0.0;
    const double weH = wind0.RoofZones[2].weMin;
    // The first cell of an action's row, marked when a scope note concerns it.
    const std::string_view snowMark = HasScopeNote(notes, {"snow-altitude"}) ? kOutOfScopeMark : "";
    const std::string_view windMark =
        HasScopeNote(notes, {"wind-height", "wind-hd", "wind-cscd"}) ? kOutOfScopeMark : "";
    const std::string_view seismicMark =
        HasScopeNote(notes, {"seismic-period", "seismic-height"}) ? kOutOfScopeMark : "";
    // The factors psi0 / psi1 / psi2 of an action's row.
    auto psi = [](const TPsiFactors& p) {
        std::string cell;
        AppendPieces(cell, PsiNum(p.psi0), " / ", PsiNum(p.psi1), " / ", PsiNum(p.psi2));
        return cell;
    };
    const std::string windPsi = psi(kPsiWind);

    w.AddHeading1("9. Pregled opterećenja i kombinacije, HRN EN 1990");
    w.AddTableRow("Djelovanje;Oznaka;Karakteristična vrijednost;Jedinica;{psi}0 / {psi}1 / {psi}2");
    w.AddTableRow("Stalno - krov (tlocrt);G;", Num(3, r.gkRoofPlan), ";kN/m{2};-");
    if (!hall) w.AddTableRow("Stalno - međukatna konstr.;G;", Num(3, r.gk[1]), ";kN/m{2};-");
    w.AddTableRow("Stalno - vanjski zid;G;", Num(3, r.gk[2]), ";kN/m{2};-");
    if (!hall)
        w.AddTableRow("Uporabno - katovi;Q;", Num(2, in.qkFloor + in.qPart), ";kN/m{2};", Num(1, r.psi0), " / ",
                      Num(1, r.psi1), " / ", Num(1, r.psi2));
    if (in.RoofCat == rcH)
        w.AddTableRow("Uporabno - krov H;Q;", Num(2, in.qkRoof), ";kN/m{2};", psi(kPsiRoofH));
    w.AddTableRow("Snijeg na krovu", snowMark, ";S;", Num(3, r.s), ";kN/m{2};", psi(kPsiSnow));
    w.AddTableRow("Vjetar - vršni tlak", windMark, ";qp;", Num(3, r.qp), ";kN/m{2};", windPsi);
    w.AddTableRow("Vjetar - privjetreni zid D", windMark, ";we;", Num(3, weD), ";kN/m{2};", windPsi);
    // On a steep roof zone H takes pressure: the row is then no uplift.
    w.AddTableRow(weH < 0 ? std::string_view("Vjetar - krov (odizanje)") : std::string_view("Vjetar - krov (zona H)"),
                  windMark, ";we;", Num(3, weH), ";kN/m{2};", windPsi);
    w.AddTableRow("Temperatura;{Delta}TN;+", Num(1, r.dTNexp), " / ", Num(1, r.dTNcon), ";K;", psi(kPsiThermal));
    w.AddTableRow("Potres - ukupna sila", seismicMark, ";Fb;", Num(2, r.Fb), ";kN;-");
    if (in.HasBasement) {
        w.AddTableRow("Tlak tla na podr. zid;Eh;", Num(2, r.EhG), ";kN/m;-");
        if (in.hw < r.Hb) w.AddTableRow("Hidrostatski tlak na podr. zid;Uw;", Num(2, r.Uw), ";kN/m;-");
    }
    w.AddBlank();

    const TNum gG = Num(2, kGammaG), gQ = Num(2, kGammaQ);
    w.AddText("Kombinacije za dimenzioniranje (po m{2} tlocrta):");
    w.AddFormula("Krov, GSN (6.10), snijeg vodeći: ", gG, " G + ", gQ, " S + ", gQ, " {dot} ",
                 Num(1, kPsiWind.psi0), " W+ = ", Num(3, r.qRoofULS), " kN/m{2}");
    w.AddFormula("Krov, GSN, odizanje vjetrom: ", Num(2, kGammaGInf), " G + ", gQ, " W- = ", Num(3, r.qRoofUplift),
                 " kN/m{2}", std::string_view(r.qRoofUplift < 0 ? " (krov se odiže - potrebno sidrenje!)" : ""));
    w.AddFormula("Krov, GSU karakteristična: G + S = ", Num(3, r.qRoofChar), " kN/m{2}");
    if (!hall) {
        w.AddFormula("Međukatna konstrukcija, GSN: ", gG, " G + ", gQ, " Q = ", Num(3, r.qFloorULS), " kN/m{2}");
        w.AddFormula("Međukatna konstrukcija, GSU: G + Q = ", Num(3, r.qFloorChar), " kN/m{2}");
    }
    const TFoundationTotals t = FoundationTotals(in, r);
    w.AddFormula("Ukupno vertikalno na temelje: Gk = ", Num(1, t.Gk), " kN;  Qk = ", Num(1, t.Qk), " kN;  Sk = ",
                 Num(1, t.Sk), " kN");
    w.AddFormula("NEd (", gG, " Gk + ", gQ, " Qk + ", Num(2, kSnowAccompanying), " Sk) = ", Num(1, t.NEd), " kN");
}

void WriteClosingNote(TReport& w)
{
    w.AddText("Napomena: vrijednosti sk, vb,0, agR, Tmax i Tmin potrebno je očitati s karata hrvatskih "
              "nacionalnih dodataka za lokaciju građevine. Rezultati su pomoć pri izradi projekta i potrebno ih je "
              "provjeriti.");
}

}  // namespace kv
