#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "calc/calculate.h"
#include "tests/calc_testing.h"
#include "calc/chapters.h"
#include "calc/defaults.h"
#include "calc/interpolate.h"

using namespace kv;

namespace {

using Wind = testkit::CommaDecimals;

// A typical house changed to the given shape and size.
TInput Building(int roof, double angle, double B, double L, double hs, int nFloors)
{
    TInput in;
    ApplyBuildingDefaults(in, btFamilyHouse);
    in.RoofType = roof;
    in.RoofAngle = angle;
    in.B = B;
    in.L = L;
    in.hs = hs;
    in.nFloors = nFloors;
    return in;
}

// The lines from the first one that starts with `from` up to (not including)
// the next one that starts with `to`, or to the end.
std::vector<std::string> Slice(const TReportLines& lines, const std::string& from, const std::string& to)
{
    auto starts = [](const std::string& line, const std::string& prefix) { return line.rfind(prefix, 0) == 0; };
    auto first = std::find_if(lines.begin(), lines.end(), [&](const std::string& l) { return starts(l, from); });
    auto last = first == lines.end() ? first
                                     : std::find_if(first + 1, lines.end(), [&](const std::string& l) { return starts(l, to); });
    return {first, last};
}

// Notes whether every number of a record (walked with VisitFields) is finite.
struct TFinite {
    bool All = true;
    void operator()(std::string_view, double x) { All = All && std::isfinite(x); }
    void operator()(std::string_view, std::int32_t) {}
    void operator()(std::string_view, bool) {}
    void operator()(std::string_view, const std::string&) {}
    template <class T, std::size_t N> void operator()(std::string_view n, const std::array<T, N>& a)
    {
        for (const T& x : a) (*this)(n, x);
    }
    template <class R> void operator()(std::string_view, const R& record) { VisitFields(record, *this); }
};

const char* const kC0Message = "Faktor orografije c0 mora biti > 0.";
const char* const kRangeMessage =
    "Djelovanje vjetra nije izračunljivo: ulazni podaci (dimenzije, vb,0, cdir, cseason, c0) izvan su brojčanog opsega.";

}  // namespace

TEST(InterpolateTable, ClampsOutsideAndInterpolatesInside)
{
    const std::array<double, 3> X{0.25, 1, 5}, Y{0.7, 0.8, 0.8};
    EXPECT_DOUBLE_EQ(InterpolateTable(X, Y, -3), 0.7);
    EXPECT_DOUBLE_EQ(InterpolateTable(X, Y, 0.25), 0.7);
    EXPECT_DOUBLE_EQ(InterpolateTable(X, Y, 0.5), 0.7 + 0.1 * (0.25 / 0.75));
    EXPECT_DOUBLE_EQ(InterpolateTable(X, Y, 1), 0.8);
    EXPECT_DOUBLE_EQ(InterpolateTable(X, Y, 99), 0.8);
    EXPECT_TRUE(std::isnan(InterpolateTable(X, Y, NAN)));
    EXPECT_EQ(InterpolateTable({}, {}, 1), 0);
}

// --- Peak velocity pressure -------------------------------------------------

TEST_F(Wind, PeakPressureOfCategory0PrintsSection51)
{
    TInput in = Building(rtFlat, 0, 10, 12, 5, 2);  // h = 10 m
    in.Terrain = tc0;
    in.vb0 = 25;
    in.cdir = in.cseason = in.c0 = 1;
    TResults r;
    TReportLines lines;
    Calculate(in, r, &lines);
    EXPECT_NEAR(r.qp, 1.166, 0.0005);
    const std::vector<std::string> expected{
        "#1 5. Djelovanje vjetra (W), HRN EN 1991-1-4",
        "#2 5.1 Tlak pri vršnoj brzini",
        "= vb = cdir {dot} cseason {dot} vb,0 = 1,00 {dot} 1,00 {dot} 25,0 = 25,00 m/s",
        "= qb = {half} {dot} {rho} {dot} vb{2} = 0,5 {dot} 1,25 {dot} 25,00{2} / 1000 = 0,391 kN/m{2}",
        "Kategorija terena 0: z0 = 0,003 m; zmin = 1 m. Referentna visina ze = max(zmin; h) = 10,00 m.",
        "= kr = 0,19 {dot} (z0 / 0,05)^0,07 = 0,1560",
        "= cr(ze) = kr {dot} ln(ze / z0) = 0,1560 {dot} ln(10,00 / 0,003) = 1,2657",
        "= vm(ze) = cr {dot} c0 {dot} vb = 1,2657 {dot} 1,00 {dot} 25,00 = 31,64 m/s",
        "= Iv(ze) = kI / [c0 {dot} ln(ze / z0)] = 0,1233",
        "= qp(ze) = [1 + 7 {dot} Iv] {dot} {half} {dot} {rho} {dot} vm{2} = 1,166 kN/m{2}",
    };
    EXPECT_EQ(Slice(lines, "#1 5.", "#2 5.2"), expected);
}

TEST_F(Wind, TerrainCategoriesAndReferenceHeight)
{
    struct Case {
        int terrain;
        double hs;  // one storey, flat roof: h = hs
        double kr, ze;
        const char* text;
    } cases[] = {
        {tcII, 6, 0.19, 6, "Kategorija terena II: z0 = 0,050 m; zmin = 2 m. Referentna visina ze = max(zmin; h) = 6,00 m."},
        {tcIII, 3, 0.19 * std::pow(6.0, 0.07), 5,  // below zmin: ze = zmin
         "Kategorija terena III: z0 = 0,300 m; zmin = 5 m. Referentna visina ze = max(zmin; h) = 5,00 m."},
        {tcIV, 3, 0.19 * std::pow(20.0, 0.07), 10,
         "Kategorija terena IV: z0 = 1,000 m; zmin = 10 m. Referentna visina ze = max(zmin; h) = 10,00 m."},
        {7, 3, 0.19 * std::pow(20.0, 0.07), 10,  // past the last option: category IV
         "Kategorija terena IV: z0 = 1,000 m; zmin = 10 m. Referentna visina ze = max(zmin; h) = 10,00 m."},
    };
    for (const Case& c : cases) {
        TInput in = Building(rtFlat, 0, 10, 12, c.hs, 1);
        in.Terrain = c.terrain;
        TResults r;
        TReportLines lines;
        Calculate(in, r, &lines);
        EXPECT_DOUBLE_EQ(r.kr, c.kr) << c.terrain;
        EXPECT_DOUBLE_EQ(r.ze, c.ze) << c.terrain;
        EXPECT_DOUBLE_EQ(r.cr, r.kr * std::log(r.ze / r.z0)) << c.terrain;
        EXPECT_NE(std::find(lines.begin(), lines.end(), c.text), lines.end()) << c.text;
    }
}

// --- Pressure zones ---------------------------------------------------------

TEST_F(Wind, WallZonesOfFlatRoofWorkedCase)
{
    TResults r;
    TReportLines lines;
    Calculate(Building(rtFlat, 0, 12, 30, 3, 2), r, &lines);  // h = 6
    ASSERT_EQ(r.nDir, 2);

    struct Zone {
        const char* letter;
        double len;
    };
    struct Dir {
        int theta;
        double b, d, e, hd;
        std::vector<Zone> walls;
    } dirs[] = {
        {0, 30, 12, 12, 0.5, {{"A", 2.4}, {"B", 9.6}, {"D", 30}, {"E", 30}}},
        {90, 12, 30, 12, 0.2, {{"A", 2.4}, {"B", 9.6}, {"C", 18}, {"D", 12}, {"E", 12}}},
    };
    for (int i = 0; i < 2; ++i) {
        const TWindDir& w = r.Wind[i];
        const Dir& x = dirs[i];
        EXPECT_EQ(w.Theta, x.theta);
        EXPECT_DOUBLE_EQ(w.b, x.b);
        EXPECT_DOUBLE_EQ(w.d, x.d);
        EXPECT_DOUBLE_EQ(w.e, x.e);
        EXPECT_DOUBLE_EQ(w.hd, x.hd);
        EXPECT_DOUBLE_EQ(w.rhoCorr, 0.85);
        ASSERT_EQ(w.nWall, static_cast<int>(x.walls.size())) << i;
        for (int k = 0; k < w.nWall; ++k) {
            EXPECT_EQ(w.WallZones[k].Zone, x.walls[k].letter) << i << k;
            EXPECT_NEAR(w.WallZones[k].Len, x.walls[k].len, 1e-12) << i << k;
            EXPECT_DOUBLE_EQ(w.WallZones[k].we, w.WallZones[k].cpe * r.qp);
        }
    }
    // h/d = 0.5 lies between the columns 0.25 and 1 of table 7.1.
    EXPECT_DOUBLE_EQ(r.Wind[0].WallZones[2].cpe, 0.7 + 0.1 * (0.25 / 0.75));
    EXPECT_DOUBLE_EQ(r.Wind[0].WallZones[3].cpe, -0.3 - 0.2 * (0.25 / 0.75));
    // h/d = 0.2 is below the first column.
    EXPECT_DOUBLE_EQ(r.Wind[1].WallZones[3].cpe, 0.7);
    EXPECT_DOUBLE_EQ(r.Wind[1].WallZones[4].cpe, -0.3);

    const std::string qp = FormatNum(3, r.qp);
    auto wallRow = [&](int k, const std::string& start) {
        const double we = r.Wind[0].WallZones[k].we;
        return "|" + start + FormatNum(3, we) + ";" + FormatNum(3, we - 0.2 * r.qp) + ";" + FormatNum(3, we + 0.3 * r.qp);
    };
    const std::vector<std::string> expected{
        "#2 5.2 Smjer {theta} = 0{deg} (vjetar okomito na dulju stranu / sljeme)",
        "= b = 30,00 m;  d = 12,00 m;  e = min(b; 2h) = 12,00 m;  h/d = 0,500",
        "Vertikalni zidovi (tablica 7.1):",
        "|Zona;Duljina [m];cpe,10;we = qp {dot} cpe [kN/m{2}];we - cpi(+0,20);we - cpi(-0,30)",
        wallRow(0, "A;2,40;-1,20;"),
        wallRow(1, "B;9,60;-0,80;"),
        wallRow(2, "D;30,00;0,73;"),
        wallRow(3, "E;30,00;-0,37;"),
        "",
        "Krovne plohe:",
        "|Zona;Opis;cpe,10 min;cpe,10 max;we,min [kN/m{2}];we,max [kN/m{2}]",
        "|F;kut, e/4 x e/10 = 3,00 x 1,20 m;-1,80;-1,80;" + FormatNum(3, -1.8 * r.qp) + ";" +
            FormatNum(3, -1.8 * r.qp),
        "|G;rub, dubina e/10 = 1,20 m;-1,20;-1,20;" + FormatNum(3, -1.2 * r.qp) + ";" + FormatNum(3, -1.2 * r.qp),
        "|H;od e/10 do e/2 = 6,00 m;-0,70;-0,70;" + FormatNum(3, -0.7 * r.qp) + ";" + FormatNum(3, -0.7 * r.qp),
        "|I;ostatak krova;-0,20;0,20;" + FormatNum(3, -0.2 * r.qp) + ";" + FormatNum(3, 0.2 * r.qp),
        "",
        "= Aref = b {dot} he = 30,00 {dot} 6,00 = 180,00 m{2}",
        "= Ukupna sila: Fw = {rho}corr {dot} (cpe,D - cpe,E) {dot} qp {dot} Aref = 0,850 {dot} 1,10 {dot} " + qp +
            " {dot} 180,00 = " + FormatNum(2, r.Wind[0].Fw) + " kN",
        "= Moment prevrtanja na razini temelja: Mw = Fw {dot} zF = " + FormatNum(2, r.Wind[0].Fw) + " {dot} 3,00 = " +
            FormatNum(2, r.Wind[0].Fw * 3) + " kNm",
    };
    EXPECT_EQ(Slice(lines, "#2 5.2", "#2 5.3"), expected);
}

TEST_F(Wind, DeepWindOnlyGivesZonesADE)
{
    TResults r;
    Calculate(Building(rtFlat, 0, 2, 30, 3, 2), r);  // theta 0: d = 2, e = 12, e/5 >= d
    const TWindDir& w = r.Wind[0];
    ASSERT_EQ(w.nWall, 3);
    EXPECT_EQ(w.WallZones[0].Zone, "A");
    EXPECT_DOUBLE_EQ(w.WallZones[0].Len, 2);
    EXPECT_EQ(w.WallZones[1].Zone, "D");
    EXPECT_EQ(w.WallZones[2].Zone, "E");
    EXPECT_DOUBLE_EQ(w.hd, 3);
    EXPECT_DOUBLE_EQ(w.rhoCorr, 0.85 + 0.15 * 0.5);  // between h/d = 1 and 5
    EXPECT_DOUBLE_EQ(w.WallZones[2].cpe, -0.5 - 0.2 * 0.5);
    EXPECT_EQ(w.WallZones[3].Zone, "");  // entries beyond nWall stay empty
}

TEST_F(Wind, RoofCoefficientsFollowTheRoofAngle)
{
    struct Case {
        int roof;
        double angle;
        int dir;
        int zone;  // index in RoofZones
        const char* letter;
        double cpeMin, cpeMax;
    } cases[] = {
        {rtDuopitch, 3, 0, 0, "F", -1.8, -1.8},        // below 5 degrees: flat roof
        {rtDuopitch, 3, 0, 3, "I", -0.2, 0.2},
        {rtDuopitch, 5, 0, 0, "F", -1.7, 0.0},         // first column
        {rtDuopitch, 5, 0, 4, "J", -0.6, 0.2},
        {rtDuopitch, 10, 0, 0, "F", -1.3, 0.1},        // halfway 5 .. 15
        {rtDuopitch, 10, 0, 3, "I", -0.5, -0.3},       // I: -0.6 / -0.4 and -0.6 / 0.0
        {rtDuopitch, 74.9, 0, 2, "H", 0.7 + 0.1 * 14.9 / 15, 0.7 + 0.1 * 14.9 / 15},
        {rtDuopitch, 37.5, 1, 1, "G", -1.4, -1.4},
        {rtDuopitch, 52.5, 1, 2, "H", -0.85, -0.85},
        {rtMonopitch, 10, 0, 2, "H", -0.45, 0.1},      // lower eaves: duopitch F, G, H
        {rtMonopitch, 10, 1, 0, "F", -2.4, -2.4},      // higher eaves
        {rtMonopitch, 15, 2, 3, "I", -0.7, -0.7},      // gable
        {rtMonopitch, 74.9, 2, 3, "I", -0.7 + 0.2 * 14.9 / 15, -0.7 + 0.2 * 14.9 / 15},
        {rtMonopitch, 4, 1, 3, "I", -0.2, 0.2},        // below 5 degrees: flat roof
    };
    for (const Case& c : cases) {
        TResults r;
        Calculate(Building(c.roof, c.angle, 10, 12, 3, 2), r);
        const TRoofZone& z = r.Wind[c.dir].RoofZones[c.zone];
        const std::string what = std::to_string(c.roof) + " at " + std::to_string(c.angle) + " dir " +
                                 std::to_string(c.dir) + " zone " + c.letter;
        EXPECT_EQ(z.Zone, c.letter) << what;
        EXPECT_NEAR(z.cpeMin, c.cpeMin, 1e-12) << what;
        EXPECT_NEAR(z.cpeMax, c.cpeMax, 1e-12) << what;
        EXPECT_DOUBLE_EQ(z.weMin, z.cpeMin * r.qp) << what;
        EXPECT_DOUBLE_EQ(z.weMax, z.cpeMax * r.qp) << what;
    }
}

TEST_F(Wind, DuopitchAt10DegreesPrintsZoneF)
{
    TResults r;
    TReportLines lines;
    Calculate(Building(rtDuopitch, 10, 10, 12, 3, 2), r, &lines);
    const std::string row = "|F;kut privjetrene strehe e/4 x e/10;-1,30;0,10;" + FormatNum(3, -1.3 * r.qp) + ";" +
                            FormatNum(3, 0.1 * r.qp);
    EXPECT_NE(std::find(lines.begin(), lines.end(), row), lines.end()) << row;
}

// Every roof shape, at angles around the table columns and the limits, runs
// through all its directions with finite numbers and numbered sections.
TEST_F(Wind, EveryRoofShapeRunsThroughAllDirections)
{
    const double angles[] = {0, 3, 4.999, 5, 10, 15, 22.5, 30, 45, 60, 74.9, 74.999};
    for (int roof : {rtFlat, rtMonopitch, rtDuopitch}) {
        for (double angle : angles) {
            const std::string what = "roof " + std::to_string(roof) + " at " + std::to_string(angle);
            TResults r;
            TReportLines lines;
            ASSERT_NO_THROW(Calculate(Building(roof, angle, 10, 12, 3, 2), r, &lines)) << what;
            const bool flatZones = roof == rtFlat || angle < 5;

            std::vector<int> nRoof;
            if (flatZones) nRoof.assign(roof == rtMonopitch ? 3 : 2, 4);
            else if (roof == rtMonopitch) nRoof = {3, 3, 4};
            else nRoof = {5, 4};
            ASSERT_EQ(r.nDir, static_cast<int>(nRoof.size())) << what;
            for (int i = 0; i < r.nDir; ++i) {
                const TWindDir& w = r.Wind[i];
                EXPECT_EQ(w.nRoof, nRoof[i]) << what << " dir " << i;
                EXPECT_GE(w.nWall, 3) << what;
                EXPECT_EQ(w.WallZones[w.nWall - 2].Zone, "D") << what;
                EXPECT_EQ(w.WallZones[w.nWall - 1].Zone, "E") << what;
                EXPECT_GT(w.Fw, 0) << what;
                for (int k = 0; k < w.nRoof; ++k) EXPECT_LE(w.RoofZones[k].cpeMin, w.RoofZones[k].cpeMax);
            }
            const std::vector<int> thetas = roof == rtMonopitch ? std::vector<int>{0, 180, 90} : std::vector<int>{0, 90};
            for (std::size_t i = 0; i < thetas.size(); ++i) EXPECT_EQ(r.Wind[i].Theta, thetas[i]) << what;
            if (roof != rtMonopitch) {
                EXPECT_EQ(r.Wind[2].Caption, "") << what;  // the unused entry stays empty
                EXPECT_EQ(r.Wind[2].nWall, 0) << what;
            }

            TFinite finite;
            VisitFields(r, finite);
            EXPECT_TRUE(finite.All) << what;
            for (const std::string& line : Slice(lines, "#1 5.", "#1 ")) {
                EXPECT_EQ(line.find("nan"), std::string::npos) << line;
                EXPECT_EQ(line.find("inf"), std::string::npos) << line;
            }

            // Section numbering of chapter 5 follows the number of directions.
            std::vector<std::string> headings;
            for (const std::string& line : lines)
                if (line.rfind("#2 5.", 0) == 0) headings.push_back(line.substr(3, 4));
            const std::vector<std::string> expected =
                roof == rtMonopitch ? std::vector<std::string>{"5.1 ", "5.2 ", "5.3 ", "5.4 ", "5.5 "}
                                    : std::vector<std::string>{"5.1 ", "5.2 ", "5.3 ", "5.4 "};
            EXPECT_EQ(headings, expected) << what;
            const auto frame = Slice(lines, "#2 " + expected.back(), "#1 ");
            ASSERT_FALSE(frame.empty()) << what;
            EXPECT_EQ(frame[0].find("#2 " + expected.back() + "Opterećenje okvira"), 0u) << frame[0];
            EXPECT_EQ(Slice(lines, "@img:windzones", "#2 ").size(), 1u) << what;  // figure right before the frame
        }
    }
}

// --- Forces and frame cases ---------------------------------------------------

TEST_F(Wind, OverallForceAndStoreyShares)
{
    TResults r;
    Calculate(Building(rtFlat, 0, 30, 40, 3, 2), r);  // theta 0: d = 30, h/d = 0.2
    const TWindDir& w = r.Wind[0];
    EXPECT_DOUBLE_EQ(w.Fw, 0.85 * 1.0 * r.qp * 40 * 6);
    EXPECT_DOUBLE_EQ(w.Mw, w.Fw * 3);
    EXPECT_EQ(w.FwLevel[0], 0);
    EXPECT_DOUBLE_EQ(w.FwLevel[1], 0.85 * r.qp * 40 * 3);
    EXPECT_DOUBLE_EQ(w.FwLevel[2], 0.85 * r.qp * 40 * 1.5);
    EXPECT_EQ(w.FwLevel[3], 0);

    Calculate(Building(rtFlat, 0, 30, 40, 3, 1), r);  // one storey: its level takes half
    EXPECT_DOUBLE_EQ(r.Wind[0].FwLevel[1], r.Wind[0].Fw / 2);
    EXPECT_DOUBLE_EQ(r.Wind[1].FwLevel[1], r.Wind[1].Fw / 2);

    Calculate(Building(rtFlat, 0, 30, 40, 3, 40), r);  // 40 storeys fill indices 1..40
    EXPECT_GT(r.Wind[0].FwLevel[40], 0);
    EXPECT_DOUBLE_EQ(r.Wind[0].FwLevel[40] * 2, r.Wind[0].FwLevel[39]);
}

// The force takes the whole face the wind meets: the long side up to the
// ridge or the higher eaves, the gable as walls plus its triangle. Areas and
// centroid heights worked by hand.
TEST_F(Wind, ForceTakesTheWholeFaceTheWindMeets)
{
    struct Case {
        const char* what;
        TInput in;
        int dir;
        double Aref, zF;
        const char* arefLine;
    } cases[] = {
        // duopitch house 10 x 12 m, he = 6 m, 30 degrees: h = 6 + 5 tan 30 = 8,887 m
        {"duopitch, long side", Building(rtDuopitch, 30, 10, 12, 3, 2), 0, 106.641016, 4.443376,
         "= Aref = b {dot} h = 12,00 {dot} 8,89 = 106,64 m{2}"},
        {"duopitch, gable", Building(rtDuopitch, 30, 10, 12, 3, 2), 1, 74.433757, 3.768336,
         "= Aref = b {dot} (he + h) / 2 = 10,00 {dot} (6,00 + 8,89) / 2 = 74,43 m{2}"},
        // monopitch hall 30 x 48 m, he = 6 m, 29,1 degrees: h = 22,698 m
        {"monopitch, lower eaves", Building(rtMonopitch, 29.1, 30, 48, 6, 1), 0, 1089.493718, 11.348893,
         "= Aref = b {dot} h = 48,00 {dot} 22,70 = 1089,49 m{2}"},
        {"monopitch, higher eaves", Building(rtMonopitch, 29.1, 30, 48, 6, 1), 1, 1089.493718, 11.348893,
         "= Aref = b {dot} h = 48,00 {dot} 22,70 = 1089,49 m{2}"},
        {"monopitch, side", Building(rtMonopitch, 29.1, 30, 48, 6, 1), 2, 430.466787, 7.984079,
         "= Aref = b {dot} (he + h) / 2 = 30,00 {dot} (6,00 + 22,70) / 2 = 430,47 m{2}"},
        {"flat", Building(rtFlat, 0, 12, 30, 3, 2), 1, 72, 3, "= Aref = b {dot} he = 12,00 {dot} 6,00 = 72,00 m{2}"},
    };
    for (const Case& c : cases) {
        TResults r;
        TReportLines lines;
        Calculate(c.in, r, &lines);
        const TWindDir& w = r.Wind[c.dir];
        EXPECT_NEAR(w.Aref, c.Aref, 1e-6) << c.what;
        EXPECT_NEAR(w.zF, c.zF, 1e-6) << c.what;
        const double pressure = w.rhoCorr * (w.WallZones[w.nWall - 2].cpe - w.WallZones[w.nWall - 1].cpe) * r.qp;
        EXPECT_NEAR(w.Fw, pressure * w.Aref, 1e-9 * w.Fw) << c.what;
        EXPECT_DOUBLE_EQ(w.Mw, w.Fw * w.zF) << c.what;
        // The levels take all but the lower half of the ground storey's walls;
        // the face above the eaves goes to the top level.
        double levels = 0;
        for (int j = 1; j <= c.in.nFloors; ++j) levels += w.FwLevel[j];
        EXPECT_NEAR(levels, w.Fw - pressure * w.b * c.in.hs / 2, 1e-9 * w.Fw) << c.what;
        EXPECT_NEAR(w.FwLevel[c.in.nFloors], pressure * (w.b * c.in.hs / 2 + w.Aref - w.b * r.he), 1e-9 * w.Fw)
            << c.what;
        // The section prints Aref right before the force that uses it.
        const auto section = Slice(lines, "#2 5." + std::to_string(c.dir + 2), "#2 ");
        const auto at = std::find(section.begin(), section.end(), c.arefLine);
        ASSERT_NE(at, section.end()) << c.what;
        ASSERT_NE(at + 1, section.end());
        EXPECT_EQ((at + 1)->find("= Ukupna sila: Fw = {rho}corr {dot} (cpe,D - cpe,E) {dot} qp {dot} Aref = "), 0u)
            << *(at + 1);
        EXPECT_NE((at + 1)->find(" {dot} " + FormatNum(2, c.Aref) + " = " + FormatNum(2, w.Fw) + " kN"),
                  std::string::npos)
            << *(at + 1);
    }
}

TEST_F(Wind, FrameCasesOfFlatRoof)
{
    TInput in = Building(rtFlat, 0, 12, 30, 3, 2);
    in.Spacing = 5;
    TResults r;
    TReportLines lines;
    Calculate(in, r, &lines);
    const double qp = r.qp;
    const TFrameWind& w1 = r.Frame[0];
    const TFrameWind& w2 = r.Frame[1];
    EXPECT_EQ(w1.Caption, "W1 - odizanje krova (cpe,min, cpi = 0,20)");
    EXPECT_EQ(w2.Caption, "W2 - pritisak na krov (cpe,max, cpi = -0,30)");
    EXPECT_DOUBLE_EQ(w1.cpi, 0.2);
    EXPECT_DOUBLE_EQ(w2.cpi, -0.3);
    EXPECT_DOUBLE_EQ(w1.cpeRoof1, -0.7);
    EXPECT_DOUBLE_EQ(w1.cpeRoof2, -0.2);
    EXPECT_DOUBLE_EQ(w1.wRoof1, (-0.7 - 0.2) * qp * 5);
    EXPECT_DOUBLE_EQ(w1.wRoof2, (-0.2 - 0.2) * qp * 5);
    EXPECT_DOUBLE_EQ(w2.wRoof1, (-0.7 + 0.3) * qp * 5);
    EXPECT_DOUBLE_EQ(w2.wRoof2, (0.2 + 0.3) * qp * 5);
    const double cpeD = r.Wind[0].WallZones[2].cpe, cpeE = r.Wind[0].WallZones[3].cpe;
    EXPECT_DOUBLE_EQ(w1.wD, (cpeD - 0.2) * qp * 5);
    EXPECT_DOUBLE_EQ(w1.wE, (cpeE - 0.2) * qp * 5);
    EXPECT_DOUBLE_EQ(w2.wD, (cpeD + 0.3) * qp * 5);
    EXPECT_DOUBLE_EQ(w2.wE, (cpeE + 0.3) * qp * 5);

    auto f3 = [](double x) { return FormatNum(3, x); };
    const std::vector<std::string> expected{
        "#2 5.4 Opterećenje okvira / trake širine e0 = 5,00 m ({theta} = 0{deg})",
        "Neto opterećenje w = (cpe - cpi) {dot} qp {dot} e0; pozitivno = tlak prema plohi.",
        "|Slučaj;Privjetreni zid D [kN/m];Zavjetreni zid E [kN/m];Krov ploha 1 [kN/m];Krov ploha 2 [kN/m]",
        "|W1 - odizanje krova (cpe,min, cpi = 0,20);" + f3(w1.wD) + ";" + f3(w1.wE) + ";" + f3(w1.wRoof1) + ";" +
            f3(w1.wRoof2),
        "|W2 - pritisak na krov (cpe,max, cpi = -0,30);" + f3(w2.wD) + ";" + f3(w2.wE) + ";" + f3(w2.wRoof1) + ";" +
            f3(w2.wRoof2),
        "",
        "Faktori kombinacije: {psi}0 = 0,6;  {psi}1 = 0,2;  {psi}2 = 0.",
        "@img:windframe|Slika 4. Opterećenje vjetrom na poprečni presjek (okvir)",
    };
    EXPECT_EQ(Slice(lines, "#2 5.4", "#1 "), expected);

    // A flat roof no deeper than e/2 has no zone I: surface 2 takes zone H
    // too (d = 4 m, e = 12 m); at d just over e/2 zone I is back.
    for (const auto& [B, zone] : {std::pair{4.0, 2}, std::pair{6.0, 2}, std::pair{6.5, 3}}) {
        Calculate(Building(rtFlat, 0, B, 30, 3, 2), r);
        ASSERT_DOUBLE_EQ(r.Wind[0].e, 12);
        EXPECT_DOUBLE_EQ(r.Frame[0].cpeRoof2, r.Wind[0].RoofZones[zone].cpeMin) << B;
        EXPECT_DOUBLE_EQ(r.Frame[1].cpeRoof2, r.Wind[0].RoofZones[zone].cpeMax) << B;
    }
}

TEST_F(Wind, MonopitchFrameHasOneRoofSurfaceAndUsesTheta0)
{
    for (double angle : {3.0, 20.0}) {  // below 5 degrees the roof takes the flat-roof zones F to I
        TInput in = Building(rtMonopitch, angle, 10, 12, 3, 2);
        TResults r;
        Calculate(in, r);
        const TWindDir& w0 = r.Wind[0];
        ASSERT_EQ(w0.Theta, 0);
        for (const TFrameWind& f : r.Frame) {
            EXPECT_EQ(f.cpeRoof1, f.cpeRoof2) << angle;
            EXPECT_EQ(f.wRoof1, f.wRoof2) << angle;
            EXPECT_DOUBLE_EQ(f.wD, (w0.WallZones[w0.nWall - 2].cpe - f.cpi) * r.qp * in.Spacing);
        }
        EXPECT_DOUBLE_EQ(r.Frame[0].cpeRoof1, w0.RoofZones[2].cpeMin);
        EXPECT_DOUBLE_EQ(r.Frame[1].cpeRoof1, w0.RoofZones[2].cpeMax);
    }
}

// --- Input that would break the arithmetic ------------------------------------

TEST_F(Wind, InputThatBreaksTheArithmeticIsRejected)
{
    struct Case {
        const char* what;
        std::function<void(TInput&)> change;
        const char* message;
    } cases[] = {
        {"c0 = 0", [](TInput& in) { in.c0 = 0; }, kC0Message},
        {"c0 < 0", [](TInput& in) { in.c0 = -1; }, kC0Message},
        {"c0 NaN", [](TInput& in) { in.c0 = NAN; }, kC0Message},
        {"spacing checked first", [](TInput& in) { in.c0 = 0; in.Spacing = 0; },
         "Razmak okvira / utjecajna širina mora biti > 0."},
        {"vb0 1e200", [](TInput& in) { in.vb0 = 1e200; }, kRangeMessage},
        {"c0 1e-320", [](TInput& in) { in.c0 = 1e-320; }, kRangeMessage},
        {"storey height 1e307", [](TInput& in) { in.hs = 1e307; in.nFloors = 40; }, kRangeMessage},
    };
    for (const Case& c : cases) {
        TInput in = Building(rtDuopitch, 30, 10, 12, 3, 2);
        c.change(in);
        testkit::ExpectRejected(in, c.message, c.what);
    }

    // A zero wind velocity breaks nothing: every pressure is zero.
    TInput calm = Building(rtDuopitch, 30, 10, 12, 3, 2);
    calm.vb0 = 0;
    TResults r;
    Calculate(calm, r);
    EXPECT_EQ(r.qp, 0);
    EXPECT_EQ(r.Wind[0].Fw, 0);
}

TEST_F(Wind, RoofTypePastTheOptionsIsDuopitch)
{
    TInput in = Building(9, 30, 10, 12, 3, 2);
    TResults r;
    Calculate(in, r);
    EXPECT_DOUBLE_EQ(r.h, 6 + 5 * std::tan(kPi / 6));
    EXPECT_EQ(r.nDir, 2);
    EXPECT_EQ(r.Wind[0].nRoof, 5);
    EXPECT_NE(r.Frame[0].cpeRoof1, r.Frame[0].cpeRoof2);
}
