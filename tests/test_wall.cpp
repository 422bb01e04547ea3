#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <regex>
#include <string>

#include "calc/basement.h"
#include "calc/calculate.h"
#include "tests/calc_testing.h"
#include "calc/chapters.h"
#include "calc/defaults.h"

using namespace kv;

namespace {

using Wall = testkit::CommaDecimals;

// The 3 m wall of the multi-storey building: gamma 19, phi' 30, at rest, dry, no surcharge.
TInput ThreeMetreWall()
{
    TInput in;
    ApplyBuildingDefaults(in, btMultiStorey);
    in.Hb = 3.0;
    in.gSoil = 19;
    in.gSat = 21;
    in.phi = 30;
    in.EarthType = epAtRest;
    in.hw = 99;
    in.qSurch = 0;
    return in;
}

TResults WallOf(const TInput& in, double ag = 0.22, double S = 1.2)
{
    TResults r;
    r.ag = ag;
    r.S = S;
    ComputeBasementWall(in, r);
    return r;
}

TReportLines ChapterOf(const TInput& in, const TResults& r)
{
    TReportLines lines;
    TReport w(&lines);
    WriteBasementWall(in, r, w);
    return lines;
}

TWallArray Stations(double Hb)
{
    TWallArray z{};
    for (int i = 0; i < kWallStations; ++i) z[i] = i * Hb / 100;
    return z;
}

}  // namespace

TEST_F(Wall, TriangularEarthPressureWorkedCase)
{
    const TInput in = ThreeMetreWall();
    const TResults r = WallOf(in);
    EXPECT_NEAR(r.K0, 0.5, 1e-15);
    EXPECT_NEAR(r.Ka, 1.0 / 3, 1e-15);
    EXPECT_EQ(r.K, r.K0);
    EXPECT_DOUBLE_EQ(r.Hb, 3.0);
    EXPECT_NEAR(r.ehG[100], 28.5, 1e-12);
    EXPECT_NEAR(r.EhG, 42.75, 1e-12);
    EXPECT_EQ(r.Uw, 0.0);
    EXPECT_EQ(r.EhQ, 0.0);
    EXPECT_EQ(FormatNum(2, r.RTopULS), "11,55");
    EXPECT_EQ(FormatNum(2, r.MBaseULS), "23,08");
    EXPECT_EQ(FormatNum(2, r.MSpanULS), "-10,33");
    // Close to the closed form of a triangular load w: wH/10 and wH^2/15.
    const double w = 1.35 * 28.5;
    EXPECT_NEAR(r.RTopULS, w * 3 / 10, 0.02);
    EXPECT_NEAR(r.MBaseULS, w * 9 / 15, 0.02);
    EXPECT_EQ(r.MWallULS[100], r.MBaseULS);
    EXPECT_EQ(r.MWallULS[0], 0.0);

    const TReportLines lines = ChapterOf(in, r);
    const TReportLines expected = {
        "#1 8. Tlak tla i uporabno opterećenje na podrumski zid, HRN EN 1997-1 / 1998-5",
        "Podrumski zid pridržan je stropnom pločom na vrhu i upet u temelj; zid se ne pomiče pa je mjerodavan "
        "tlak mirovanja.",
        "= K0 = 1 - sin {phi}' = 1 - sin 30,0{deg} = 0,500;   Ka = tan{2}(45{deg} - {phi}'/2) = 0,333",
        "Usvojeno: K = 0,500 (tlak mirovanja K0); {gamma} = 19,0 kN/m{3}; Hb = 3,00 m.",
        "= eh,G(Hb) = K {dot} {gamma} {dot} Hb = 28,50 kPa;   Eh,G = 42,75 kN/m",
        "Podzemna voda ispod razine temelja - hidrostatski tlak ne djeluje.",
        "= Uporabno na terenu q = 0,00 kN/m{2}:  eh,Q = K {dot} q = 0,00 kPa;  Eh,Q = 0,00 kN/m",
        "= Potres (krut zid, EN 1998-5 E.9): {Delta}Pd = ag {dot} S {dot} {gamma} {dot} Hb{2} = 0,220 {dot} 1,20 "
        "{dot} 19,0 {dot} 3,00{2} = 45,14 kN/m  {to}  {Delta}eh = 15,05 kPa",
        "Utjecaji u traci zida 1,0 m (sustav: upeto na temelju, zglobno pridržano pločom):",
        "|Kombinacija;R ploča [kN/m];M temelj [kNm/m];M polje [kNm/m]",
        "|GSN: 1,35 (G + U) + 1,50 Q;11,55;23,08;-10,33",
        "|Potres: G + U + 0,6 Q + AE;" + FormatNum(2, r.RTopAE) + ";" + FormatNum(2, r.MBaseAE) + ";" +
            FormatNum(2, r.MSpanAE),
        "",
        "Predznak: pozitivan moment - vlak na strani tla (uz temelj); negativan - vlak na unutarnjem licu (polje).",
        "@img:earth|Slika 7. Tlakovi na podrumski zid i momenti savijanja",
    };
    EXPECT_EQ(lines, expected);
}

TEST_F(Wall, UniformLoadMatchesTheProppedCantilever)
{
    const double Hb = 2.6, p = 7.5;
    TWallArray load{};
    load.fill(p);
    const TWallBeam beam = WallBeamAnalysis(load, Stations(Hb), Hb, Hb / 100);
    // Within 0,1 % of the closed form (the trapezoid rule over 100 segments).
    auto close = [](double value, double exact) { return std::fabs(value - exact) <= 1e-3 * std::fabs(exact); };
    EXPECT_PRED2(close, beam.R, 3 * p * Hb / 8);
    EXPECT_PRED2(close, beam.M[100], p * Hb * Hb / 8);
    double span = 0;
    for (double m : beam.M) span = std::min(span, m);
    EXPECT_PRED2(close, span, -9 * p * Hb * Hb / 128);
    EXPECT_NEAR(TrapezoidIntegral(load, Hb / 100), p * Hb, 1e-12);

    // The same through the chapter: a surcharge alone.
    TInput in = ThreeMetreWall();
    in.Hb = Hb;
    in.gSoil = 0;
    in.qSurch = p / 0.5 / 1.5;  // K0 * 1,50 * q = p
    const TResults r = WallOf(in);
    EXPECT_NEAR(r.RTopULS, beam.R, 1e-9);
    EXPECT_NEAR(r.MBaseULS, beam.M[100], 1e-9);
    EXPECT_NEAR(r.MSpanULS, span, 1e-9);
    EXPECT_NEAR(r.EhQ, p / 1.5 * Hb, 1e-12);
}

TEST_F(Wall, GroundWaterAboveAtAndBelowTheFoot)
{
    struct Case {
        double hw;
        bool water;
        const char* line;  // line 6 of the chapter
    } cases[] = {
        {99, false, "Podzemna voda ispod razine temelja - hidrostatski tlak ne djeluje."},
        {3.0, false, "Podzemna voda ispod razine temelja - hidrostatski tlak ne djeluje."},  // at the foot: dry
        {1.5, true, "= Podzemna voda od dubine hw = 1,50 m:  u(Hb) = 15,00 kPa;  Uw = 11,25 kN/m"},
        {0.0, true, "= Podzemna voda od dubine hw = 0,00 m:  u(Hb) = 30,00 kPa;  Uw = 45,00 kN/m"},
    };
    for (const Case& c : cases) {
        TInput in = ThreeMetreWall();
        in.hw = c.hw;
        const TResults r = WallOf(in);
        for (int i = 0; i < kWallStations; ++i) {
            const double z = i * 0.03;
            const bool wet = c.water && z > c.hw;
            const double sigma = wet ? 19 * c.hw + (z - c.hw) * 11 : 19 * z;
            EXPECT_NEAR(r.zWall[i], z, 1e-12);
            EXPECT_NEAR(r.ehG[i], 0.5 * sigma, 1e-12) << c.hw << " station " << i;
            EXPECT_NEAR(r.uW[i], wet ? 10 * (z - c.hw) : 0.0, 1e-12) << c.hw << " station " << i;
        }
        EXPECT_NEAR(r.Uw, c.water ? 5 * (3 - c.hw) * (3 - c.hw) : 0.0, 1e-9);
        EXPECT_EQ(ChapterOf(in, r)[5], c.line) << c.hw;
    }
}

TEST_F(Wall, SeismicIncrementAndTheUnfactoredSeismicRow)
{
    TInput in = ThreeMetreWall();
    TResults r = WallOf(in, 0.22 * 1.4, 1.4);
    EXPECT_NEAR(r.dPd, 0.308 * 1.4 * 19 * 9, 1e-12);
    EXPECT_NEAR(r.deh, r.dPd / 3, 1e-12);
    for (double e : r.ehAE) EXPECT_EQ(e, r.deh);

    // ag = 0: the seismic row is G + U + 0,6 Q, here (earth only) the ULS row / 1,35.
    r = WallOf(in, 0.0, 1.2);
    EXPECT_EQ(r.dPd, 0.0);
    EXPECT_EQ(r.deh, 0.0);
    EXPECT_NEAR(r.RTopAE * 1.35, r.RTopULS, 1e-12);
    EXPECT_NEAR(r.MBaseAE * 1.35, r.MBaseULS, 1e-12);
    EXPECT_NEAR(r.MSpanAE * 1.35, r.MSpanULS, 1e-12);
    for (int i = 0; i < kWallStations; ++i) EXPECT_NEAR(r.MWallAE[i] * 1.35, r.MWallULS[i], 1e-12);
}

TEST_F(Wall, ActivePressureUsesKa)
{
    TInput in = ThreeMetreWall();
    in.EarthType = epActive;
    in.phi = 36;
    const TResults r = WallOf(in);
    EXPECT_NEAR(r.Ka, std::pow(std::tan((45 - 18) * kPi / 180), 2), 1e-15);
    EXPECT_EQ(r.K, r.Ka);
    EXPECT_NEAR(r.ehG[100], r.Ka * 19 * 3, 1e-12);
    const TReportLines lines = ChapterOf(in, r);
    // The first text says which pressure is used.
    EXPECT_EQ(lines[1], "Podrumski zid smije se pomaknuti dovoljno za aktivno stanje; mjerodavan je aktivni tlak Ka.");
    EXPECT_EQ(lines[3], "Usvojeno: K = 0,260 (aktivni tlak Ka (Rankine)); {gamma} = 19,0 kN/m{3}; Hb = 3,00 m.");
}

TEST_F(Wall, WithoutBasementOnlyTheCoefficients)
{
    TInput in = ThreeMetreWall();
    in.HasBasement = false;
    in.phi = 0;  // not validated without a basement
    const TResults r = WallOf(in);
    EXPECT_EQ(r.K0, 1.0);
    EXPECT_NEAR(r.Ka, 1.0, 1e-15);
    EXPECT_EQ(r.K, r.K0);
    const TResults zero;
    EXPECT_EQ(r.Hb, 0.0);
    EXPECT_EQ(r.dPd, 0.0);
    EXPECT_EQ(r.deh, 0.0);
    EXPECT_EQ(r.zWall, zero.zWall);
    EXPECT_EQ(r.ehG, zero.ehG);
    EXPECT_EQ(r.uW, zero.uW);
    EXPECT_EQ(r.ehQ, zero.ehQ);
    EXPECT_EQ(r.ehAE, zero.ehAE);
    EXPECT_EQ(r.MWallULS, zero.MWallULS);
    EXPECT_EQ(r.MWallAE, zero.MWallAE);
    for (double v : {r.EhG, r.Uw, r.EhQ, r.RTopULS, r.MBaseULS, r.MSpanULS, r.RTopAE, r.MBaseAE, r.MSpanAE})
        EXPECT_EQ(v, 0.0);
    const TReportLines expected = {
        "#1 8. Tlak tla i uporabno opterećenje na podrumski zid, HRN EN 1997-1 / 1998-5",
        "Građevina nema podrum - poglavlje se ne primjenjuje.",
    };
    EXPECT_EQ(ChapterOf(in, r), expected);
}

TEST_F(Wall, AWallWithoutLoadHasNoSpanMoment)
{
    TInput in = ThreeMetreWall();
    in.gSoil = 0;
    const TResults r = WallOf(in);
    EXPECT_EQ(r.RTopULS, 0.0);
    EXPECT_EQ(r.MBaseULS, 0.0);
    EXPECT_EQ(r.MSpanULS, 0.0);
    EXPECT_EQ(ChapterOf(in, r)[10], "|GSN: 1,35 (G + U) + 1,50 Q;0,00;0,00;0,00");
}

// The earth-pressure line gives its printed result from its printed numbers,
// dry and with ground water anywhere from the surface to the foot; the
// adopted values name gamma,sat only when water acts.
TEST_F(Wall, EarthPressureLineAddsUpFromItsPrintedNumbers)
{
    const std::regex wet(R"(= eh,G\(Hb\) = K \{dot\} \(\{gamma\} \{dot\} hw \+ \(\{gamma\}sat - 10\) \{dot\} \(Hb - hw\)\))"
                         R"( = ([0-9,]+) \{dot\} \(([0-9,]+) \{dot\} ([0-9,]+) \+ \(([0-9,]+) - 10\) \{dot\} ([0-9,]+)\))"
                         R"( = ([0-9,]+) kPa;   Eh,G = ([0-9,]+) kN/m)");
    const std::regex dry(R"(= eh,G\(Hb\) = K \{dot\} \{gamma\} \{dot\} Hb = ([0-9,]+) kPa;   Eh,G = ([0-9,]+) kN/m)");
    const std::regex adopted(R"(Usvojeno: K = ([0-9,]+) \(.*\); \{gamma\} = ([0-9,]+) kN/m\{3\}; Hb = ([0-9,]+) m)"
                             R"((; \{gamma\}sat = ([0-9,]+) kN/m\{3\})?\.)");
    auto number = [](std::string text) {
        std::replace(text.begin(), text.end(), ',', '.');
        return std::stod(text);
    };
    struct Case {
        double Hb, hw, phi;
        bool water;
    } cases[] = {
        {3.0, 99, 30, false}, {3.0, 3.0, 30, false},  // below and at the foot: dry
        {3.0, 0.0, 30, true},  {3.0, 1.5, 30, true},   {6.0, 2.0, 30, true},
        {6.0, 2.0, 32, true},  // K = 0,470 is printed rounded
    };
    for (const Case& c : cases) {
        TInput in = ThreeMetreWall();
        in.Hb = c.Hb;
        in.hw = c.hw;
        in.phi = c.phi;
        const TResults r = WallOf(in);
        const TReportLines lines = ChapterOf(in, r);
        std::smatch a, m;
        ASSERT_TRUE(std::regex_match(lines[3], a, adopted)) << lines[3];
        EXPECT_EQ(a[4].matched, c.water) << lines[3];
        const double K = number(a[1]), gamma = number(a[2]), Hb = number(a[3]);
        if (!c.water) {
            ASSERT_TRUE(std::regex_match(lines[4], m, dry)) << lines[4];
            EXPECT_NEAR(K * gamma * Hb, number(m[1]), 0.005 + 5e-4 * gamma * Hb) << lines[4];
            continue;
        }
        ASSERT_TRUE(std::regex_match(lines[4], m, wet)) << lines[4];
        const double k = number(m[1]), g = number(m[2]), hw = number(m[3]), gSat = number(m[4]), depth = number(m[5]);
        EXPECT_EQ(k, K);
        EXPECT_EQ(g, gamma);
        EXPECT_EQ(gSat, number(a[5]));
        EXPECT_DOUBLE_EQ(depth, Hb - hw);
        const double stress = g * hw + (gSat - 10) * depth;
        // Only K is printed rounded (to 0,0005): the result agrees within that and its own rounding.
        EXPECT_NEAR(k * stress, number(m[6]), 0.005 + 5e-4 * stress) << lines[4];
        EXPECT_NEAR(r.ehG[100], number(m[6]), 0.005) << lines[4];
    }
}
