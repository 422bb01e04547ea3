// Chapter 9: load summary and the governing combinations, EN 1990 6.4.3.2
// (6.10) and annex A1, each variable action leading in turn, with the total
// vertical load on the foundations.
#include <algorithm>
#include <cmath>
#include <string>

#include "error.h"
#include "chapters.h"

namespace kv {
namespace {

// Total vertical load on the foundations: the permanent weights of all storey
// levels, the lower half of the ground storey's walls (which no level holds)
// and the slab over a basement; one loaded floor per level below the top, and
// the slab over a basement too (reduced by alphaN, none in a hall); the snow
// on the plan area. Two combinations (6.10), floors and snow leading in turn.
void ComputeFoundationTotals(const TInput& in, TResults& r)
{
    r.Gk = 0;
    for (int j = 0; j < r.nLevels; ++j) r.Gk += r.Levels[j].Wg;
    r.Gk += r.gk[2] * r.Perim * in.hs / 2;
    if (in.HasBasement) r.Gk += r.gk[1] * r.A;
    const int loadedFloors = in.HasBasement ? r.nLevels : std::max(0, r.nLevels - 1);
    r.Qk = in.BuildType != btHall ? loadedFloors * (in.qkFloor + in.qPart) * r.A * r.alphaN : 0.0;
    r.Sk = r.s * r.A;
    r.NEd = std::max(FoundationFloorsLeading(r), FoundationSnowLeading(r));
}

}  // namespace

TRoofCombinations RoofCombinations(const TInput& in, const TResults& r)
{
    TRoofCombinations c;
    c.windPressure = std::max(r.Frame[1].wRoof1 / in.Spacing, 0.0);
    c.snowLeading = kGammaG * r.gkRoofPlan + kGammaQ * r.s + kWindAccompanying * c.windPressure;
    c.windLeading = kGammaG * r.gkRoofPlan + kGammaQ * c.windPressure + FactorProduct(kGammaQ, r.psi0S) * r.s;
    c.hasImposedH = in.RoofCat == rcH;
    if (c.hasImposedH) c.imposedH = kGammaG * r.gkRoofPlan + kGammaQ * in.qkRoof;
    return c;
}

TRoofSuction RoofSuction(const TInput& in, const TResults& r)
{
    TRoofSuction worst;
    const int directions = std::clamp(r.nDir, 0, static_cast<int>(r.Wind.size()));
    for (int i = 0; i < directions; ++i) {
        const TWindDir& dir = r.Wind[i];
        const int zones = std::clamp(dir.nRoof, 0, static_cast<int>(dir.RoofZones.size()));
        for (int k = 0; k < zones; ++k) {
            const double w = (dir.RoofZones[k].cpeMin - in.cpiPos) * r.qp;
            if (w < worst.W) worst = {w, i, k};
        }
    }
    return worst;
}

double FoundationFloorsLeading(const TResults& r)
{
    return kGammaG * r.Gk + kGammaQ * r.Qk + FactorProduct(kGammaQ, r.psi0S) * r.Sk;
}

double FoundationSnowLeading(const TResults& r)
{
    return kGammaG * r.Gk + kGammaQ * r.Sk + FactorProduct(kGammaQ, r.psi0) * r.Qk;
}

void ComputeCombinations(const TInput& in, TResults& r)
{
    const TRoofCombinations roof = RoofCombinations(in, r);
    r.qRoofULS = roof.Governing();
    r.qRoofUplift = kGammaGInf * r.gkRoofPlan + kGammaQ * RoofSuction(in, r).W;
    r.qRoofChar = r.gkRoofPlan + r.s;
    r.qFloorULS = kGammaG * r.gk[1] + kGammaQ * (in.qkFloor + in.qPart);
    r.qFloorChar = r.gk[1] + in.qkFloor + in.qPart;
    ComputeFoundationTotals(in, r);

    // Input of absurd magnitude overflows the sums: the run stops with a
    // message rather than print "inf" or "nan".
    bool finite = true;
    for (double x : {roof.snowLeading, roof.windLeading, roof.imposedH, r.qRoofULS, r.qRoofUplift, r.qRoofChar,
                     r.qFloorULS, r.qFloorChar, in.qkFloor + in.qPart, in.qkRoof, r.Gk, r.Qk, r.Sk, r.NEd,
                     FoundationFloorsLeading(r), FoundationSnowLeading(r)})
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
    const TRoofSuction suction = RoofSuction(in, r);
    const TRoofZone* suctionZone = suction.Direction >= 0 ? &r.Wind[suction.Direction].RoofZones[suction.Zone] : nullptr;
    const std::int32_t suctionTheta = suction.Direction >= 0 ? r.Wind[suction.Direction].Theta : 0;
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
    // The values with three decimals each, so that the column reads as one
    // column of numbers.
    w.AddTableRow("Djelovanje;Oznaka;Karakteristična vrijednost;Jedinica;{psi}0 / {psi}1 / {psi}2");
    w.AddTableRow("Stalno - krov (tlocrt);G;", Num(3, r.gkRoofPlan), ";kN/m{2};-");
    if (!hall) w.AddTableRow("Stalno - međukatna konstr.;G;", Num(3, r.gk[1]), ";kN/m{2};-");
    w.AddTableRow("Stalno - vanjski zid;G;", Num(3, r.gk[2]), ";kN/m{2};-");
    if (!hall)
        w.AddTableRow("Uporabno - katovi;Q;", Num(3, in.qkFloor + in.qPart), ";kN/m{2};", Num(1, r.psi0), " / ",
                      Num(1, r.psi1), " / ", Num(1, r.psi2));
    if (in.RoofCat == rcH)
        w.AddTableRow("Uporabno - krov H;Q;", Num(3, in.qkRoof), ";kN/m{2};", psi(kPsiRoofH));
    w.AddTableRow("Snijeg na krovu", snowMark, ";S;", Num(3, r.s), ";kN/m{2};", psi(SnowPsi(in.Altitude)));
    w.AddTableRow("Vjetar - vršni tlak", windMark, ";qp;", Num(3, r.qp), ";kN/m{2};", windPsi);
    w.AddTableRow("Vjetar - privjetreni zid D", windMark, ";we;", Num(3, weD), ";kN/m{2};", windPsi);
    // The roof zone of the uplift combination where it is sucked; else zone H
    // of theta = 0, which on a steep roof takes pressure and is then no uplift.
    if (suctionZone && suctionZone->weMin < 0)
        w.AddTableRow("Vjetar - krov (odizanje, zona ", suctionZone->Zone, ", {theta} = ", suctionTheta, "{deg})",
                      windMark, ";we;", Num(3, suctionZone->weMin), ";kN/m{2};", windPsi);
    else
        w.AddTableRow(weH < 0 ? std::string_view("Vjetar - krov (odizanje)") : std::string_view("Vjetar - krov (zona H)"),
                      windMark, ";we;", Num(3, weH), ";kN/m{2};", windPsi);
    w.AddTableRow("Temperatura - širenje;{Delta}TN,exp;", Num(3, r.dTNexp), ";K;", psi(kPsiThermal));
    w.AddTableRow("Temperatura - skupljanje;{Delta}TN,con;", Num(3, r.dTNcon), ";K;", psi(kPsiThermal));
    w.AddTableRow("Potres - ukupna sila", seismicMark, ";Fb;", Num(3, r.Fb), ";kN;-");
    if (in.HasBasement) {
        w.AddTableRow("Tlak tla na podr. zid;Eh;", Num(3, r.EhG), ";kN/m;-");
        if (in.hw < r.Hb) w.AddTableRow("Hidrostatski tlak na podr. zid;Uw;", Num(3, r.Uw), ";kN/m;-");
    }
    w.AddBlank();

    const TNum gG = Num(2, kGammaG), gQ = Num(2, kGammaQ);
    const TRoofCombinations roof = RoofCombinations(in, r);
    w.AddText("Kombinacije za dimenzioniranje (po m{2} tlocrta):");
    w.AddFormula("Krov, GSN (6.10), snijeg vodeći: ", gG, " G + ", gQ, " S + ", gQ, " {dot} ",
                 Num(1, kPsiWind.psi0), " W+ = ", Num(3, roof.snowLeading), " kN/m{2}");
    w.AddFormula("Krov, GSN (6.10), vjetar vodeći: ", gG, " G + ", gQ, " W+ + ", gQ, " {dot} ", Num(1, r.psi0S),
                 " S = ", Num(3, roof.windLeading), " kN/m{2}");
    if (roof.hasImposedH)
        w.AddFormula("Krov, GSN (6.10), uporabno H: ", gG, " G + ", gQ, " Qk,H = ", Num(3, roof.imposedH), " kN/m{2}");
    w.AddFormula("Krov, GSN mjerodavno: ", Num(3, r.qRoofULS), " kN/m{2}");
    const std::string_view anchoring = r.qRoofUplift < 0 ? " (krov se odiže - potrebno sidrenje!)" : "";
    if (suctionZone)
        w.AddFormula("Krov, GSN, odizanje vjetrom (zona ", suctionZone->Zone, ", {theta} = ", suctionTheta, "{deg}): ",
                     Num(2, kGammaGInf), " G + ", gQ, " W- = ", Num(3, r.qRoofUplift), " kN/m{2}", anchoring);
    else
        w.AddFormula("Krov, GSN, odizanje vjetrom: ", Num(2, kGammaGInf), " G + ", gQ, " W- = ",
                     Num(3, r.qRoofUplift), " kN/m{2}", anchoring);
    w.AddFormula("Krov, GSU karakteristična: G + S = ", Num(3, r.qRoofChar), " kN/m{2}");
    if (!hall) {
        w.AddFormula("Međukatna konstrukcija, GSN: ", gG, " G + ", gQ, " Q = ", Num(3, r.qFloorULS), " kN/m{2}");
        w.AddFormula("Međukatna konstrukcija, GSU: G + Q = ", Num(3, r.qFloorChar), " kN/m{2}");
    }
    w.AddFormula("Ukupno vertikalno na temelje: Gk = ", Num(1, r.Gk), " kN;  Qk = ", Num(1, r.Qk), " kN;  Sk = ",
                 Num(1, r.Sk), " kN");
    w.AddText(in.HasBasement ? std::string_view("U Gk nisu uključeni podrumski zidovi i temelji.")
                             : std::string_view("U Gk nisu uključeni ploča na tlu i temelji."));
    w.AddFormula("NEd (", gG, " Gk + ", gQ, " Qk + ", Num(2, FactorProduct(kGammaQ, r.psi0S)), " Sk) = ",
                 Num(1, FoundationFloorsLeading(r)), " kN");
    w.AddFormula("NEd (", gG, " Gk + ", gQ, " Sk + ", Num(2, FactorProduct(kGammaQ, r.psi0)), " Qk) = ",
                 Num(1, FoundationSnowLeading(r)), " kN");
    w.AddFormula("Mjerodavno: NEd = ", Num(1, r.NEd), " kN");
}

void WriteClosingNote(TReport& w)
{
    w.AddText("Napomena: vrijednosti sk, vb,0, agR, Tmax i Tmin potrebno je očitati s karata hrvatskih "
              "nacionalnih dodataka za lokaciju građevine. Rezultati su pomoć pri izradi projekta i potrebno ih je "
              "provjeriti.");
}

}  // namespace kv
