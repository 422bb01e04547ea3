#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "calc/calculate.h"
#include "tests/calc_testing.h"
#include "calc/chapters.h"
#include "calc/defaults.h"

using namespace kv;

namespace {

using Summary = testkit::CommaDecimals;

TInput Typical(int type) { return testkit::TypicalInput(type); }

// Chapter 9 of a complete calculation: from its heading to the end.
TReportLines ChapterNine(const TInput& in, TResults& r)
{
    TReportLines lines;
    Calculate(in, r, &lines);
    // From the heading to the closing note, the last line of the chapters.
    const auto at = std::find(lines.begin(), lines.end(), "#1 9. Pregled opterećenja i kombinacije, HRN EN 1990");
    const auto note = std::find_if(at, lines.end(), [](const std::string& l) { return l.starts_with("Napomena: "); });
    return {at, note == lines.end() ? note : note + 1};
}

bool Has(const TReportLines& lines, const std::string& prefix)
{
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.rfind(prefix, 0) == 0; });
}

const char* const kClosingNote =
    "Napomena: vrijednosti sk, vb,0, agR, Tmax i Tmin potrebno je očitati s karata hrvatskih nacionalnih "
    "dodataka za lokaciju građevine. Rezultati su pomoć pri izradi projekta i potrebno ih je provjeriti.";

}  // namespace

// The foundation total holds everything that stands on the foundations: the
// levels, the lower half of the ground storey's walls and, over a basement,
// its slab; the slab over the basement is loaded too.
TEST_F(Summary, FoundationTotalsWithAndWithoutBasement)
{
    for (bool basement : {true, false}) {
        TInput in = Typical(btMultiStorey);  // 5 storeys, 14 x 24 m, hs = 3 m, category B
        in.HasBasement = basement;
        TResults r;
        const TReportLines lines = ChapterNine(in, r);
        ASSERT_DOUBLE_EQ(r.alphaN, 0.82);
        double levels = 0;
        for (int j = 0; j < 5; ++j) levels += r.Levels[j].Wg;
        const double Gk = levels + r.gk[2] * 76 * 3 / 2 + (basement ? r.gk[1] * 336 : 0.0);
        const double Qk = (basement ? 5 : 4) * 4.2 * 336 * 0.82;
        EXPECT_EQ(FormatNum(1, Qk), basement ? "5785,9" : "4628,7");
        const double Sk = r.s * 336;
        EXPECT_NEAR(r.Gk, Gk, 1e-9 * Gk);
        EXPECT_NEAR(r.Qk, Qk, 1e-9 * Qk);
        EXPECT_DOUBLE_EQ(r.Sk, Sk);
        const double floorsLeading = 1.35 * Gk + 1.5 * Qk + 0.75 * Sk;
        const double snowLeading = 1.35 * Gk + 1.5 * Sk + 1.05 * Qk;  // psi0 = 0,7 of category B
        EXPECT_NEAR(r.NEd, std::max(floorsLeading, snowLeading), 1e-9 * r.NEd);
        ASSERT_GE(lines.size(), 6u);
        const TReportLines tail(lines.end() - 6, lines.end());
        EXPECT_EQ(tail, (TReportLines{
                            "= Ukupno vertikalno na temelje: Gk = " + FormatNum(1, Gk) + " kN;  Qk = " +
                                FormatNum(1, Qk) + " kN;  Sk = " + FormatNum(1, Sk) + " kN",
                            basement ? "U Gk nisu uključeni podrumski zidovi i temelji."
                                     : "U Gk nisu uključeni ploča na tlu i temelji.",
                            "= NEd (1,35 Gk + 1,50 Qk + 0,75 Sk) = " + FormatNum(1, floorsLeading) + " kN",
                            "= NEd (1,35 Gk + 1,50 Sk + 1,05 Qk) = " + FormatNum(1, snowLeading) + " kN",
                            "= Mjerodavno: NEd = " + FormatNum(1, std::max(floorsLeading, snowLeading)) + " kN",
                            kClosingNote,
                        }));
        EXPECT_EQ(Has(lines, "|Tlak tla na podr. zid;Eh;42,750;kN/m;-"), basement);
        EXPECT_TRUE(Has(lines, "|Uporabno - katovi;Q;4,200;kN/m{2};0,7 / 0,5 / 0,3"));
        EXPECT_TRUE(Has(lines, "|Uporabno - krov H;Q;0,400;kN/m{2};0 / 0 / 0"));
        EXPECT_TRUE(Has(lines, "|Potres - ukupna sila;Fb;" + FormatNum(3, r.Fb) + ";kN;-"));
    }
}

TEST_F(Summary, TableAndCombinationsOfTheHouse)
{
    const TInput in = Typical(btFamilyHouse);
    TResults r;
    const TReportLines lines = ChapterNine(in, r);
    const TWindDir& w0 = r.Wind[0];
    ASSERT_EQ(w0.WallZones[w0.nWall - 2].Zone, "D");
    // At 30 degrees the strongest roof suction is zone G of theta = 90 (cpe = -1,4).
    const TRoofZone& G90 = r.Wind[1].RoofZones[1];
    ASSERT_EQ(G90.Zone, "G");
    ASSERT_DOUBLE_EQ(G90.cpeMin, -1.4);
    const double wPlus = std::max(r.Frame[1].wRoof1, 0.0);  // e0 = 1 m
    const double snowLeading = 1.35 * r.gkRoofPlan + 1.5 * r.s + 0.9 * wPlus;
    const double windLeading = 1.35 * r.gkRoofPlan + 1.5 * wPlus + 0.75 * r.s;
    const double imposedH = 1.35 * r.gkRoofPlan + 1.5 * 0.4;
    const double uplift = r.gkRoofPlan + 1.5 * (-1.4 - 0.2) * r.qp;
    // Two storeys over a basement: the ground floor slab and one more are loaded.
    const double Gk = r.Levels[0].Wg + r.Levels[1].Wg + r.gk[2] * 44 * 2.9 / 2 + r.gk[1] * 120;
    const double Sk = r.s * 120;
    const double N1 = 1.35 * Gk + 1.5 * 672 + 0.75 * Sk, N2 = 1.35 * Gk + 1.5 * Sk + 1.05 * 672;
    const TReportLines expected = {
        "#1 9. Pregled opterećenja i kombinacije, HRN EN 1990",
        "|Djelovanje;Oznaka;Karakteristična vrijednost;Jedinica;{psi}0 / {psi}1 / {psi}2",
        "|Stalno - krov (tlocrt);G;1,305;kN/m{2};-",
        "|Stalno - međukatna konstr.;G;5,724;kN/m{2};-",
        "|Stalno - vanjski zid;G;2,826;kN/m{2};-",
        "|Uporabno - katovi;Q;2,800;kN/m{2};0,7 / 0,5 / 0,3",
        "|Uporabno - krov H;Q;0,400;kN/m{2};0 / 0 / 0",
        "|Snijeg na krovu;S;" + FormatNum(3, r.s) + ";kN/m{2};0,5 / 0,2 / 0",
        "|Vjetar - vršni tlak;qp;" + FormatNum(3, r.qp) + ";kN/m{2};0,6 / 0,2 / 0",
        "|Vjetar - privjetreni zid D;we;" + FormatNum(3, w0.WallZones[w0.nWall - 2].we) + ";kN/m{2};0,6 / 0,2 / 0",
        "|Vjetar - krov (odizanje, zona G, {theta} = 90{deg});we;" + FormatNum(3, G90.weMin) +
            ";kN/m{2};0,6 / 0,2 / 0",
        "|Temperatura - širenje;{Delta}TN,exp;" + FormatNum(3, r.dTNexp) + ";K;0,6 / 0,5 / 0",
        "|Temperatura - skupljanje;{Delta}TN,con;" + FormatNum(3, r.dTNcon) + ";K;0,6 / 0,5 / 0",
        "|Potres - ukupna sila;Fb;" + FormatNum(3, r.Fb) + ";kN;-",
        "|Tlak tla na podr. zid;Eh;" + FormatNum(3, r.EhG) + ";kN/m;-",
        "",
        "Kombinacije za dimenzioniranje (po m{2} tlocrta):",
        "= Krov, GSN (6.10), snijeg vodeći: 1,35 G + 1,50 S + 1,50 {dot} 0,6 W+ = " + FormatNum(3, snowLeading) +
            " kN/m{2}",
        "= Krov, GSN (6.10), vjetar vodeći: 1,35 G + 1,50 W+ + 1,50 {dot} 0,5 S = " + FormatNum(3, windLeading) +
            " kN/m{2}",
        "= Krov, GSN (6.10), uporabno H: 1,35 G + 1,50 Qk,H = " + FormatNum(3, imposedH) + " kN/m{2}",
        "= Krov, GSN mjerodavno: " + FormatNum(3, std::max({snowLeading, windLeading, imposedH})) + " kN/m{2}",
        "= Krov, GSN, odizanje vjetrom (zona G, {theta} = 90{deg}): 1,00 G + 1,50 W- = " + FormatNum(3, uplift) +
            " kN/m{2}" + (uplift < 0 ? " (krov se odiže - potrebno sidrenje!)" : ""),
        "= Krov, GSU karakteristična: G + S = " + FormatNum(3, r.qRoofChar) + " kN/m{2}",
        "= Međukatna konstrukcija, GSN: 1,35 G + 1,50 Q = 11,927 kN/m{2}",
        "= Međukatna konstrukcija, GSU: G + Q = 8,524 kN/m{2}",
        "= Ukupno vertikalno na temelje: Gk = " + FormatNum(1, Gk) + " kN;  Qk = 672,0 kN;  Sk = " +
            FormatNum(1, Sk) + " kN",
        "U Gk nisu uključeni podrumski zidovi i temelji.",
        "= NEd (1,35 Gk + 1,50 Qk + 0,75 Sk) = " + FormatNum(1, N1) + " kN",
        "= NEd (1,35 Gk + 1,50 Sk + 1,05 Qk) = " + FormatNum(1, N2) + " kN",
        "= Mjerodavno: NEd = " + FormatNum(1, std::max(N1, N2)) + " kN",
        kClosingNote,
    };
    EXPECT_EQ(lines, expected);
    EXPECT_DOUBLE_EQ(r.qRoofChar, r.gkRoofPlan + r.s);
    EXPECT_DOUBLE_EQ(r.qRoofULS, std::max({snowLeading, windLeading, imposedH}));
    EXPECT_NEAR(r.qRoofUplift, uplift, 1e-12);
}

// A hall at 1600 m: the snow factors of a site above 1000 m (0,7 / 0,5 / 0,2)
// in chapter 4, the table, the seismic mass and every combination; snow
// leads the foundation load of a hall.
TEST_F(Summary, HallAbove1000MetresTakesTheHigherSnowFactors)
{
    TInput in = Typical(btHall);  // 20 x 48 m, hs = 6 m, duopitch 8 degrees
    in.Altitude = 1600;
    in.skManual = 4.0;
    TResults r;
    TReportLines lines;
    Calculate(in, r, &lines);
    EXPECT_DOUBLE_EQ(r.psi0S, 0.7);
    EXPECT_DOUBLE_EQ(r.psi1S, 0.5);
    EXPECT_DOUBLE_EQ(r.psi2S, 0.2);
    const double s = 0.8 * 4.0;
    ASSERT_DOUBLE_EQ(r.s, s);
    auto has = [&](const std::string& line) { return std::find(lines.begin(), lines.end(), line) != lines.end(); };
    EXPECT_TRUE(has("Faktori kombinacije (A > 1000 m): {psi}0 = 0,7;  {psi}1 = 0,5;  {psi}2 = 0,2."));
    EXPECT_TRUE(Has(lines, "|Snijeg na krovu (izvan područja primjene - vidi pogl. 10);S;3,200;kN/m{2};0,7 / 0,5 / 0,2"));
    // Seismic mass: psiE = 1,0 * 0,2 of the snow on the roof at the top level.
    const TLevel& top = r.Levels[0];
    EXPECT_NEAR(top.psiEQ, 1.0 * 0.2 * s * 960, 1e-9);
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& l) {
        return l.starts_with("Masa za potresni proračun: ") && l.ends_with("snijeg {psi}2 = 0,2).");
    }));
    EXPECT_NEAR(r.Fb, r.Sd * r.lambda * (top.Wg + top.psiEQ), 1e-9 * r.Fb);
    // The roof with wind leading takes 1,5 * 0,7 of the snow.
    const double wPlus = std::max(r.Frame[1].wRoof1 / 6, 0.0);
    EXPECT_TRUE(has("= Krov, GSN (6.10), vjetar vodeći: 1,35 G + 1,50 W+ + 1,50 {dot} 0,7 S = " +
                    FormatNum(3, 1.35 * r.gkRoofPlan + 1.5 * wPlus + 1.05 * s) + " kN/m{2}"));
    // Foundations of a hall: Qk = 0, both lines stand, snow leading governs.
    const double Gk = top.Wg + r.gk[2] * 136 * 6 / 2, Sk = s * 960;
    EXPECT_NEAR(r.Gk, Gk, 1e-9 * Gk);
    EXPECT_EQ(r.Qk, 0);
    EXPECT_TRUE(has("= NEd (1,35 Gk + 1,50 Qk + 1,05 Sk) = " + FormatNum(1, 1.35 * Gk + 1.05 * Sk) + " kN"));
    EXPECT_TRUE(has("= NEd (1,35 Gk + 1,50 Sk + 1,50 Qk) = " + FormatNum(1, 1.35 * Gk + 1.5 * Sk) + " kN"));
    EXPECT_TRUE(has("= Mjerodavno: NEd = " + FormatNum(1, 1.35 * Gk + 1.5 * Sk) + " kN"));

    // At 1000 m itself the factors are those of the lower sites.
    in.Altitude = 1000;
    Calculate(in, r, &lines);
    EXPECT_DOUBLE_EQ(r.psi0S, 0.5);
    EXPECT_EQ(r.Levels[0].psiEQ, 0);
    EXPECT_TRUE(has("Faktori kombinacije (A {le} 1000 m): {psi}0 = 0,5;  {psi}1 = 0,2;  {psi}2 = 0."));
}

TEST_F(Summary, HallWithoutFloorsBasementOrRoofCategoryH)
{
    TInput in = Typical(btHall);
    in.RoofCat = rcI;
    in.vb0 = 40;  // a light roof strongly sucked
    TResults r;
    const TReportLines lines = ChapterNine(in, r);
    EXPECT_FALSE(Has(lines, "|Stalno - međukatna"));
    EXPECT_FALSE(Has(lines, "|Uporabno - katovi"));
    EXPECT_FALSE(Has(lines, "|Uporabno - krov H"));
    EXPECT_FALSE(Has(lines, "|Tlak tla"));
    EXPECT_FALSE(Has(lines, "= Međukatna"));
    EXPECT_FALSE(Has(lines, "= Krov, GSN (6.10), uporabno H"));
    // The floor values are computed all the same.
    EXPECT_DOUBLE_EQ(r.qFloorULS, 1.35 * r.gk[1] + 1.5 * 7.5);
    EXPECT_DOUBLE_EQ(r.qFloorChar, r.gk[1] + 7.5);
    ASSERT_LT(r.qRoofUplift, 0);
    EXPECT_TRUE(Has(lines, "= Krov, GSN, odizanje vjetrom (zona "));
    EXPECT_TRUE(Has(lines, "= Krov, GSN, odizanje vjetrom (zona F, {theta} = 90{deg}): 1,00 G + 1,50 W- = " +
                               FormatNum(3, r.qRoofUplift) + " kN/m{2} (krov se odiže - potrebno sidrenje!)"));
    const double Gk = r.Levels[0].Wg + r.gk[2] * 136 * 6 / 2, Sk = r.s * 960;
    EXPECT_TRUE(Has(lines, "= Ukupno vertikalno na temelje: Gk = " + FormatNum(1, Gk) + " kN;  Qk = 0,0 kN;  Sk = " +
                               FormatNum(1, Sk) + " kN"));
    EXPECT_TRUE(Has(lines, "= NEd (1,35 Gk + 1,50 Qk + 0,75 Sk) = " + FormatNum(1, 1.35 * Gk + 0.75 * Sk) + " kN"));
    EXPECT_EQ(lines.back(), kClosingNote);
}

// W- comes from the most unfavourable roof zone of every direction, net of
// the internal overpressure: a 60 degree hall, whose windward slope at
// theta = 0 takes pressure, is lifted by zone G at theta = 90.
TEST_F(Summary, RoofUpliftFromTheMostUnfavourableZone)
{
    struct Case {
        const char* what;
        int roof;
        double angle;
        int dir, zone;      // where W- acts
        const char* where;  // as the line and the row name it
    } cases[] = {
        {"60 degree hall", rtDuopitch, 60, 1, 1, "zona G, {theta} = 90{deg}"},
        // A flat roof has F = -1,8 in both directions: the tie keeps theta = 0.
        {"flat roof", rtFlat, 0, 0, 0, "zona F, {theta} = 0{deg}"},
        {"monopitch 15 degrees", rtMonopitch, 15, 1, 0, "zona F, {theta} = 180{deg}"},
    };
    for (const Case& c : cases) {
        TInput in = Typical(btHall);
        in.RoofType = c.roof;
        in.RoofAngle = c.angle;
        TResults r;
        const TReportLines lines = ChapterNine(in, r);
        double lowest = 0;
        for (int i = 0; i < r.nDir; ++i)
            for (int k = 0; k < r.Wind[i].nRoof; ++k) lowest = std::min(lowest, r.Wind[i].RoofZones[k].cpeMin);
        const TRoofZone& zone = r.Wind[c.dir].RoofZones[c.zone];
        EXPECT_EQ(zone.cpeMin, lowest) << c.what;
        const double wMinus = (zone.cpeMin - 0.2) * r.qp;
        EXPECT_NEAR(r.qRoofUplift, r.gkRoofPlan + 1.5 * wMinus, 1e-12) << c.what;
        EXPECT_TRUE(Has(lines, std::string("= Krov, GSN, odizanje vjetrom (") + c.where + "): 1,00 G + 1,50 W- = " +
                                   FormatNum(3, r.qRoofUplift) + " kN/m{2} (krov se odiže - potrebno sidrenje!)"))
            << c.what;
        EXPECT_TRUE(Has(lines, std::string("|Vjetar - krov (odizanje, ") + c.where + ");we;" +
                                   FormatNum(3, zone.weMin) + ";kN/m{2};0,6 / 0,2 / 0"))
            << c.what;
    }
    // Without suction anywhere (an internal underpressure larger than every
    // roof suction) W- = 0 and the line has no bracket.
    TInput in = Typical(btHall);
    in.cpiPos = -2.5;
    TResults r;
    const TReportLines lines = ChapterNine(in, r);
    EXPECT_DOUBLE_EQ(r.qRoofUplift, r.gkRoofPlan);
    EXPECT_TRUE(Has(lines, "= Krov, GSN, odizanje vjetrom: 1,00 G + 1,50 W- = " + FormatNum(3, r.gkRoofPlan) +
                               " kN/m{2}"));
}

// Each variable action of the roof leads in turn; the largest governs.
TEST_F(Summary, RoofCombinationsLeadInTurn)
{
    struct Case {
        double wRoof1W2, s, qkRoof;
        int roofCat;
        double governing;
    } cases[] = {
        {0.6, 2.0, 0.4, rcH, 1.35 * 0.5 + 1.5 * 2.0 + 0.9 * 0.1},   // snow leads
        {6.0, 0.2, 0.4, rcH, 1.35 * 0.5 + 1.5 * 1.0 + 0.75 * 0.2},  // wind leads (W+ = 1 kN/m2)
        {0.6, 0.2, 3.0, rcH, 1.35 * 0.5 + 1.5 * 3.0},               // imposed H leads
        {0.6, 0.2, 3.0, rcI, 1.35 * 0.5 + 1.5 * 0.2 + 0.9 * 0.1},   // no H on an accessible roof
        {-3.0, 0.2, 0.0, rcH, 1.35 * 0.5 + 1.5 * 0.2},              // W2 sucked: no pressure part
    };
    for (const Case& c : cases) {
        TInput in = Typical(btHall);
        in.Spacing = 6;
        in.qkRoof = c.qkRoof;
        in.RoofCat = c.roofCat;
        TResults r;
        r.gkRoofPlan = 0.5;
        r.s = c.s;
        r.psi0S = 0.5;
        r.Frame[1].wRoof1 = c.wRoof1W2;
        ComputeCombinations(in, r);
        EXPECT_NEAR(r.qRoofULS, c.governing, 1e-12) << c.wRoof1W2 << " " << c.qkRoof;
        TReportLines lines;
        TReport w(&lines);
        WriteSummary(in, r, {}, w);
        EXPECT_TRUE(Has(lines, "= Krov, GSN mjerodavno: " + FormatNum(3, c.governing) + " kN/m{2}"));
        EXPECT_EQ(Has(lines, "= Krov, GSN (6.10), uporabno H: 1,35 G + 1,50 Qk,H = "), c.roofCat == rcH);
        // Without wind zones (nothing computed) the zone rows print zero.
        EXPECT_TRUE(Has(lines, "|Vjetar - privjetreni zid D;we;0,000;kN/m{2};0,6 / 0,2 / 0"));
    }
}

// Expansion and contraction stand in rows of their own, each a number of
// the numeric column with its own sign (a cold site expands by a negative
// value).
TEST_F(Summary, TemperatureRowsAreNumbersWithTheirOwnSigns)
{
    TInput in = Typical(btMultiStorey);
    TResults r;
    r.dTNexp = -2.5;
    r.dTNcon = -30;
    TReportLines lines;
    TReport w(&lines);
    WriteSummary(in, r, {}, w);
    EXPECT_TRUE(Has(lines, "|Temperatura - širenje;{Delta}TN,exp;-2,500;K;0,6 / 0,5 / 0"));
    EXPECT_TRUE(Has(lines, "|Temperatura - skupljanje;{Delta}TN,con;-30,000;K;0,6 / 0,5 / 0"));
}
