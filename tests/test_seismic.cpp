#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "calc/calculate.h"
#include "tests/calc_testing.h"
#include "calc/chapters.h"
#include "calc/defaults.h"
#include "calc/seismic.h"

using namespace kv;

namespace {

using Seismic = testkit::CommaDecimals;

TInput Typical(int type) { return testkit::TypicalInput(type); }

// The results chapter 7 starts from: the geometry and the build-up totals
// that chapters 1 to 3 provide.
struct TLoads {
    double gkRoofPlan = 0, gkFloor = 0, gkWall = 0, psi2 = 0;
};

TResults SeismicOf(const TInput& in, const TLoads& loads)
{
    TResults r;
    ComputeGeometry(in, r);
    r.gkRoofPlan = loads.gkRoofPlan;
    r.gk = {loads.gkRoofPlan * r.cosAlpha, loads.gkFloor, loads.gkWall};
    r.psi2 = loads.psi2;
    ComputeSeismic(in, r);
    return r;
}

TReportLines ChapterOf(const TInput& in, const TResults& r)
{
    TReportLines lines;
    TReport w(&lines);
    WriteSeismic(in, r, {}, w);
    return lines;
}

}  // namespace

TEST_F(Seismic, SpectrumBranchesAndTheirBoundaries)
{
    const double ag = 0.2, S = 1.2, TB = 0.15, TC = 0.5, TD = 2.0, q = 1.5;
    const double plateau = ag * S * 2.5 / q;
    struct Case {
        double T;
        int branch;
        double Sd;
    } cases[] = {
        {0.0, 1, ag * S * 2.0 / 3.0},
        {0.075, 1, ag * S * (2.0 / 3.0 + 0.5 * (2.5 / q - 2.0 / 3.0))},
        {TB, 1, plateau},  // the first branch reaches the plateau at TB
        {0.3, 2, plateau},
        {TC, 2, plateau},
        {1.0, 3, plateau * TC / 1.0},
        {TD, 3, plateau * TC / TD},
        {3.0, 4, plateau * TC * TD / 9.0},
        {10.0, 4, 0.2 * ag},  // never below beta * ag
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SpectrumBranch(c.T, TB, TC, TD), c.branch) << c.T;
        EXPECT_NEAR(DesignSpectrum(c.T, ag, S, TB, TC, TD, q), c.Sd, 1e-12) << c.T;
    }
    EXPECT_EQ(FormatNum(4, plateau), "0,4000");
    // Both descending branches are cut at 0.2 * ag, also before TD.
    EXPECT_DOUBLE_EQ(DesignSpectrum(1.9, 0.2, 1.0, 0.15, 0.4, 2.0, 8.0), 0.04);
}

TEST_F(Seismic, PlateauWorkedCaseAndItsReportLines)
{
    TInput in = Typical(btFamilyHouse);
    in.agR = 0.2;
    in.ImpClass = icII;
    in.SoilClass = gtB;
    in.qBeh = 1.5;
    in.CtIdx = stOther;  // T1 = 0,05 * 5,80^0,75 = 0,187 s: on the plateau
    const TResults r = SeismicOf(in, {1.305, 5.724, 2.826, 0.3});
    EXPECT_DOUBLE_EQ(r.ag, 0.2);
    EXPECT_DOUBLE_EQ(r.S, 1.2);
    EXPECT_NEAR(r.Sd, 0.4, 1e-15);
    const TReportLines lines = ChapterOf(in, r);
    ASSERT_GE(lines.size(), 9u);
    EXPECT_EQ(lines[0], "#1 7. Potresno djelovanje (AE), HRN EN 1998-1");
    EXPECT_EQ(lines[1], "#2 7.1 Proračunski spektar");
    EXPECT_EQ(lines[2], "Razred važnosti: II - obične zgrade ({gamma}I = 1,0). Razred tla B (spektar tipa 1).");
    EXPECT_EQ(lines[3], "= ag = {gamma}I {dot} agR = 1,00 {dot} 0,200 g = 0,200 g");
    EXPECT_EQ(lines[4], "= S = 1,20;  TB = 0,15 s;  TC = 0,50 s;  TD = 2,00 s;  q = 1,50;  {beta} = 0,2");
    EXPECT_EQ(lines[5], "#2 7.2 Osnovni period i ukupna potresna sila (metoda bočnih sila, 4.3.3.2)");
    EXPECT_EQ(lines[6], "Konstrukcija: ostale konstrukcije, zidane, AB zidovi (Ct = 0,050).");
    EXPECT_EQ(lines[7], "= T1 = Ct {dot} H^(3/4) = 0,050 {dot} 5,80^0,75 = 0,187 s");
    EXPECT_EQ(lines[8], "= Sd = ag {dot} S {dot} 2,5 / q = 0,4000 g");
}

TEST_F(Seismic, EveryImportanceClassAndGroundType)
{
    struct Case {
        int imp, soil;
        double gammaI, S, TB, TC;
        const char* text;
    } cases[] = {
        {icI, gtA, 0.8, 1.0, 0.15, 0.4, "Razred važnosti: I - manje važne zgrade ({gamma}I = 0,8). Razred tla A"},
        {icII, gtB, 1.0, 1.2, 0.15, 0.5, "Razred važnosti: II - obične zgrade ({gamma}I = 1,0). Razred tla B"},
        {icIII, gtC, 1.2, 1.15, 0.2, 0.6, "Razred važnosti: III - škole, dvorane ({gamma}I = 1,2). Razred tla C"},
        {icIV, gtD, 1.4, 1.35, 0.2, 0.8, "Razred važnosti: IV - bolnice, vatrogasci ({gamma}I = 1,4). Razred tla D"},
        {icI, gtE, 0.8, 1.4, 0.15, 0.5, "Razred važnosti: I - manje važne zgrade ({gamma}I = 0,8). Razred tla E"},
        // Indices outside the tables stand for the last option, as their texts do.
        {-1, 9, 1.4, 1.4, 0.15, 0.5, "Razred važnosti: IV - bolnice, vatrogasci ({gamma}I = 1,4). Razred tla E"},
        {4, -3, 1.4, 1.4, 0.15, 0.5, "Razred važnosti: IV - bolnice, vatrogasci ({gamma}I = 1,4). Razred tla E"},
    };
    for (const Case& c : cases) {
        TInput in = Typical(btMultiStorey);
        in.ImpClass = c.imp;
        in.SoilClass = c.soil;
        const TResults r = SeismicOf(in, {6.0, 6.0, 4.0, 0.3});
        EXPECT_DOUBLE_EQ(r.gammaI, c.gammaI) << c.text;
        EXPECT_DOUBLE_EQ(r.ag, c.gammaI * 0.22) << c.text;
        EXPECT_DOUBLE_EQ(r.S, c.S) << c.text;
        EXPECT_DOUBLE_EQ(r.TB, c.TB) << c.text;
        EXPECT_DOUBLE_EQ(r.TC, c.TC) << c.text;
        EXPECT_DOUBLE_EQ(r.TD, 2.0) << c.text;
        EXPECT_DOUBLE_EQ(r.Sd, DesignSpectrum(r.T1, r.ag, r.S, r.TB, r.TC, r.TD, in.qBeh)) << c.text;
        EXPECT_EQ(ChapterOf(in, r)[2], std::string(c.text) + " (spektar tipa 1).");
    }
}

TEST_F(Seismic, PeriodCoefficientAndBranchTextOfEachStructureType)
{
    struct Case {
        int ct;
        int floors;
        double Ct;
        const char* formula;
    } cases[] = {
        {stOther, 1, 0.05, "= Sd = ag {dot} S {dot} [2/3 + T1/TB {dot} (2,5/q - 2/3)] = "},  // T1 = 0,097 s
        {stConcreteFrame, 5, 0.075, "= Sd = ag {dot} S {dot} 2,5/q {dot} TC/T1 {ge} {beta} {dot} ag = "},
        {stSteelFrame, 40, 0.085, "= Sd = ag {dot} S {dot} 2,5/q {dot} TC {dot} TD/T1{2} {ge} {beta} {dot} ag = "},
        {7, 40, 0.05, "= Sd = ag {dot} S {dot} 2,5/q {dot} TC/T1 {ge} {beta} {dot} ag = "},
    };
    for (const Case& c : cases) {
        TInput in = Typical(btMultiStorey);
        in.CtIdx = c.ct;
        in.nFloors = c.floors;
        const TResults r = SeismicOf(in, {6.0, 6.0, 4.0, 0.3});
        EXPECT_DOUBLE_EQ(r.CtSeis, c.Ct);
        EXPECT_DOUBLE_EQ(r.HT1, r.he);
        EXPECT_DOUBLE_EQ(r.T1, c.Ct * std::pow(c.floors * 3.0, 0.75));
        EXPECT_EQ(ChapterOf(in, r)[8], c.formula + FormatNum(4, r.Sd) + " g") << c.ct;
        EXPECT_GE(r.Sd, 0.2 * r.ag);
    }
}

TEST_F(Seismic, LambdaNeedsMoreThanTwoStoreysAndAShortPeriod)
{
    struct Case {
        int floors;
        int ct;
        double lambda;
    } cases[] = {
        {2, stOther, 1.0},          // T1 <= 2 TC, but only two storeys
        {3, stOther, 0.85},
        {40, stSteelFrame, 1.0},    // T1 = 3,4 s > 2 TC
    };
    for (const Case& c : cases) {
        TInput in = Typical(btMultiStorey);
        in.nFloors = c.floors;
        in.CtIdx = c.ct;
        const TResults r = SeismicOf(in, {6.0, 6.0, 4.0, 0.3});
        EXPECT_DOUBLE_EQ(r.lambda, c.lambda) << c.floors;
    }
}

TEST_F(Seismic, TwoEqualLevelsShareTheBaseShearByHeight)
{
    TInput in = Typical(btMultiStorey);
    in.nFloors = 2;
    in.hs = 3;
    // A flat roof as heavy as a floor and no wall: both levels weigh 5 * A.
    const TResults r = SeismicOf(in, {5.0, 5.0, 0.0, 0.0});
    ASSERT_EQ(r.nLevels, 2);
    const TLevel& l1 = r.Levels[0];
    const TLevel& l2 = r.Levels[1];
    EXPECT_DOUBLE_EQ(l1.W, l2.W);
    EXPECT_DOUBLE_EQ(r.W, 2 * 5.0 * 336);
    EXPECT_DOUBLE_EQ(r.Fb, r.Sd * r.lambda * r.W);
    EXPECT_NEAR(l1.F, r.Fb / 3, 1e-9);
    EXPECT_NEAR(l2.F, 2 * r.Fb / 3, 1e-9);
    EXPECT_NEAR(l1.V, r.Fb, 1e-9);
    EXPECT_NEAR(l2.V, 2 * r.Fb / 3, 1e-9);
    EXPECT_NEAR(l1.M, 5 * r.Fb, 1e-9);
    EXPECT_NEAR(l2.M, 2 * r.Fb, 1e-9);
    EXPECT_EQ(l1.Caption, "1. strop");
    EXPECT_EQ(l2.Caption, "krov / zadnja razina");
}

TEST_F(Seismic, LevelWeightsOfFloorsTopLevelAndAttic)
{
    const TLoads loads{1.5, 6.0, 4.0, 0.3};
    struct Case {
        const char* what;
        int type, roof, roofCat, floorCat;
        bool attic;
        double phi;
    } cases[] = {
        {"flat multi-storey", btMultiStorey, rtFlat, rcH, fcB, false, 0.8},
        {"pitched house", btFamilyHouse, rtDuopitch, rcH, fcA, true, 0.8},
        {"monopitch house, accessible roof", btFamilyHouse, rtMonopitch, rcI, fcC, true, 0.8},
        {"pitched hall", btHall, rtDuopitch, rcH, fcE, false, 1.0},
        {"flat, accessible, shops", btMultiStorey, rtFlat, rcI, fcD, false, 1.0},
        {"unknown floor category", btMultiStorey, rtFlat, rcH, 9, false, 1.0},
    };
    for (const Case& c : cases) {
        TInput in = Typical(c.type);
        in.RoofType = c.roof;
        in.RoofCat = c.roofCat;
        in.FloorCat = c.floorCat;
        in.nFloors = c.type == btHall ? 1 : 3;
        const TResults r = SeismicOf(in, loads);
        const double A = r.A, wall = 4.0 * r.Perim * in.hs, qk = in.qkFloor + in.qPart;
        EXPECT_DOUBLE_EQ(r.phi, c.phi) << c.what;
        EXPECT_DOUBLE_EQ(r.phiRoof, 1.0) << c.what;
        ASSERT_EQ(r.nLevels, in.nFloors) << c.what;
        double total = 0;
        for (int j = 0; j < r.nLevels; ++j) {
            const TLevel& l = r.Levels[j];
            EXPECT_DOUBLE_EQ(l.z, (j + 1) * in.hs) << c.what;
            if (j + 1 < r.nLevels) {
                EXPECT_EQ(l.Caption, std::to_string(j + 1) + ". strop") << c.what;
                EXPECT_DOUBLE_EQ(l.Wg, 6.0 * A + wall) << c.what;
                EXPECT_DOUBLE_EQ(l.psiEQ, c.phi * 0.3 * qk * A) << c.what;
            }
            EXPECT_DOUBLE_EQ(l.W, l.Wg + l.psiEQ) << c.what;
            total += l.W;
        }
        const TLevel& top = r.Levels[r.nLevels - 1];
        double Wg = 1.5 * A + wall / 2, psiEQ = c.roofCat == rcI ? 0.3 * in.qkFloor * A : 0.0;
        if (c.attic) {
            Wg += 6.0 * A;
            psiEQ += 0.3 * in.qPart * A;
        }
        EXPECT_EQ(top.Caption, "krov / zadnja razina") << c.what;
        EXPECT_DOUBLE_EQ(top.Wg, Wg) << c.what;
        EXPECT_DOUBLE_EQ(top.psiEQ, psiEQ) << c.what;
        EXPECT_DOUBLE_EQ(r.W, total) << c.what;
    }
}

TEST_F(Seismic, OneStoreyIsTheTopLevelAlone)
{
    TInput in = Typical(btHall);
    const TResults r = SeismicOf(in, {0.9, 0.0, 0.23, 0.8});
    ASSERT_EQ(r.nLevels, 1);
    const TLevel& l = r.Levels[0];
    EXPECT_EQ(l.Caption, "krov / zadnja razina");
    EXPECT_DOUBLE_EQ(l.Wg, 0.9 * 960 + 0.23 * 136 * 6.0 / 2);
    EXPECT_DOUBLE_EQ(l.F, r.Fb);
    EXPECT_DOUBLE_EQ(l.V, r.Fb);
    EXPECT_DOUBLE_EQ(l.M, r.Fb * 6.0);
    EXPECT_EQ(r.Levels[1].Caption, "");
    EXPECT_EQ(r.Levels[1].W, 0.0);
}

TEST_F(Seismic, LevelTableFromTheTopDownWithTotalsAndClosingLines)
{
    TInput in = Typical(btMultiStorey);
    TResults r = SeismicOf(in, {6.0, 6.0, 4.0, 0.3});
    r.nDir = 2;
    r.Wind[0].Fw = 123.456;
    r.Wind[1].Fw = 234.5;
    const TReportLines lines = ChapterOf(in, r);
    ASSERT_EQ(lines.size(), 11u + 5 + 8);
    EXPECT_EQ(lines[9], "= {lambda} = 0,85   (0,85 ako T1 {le} 2TC i više od dvije etaže)");
    EXPECT_EQ(lines[10], "Masa za potresni proračun: {Sigma} Gk,j + {Sigma} {psi}E,i {dot} Qk,i,  {psi}E = {phi} "
                         "{dot} {psi}2  ({phi} = 0,8 katovi, 1,0 krov; snijeg {psi}2 = 0).");
    EXPECT_EQ(lines[11], "|Razina;z [m];Wg [kN];{psi}E{dot}Q [kN];W [kN];Fi [kN];Vi [kN];Mi [kNm]");
    for (int k = 0; k < 5; ++k) {
        const TLevel& l = r.Levels[4 - k];
        EXPECT_EQ(lines[12 + k], "|" + l.Caption + ";" + FormatNum(2, l.z) + ";" + FormatNum(1, l.Wg) + ";" +
                                     FormatNum(1, l.psiEQ) + ";" + FormatNum(1, l.W) + ";" + FormatNum(2, l.F) +
                                     ";" + FormatNum(2, l.V) + ";" + FormatNum(1, l.M));
    }
    EXPECT_EQ(lines[12], "|krov / zadnja razina;15,00;2472,0;0,0;2472,0;" + FormatNum(2, r.Levels[4].F) + ";" +
                             FormatNum(2, r.Levels[4].F) + ";" + FormatNum(1, r.Levels[4].M));
    EXPECT_NEAR(r.Levels[0].V, r.Fb, 1e-9 * r.Fb);
    EXPECT_EQ(lines[16].substr(0, 10), "|1. strop;");
    EXPECT_EQ(lines[17], "|UKUPNO;;;;" + FormatNum(1, r.W) + ";" + FormatNum(2, r.Fb) + ";;");
    EXPECT_EQ(lines[18], "");
    EXPECT_EQ(lines[19], "= Fb = Sd(T1) {dot} m {dot} {lambda} = " + FormatNum(4, r.Sd) + " {dot} " +
                             FormatNum(1, r.W) + " {dot} 0,85 = " + FormatNum(2, r.Fb) + " kN");
    EXPECT_EQ(lines[20], "= Fi = Fb {dot} zi {dot} mi / {Sigma}(zj {dot} mj)   (4.11)");
    EXPECT_EQ(lines[21], "= Odnos Fb / W = " + FormatNum(2, 100 * r.Fb / r.W) +
                             " %;   za usporedbu: vjetar Fw({theta}=0) = 123,46 kN, Fw({theta}=90) = 234,50 kN");
    EXPECT_EQ(lines[22], "@img:spectrum|Slika 5. Proračunski spektar odziva i osnovni period T1");
    EXPECT_EQ(lines[23], "@img:seismic|Slika 6. Raspodjela potresnih sila i poprečnih sila po visini");
}

TEST_F(Seismic, WithoutWeightNothingIsDistributedAndNothingIsNaN)
{
    TInput in = Typical(btMultiStorey);
    in.B = 16;  // A = 256: the weights below are exact
    in.L = 16;
    in.nFloors = 2;
    in.hs = 3;
    in.qkFloor = 0;
    in.qPart = 0;
    struct Case {
        const char* what;
        TLoads loads;
        double W;
    } cases[] = {
        {"all loads zero", {0, 0, 0, 0}, 0},
        // Negative layer weights that cancel: level 1 weighs 2 kN at 3 m, the
        // top -1 kN at 6 m, so sum W*z = 0 while W and Fb are not.
        {"cancelling weights", {-1.0 / 256, 2.0 / 256, 0, 0}, 1},
    };
    for (const Case& c : cases) {
        const TResults r = SeismicOf(in, c.loads);
        EXPECT_EQ(r.W, c.W) << c.what;
        EXPECT_EQ(r.Fb, r.Sd * r.lambda * c.W) << c.what;
        for (int j = 0; j < r.nLevels; ++j) {
            EXPECT_EQ(r.Levels[j].F, 0.0) << c.what;
            EXPECT_EQ(r.Levels[j].V, 0.0) << c.what;
            EXPECT_EQ(r.Levels[j].M, 0.0) << c.what;
        }
        const TReportLines lines = ChapterOf(in, r);
        for (const std::string& line : lines) {
            EXPECT_EQ(line.find("nan"), std::string::npos) << line;
            EXPECT_EQ(line.find("inf"), std::string::npos) << line;
        }
        if (c.W == 0) {
            ASSERT_EQ(lines.size(), 21u);
            EXPECT_EQ(lines[18].substr(0, 25), "= Odnos Fb / W = 0,00 %; ");
        }
    }
}
