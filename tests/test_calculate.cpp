#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "calc/calculate.h"
#include "calc/chapters.h"
#include "calc/defaults.h"

using namespace kv;

namespace {

TInput Typical(int type)
{
    TInput in;
    in.ProjectName = "Novi projekt";
    ApplyBuildingDefaults(in, type);
    return in;
}

class Calc : public ::testing::Test {
protected:
    void SetUp() override { SetDecimalSeparator(','); }
    void TearDown() override { SetDecimalSeparator('.'); }
};

const char* const kGeometryMessage = "Neispravna geometrija građevine (B, L, h etaže, broj etaža 1-40).";
const char* const kRoofMessage = "Nagib krova mora biti između 0° i 75°.";
const char* const kOverhangMessage = "Prepust krova ne smije biti negativan.";
const char* const kQMessage = "Faktor ponašanja q mora biti >= 1,0.";
const char* const kBasementMessage = "Neispravni podaci za podrumski zid (Hb > 0,5 m, 10° <= fi <= 50°).";
const char* const kSpacingMessage = "Razmak okvira / utjecajna širina mora biti > 0.";

// The field error Calculate refuses `in` with, or nothing when it accepts it
// (a failure when it refuses it otherwise). A refused input leaves no results
// and no report lines.
std::optional<TFieldError> Refusal(const TInput& in, const std::string& what)
{
    TResults r;
    TReportLines lines;
    try {
        Calculate(in, r, &lines);
        return std::nullopt;
    } catch (const TFieldError& e) {
        EXPECT_FALSE(r.Valid) << what;
        EXPECT_TRUE(lines.empty()) << what;
        return e;
    }
}

}  // namespace

TEST_F(Calc, ValidationRulesInOrder)
{
    struct Case {
        const char* what;
        std::function<void(TInput&)> change;
        const char* message;  // nullptr: accepted
    } cases[] = {
        {"40 storeys", [](TInput& in) { in.nFloors = 40; }, nullptr},
        {"41 storeys", [](TInput& in) { in.nFloors = 41; }, kGeometryMessage},
        {"0 storeys", [](TInput& in) { in.nFloors = 0; }, kGeometryMessage},
        {"B = 0", [](TInput& in) { in.B = 0; }, kGeometryMessage},
        {"L < 0", [](TInput& in) { in.L = -1; }, kGeometryMessage},
        {"hs NaN", [](TInput& in) { in.hs = NAN; }, kGeometryMessage},
        {"flat roof at 80", [](TInput& in) { in.RoofType = rtFlat; in.RoofAngle = 80; }, nullptr},
        {"monopitch at 75", [](TInput& in) { in.RoofType = rtMonopitch; in.RoofAngle = 75; }, kRoofMessage},
        {"duopitch at -1", [](TInput& in) { in.RoofAngle = -1; }, kRoofMessage},
        {"duopitch at 74.9", [](TInput& in) { in.RoofAngle = 74.9; }, nullptr},
        {"no overhang", [](TInput& in) { in.Overhang = 0; }, nullptr},
        {"negative overhang before q", [](TInput& in) { in.Overhang = -0.01; in.qBeh = 0.5; }, kOverhangMessage},
        {"q = 0.99 before basement and spacing",
         [](TInput& in) { in.qBeh = 0.99; in.Hb = 0; in.Spacing = 0; }, kQMessage},
        {"no basement, Hb and phi zero",
         [](TInput& in) { in.HasBasement = false; in.Hb = 0; in.phi = 0; }, nullptr},
        {"basement wall 0.5 m", [](TInput& in) { in.Hb = 0.5; }, kBasementMessage},
        {"phi 10", [](TInput& in) { in.phi = 10; }, nullptr},
        {"phi 50", [](TInput& in) { in.phi = 50; }, nullptr},
        {"phi 50.1", [](TInput& in) { in.phi = 50.1; }, kBasementMessage},
        {"spacing 0", [](TInput& in) { in.Spacing = 0; }, kSpacingMessage},
    };
    for (const Case& c : cases) {
        TInput in = Typical(btFamilyHouse);
        c.change(in);
        TResults r;
        TReportLines lines;
        if (c.message) {
            try {
                Calculate(in, r, &lines);
                ADD_FAILURE() << c.what << ": accepted";
            } catch (const TKvError& e) {
                EXPECT_STREQ(e.what(), c.message) << c.what;
            }
            EXPECT_FALSE(r.Valid) << c.what;
            EXPECT_TRUE(lines.empty()) << c.what;
        } else {
            EXPECT_NO_THROW(Calculate(in, r, &lines)) << c.what;
            EXPECT_TRUE(r.Valid) << c.what;
        }
    }
}

// Values that would give a meaningless result are refused, each naming its
// field; a value the calculation does not use is not.
TEST_F(Calc, MeaninglessValuesAreRefusedWithTheirField)
{
    struct Case {
        const char* what;
        std::function<void(TInput&)> change;
        const char* field;  // nullptr: accepted
        const char* named = "";  // how the message names it
    } cases[] = {
        {"ground water above ground", [](TInput& in) { in.hw = -0.01; }, "hw", "podzemne vode hw"},
        {"ground water at ground level", [](TInput& in) { in.hw = 0; }, nullptr},
        {"ground water above ground, no basement", [](TInput& in) { in.HasBasement = false; in.hw = -3; }, nullptr},
        {"negative surcharge", [](TInput& in) { in.qSurch = -1; }, "qSurch", "zid q "},
        {"negative surcharge, no basement", [](TInput& in) { in.HasBasement = false; in.qSurch = -1; }, nullptr},
        {"negative map snow", [](TInput& in) { in.SnowMode = smManual; in.skManual = -0.1; }, "skManual", "tlu sk "},
        {"negative map snow, unknown mode reads as map", [](TInput& in) { in.SnowMode = 9; in.skManual = -1; },
         "skManual", "tlu sk "},
        {"negative map snow, region formula", [](TInput& in) { in.SnowMode = smAlpine; in.skManual = -1; }, nullptr},
        {"hall of 8 storeys", [](TInput& in) { ApplyBuildingDefaults(in, btHall); in.nFloors = 8; }, "nFloors",
         "etaža n "},
        {"hall of one storey", [](TInput& in) { ApplyBuildingDefaults(in, btHall); in.nFloors = 1; }, nullptr},
        {"negative basic wind velocity", [](TInput& in) { in.vb0 = -30; }, "vb0", "vjetra vb,0 "},
        {"no wind", [](TInput& in) { in.vb0 = 0; }, nullptr},
        {"negative ground acceleration", [](TInput& in) { in.agR = -0.22; }, "agR", "ubrzanje tla agR "},
        {"no earthquake", [](TInput& in) { in.agR = 0; }, nullptr},
        {"negative floor load", [](TInput& in) { in.qkFloor = -2; }, "qkFloor", "opterećenje qk "},
        {"negative floor load of a hall", [](TInput& in) { ApplyBuildingDefaults(in, btHall); in.qkFloor = -1; },
         "qkFloor", "opterećenje qk "},
        {"negative partitions", [](TInput& in) { in.qPart = -0.5; }, "qPart", "zidova qk,pr "},
        {"negative roof load, category H", [](TInput& in) { in.RoofCat = rcH; in.qkRoof = -0.4; }, "qkRoof",
         "krova qk (kat. H) "},
        {"negative roof load, category I", [](TInput& in) { in.RoofCat = rcI; in.qkRoof = -0.4; }, nullptr},
        {"negative zone, region formula", [](TInput& in) { in.SnowMode = smMediterranean; in.ZoneZ = -1; }, "ZoneZ",
         "zone Z "},
        {"negative zone, map value", [](TInput& in) { in.SnowMode = smManual; in.ZoneZ = -1; }, nullptr},
        {"saturated soil as heavy as water", [](TInput& in) { in.hw = 1; in.gSat = 10; }, "gSat", "gama,sat "},
        {"saturated soil lighter than water, water just above the foot",
         [](TInput& in) { in.hw = in.Hb - 0.01; in.gSat = 9; }, "gSat", "> 10 kN/m3 "},
        {"saturated soil as heavy as water, water at the foot", [](TInput& in) { in.hw = in.Hb; in.gSat = 10; },
         nullptr},
        {"saturated soil as heavy as water, no basement",
         [](TInput& in) { in.HasBasement = false; in.hw = 1; in.gSat = 10; }, nullptr},
        {"saturated soil just heavier than water", [](TInput& in) { in.hw = 1; in.gSat = 10.01; }, nullptr},
    };
    for (const Case& c : cases) {
        TInput in = Typical(btFamilyHouse);
        ASSERT_TRUE(in.HasBasement);
        c.change(in);
        const std::optional<TFieldError> e = Refusal(in, c.what);
        if (!c.field) {
            EXPECT_FALSE(e) << c.what << ": " << e->what();
            continue;
        }
        if (!e) {
            ADD_FAILURE() << c.what << ": accepted";
            continue;
        }
        EXPECT_EQ(e->Field(), c.field) << c.what;
        EXPECT_NE(std::string(e->what()).find(c.named), std::string::npos) << c.what << ": " << e->what();
    }
}

// A layer of negative d, gamma or g is refused naming its table, its row and
// the column; the first such cell in table order is named. Layers past the
// count are not used and not checked; -0 is no negative number.
TEST_F(Calc, NegativeLayerIsRefusedNamingItsCell)
{
    struct Case {
        const char* what;
        int set, layer, column;  // the cell changed; column 1 d, 2 gamma, 3 g
        double value;
        bool refused;
    } cases[] = {
        {"negative d of a roof layer", lsRoof, 1, 1, -0.2, true},
        {"negative gamma of a floor layer", lsFloor, 0, 2, -25, true},
        {"negative g of a wall layer", lsWall, 2, 3, -1.5, true},
        {"negative g of the last roof layer", lsRoof, 3, 3, -1e-9, true},
        {"negative zero", lsRoof, 0, 3, -0.0, false},
        {"negative g past the count", lsWall, kMaxLayers - 1, 3, -5, false},
    };
    for (const Case& c : cases) {
        TInput in = Typical(btFamilyHouse);
        in.Layers[lsRoof].Count = 4;
        TLayer& layer = in.Layers[c.set].Items[c.layer];
        (c.column == 1 ? layer.d : c.column == 2 ? layer.gamma : layer.g) = c.value;
        const std::optional<TFieldError> e = Refusal(in, c.what);
        if (!c.refused) {
            EXPECT_FALSE(e) << c.what << ": " << e->what();
            continue;
        }
        if (!e) {
            ADD_FAILURE() << c.what << ": accepted";
            continue;
        }
        EXPECT_EQ(e->Field(), "Layers") << c.what;
        ASSERT_TRUE(e->Layer()) << c.what;
        EXPECT_EQ(e->Layer()->Set, c.set) << c.what;
        EXPECT_EQ(e->Layer()->Layer, c.layer) << c.what;
        EXPECT_EQ(e->Layer()->Column, c.column) << c.what;
        EXPECT_EQ(e->what(), LayerCheckMessage(*e->Layer(), c.layer + 1)) << c.what;
    }

    // The wording, and the first bad cell in table order: roof before wall,
    // d before g within a layer.
    TInput in = Typical(btFamilyHouse);
    in.Layers[lsWall].Items[0].g = -1;
    in.Layers[lsRoof].Items[1].g = -3;
    in.Layers[lsRoof].Items[1].d = -0.1;
    TResults r;
    try {
        Calculate(in, r);
        ADD_FAILURE() << "accepted";
    } catch (const TFieldError& e) {
        EXPECT_STREQ(e.what(), "Debljina sloja d ne može biti negativna (slojevi \"Krov\", red 2).");
    }
    EXPECT_EQ(LayerCheckMessage({lsWall, 4, 2}, 7),
              "Zapreminska težina sloja gama ne može biti negativna (slojevi \"Vanjski zid (pročelje)\", red 7).");
    EXPECT_EQ(LayerCheckMessage({lsFloor, 0, 3}, 1),
              "Težina sloja g ne može biti negativna (slojevi \"Međukatna konstrukcija\", red 1).");
}

TEST_F(Calc, FailureAfterSuccessLeavesAllZeroAndSuccessFillsAgain)
{
    TInput good = Typical(btFamilyHouse);
    TInput bad = good;
    bad.B = 0;
    TResults r;
    TReportLines lines;
    Calculate(good, r, &lines);
    ASSERT_FALSE(lines.empty());
    EXPECT_THROW(Calculate(bad, r, &lines), TKvError);
    EXPECT_FALSE(r.Valid);
    EXPECT_EQ(r.he, 0.0);
    EXPECT_EQ(r.Ak, 0.0);
    EXPECT_TRUE(lines.empty());
    Calculate(good, r, &lines);
    EXPECT_TRUE(r.Valid);
    EXPECT_FALSE(lines.empty());
}

TEST_F(Calc, DerivedGeometryWorkedCases)
{
    struct Case {
        int roof;
        double angle, hTop, cosAlpha;
    } cases[] = {
        {rtDuopitch, 30, 6 + 5 * std::tan(kPi / 6), std::cos(kPi / 6)},
        {rtMonopitch, 30, 6 + 10 * std::tan(kPi / 6), std::cos(kPi / 6)},
        {rtFlat, 30, 6, 1},
    };
    for (const Case& c : cases) {
        TInput in = Typical(btFamilyHouse);
        in.B = 10;
        in.L = 12;
        in.hs = 3;
        in.nFloors = 2;
        in.RoofType = c.roof;
        in.RoofAngle = c.angle;
        TResults r;
        Calculate(in, r);
        EXPECT_TRUE(r.Valid);
        EXPECT_DOUBLE_EQ(r.he, 6);
        EXPECT_DOUBLE_EQ(r.hTop, c.hTop) << c.roof;
        EXPECT_DOUBLE_EQ(r.h, r.hTop);
        EXPECT_DOUBLE_EQ(r.cosAlpha, c.cosAlpha);
        EXPECT_DOUBLE_EQ(r.A, 120);
        EXPECT_DOUBLE_EQ(r.Perim, 44);
        EXPECT_DOUBLE_EQ(r.Ak, 143 / c.cosAlpha);
        EXPECT_DOUBLE_EQ(r.Az, 44 * 6);
    }
    EXPECT_EQ(FormatNum(2, 6 + 5 * std::tan(kPi / 6)), "8,89");
    EXPECT_EQ(FormatNum(2, 6 + 10 * std::tan(kPi / 6)), "11,77");
}

// Buildings of every type, roof shape, snow region and basement choice, tall
// and low, wide and narrow, with a few that the validation rejects.
std::vector<TInput> VariedBuildings()
{
    std::vector<TInput> buildings;
    for (int type : {btFamilyHouse, btMultiStorey, btHall})
        for (int roof : {rtFlat, rtMonopitch, rtDuopitch})
            for (double angle : {0.0, 3.0, 22.5, 50.0, 74.0})
                for (int floors : {1, 7, 40}) {
                    TInput in = Typical(type);
                    in.RoofType = roof;
                    in.RoofAngle = angle;
                    in.nFloors = type == btHall ? 1 : floors;  // a hall has one storey
                    in.B = 4 + angle;
                    in.L = 90 - floors;
                    in.SnowMode = floors % 4;
                    in.SnowEdge = in.SnowGuard = angle > 10;
                    in.HasBasement = floors != 7;
                    in.Heated = type != btHall;
                    in.Terrain = floors % 5;
                    in.FloorCat = (floors + roof) % 5;
                    in.RoofCat = roof == rtFlat ? rcI : rcH;
                    in.hw = angle > 20 ? 1.0 : 99.0;
                    buildings.push_back(in);
                }
    buildings.push_back(Typical(btFamilyHouse));
    buildings.back().qBeh = 0.5;  // rejected
    buildings.push_back(Typical(btHall));
    buildings.back().agR = 1e308;  // overflows the seismic chapter
    return buildings;
}

// The outcome of one calculation: the record and the message of a rejection.
struct Outcome {
    TResults r;
    std::string message;
};
Outcome CalculateOutcome(const TInput& in, TReportLines* lines)
{
    Outcome o;
    try {
        Calculate(in, o.r, lines);
    } catch (const TKvError& e) {
        o.message = e.what();
    }
    return o;
}

TEST_F(Calc, WithoutLinesTheRecordIsTheSame)
{
    const TInput in = Typical(btMultiStorey);
    TResults withLines, without;
    TReportLines lines;
    Calculate(in, withLines, &lines);
    Calculate(in, without);
    EXPECT_TRUE(without.Valid);
    EXPECT_EQ(without.Ak, withLines.Ak);
    EXPECT_EQ(without.h, withLines.h);

    // Bit for bit, every field, for the typical and the varied buildings;
    // a rejection gives the same message either way.
    int accepted = 0;
    std::vector<TInput> buildings = VariedBuildings();
    for (int type : {btFamilyHouse, btMultiStorey, btHall}) buildings.push_back(Typical(type));
    for (std::size_t i = 0; i < buildings.size(); ++i) {
        TReportLines report;
        const Outcome a = CalculateOutcome(buildings[i], &report);
        const Outcome b = CalculateOutcome(buildings[i], nullptr);
        EXPECT_TRUE(SameBits(a.r, b.r)) << "building " << i;
        EXPECT_EQ(a.message, b.message) << "building " << i;
        accepted += a.r.Valid;
    }
    EXPECT_EQ(accepted, static_cast<int>(buildings.size()) - 2);
}

TEST_F(Calc, TwoRunsGiveTheSameLines)
{
    const TInput in = Typical(btHall);
    TResults r;
    TReportLines first, second;
    Calculate(in, r, &first);
    Calculate(in, r, &second);
    EXPECT_EQ(first, second);

    // A report written into the list of a longer one replaces it whole.
    TInput tall = Typical(btMultiStorey);
    tall.nFloors = kMaxFloors;
    Calculate(tall, r, &second);
    ASSERT_GT(second.size(), first.size());
    Calculate(in, r, &second);
    EXPECT_EQ(first, second);
}

struct ChapterOneCase {
    int type;
    std::vector<std::string> lines;
};

class ChapterOne : public Calc, public ::testing::WithParamInterface<ChapterOneCase> {};

TEST_P(ChapterOne, TypicalBuildingsPrintTheGeneralData)
{
    const ChapterOneCase& c = GetParam();
    TResults r;
    TReportLines lines;
    Calculate(Typical(c.type), r, &lines);
    ASSERT_GE(lines.size(), c.lines.size());
    for (std::size_t i = 0; i < c.lines.size(); ++i) EXPECT_EQ(lines[i], c.lines[i]) << "line " << i;
}

INSTANTIATE_TEST_SUITE_P(
    Typical, ChapterOne,
    ::testing::Values(
        ChapterOneCase{btFamilyHouse,
                       {"#1 1. Opći podaci o građevini",
                        "|Podatak;Oznaka;Vrijednost;Jedinica",
                        "|Vrsta građevine;-;Obiteljska kuća;-",
                        "|Lokacija;-;;-",
                        "|Širina (raspon);B;10,00;m",
                        "|Duljina;L;12,00;m",
                        "|Broj nadzemnih etaža;n;2;-",
                        "|Visina etaže;hs;2,90;m",
                        "|Oblik krova;-;Dvostrešni krov;-",
                        "|Nagib krova;{alpha};30,0;{deg}",
                        "|Visina sljemena (ukupna);h;8,69;m",
                        "|Prepust krova;-;0,50;m",
                        "|Nadmorska visina;A;50;m n.m.",
                        "|Razmak okvira / utjecajna širina;e0;1,00;m",
                        "|Podrum - visina zida;Hb;2,60;m",
                        "|Tlocrtna površina;Ap = B{dot}L;120,00;m{2}",
                        "|Površina krova (s prepustima);Ak;165,12;m{2}",
                        "|Površina pročelja;Az;255,20;m{2}",
                        "",
                        "@img:building|Slika 1. Shema građevine - poprečni presjek"}},
        ChapterOneCase{btMultiStorey,
                       {"#1 1. Opći podaci o građevini",
                        "|Podatak;Oznaka;Vrijednost;Jedinica",
                        "|Vrsta građevine;-;Višekatna zgrada;-",
                        "|Lokacija;-;;-",
                        "|Širina (raspon);B;14,00;m",
                        "|Duljina;L;24,00;m",
                        "|Broj nadzemnih etaža;n;5;-",
                        "|Visina etaže;hs;3,00;m",
                        "|Oblik krova;-;Ravni krov;-",
                        "|Nagib krova;{alpha};0,0;{deg}",
                        "|Visina krova;h;15,00;m",
                        "|Prepust krova;-;0,50;m",
                        "|Nadmorska visina;A;50;m n.m.",
                        "|Razmak okvira / utjecajna širina;e0;1,00;m",
                        "|Podrum - visina zida;Hb;3,00;m",
                        "|Tlocrtna površina;Ap = B{dot}L;336,00;m{2}",
                        "|Površina krova (s prepustima);Ak;375,00;m{2}",
                        "|Površina pročelja;Az;1140,00;m{2}",
                        "",
                        "@img:building|Slika 1. Shema građevine - poprečni presjek"}},
        ChapterOneCase{btHall,
                       {"#1 1. Opći podaci o građevini",
                        "|Podatak;Oznaka;Vrijednost;Jedinica",
                        "|Vrsta građevine;-;Hala (okvirna konstrukcija);-",
                        "|Lokacija;-;;-",
                        "|Širina (raspon);B;20,00;m",
                        "|Duljina;L;48,00;m",
                        "|Visina strehe;he;6,00;m",
                        "|Oblik krova;-;Dvostrešni krov;-",
                        "|Nagib krova;{alpha};8,0;{deg}",
                        "|Visina sljemena (ukupna);h;7,41;m",
                        "|Prepust krova;-;0,00;m",
                        "|Nadmorska visina;A;50;m n.m.",
                        "|Razmak okvira / utjecajna širina;e0;6,00;m",
                        "|Podrum;-;nema;-",
                        "|Tlocrtna površina;Ap = B{dot}L;960,00;m{2}",
                        "|Površina krova (s prepustima);Ak;969,43;m{2}",
                        "|Površina pročelja;Az;816,00;m{2}",
                        "",
                        "@img:building|Slika 1. Shema građevine - poprečni presjek"}}));

TEST_F(Calc, FlatRoofPrintsZeroAngleAndSemicolonsInTheLocationBecomeCommas)
{
    TInput in = Typical(btFamilyHouse);
    in.RoofType = rtFlat;
    in.RoofAngle = 80;
    in.Location = "Split; Riva 1";
    TResults r;
    TReportLines lines;
    Calculate(in, r, &lines);
    EXPECT_EQ(lines[3], "|Lokacija;-;Split, Riva 1;-");
    EXPECT_EQ(lines[9], "|Nagib krova;{alpha};0,0;{deg}");
    EXPECT_DOUBLE_EQ(r.cosAlpha, 1.0);
}

TEST_F(Calc, UnknownBuildTypeIsNotAHall)
{
    TInput in = Typical(7);
    TResults r;
    TReportLines lines;
    Calculate(in, r, &lines);
    EXPECT_EQ(lines[2], "|Vrsta građevine;-;Hala (okvirna konstrukcija);-");
    EXPECT_EQ(lines[6], "|Broj nadzemnih etaža;n;1;-");
}

TEST_F(Calc, OverflowingGeometryIsRejectedNotPrinted)
{
    TInput in = Typical(btFamilyHouse);
    in.B = 1e200;
    in.L = 1e200;
    TResults r;
    TReportLines lines;
    EXPECT_THROW(Calculate(in, r, &lines), TKvError);
    EXPECT_FALSE(r.Valid);
    EXPECT_TRUE(lines.empty());
    EXPECT_TRUE(AllFinite(r));
}

// Fields the five rules do not check are printed as entered: a NaN or an
// infinity there (possible only from code, the pages read no such number)
// is rejected instead of printed as "nan" or "inf". Found by fuzz_calculate.
TEST_F(Calc, NonFiniteInputIsRejectedNotPrinted)
{
    const double inf = std::numeric_limits<double>::infinity(), nan = std::nan("");
    const std::vector<std::function<void(TInput&)>> changes{
        [&](TInput& in) { in.QRoofPt = inf; },
        [&](TInput& in) { in.Tmax = -inf; },
        [&](TInput& in) { in.Overhang = nan; },
        [&](TInput& in) { in.Altitude = inf; },
        [&](TInput& in) { in.Layers[lsFloor].Items[0].gamma = inf; },
    };
    for (std::size_t i = 0; i < changes.size(); ++i) {
        TInput in = Typical(btFamilyHouse);
        changes[i](in);
        TResults r;
        TReportLines lines;
        EXPECT_THROW(Calculate(in, r, &lines), TKvError) << "case " << i;
        EXPECT_FALSE(r.Valid);
        EXPECT_TRUE(lines.empty());
    }
    // Values printed as entered or worked out only for the report, each
    // rejected with the same message with or without a report.
    const std::vector<std::function<void(TInput&)>> printedOnly{
        [&](TInput& in) { in.SnowMode = smManual; in.ZoneZ = nan; },  // printed, used by no chapter
        [&](TInput& in) { in.qBeh = inf; },                            // passes q >= 1
        [&](TInput& in) { in.RoofCat = rcH; in.QRoofPt = -inf; },
        [&](TInput& in) { in.SnowMode = smManual; in.Altitude = nan; },
    };
    for (std::size_t i = 0; i < printedOnly.size(); ++i) {
        TInput in = Typical(btFamilyHouse);
        printedOnly[i](in);
        for (bool withLines : {true, false}) {
            TReportLines lines;
            EXPECT_EQ(CalculateOutcome(in, withLines ? &lines : nullptr).message,
                      "Ulazni podaci sadrže vrijednost koja nije konačan broj (NaN ili beskonačno).")
                << "case " << i << (withLines ? " with lines" : " without lines");
        }
    }
    // Not printed, so not checked: the ground water of a building without a
    // basement, the inside temperatures of an unheated one.
    for (auto change : std::vector<std::function<void(TInput&)>>{
             [&](TInput& in) { in.HasBasement = false; in.hw = nan; },
             [&](TInput& in) { in.Heated = false; in.TinS = inf; }}) {
        TInput in = Typical(btFamilyHouse);
        change(in);
        EXPECT_EQ(CalculateOutcome(in, nullptr).message, "");
    }
    TInput in = Typical(btFamilyHouse);
    in.QRoofPt = inf;
    TResults r;
    try {
        Calculate(in, r);  // without a line list the report is checked all the same
        ADD_FAILURE() << "accepted";
    } catch (const TKvError& e) {
        EXPECT_STREQ(e.what(), "Ulazni podaci sadrže vrijednost koja nije konačan broj (NaN ili beskonačno).");
    }
    // a layer beyond the count is not used, so it does not matter
    in = Typical(btFamilyHouse);
    in.Layers[lsRoof].Items[kMaxLayers - 1].g = nan;
    EXPECT_NO_THROW(Calculate(in, r));
}
