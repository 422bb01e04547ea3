// Chapters 2, 3, 4 and 6: permanent and imposed loads, snow, thermal actions.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <regex>
#include <string>
#include <vector>

#include "calc/calculate.h"
#include "tests/calc_testing.h"
#include "calc/chapters.h"
#include "calc/defaults.h"

using namespace kv;

namespace {

TInput Typical(int type) { return testkit::TypicalInput(type); }

// The lines of chapter `number`, from its heading up to the next chapter heading.
std::vector<std::string> Chapter(const TReportLines& lines, int number)
{
    const std::string heading = "#1 " + std::to_string(number) + ".";
    auto from = std::find_if(lines.begin(), lines.end(),
                             [&](const std::string& l) { return l.rfind(heading, 0) == 0; });
    auto to = std::find_if(from == lines.end() ? from : from + 1, lines.end(),
                           [](const std::string& l) { return l.rfind("#1 ", 0) == 0; });
    return {from, to};
}

bool Contains(const std::vector<std::string>& lines, const std::string& line)
{
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

bool AnyStartsWith(const std::vector<std::string>& lines, const std::string& start)
{
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.rfind(start, 0) == 0; });
}

class Loads : public ::testing::Test {
protected:
    void SetUp() override { SetDecimalSeparator(','); }
    void TearDown() override { SetDecimalSeparator('.'); }

    std::vector<std::string> Run(const TInput& in, int chapter)
    {
        TReportLines lines;
        Calculate(in, r, &lines);
        return Chapter(lines, chapter);
    }
    TResults r;
};

// --- Chapters 2 and 3 ---------------------------------------------------------

TEST_F(Loads, TypicalBuildingsPermanentAndImposedValues)
{
    struct Case {
        int type;
        double gkRoof, gkFloor, gkWall, gkRoofPlan, psi0, psi1, psi2, alphaN;
    } cases[] = {
        {btFamilyHouse, 1.13, 5.724, 2.826, 1.13 / std::cos(kPi / 6), 0.7, 0.5, 0.3, 1.0},
        {btMultiStorey, 7.654, 6.772, 4.478, 7.654, 0.7, 0.5, 0.3, 0.82},
        {btHall, 0.85, 0.0, 0.23, 0.85 / std::cos(8 * kPi / 180), 1.0, 0.9, 0.8, 1.0},
    };
    for (const Case& c : cases) {
        Calculate(Typical(c.type), r);
        EXPECT_NEAR(r.gk[0], c.gkRoof, 1e-12) << c.type;
        EXPECT_NEAR(r.gk[1], c.gkFloor, 1e-12) << c.type;
        EXPECT_NEAR(r.gk[2], c.gkWall, 1e-12) << c.type;
        EXPECT_NEAR(r.gkRoofPlan, c.gkRoofPlan, 1e-12) << c.type;
        EXPECT_EQ(r.psi0, c.psi0) << c.type;
        EXPECT_EQ(r.psi1, c.psi1) << c.type;
        EXPECT_EQ(r.psi2, c.psi2) << c.type;
        EXPECT_NEAR(r.alphaN, c.alphaN, 1e-12) << c.type;
    }
}

TEST_F(Loads, FamilyHouseChapterTwo)
{
    const std::vector<std::string> expected = {
        "#1 2. Stalno opterećenje (G), HRN EN 1991-1-1",
        "Vlastite težine slojeva određene su kao g = d {dot} {gamma} (debljina {x} zapreminska težina, "
        "tablice A.1-A.12) ili su zadane izravno po m{2}.",
        "#2 2.1 Krov (po m{2} kosine krova)",
        "|Sloj;d [m];{gamma} [kN/m{3}];g [kN/m{2}]",
        "|Crijep;-;-;0,550",
        "|Letve i kontraletve;-;-;0,050",
        "|Paropropusna folija;-;-;0,010",
        "|Drveni rogovi 10/16 cm, e = 80 cm;-;-;0,120",
        "|Mineralna vuna;0,200;1,00;0,200",
        "|Gips-kartonske ploče na potkonstrukciji;-;-;0,200",
        "|UKUPNO;;;1,130",
        "",
        "#2 2.2 Međukatna konstrukcija",
        "|Sloj;d [m];{gamma} [kN/m{3}];g [kN/m{2}]",
        "|Keramičke pločice u ljepilu;0,015;23,00;0,345",
        "|Cementni estrih;0,050;22,00;1,100",
        "|Zvučna izolacija (EPS-T);0,030;0,30;0,009",
        "|AB ploča;0,160;25,00;4,000",
        "|Žbuka stropa;0,015;18,00;0,270",
        "|UKUPNO;;;5,724",
        "",
        "#2 2.3 Vanjski zid (pročelje)",
        "|Sloj;d [m];{gamma} [kN/m{3}];g [kN/m{2}]",
        "|Unutarnja žbuka;0,020;18,00;0,360",
        "|Blok opeka 25 cm;0,250;9,00;2,250",
        "|Toplinska izolacija EPS;0,120;0,30;0,036",
        "|Fasadna žbuka;0,010;18,00;0,180",
        "|UKUPNO;;;2,826",
        "",
        "= gk,krov (tlocrt) = gk / cos {alpha} = 1,130 / cos 30,0{deg} = 1,305 kN/m{2}",
        "Linijsko opterećenje na okvir / gredu (utjecajna širina e0 = 1,00 m):",
        "= gk,krov {dot} e0 = 1,305 {dot} 1,00 = 1,305 kN/m",
        "= gk,strop {dot} e0 = 5,724 {dot} 1,00 = 5,724 kN/m",
        "= gk,zid {dot} hs = 2,826 {dot} 2,90 = 8,195 kN/m (po m duljine zida, jedna etaža)",
    };
    EXPECT_EQ(Run(Typical(btFamilyHouse), 2), expected);
}

TEST_F(Loads, HallChaptersTwoAndThree)
{
    const std::vector<std::string> two = Run(Typical(btHall), 2);
    // Without the intermediate floor the sections close up.
    EXPECT_TRUE(Contains(two, "#2 2.1 Krov (po m{2} kosine krova)"));
    EXPECT_TRUE(Contains(two, "#2 2.2 Vanjski zid (pročelje)"));
    EXPECT_FALSE(AnyStartsWith(two, "#2 2.3"));
    EXPECT_FALSE(AnyStartsWith(two, "= gk,strop"));
    const std::vector<std::string> tail(two.end() - 4, two.end());
    EXPECT_EQ(tail, (std::vector<std::string>{
                        "= gk,krov (tlocrt) = gk / cos {alpha} = 0,850 / cos 8,0{deg} = 0,858 kN/m{2}",
                        "Linijsko opterećenje na okvir / gredu (utjecajna širina e0 = 6,00 m):",
                        "= gk,krov {dot} e0 = 0,858 {dot} 6,00 = 5,150 kN/m",
                        "= gk,zid {dot} hs = 0,230 {dot} 6,00 = 1,380 kN/m (po m duljine zida, jedna etaža)",
                    }));

    EXPECT_EQ(Run(Typical(btHall), 3),
              (std::vector<std::string>{
                  "#1 3. Uporabno opterećenje (Q), HRN EN 1991-1-1",
                  "Hala bez međukatnih konstrukcija - uporabno opterećenje poda prenosi se izravno na tlo.",
                  "Krov: H - krov nepristupačan (osim održavanja).",
                  "= qk,krov = 0,40 kN/m{2};   Qk = 1,00 kN (tablica 6.10)",
                  "Uporabno opterećenje krova kategorije H ne kombinira se istodobno sa snijegom ni vjetrom (3.3.2(1)).",
              }));

    // A hall floor build-up with weight gets its section, never the floor line load.
    TInput in = Typical(btHall);
    in.Layers[lsFloor].Items[0].g = 1.5;
    const std::vector<std::string> withFloor = Run(in, 2);
    EXPECT_TRUE(Contains(withFloor, "#2 2.2 Međukatna konstrukcija"));
    EXPECT_TRUE(Contains(withFloor, "|Industrijski pod (nije u masi);-;-;1,500"));
    EXPECT_FALSE(AnyStartsWith(withFloor, "= gk,strop"));
}

TEST_F(Loads, FlatRoofHasNoPlanConversion)
{
    TInput in = Typical(btFamilyHouse);
    in.RoofType = rtFlat;
    const std::vector<std::string> two = Run(in, 2);
    EXPECT_EQ(r.gkRoofPlan, r.gk[0]);
    EXPECT_FALSE(AnyStartsWith(two, "= gk,krov (tlocrt)"));
    EXPECT_TRUE(Contains(two, "= gk,krov {dot} e0 = 1,130 {dot} 1,00 = 1,130 kN/m"));
}

TEST_F(Loads, LayerRowsWithoutThicknessOrUnitWeight)
{
    TInput in = Typical(btFamilyHouse);
    in.Layers[lsWall].Count = 0;
    AddLayer(in.Layers[lsWall], "Obloga", 0.2, 0, 0.4);
    AddLayer(in.Layers[lsWall], "Ploča; 2 sloja", 0, 25, 0.25);
    const std::vector<std::string> two = Run(in, 2);
    EXPECT_TRUE(Contains(two, "|Obloga;-;-;0,400"));
    EXPECT_TRUE(Contains(two, "|Ploča, 2 sloja;-;-;0,250"));
    EXPECT_TRUE(Contains(two, "|UKUPNO;;;0,650"));
}

TEST_F(Loads, ReductionFactorAlphaN)
{
    struct Case {
        int floors, category;
        double alphaN;
        const char* line;  // nullptr: no reduction line
    } cases[] = {
        {5, fcB, 0.82, "= Redukcija za stupove/zidove (6.3.1.2(11)): {alpha}n = [2 + (n - 2) {dot} {psi}0] / n = 0,820"},
        {3, fcD, (2 + 0.7) / 3, "= Redukcija za stupove/zidove (6.3.1.2(11)): {alpha}n = [2 + (n - 2) {dot} {psi}0] / n = 0,900"},
        {2, fcB, 1.0, nullptr},
        {10, fcE, 1.0, nullptr},
        {10, 7, 1.0, nullptr},   // any other category stands for E
        {10, -1, 1.0, nullptr},
    };
    for (const Case& c : cases) {
        TInput in = Typical(btMultiStorey);
        in.nFloors = c.floors;
        in.FloorCat = c.category;
        const std::vector<std::string> three = Run(in, 3);
        EXPECT_NEAR(r.alphaN, c.alphaN, 1e-12) << c.floors << " " << c.category;
        if (c.line) {
            EXPECT_TRUE(Contains(three, c.line)) << c.floors << " " << c.category;
        } else {
            EXPECT_FALSE(AnyStartsWith(three, "= Redukcija")) << c.floors << " " << c.category;
        }
    }
}

TEST_F(Loads, MultiStoreyChapterThreeAndCategoryIRoof)
{
    TInput in = Typical(btMultiStorey);
    EXPECT_EQ(Run(in, 3),
              (std::vector<std::string>{
                  "#1 3. Uporabno opterećenje (Q), HRN EN 1991-1-1",
                  "Kategorija površina: B - uredski prostori (tablica 6.1, 6.2).",
                  "= qk = 3,00 kN/m{2};   pregradni zidovi qk,pr = 1,20 kN/m{2} (6.3.1.2)",
                  "= qk,uk = 4,20 kN/m{2};   qk,uk {dot} e0 = 4,200 kN/m",
                  "Faktori kombinacije (HRN EN 1990, tablica A1.1): {psi}0 = 0,7;  {psi}1 = 0,5;  {psi}2 = 0,3.",
                  "= Redukcija za stupove/zidove (6.3.1.2(11)): {alpha}n = [2 + (n - 2) {dot} {psi}0] / n = 0,820",
                  "Krov: H - krov nepristupačan (osim održavanja).",
                  "= qk,krov = 0,40 kN/m{2};   Qk = 1,00 kN (tablica 6.10)",
                  "Uporabno opterećenje krova kategorije H ne kombinira se istodobno sa snijegom ni vjetrom (3.3.2(1)).",
              }));

    for (int category : {int(rcI), 5}) {
        in.RoofCat = category;
        const std::vector<std::string> three = Run(in, 3);
        EXPECT_EQ(three.back(), "Krov: I - pristupačan krov (prema kategoriji kata).") << category;
    }
}

// --- Chapter 4 ----------------------------------------------------------------

TEST_F(Loads, GroundSnowLoad)
{
    struct Case {
        int mode;
        double Z, A, skManual, sk;
        const char* line;
    } cases[] = {
        {smMediterranean, 2, 452, 0, 1.574,
         "= sk = (0,498 {dot} Z - 0,209) {dot} [1 + (A/452){2}] = (0,498 {dot} 2 - 0,209) {dot} [1 + (452/452){2}] = "
         "1,574 kN/m{2}"},
        {smAlpine, 1, 728, 0, 1.302,
         "= sk = (0,642 {dot} Z + 0,009) {dot} [1 + (A/728){2}] = 1,302 kN/m{2}  (Z = 1, A = 728 m)"},
        {smCentralEast, 3, 256, 0, 1.58,
         "= sk = (0,264 {dot} Z - 0,002) {dot} [1 + (A/256){2}] = 1,580 kN/m{2}  (Z = 3, A = 256 m)"},
        {smCentralEast, 0, 0, 0, 0,
         "= sk = (0,264 {dot} Z - 0,002) {dot} [1 + (A/256){2}] = max(0; -0,002) = 0,000 kN/m{2}  (Z = 0, A = 0 m)"},
        // Z with up to two decimals, its trailing zeros dropped; a negative
        // value of the formula shown before the zero that replaces it.
        {smMediterranean, 0.25, 500, 0, 0,
         "= sk = (0,498 {dot} Z - 0,209) {dot} [1 + (A/452){2}] = (0,498 {dot} 0,25 - 0,209) {dot} [1 + (500/452){2}] = "
         "max(0; -0,188) = 0,000 kN/m{2}"},
        {smAlpine, 1.6, 0, 0, 0.642 * 1.6 + 0.009,
         "= sk = (0,642 {dot} Z + 0,009) {dot} [1 + (A/728){2}] = 1,036 kN/m{2}  (Z = 1,6, A = 0 m)"},
        {smAlpine, 0.35, 0, 0, 0.642 * 0.35 + 0.009,
         "= sk = (0,642 {dot} Z + 0,009) {dot} [1 + (A/728){2}] = 0,234 kN/m{2}  (Z = 0,35, A = 0 m)"},
        {smManual, 2, 50, 1.25, 1.25,
         "= sk = 1,250 kN/m{2}  (očitano s karte snijega HRN EN 1991-1-3/NA za A = 50 m n.m.)"},
        {9, 2, 50, 0.75, 0.75,  // any other mode is the map value
         "= sk = 0,750 kN/m{2}  (očitano s karte snijega HRN EN 1991-1-3/NA za A = 50 m n.m.)"},
    };
    for (const Case& c : cases) {
        TInput in = Typical(btFamilyHouse);
        in.SnowMode = c.mode;
        in.ZoneZ = c.Z;
        in.Altitude = c.A;
        in.skManual = c.skManual;
        const std::vector<std::string> four = Run(in, 4);
        EXPECT_NEAR(r.sk, c.sk, 1e-12) << c.line;
        ASSERT_GE(four.size(), 2u);
        EXPECT_EQ(four[1], c.line);
    }
}

TEST_F(Loads, ShapeCoefficientRules)
{
    struct Case {
        double alpha, mu1;
        const char* line;
    } cases[] = {
        {30, 0.8, "= 0{deg} {le} {alpha} {le} 30{deg}  {to}  {mu}1 = 0,8 = 0,800   (tablica 5.2)"},
        {45, 0.4, "= 30{deg} < {alpha} < 60{deg}  {to}  {mu}1 = 0,8 {dot} (60 - {alpha}) / 30 = 0,400   (tablica 5.2)"},
        {60, 0.0, "= {alpha} {ge} 60{deg}  {to}  {mu}1 = 0 = 0,000   (tablica 5.2)"},
        {74.9, 0.0, "= {alpha} {ge} 60{deg}  {to}  {mu}1 = 0 = 0,000   (tablica 5.2)"},
    };
    for (const Case& c : cases) {
        TInput in = Typical(btFamilyHouse);
        in.RoofAngle = c.alpha;
        const std::vector<std::string> four = Run(in, 4);
        EXPECT_NEAR(r.mu1, c.mu1, 1e-12) << c.alpha;
        EXPECT_EQ(four[3], c.line);
    }
}

TEST_F(Loads, FamilyHouseSnow)
{
    const std::vector<std::string> four = Run(Typical(btFamilyHouse), 4);
    EXPECT_DOUBLE_EQ(r.sk, 0.5);
    EXPECT_DOUBLE_EQ(r.mu1, 0.8);
    EXPECT_DOUBLE_EQ(r.Ce, 1.0);
    EXPECT_DOUBLE_EQ(r.s, 0.4);
    EXPECT_DOUBLE_EQ(r.sHalf, 0.2);
    EXPECT_DOUBLE_EQ(r.sFrame, 0.4);
    EXPECT_NEAR(r.kEdge, 0.4, 1e-12);   // min(22.5; 0.4)
    EXPECT_NEAR(r.se, 0.0213333333333, 1e-12);
    EXPECT_NEAR(r.Fs, 1.0, 1e-12);      // b = B/2 = 5, computed though SnowGuard is off
    EXPECT_EQ(four, (std::vector<std::string>{
                        "#1 4. Opterećenje snijegom (S), HRN EN 1991-1-3",
                        "= sk = 0,500 kN/m{2}  (očitano s karte snijega HRN EN 1991-1-3/NA za A = 50 m n.m.)",
                        "Koeficijent izloženosti: normalno (Ce = 1,0); toplinski koeficijent Ct = 1,00.",
                        "= 0{deg} {le} {alpha} {le} 30{deg}  {to}  {mu}1 = 0,8 = 0,800   (tablica 5.2)",
                        "= s = {mu}1 {dot} Ce {dot} Ct {dot} sk = 0,800 {dot} 1,00 {dot} 1,00 {dot} 0,500 = 0,400 kN/m{2}",
                        "Dvostrešni krov - promatraju se tri rasporeda (slika 5.3):",
                        "|Slučaj;Lijeva ploha [kN/m{2}];Desna ploha [kN/m{2}]",
                        "|(i) jednoliko;0,400;0,400",
                        "|(ii) nanos;0,200;0,400",
                        "|(iii) nanos;0,400;0,200",
                        "",
                        "= Linijsko opterećenje: s {dot} e0 = 0,400 {dot} 1,00 = 0,400 kN/m (tlocrtna projekcija)",
                        "Snijeg koji visi preko ruba krova (6.3), {gamma}s = 3,0 kN/m{3}:",
                        "= d = s / {gamma}s = 0,133 m;   k = 3/d {le} d {dot} {gamma}s  {to}  k = 0,400",
                        "= se = k {dot} s{2} / {gamma}s = 0,400 {dot} 0,400{2} / 3 = 0,021 kN/m",
                        "Faktori kombinacije (A {le} 1000 m): {psi}0 = 0,5;  {psi}1 = 0,2;  {psi}2 = 0.",
                        "@img:snow|Slika 2. Raspodjela opterećenja snijegom na krovu",
                    }));
}

TEST_F(Loads, SnowGuardsAndRoofShapes)
{
    struct Case {
        int roof;
        double angle, Fs;
        const char* guard;  // nullptr: no snow-guard lines
        bool drift;
    } cases[] = {
        {rtDuopitch, 30, 1.0, "= Fs = s {dot} b {dot} sin {alpha} = 0,400 {dot} 5,00 {dot} sin 30,0{deg} = 1,000 kN/m", true},
        {rtMonopitch, 30, 2.0, "= Fs = s {dot} b {dot} sin {alpha} = 0,400 {dot} 10,00 {dot} sin 30,0{deg} = 2,000 kN/m", false},
        {rtFlat, 30, 0.0, nullptr, false},
        {rtDuopitch, 0, 0.0, nullptr, true},
        {9, 30, 1.0, "= Fs = s {dot} b {dot} sin {alpha} = 0,400 {dot} 5,00 {dot} sin 30,0{deg} = 1,000 kN/m", true},
    };
    for (const Case& c : cases) {
        TInput in = Typical(btFamilyHouse);
        in.RoofType = c.roof;
        in.RoofAngle = c.angle;
        in.SnowGuard = true;
        const std::vector<std::string> four = Run(in, 4);
        EXPECT_NEAR(r.Fs, c.Fs, 1e-12) << c.roof << " " << c.angle;
        EXPECT_EQ(r.mu1, 0.8);
        EXPECT_EQ(Contains(four, "Sila na snjegobrane (6.4):"), c.guard != nullptr) << c.roof;
        if (c.guard) {
            EXPECT_TRUE(Contains(four, c.guard)) << c.roof;
        }
        EXPECT_EQ(AnyStartsWith(four, "|(ii) nanos;"), c.drift) << c.roof;
    }
}

TEST_F(Loads, NoSnowOnTheRoof)
{
    // Central-East region at Z = 0, A = 0: the formula gives -0.002, taken as 0.
    TInput in = Typical(btFamilyHouse);
    in.SnowMode = smCentralEast;
    in.ZoneZ = 0;
    in.Altitude = 0;
    in.SnowEdge = true;
    in.SnowGuard = true;
    const std::vector<std::string> four = Run(in, 4);
    EXPECT_EQ(r.sk, 0.0);
    EXPECT_EQ(r.s, 0.0);
    EXPECT_EQ(r.kEdge, 0.0);
    EXPECT_EQ(r.se, 0.0);
    EXPECT_FALSE(AnyStartsWith(four, "Snijeg koji visi"));
    EXPECT_FALSE(AnyStartsWith(four, "= d = s"));
    // The slope width used is printed, with no snow too.
    EXPECT_TRUE(Contains(four, "= Fs = s {dot} b {dot} sin {alpha} = 0,000 {dot} 5,00 {dot} sin 30,0{deg} = 0,000 kN/m"));
}

TEST_F(Loads, OverhangingSnowOnADeepLayer)
{
    // s = 6: d = 2 m, k = min(3/2; 6) = 1.5, se = 1.5 * 36 / 3 = 18.
    TInput in = Typical(btFamilyHouse);
    in.skManual = 7.5;
    const std::vector<std::string> four = Run(in, 4);
    EXPECT_NEAR(r.s, 6.0, 1e-12);
    EXPECT_NEAR(r.kEdge, 1.5, 1e-12);
    EXPECT_NEAR(r.se, 18.0, 1e-12);
    EXPECT_TRUE(Contains(four, "= d = s / {gamma}s = 2,000 m;   k = 3/d {le} d {dot} {gamma}s  {to}  k = 1,500"));
    EXPECT_TRUE(Contains(four, "= se = k {dot} s{2} / {gamma}s = 1,500 {dot} 6,000{2} / 3 = 18,000 kN/m"));
}

// --- Chapter 6 ----------------------------------------------------------------

TEST_F(Loads, FamilyHouseThermalActions)
{
    const std::vector<std::string> six = Run(Typical(btFamilyHouse), 6);
    EXPECT_DOUBLE_EQ(r.alphaT, 7e-6);
    EXPECT_DOUBLE_EQ(r.T3, 30);
    EXPECT_DOUBLE_EQ(r.ToutS, 68);
    EXPECT_DOUBLE_EQ(r.ToutW, -10);
    EXPECT_DOUBLE_EQ(r.TS, 46.5);
    EXPECT_DOUBLE_EQ(r.TW, 5);
    EXPECT_DOUBLE_EQ(r.dTNexp, 36.5);
    EXPECT_DOUBLE_EQ(r.dTNcon, -5);
    EXPECT_NEAR(r.dLexp, 3.066, 1e-12);
    EXPECT_NEAR(r.dLcon, -0.42, 1e-12);
    EXPECT_DOUBLE_EQ(r.dTMS, 43);
    EXPECT_DOUBLE_EQ(r.dTMW, -30);
    EXPECT_EQ(six, (std::vector<std::string>{
                       "#1 6. Temperaturna djelovanja (T), HRN EN 1991-1-5",
                       "Materijal: zidano (opeka), {alpha}T = 7,0{dot}10^-6 1/K. Površina: svijetlo obojena (T3 = 30 °C).",
                       "= Tmax = 38,0 {deg}C;  Tmin = -10,0 {deg}C (karte izotermi, NA);  T0 = 10,0 {deg}C",
                       "= Ljeto: Tout = Tmax + T3 = 38,0 + 30 = 68,0 {deg}C;   Zima: Tout = Tmin = -10,0 {deg}C (tablica 5.2)",
                       "= Tin,ljeto = 25,0 {deg}C;  Tin,zima = 20,0 {deg}C (tablica 5.1)",
                       "= T,ljeto = (Tin + Tout)/2 = 46,50 {deg}C;   T,zima = 5,00 {deg}C",
                       "= {Delta}TN,exp = T,ljeto - T0 = 36,50 K;   {Delta}TN,con = T,zima - T0 = -5,00 K",
                       "= {Delta}L = {alpha}T {dot} {Delta}T {dot} L:   produljenje = 3,1 mm;   skraćenje = -0,4 mm  (L = 12,0 m)",
                       "= Gradijent kroz krovnu/vanjsku konstrukciju: {Delta}TM,ljeto = 43,0 K;   {Delta}TM,zima = -30,0 K",
                       "Faktori kombinacije: {psi}0 = 0,6;  {psi}1 = 0,5;  {psi}2 = 0.",
                   }));
}

TEST_F(Loads, HallThermalActions)
{
    const std::vector<std::string> six = Run(Typical(btHall), 6);
    EXPECT_DOUBLE_EQ(r.alphaT, 12e-6);
    EXPECT_DOUBLE_EQ(r.TS, 68);
    EXPECT_DOUBLE_EQ(r.TW, -10);
    EXPECT_EQ(r.dTMS, 0.0);
    EXPECT_EQ(r.dTMW, 0.0);
    EXPECT_TRUE(Contains(six, "Materijal: čelik, {alpha}T = 12,0{dot}10^-6 1/K. Površina: svijetlo obojena (T3 = 30 °C)."));
    EXPECT_TRUE(Contains(six, "Negrijana građevina - temperatura elementa jednaka je vanjskoj: T,ljeto = 68,0 {deg}C, "
                              "T,zima = -10,0 {deg}C."));
    EXPECT_TRUE(Contains(six, "= {Delta}L = {alpha}T {dot} {Delta}T {dot} L:   produljenje = 33,4 mm;   "
                              "skraćenje = -11,5 mm  (L = 48,0 m)"));
    EXPECT_FALSE(AnyStartsWith(six, "= Tin,ljeto"));
    EXPECT_FALSE(AnyStartsWith(six, "= Gradijent"));
    EXPECT_FALSE(AnyStartsWith(six, "Preporuka"));
}

TEST_F(Loads, ExpansionJointRecommendation)
{
    struct Case {
        int material;
        double L;
        bool recommended;
    } cases[] = {
        {mtSteel, 48, false},     {mtSteel, 80, false},    {mtSteel, 80.5, true},
        {mtConcrete, 50, false},  {mtConcrete, 50.1, true}, {mtTimber, 500, false},
        {mtMasonry, 500, false},  {9, 500, false},
    };
    for (const Case& c : cases) {
        TInput in = Typical(btHall);
        in.Material = c.material;
        in.L = c.L;
        const std::vector<std::string> six = Run(in, 6);
        EXPECT_EQ(Contains(six, "Preporuka: duljina građevine je velika - predvidjeti dilatacijske razdjelnice ili "
                                "obuhvatiti prisilne sile proračunom."),
                  c.recommended)
            << c.material << " " << c.L;
        EXPECT_EQ(six.back(), "Faktori kombinacije: {psi}0 = 0,6;  {psi}1 = 0,5;  {psi}2 = 0.");
    }
}

// --- The whole run ------------------------------------------------------------

TEST_F(Loads, ChaptersFollowInOrder)
{
    TReportLines lines;
    Calculate(Typical(btFamilyHouse), r, &lines);
    std::vector<std::string> headings;
    for (const std::string& l : lines)
        if (l.rfind("#1 ", 0) == 0) headings.push_back(l.substr(3, 2));
    const std::vector<std::string> order = {"1.", "2.", "3.", "4.", "6."};
    std::vector<std::string> mine;
    std::copy_if(headings.begin(), headings.end(), std::back_inserter(mine),
                 [&](const std::string& h) { return std::find(order.begin(), order.end(), h) != order.end(); });
    EXPECT_EQ(mine, order);
}

TEST_F(Loads, ExtremeAcceptedInputStaysFinite)
{
    // A number printed as nan or inf (words such as "nanos" are text).
    const std::regex kNotANumber("(^|[^A-Za-z])-?(nan|inf)($|[^A-Za-z])", std::regex::icase);
    const std::function<void(TInput&)> changes[] = {
        [](TInput& in) { in.RoofAngle = 74.999; },
        [](TInput& in) { in.Ct = 0; in.SnowEdge = true; in.SnowGuard = true; },
        [](TInput& in) { in.Ct = -1; in.SnowEdge = true; in.SnowGuard = true; },
        [](TInput& in) { in.skManual = 1e-300; in.SnowEdge = true; in.SnowGuard = true; },
        [](TInput& in) { in.Spacing = 1e-9; in.hs = 1e-9; in.L = 1e-9; },
        [](TInput& in) { in.SnowMode = smMediterranean; in.ZoneZ = 0; in.Altitude = -3000; },  // sk < 0
        [](TInput& in) { in.Layers[lsRoof].Count = 99; in.Layers[lsWall].Count = -4; },
        [](TInput& in) { in.BuildType = 9; in.RoofType = 9; in.FloorCat = -3; in.SnowMode = -1; in.CeIdx = 8;
                         in.Material = 7; in.Surface = -2; in.RoofCat = 4; },
    };
    for (std::size_t i = 0; i < std::size(changes); ++i) {
        for (int type : {btFamilyHouse, btMultiStorey, btHall}) {
            TInput in = Typical(type);
            changes[i](in);
            TReportLines lines;
            ASSERT_NO_THROW(Calculate(in, r, &lines)) << i;
            const double values[] = {r.gk[0], r.gk[1], r.gk[2], r.gkRoofPlan, r.psi0, r.psi1, r.psi2, r.alphaN,
                                     r.sk, r.mu1, r.Ce, r.s, r.sHalf, r.se, r.kEdge, r.Fs, r.sFrame,
                                     r.alphaT, r.T3, r.ToutS, r.ToutW, r.TS, r.TW, r.dTNexp, r.dTNcon,
                                     r.dLexp, r.dLcon, r.dTMS, r.dTMW};
            for (double v : values) EXPECT_TRUE(std::isfinite(v)) << i << " " << type;
            for (int chapter : {2, 3, 4, 6})
                for (const std::string& l : Chapter(lines, chapter))
                    EXPECT_FALSE(std::regex_search(l, kNotANumber)) << l;
        }
    }
}

TEST_F(Loads, AbsurdMagnitudesStopWithAMessage)
{
    const char* const permanent =
        "Stalno opterećenje nije izračunljivo: ulazni podaci (slojevi, razmak okvira, visina etaže) izvan su "
        "brojčanog opsega.";
    const char* const imposed =
        "Uporabno opterećenje nije izračunljivo: ulazni podaci (qk, pregradni zidovi, razmak okvira) izvan su "
        "brojčanog opsega.";
    const char* const snow =
        "Opterećenje snijegom nije izračunljivo: ulazni podaci (sk, Z, nadmorska visina, Ct, širina, razmak "
        "okvira) izvan su brojčanog opsega.";
    const char* const thermal =
        "Temperaturna djelovanja nisu izračunljiva: ulazni podaci (temperature, duljina) izvan su brojčanog opsega.";
    struct Case {
        const char* what;
        std::function<void(TInput&)> change;
        const char* message;
    } cases[] = {
        {"layer 1e200 x 1e200", [](TInput& in) { in.Layers[lsRoof].Items[4].d = 1e200; in.Layers[lsRoof].Items[4].gamma = 1e200; }, permanent},
        {"layers +max and +max", [](TInput& in) { in.Layers[lsWall].Items[0].d = 1; in.Layers[lsWall].Items[0].gamma = 1.7e308;
                                                  in.Layers[lsWall].Items[1].d = 1; in.Layers[lsWall].Items[1].gamma = 1.7e308; }, permanent},
        {"spacing 1e308 on 5.7 kN/m2", [](TInput& in) { in.Spacing = 1e308; }, permanent},
        {"qk 1e308 + 1e308", [](TInput& in) { in.qkFloor = 1e308; in.qPart = 1e308; }, imposed},
        {"altitude 1e200", [](TInput& in) { in.SnowMode = smAlpine; in.Altitude = 1e200; }, snow},
        {"Ct 1e300 on sk 1e300", [](TInput& in) { in.Ct = 1e300; in.skManual = 1e300; }, snow},
        {"Tmax 1e308 + T3", [](TInput& in) { in.Tmax = 1.79e308; in.TinS = 1.79e308; }, thermal},
        {"Tmax 1e303 over L 1e10", [](TInput& in) { in.Tmax = 1e303; in.L = 1e10; }, thermal},
    };
    for (const Case& c : cases) {
        TInput in = Typical(btFamilyHouse);
        c.change(in);
        testkit::ExpectRejected(in, c.message, c.what);
    }
}

}  // namespace
