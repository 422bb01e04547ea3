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

TEST_F(Summary, FiveStoreyBuildingFoundationTotals)
{
    const TInput in = Typical(btMultiStorey);
    TResults r;
    const TReportLines lines = ChapterNine(in, r);
    ASSERT_DOUBLE_EQ(r.alphaN, 0.82);
    const double Qk = 4 * 4.2 * 336 * 0.82;
    EXPECT_EQ(FormatNum(1, Qk), "4628,7");
    double Gk = 0;
    for (int j = 0; j < 5; ++j) Gk += r.Levels[j].Wg;
    const double Sk = r.s * 336;
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[lines.size() - 3], "= Ukupno vertikalno na temelje: Gk = " + FormatNum(1, Gk) +
                                           " kN;  Qk = 4628,7 kN;  Sk = " + FormatNum(1, Sk) + " kN");
    EXPECT_EQ(lines[lines.size() - 2],
              "= NEd (1,35 Gk + 1,50 Qk + 0,75 Sk) = " + FormatNum(1, 1.35 * Gk + 1.5 * Qk + 0.75 * Sk) + " kN");
    EXPECT_EQ(lines.back(), kClosingNote);
    EXPECT_TRUE(Has(lines, "|Tlak tla na podr. zid;Eh;42,75;kN/m;-"));
    EXPECT_TRUE(Has(lines, "|Uporabno - katovi;Q;4,20;kN/m{2};0,7 / 0,5 / 0,3"));
    EXPECT_TRUE(Has(lines, "|Uporabno - krov H;Q;0,40;kN/m{2};0 / 0 / 0"));
    EXPECT_TRUE(Has(lines, "|Potres - ukupna sila;Fb;" + FormatNum(2, r.Fb) + ";kN;-"));
}

TEST_F(Summary, TableAndCombinationsOfTheHouse)
{
    const TInput in = Typical(btFamilyHouse);
    TResults r;
    const TReportLines lines = ChapterNine(in, r);
    const TWindDir& w0 = r.Wind[0];
    ASSERT_EQ(w0.WallZones[w0.nWall - 2].Zone, "D");
    ASSERT_EQ(w0.RoofZones[2].Zone, "H");
    const TReportLines expected = {
        "#1 9. Pregled opterećenja i kombinacije, HRN EN 1990",
        "|Djelovanje;Oznaka;Karakteristična vrijednost;Jedinica;{psi}0 / {psi}1 / {psi}2",
        "|Stalno - krov (tlocrt);G;1,305;kN/m{2};-",
        "|Stalno - međukatna konstr.;G;5,724;kN/m{2};-",
        "|Stalno - vanjski zid;G;2,826;kN/m{2};-",
        "|Uporabno - katovi;Q;2,80;kN/m{2};0,7 / 0,5 / 0,3",
        "|Uporabno - krov H;Q;0,40;kN/m{2};0 / 0 / 0",
        "|Snijeg na krovu;S;" + FormatNum(3, r.s) + ";kN/m{2};0,5 / 0,2 / 0",
        "|Vjetar - vršni tlak;qp;" + FormatNum(3, r.qp) + ";kN/m{2};0,6 / 0,2 / 0",
        "|Vjetar - privjetreni zid D;we;" + FormatNum(3, w0.WallZones[w0.nWall - 2].we) + ";kN/m{2};0,6 / 0,2 / 0",
        "|Vjetar - krov (odizanje);we;" + FormatNum(3, w0.RoofZones[2].weMin) + ";kN/m{2};0,6 / 0,2 / 0",
        "|Temperatura;{Delta}TN;+" + FormatNum(1, r.dTNexp) + " / " + FormatNum(1, r.dTNcon) + ";K;0,6 / 0,5 / 0",
        "|Potres - ukupna sila;Fb;" + FormatNum(2, r.Fb) + ";kN;-",
        "|Tlak tla na podr. zid;Eh;" + FormatNum(2, r.EhG) + ";kN/m;-",
        "",
        "Kombinacije za dimenzioniranje (po m{2} tlocrta):",
        "= Krov, GSN (6.10), snijeg vodeći: 1,35 G + 1,50 S + 1,50 {dot} 0,6 W+ = " + FormatNum(3, r.qRoofULS) +
            " kN/m{2}",
        "= Krov, GSN, odizanje vjetrom: 1,00 G + 1,50 W- = " + FormatNum(3, r.qRoofUplift) + " kN/m{2}",
        "= Krov, GSU karakteristična: G + S = " + FormatNum(3, r.qRoofChar) + " kN/m{2}",
        "= Međukatna konstrukcija, GSN: 1,35 G + 1,50 Q = 11,927 kN/m{2}",
        "= Međukatna konstrukcija, GSU: G + Q = 8,524 kN/m{2}",
        // Two storeys: one loaded floor, alphaN = 1.
        "= Ukupno vertikalno na temelje: Gk = " + FormatNum(1, r.Levels[0].Wg + r.Levels[1].Wg) +
            " kN;  Qk = 336,0 kN;  Sk = " + FormatNum(1, r.s * 120) + " kN",
        "= NEd (1,35 Gk + 1,50 Qk + 0,75 Sk) = " +
            FormatNum(1, 1.35 * (r.Levels[0].Wg + r.Levels[1].Wg) + 1.5 * 336 + 0.75 * r.s * 120) + " kN",
        kClosingNote,
    };
    EXPECT_EQ(lines, expected);
    EXPECT_DOUBLE_EQ(r.qRoofChar, r.gkRoofPlan + r.s);
    EXPECT_DOUBLE_EQ(r.qRoofULS, 1.35 * r.gkRoofPlan + 1.5 * r.s + 0.9 * std::max(r.Frame[1].wRoof1, 0.0));
    EXPECT_DOUBLE_EQ(r.qRoofUplift, r.gkRoofPlan + 1.5 * std::min(r.Frame[0].wRoof1, 0.0));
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
    // The floor values are computed all the same.
    EXPECT_DOUBLE_EQ(r.qFloorULS, 1.35 * r.gk[1] + 1.5 * 7.5);
    EXPECT_DOUBLE_EQ(r.qFloorChar, r.gk[1] + 7.5);
    ASSERT_LT(r.qRoofUplift, 0);
    EXPECT_TRUE(Has(lines, "= Krov, GSN, odizanje vjetrom: 1,00 G + 1,50 W- = " + FormatNum(3, r.qRoofUplift) +
                               " kN/m{2} (krov se odiže - potrebno sidrenje!)"));
    const double Gk = r.Levels[0].Wg, Sk = r.s * 960;
    EXPECT_TRUE(Has(lines, "= Ukupno vertikalno na temelje: Gk = " + FormatNum(1, Gk) + " kN;  Qk = 0,0 kN;  Sk = " +
                               FormatNum(1, Sk) + " kN"));
    EXPECT_TRUE(Has(lines, "= NEd (1,35 Gk + 1,50 Qk + 0,75 Sk) = " + FormatNum(1, 1.35 * Gk + 0.75 * Sk) + " kN"));
    EXPECT_EQ(lines.back(), kClosingNote);
}

TEST_F(Summary, WindPartsOfTheRoofCombinations)
{
    struct Case {
        double wRoof1W1, wRoof1W2, spacing;
        double windPressure, windSuction;  // per m2 of plan
        bool note;
    } cases[] = {
        {-3.0, 1.2, 6.0, 0.2, -0.5, true},
        {0.6, 1.2, 6.0, 0.2, 0.0, false},   // W1 not negative: no uplift part
        {-3.0, -0.6, 2.0, 0.0, -1.5, true}, // W2 sucked as well: no pressure part
    };
    for (const Case& c : cases) {
        TInput in = Typical(btHall);
        in.Spacing = c.spacing;
        TResults r;
        r.gkRoofPlan = 0.5;
        r.s = 0.4;
        r.gk = {0.5, 1.0, 0.2};
        r.Frame[0].wRoof1 = c.wRoof1W1;
        r.Frame[1].wRoof1 = c.wRoof1W2;
        ComputeCombinations(in, r);
        EXPECT_DOUBLE_EQ(r.qRoofULS, 1.35 * 0.5 + 1.5 * 0.4 + 0.9 * c.windPressure);
        EXPECT_DOUBLE_EQ(r.qRoofUplift, 0.5 + 1.5 * c.windSuction);
        EXPECT_DOUBLE_EQ(r.qRoofChar, 0.9);
        EXPECT_DOUBLE_EQ(r.qFloorULS, 1.35 * 1.0 + 1.5 * 7.5);
        EXPECT_DOUBLE_EQ(r.qFloorChar, 8.5);
        TReportLines lines;
        TReport w(&lines);
        WriteSummary(in, r, {}, w);
        const std::string uplift = "= Krov, GSN, odizanje vjetrom: 1,00 G + 1,50 W- = " + FormatNum(3, r.qRoofUplift) +
                                   " kN/m{2}";
        EXPECT_TRUE(Has(lines, uplift + (c.note ? " (krov se odiže - potrebno sidrenje!)" : "")));
        if (!c.note) {
            EXPECT_FALSE(Has(lines, uplift + " ("));
        }
        // Without wind zones (nothing computed) the zone rows print zero.
        EXPECT_TRUE(Has(lines, "|Vjetar - privjetreni zid D;we;0,000;kN/m{2};0,6 / 0,2 / 0"));
    }
}

TEST_F(Summary, TemperatureRowKeepsItsPlusSign)
{
    TInput in = Typical(btMultiStorey);
    TResults r;
    r.dTNexp = -2.5;  // a cold site: the "+" stays, the value brings its own sign
    r.dTNcon = -30;
    TReportLines lines;
    TReport w(&lines);
    WriteSummary(in, r, {}, w);
    EXPECT_TRUE(Has(lines, "|Temperatura;{Delta}TN;+-2,5 / -30,0;K;0,6 / 0,5 / 0"));
}
