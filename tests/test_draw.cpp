#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>

#include "calc/report.h"
#include "draw/draw.h"
#include "tests/draw_fixture.h"
#include "tests/figure_rules.h"
#include "tests/sweep_building.h"
#include "tests/qt_environment.h"

using namespace kv;

namespace {

bool Is(const QImage& img, int x, int y, TRgb c)
{
    const QRgb p = img.pixel(x, y);
    return qRed(p) == c.R && qGreen(p) == c.G && qBlue(p) == c.B;
}

// Pixels of colour c in the rectangle [x1, x2] x [y1, y2].
int Count(const QImage& img, int x1, int y1, int x2, int y2, TRgb c)
{
    int n = 0;
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x) n += Is(img, x, y, c);
    return n;
}

// Bounding box of all pixels that are not white.
QRect Ink(const QImage& img)
{
    QRect box;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (img.pixel(x, y) != qRgb(255, 255, 255)) box |= QRect(x, y, 1, 1);
    return box;
}

constexpr TRgb kWhite{255, 255, 255};
constexpr TRgb kOutline{112, 120, 128};
constexpr TRgb kSoil{150, 105, 62};
constexpr TRgb kRed{255, 0, 0};
constexpr TRgb kOrange{245, 140, 30};

class Draw : public ::testing::Test {
protected:
    void SetUp() override { SetDecimalSeparator(','); }
    void TearDown() override { SetDecimalSeparator('.'); }

    // The house of the worked example: B = 10, overhang 0.5, flat roof,
    // h = 6, no basement.
    static TInput TenMetreHouse()
    {
        TInput in;
        ApplyBuildingDefaults(in, btFamilyHouse);
        in.B = 10; in.L = 12; in.Overhang = 0.5; in.nFloors = 2; in.hs = 3;
        in.RoofType = rtFlat; in.RoofAngle = 0; in.HasBasement = false;
        return in;
    }
    static TResults Results(const TInput& in)
    {
        TResults r;
        test::FillFigureResults(in, r);
        return r;
    }
};

TEST_F(Draw, EveryFigureIsA24BitPictureOfFixedSizeWhateverTheBitmapWas)
{
    TInput in;
    ApplyBuildingDefaults(in, btMultiStorey);
    const TResults r = Results(in);
    for (std::string_view name : FigureNames) {
        QImage bitmap(17, 5, QImage::Format_ARGB32);
        bitmap.fill(Qt::black);
        DrawFigure(name, bitmap, in, r);
        SCOPED_TRACE(std::string(name));
        EXPECT_EQ(bitmap.width(), 1100);
        EXPECT_EQ(bitmap.height(), 720);
        EXPECT_EQ(bitmap.format(), QImage::Format_RGB888);
        EXPECT_EQ(bitmap.depth(), 24);
        EXPECT_TRUE(Is(bitmap, 0, 0, kWhite));  // filled white first; nothing drawn in the corner
        EXPECT_TRUE(Is(bitmap, 1099, 719, kWhite));
    }
    EXPECT_EQ(FigureNames.size(), FigureCaptions.size());
    EXPECT_EQ(FigureCaptions[0], "Shema građevine");
    EXPECT_EQ(FigureNames[6], "earth");
}

TEST_F(Draw, UnknownNameShowsTheMessageInRedAtTheCentre)
{
    const TInput in = TenMetreHouse();
    const TResults r = Results(in);
    QImage named, empty;
    DrawFigure("Building", named, in, r);  // the comparison is case-sensitive
    DrawFigure("", empty, in, r);
    for (const QImage* img : {&named, &empty}) {
        const QRect ink = Ink(*img);
        ASSERT_FALSE(ink.isEmpty());
        EXPECT_NEAR(ink.center().x(), 550, 3);
        EXPECT_NEAR(ink.center().y(), 360, 4);
        EXPECT_GT(Count(*img, ink.left(), ink.top(), ink.right(), ink.bottom(), kRed), 20);
        EXPECT_EQ(img->width(), 1100);
    }
    // "Nepoznat crtež: " alone is shorter than with the name after it.
    EXPECT_GT(Ink(named).width(), Ink(empty).width() + 30);
}

TEST_F(Draw, BuildingOfTenMetresFitsByItsWidth)
{
    const TInput in = TenMetreHouse();
    const TResults r = Results(in);
    ASSERT_DOUBLE_EQ(r.h, 6.0);
    QImage img;
    DrawFigure("building", img, in, r);
    // FigScale = 700 / 12: walls in columns 198 and 782, ground on row 630.
    for (int y : {450, 550, 620}) {
        EXPECT_TRUE(Is(img, 198, y, kOutline)) << y;
        EXPECT_TRUE(Is(img, 782, y, kOutline)) << y;
    }
    EXPECT_TRUE(Is(img, 170, 630, TRgb{80, 160, 64}));  // ground line
    EXPECT_TRUE(Is(img, 830, 630, TRgb{80, 160, 64}));
    EXPECT_TRUE(Is(img, 490, 600, TRgb{242, 244, 247}));  // above-ground body
    // A flat roof runs at he from wall to wall without overhangs.
    const int roofRow = 630 - 350;  // MapY(6)
    EXPECT_TRUE(Is(img, 490, roofRow, kOrange));
    EXPECT_FALSE(Is(img, 180, roofRow, kOrange));
    // Without a basement: soil band with hatching, no earth-pressure label.
    EXPECT_GT(Count(img, 150, 632, 830, 664, kSoil), 100);
    EXPECT_EQ(Count(img, 850, 600, 1099, 719, kSoil), 0);
}

TEST_F(Draw, BasementIsHatchedOnBothSidesWithBackwardDiagonals)
{
    TInput in = TenMetreHouse();
    in.HasBasement = true;
    in.Hb = 2.8;
    const TResults r = Results(in);
    TCanvas probe;  // the same fit rule as the figure
    const double ov = 0.5, e = in.Hb + 0.6;
    probe.FigScale = std::min(700 / (in.B + 2 * ov + 1), 460 / (r.h + e + 0.5));
    probe.FigOriginX = (700 - in.B * probe.FigScale) / 2 + 140;
    probe.FigBaseY = 630 - e * probe.FigScale;
    QImage img;
    DrawFigure("building", img, in, r);

    const int x1 = probe.MapX(-ov - 0.4), x2 = probe.MapX(0) - 4;
    const int y1 = probe.MapY(0) + 3, y2 = probe.MapY(-in.Hb) - 2;
    int soil = 0, rising = 0;
    for (int y = y1 + 1; y <= y2; ++y)
        for (int x = x1; x < x2; ++x)
            if (Is(img, x, y, kSoil)) {
                ++soil;
                rising += Is(img, x + 1, y - 1, kSoil);  // "/" lines
            }
    EXPECT_GT(soil, 50);
    EXPECT_GT(Count(img, x1, y1, x2, y2, kWhite), soil);  // the gaps keep the background
    EXPECT_GT(rising, soil * 8 / 10);
    // Right of the basement as well, with the earth-pressure arrows and label.
    EXPECT_GT(Count(img, probe.MapX(in.B) + 4, y1, probe.MapX(in.B + ov + 0.4), y2, kSoil), 50);
    EXPECT_TRUE(Is(img, probe.MapX(in.B) + 40, probe.MapY(-0.3 * in.Hb), kSoil));
    // Basement interior.
    EXPECT_TRUE(Is(img, probe.MapX(in.B / 2), probe.MapY(-in.Hb / 2), TRgb{232, 235, 239}));
}

TEST_F(Draw, WindZonePlanSpansColumns150To950)
{
    TInput in;
    ApplyBuildingDefaults(in, btHall);
    in.L = 40; in.B = 10; in.RoofType = rtFlat; in.RoofAngle = 0;
    TResults r = Results(in);
    // The zone cells take their colours from the coefficients.
    QImage img;
    DrawFigure("windzones", img, in, r);
    // s = min(800/40, 400/10) = 20: plan from column 150 to 950, rows 80 to 280.
    EXPECT_TRUE(Is(img, 150, 200, TRgb{0, 0, 0}));
    EXPECT_TRUE(Is(img, 950, 200, TRgb{0, 0, 0}) || Is(img, 949, 200, TRgb{0, 0, 0}));
    EXPECT_TRUE(Is(img, 300, 80, TRgb{0, 0, 0}) || Is(img, 300, 79, TRgb{0, 0, 0}));
    EXPECT_TRUE(Is(img, 300, 280, TRgb{0, 0, 0}) || Is(img, 300, 279, TRgb{0, 0, 0}));
    // e = min(40, 2h): F (-1,8) in the windward corner, suction in blue shades.
    const double e = r.Wind[0].e;
    ASSERT_GT(e / 10 * 20, 6);
    EXPECT_TRUE(Is(img, 155, 277, TRgb{100, 152, 255}));
    // Windward wall strip D below the plan: pressure 0,72 in red shades.
    EXPECT_TRUE(Is(img, 160, 300, TRgb{212, 141, 127}));
    // Nothing of the plan lies outside 116 .. 984 (strips 34 pixels wide).
    EXPECT_EQ(Count(img, 0, 60, 100, 300, TRgb{0, 0, 0}), 0);
}

TEST_F(Draw, TopSeismicLevelLiesNearRow121WhateverTheHeight)
{
    for (int floors : {1, 5, 12}) {
        TInput in;
        ApplyBuildingDefaults(in, btMultiStorey);
        in.nFloors = floors;
        const TResults r = Results(in);
        QImage img;
        DrawFigure("seismic", img, in, r);
        SCOPED_TRACE(floors);
        // 630 - 550 / 1.08 = 120.7: the floor line of width 4 covers row 121.
        EXPECT_TRUE(Is(img, 470, 121, kOutline));
        EXPECT_TRUE(Is(img, 470, 114, TRgb{255, 255, 255}));
        // The arrow is 12 pixels plus up to 220 for the largest force.
        double fMax = 0;
        for (int k = 0; k < r.nLevels; ++k) fMax = std::max(fMax, r.Levels[k].F);
        const int start = 390 - RoundEven(r.Levels[r.nLevels - 1].F / fMax * 220) - 12;
        EXPECT_TRUE(Is(img, start + 3, 121, kOrange));
        EXPECT_TRUE(Is(img, start - 3, 121, kWhite));
        if (floors == 1) {
            EXPECT_EQ(start, 158);
        }
        // Shear bar of the top storey from the axis.
        EXPECT_TRUE(Is(img, 790, 125, TRgb{245, 210, 180}));
    }
}

TEST_F(Draw, SeismicWithoutForcesDrawsShortArrowsAndNoBars)
{
    TInput in;
    ApplyBuildingDefaults(in, btMultiStorey);
    TResults r = Results(in);
    for (int k = 0; k < r.nLevels; ++k) r.Levels[k].F = r.Levels[k].V = 0;
    r.Fb = 0;
    QImage img;
    DrawFigure("seismic", img, in, r);
    EXPECT_TRUE(Is(img, 380, 121, kOrange));  // 12 pixels: 378 .. 390
    EXPECT_TRUE(Is(img, 370, 121, kWhite));
    EXPECT_EQ(Count(img, 781, 100, 960, 630, TRgb{245, 210, 180}), 0);
}

TEST_F(Draw, EarthWithoutBasementShowsOnlyTheGreyMessage)
{
    TInput in = TenMetreHouse();
    const TResults r = Results(in);
    QImage img;
    DrawFigure("earth", img, in, r);
    const QRect ink = Ink(img);
    ASSERT_FALSE(ink.isEmpty());
    EXPECT_GT(ink.top(), 330);  // no title
    EXPECT_LT(ink.bottom(), 390);
    EXPECT_NEAR(ink.center().x(), 550, 3);
    EXPECT_GT(Count(img, ink.left(), ink.top(), ink.right(), ink.bottom(), TRgb{128, 128, 128}), 20);
}

TEST_F(Draw, EarthWithBasementDrawsFourPanelsOnRows90To610)
{
    TInput in;
    ApplyBuildingDefaults(in, btMultiStorey);
    const TResults r = Results(in);
    QImage img;
    DrawFigure("earth", img, in, r);
    // Axes of the panels at columns 152, 417, 682 and 947, from row 90 to 610.
    for (int ax : {152, 417, 682, 947}) {
        EXPECT_TRUE(Is(img, ax, 95, TRgb{0, 0, 0})) << ax;
        EXPECT_TRUE(Is(img, ax, 605, TRgb{0, 0, 0})) << ax;
        EXPECT_TRUE(Is(img, ax, 640, kWhite)) << ax;
    }
    // Earth pressure grows with depth: fill right of the axis near the foot.
    EXPECT_TRUE(Is(img, 160, 600, TRgb{224, 200, 176}));
}

TEST_F(Draw, WallStripsOfThePlanMeetWithoutAGap)
{
    // The hall: L = 48, B = 20, so 50/3 pixels per metre, the plan from
    // column 150 and from row 80 to 413; the side-wall strips lie in columns
    // 116 .. 149, A, B and C from the windward edge up.
    TInput in;
    ApplyBuildingDefaults(in, btHall);
    const TResults r = Results(in);
    ASSERT_GE(r.Wind[0].nWall, 4);
    QImage img;
    DrawFigure("windzones", img, in, r);
    for (int y = 81; y < 413; ++y) EXPECT_FALSE(Is(img, 133, y, kWhite)) << "row " << y;
}

TEST_F(Draw, SpectrumMarksT1OnItsCurve)
{
    TInput in;
    ApplyBuildingDefaults(in, btMultiStorey);
    const TResults r = Results(in);
    QImage img;
    DrawFigure("spectrum", img, in, r);
    const int x1 = RoundEven(r.T1 / 4.0 * 930 + 110);
    EXPECT_TRUE(Is(img, x1, 600, kOrange));
    EXPECT_TRUE(Is(img, 110, 300, TRgb{0, 0, 0}));   // value axis
    EXPECT_TRUE(Is(img, 800, 620, TRgb{0, 0, 0}));   // period axis
}

// A period past 4 s extends the period axis to the next half second, so the
// T1 line stands where T1 is; the value axis steps by a round value.
TEST_F(Draw, SpectrumAxisReachesPastALongPeriodAndTicksAreRound)
{
    TInput in;
    ApplyBuildingDefaults(in, btMultiStorey);
    TResults r = Results(in);
    r.T1 = 4.284;
    r.Sd = 0.2 * r.ag;
    QImage img;
    TFigureLayout layout;
    DrawFigure("spectrum", img, in, r, &layout);
    EXPECT_TRUE(Is(img, RoundEven(4.284 / 4.5 * 930 + 110), 300, kOrange));
    std::vector<double> periods, values;
    for (const TFigureText& t : layout.Texts) {
        std::string number = t.Text;
        std::replace(number.begin(), number.end(), ',', '.');
        char* end = nullptr;
        const double v = std::strtod(number.c_str(), &end);
        if (number.empty() || *end) continue;
        (t.Cell.right() < 110 ? values : periods).push_back(v);
    }
    ASSERT_GE(values.size(), 4u);
    EXPECT_DOUBLE_EQ(periods.back(), 4.5);
    const double step = values[1] - values[0];
    const double mantissa = step / std::pow(10.0, std::floor(std::log10(step)));
    EXPECT_TRUE(std::abs(mantissa - 1) < 1e-9 || std::abs(mantissa - 2) < 1e-9 || std::abs(mantissa - 2.5) < 1e-9 ||
                std::abs(mantissa - 5) < 1e-9)
        << step;
    for (std::size_t i = 1; i < values.size(); ++i) EXPECT_NEAR(values[i] - values[i - 1], step, 1e-9);

    r.ag = 0;  // no seismic action: the curve on the axis, Smax = 0.05
    r.Sd = 0;
    DrawFigure("spectrum", img, in, r);
    EXPECT_TRUE(Is(img, 600, 619, TRgb{0, 0, 0}) || Is(img, 600, 619, TRgb{32, 64, 120}));
}

TEST_F(Draw, EmptyRecordsStillGiveSevenPictures)
{
    // Nothing entered and nothing calculated: zero sizes give infinite
    // scales and 0/0 in the mappings; every figure must still come out.
    const TInput in;
    const TResults r;
    for (std::string_view name : FigureNames) {
        QImage img;
        DrawFigure(name, img, in, r);
        EXPECT_EQ(img.size(), QSize(1100, 720)) << name;
    }
    TInput basement;
    basement.HasBasement = true;
    QImage img;
    DrawFigure("earth", img, basement, r);
    DrawFigure("building", img, basement, r);
    EXPECT_EQ(img.format(), QImage::Format_RGB888);
}

TEST(Canvas, ArrowWithEqualEndsDrawsNothingAndOtherwiseHasAHead)
{
    QImage img;
    TCanvas c;
    c.BeginFigure(img);
    c.DrawArrow(100, 100, 100, 100, kRed, 2);
    c.EndFigure();
    EXPECT_TRUE(Ink(img).isEmpty());

    c.BeginFigure(img);
    c.DrawArrow(100, 300, 200, 300, kRed, 2);
    c.EndFigure();
    // Head of width 2: 13 pixels long, 12 wide, tip at (200, 300).
    EXPECT_TRUE(Is(img, 190, 303, kRed));
    EXPECT_TRUE(Is(img, 190, 297, kRed));
    EXPECT_TRUE(Is(img, 150, 303, kWhite));  // the shaft is narrow
    const QRect ink = Ink(img);
    EXPECT_NEAR(ink.right(), 200, 1);
    EXPECT_NEAR(ink.height(), 13, 2);
}

TEST(Canvas, FillBoxLeavesOutItsRightAndBottomEdges)
{
    QImage img;
    TCanvas c;
    c.BeginFigure(img);
    c.FillBox(20, 10, 10, 20, TRgb{0, 255, 0}, kRed);  // corners in any order
    c.EndFigure();
    EXPECT_TRUE(Is(img, 10, 10, kRed));
    EXPECT_TRUE(Is(img, 19, 19, kRed));
    EXPECT_TRUE(Is(img, 15, 15, TRgb{0, 255, 0}));
    EXPECT_TRUE(Is(img, 20, 15, kWhite));
    EXPECT_TRUE(Is(img, 15, 20, kWhite));
}

TEST(Canvas, CenteredLabelIsCentredOnItsPoint)
{
    QImage img;
    TCanvas c;
    c.BeginFigure(img);
    const int w = c.TextWidth("HHHHHH", 12, true);
    c.DrawLabelCentered(300, 200, "HHHHHH", 12, true, kRed);
    c.EndFigure();
    const QRect ink = Ink(img);
    EXPECT_NEAR(ink.left(), 300 - w / 2, 3);
    EXPECT_NEAR(ink.center().x(), 300, 2);
    EXPECT_NEAR(ink.center().y(), 200, 4);
}

TEST(Canvas, RoofHeightFollowsTheRoofShapeWithoutClamping)
{
    TInput in;
    in.B = 12;
    in.RoofAngle = 20;
    TResults r;
    r.he = 6;
    const double t = std::tan(20 * std::numbers::pi / 180);
    r.hTop = r.he + in.B / 2 * t;
    in.RoofType = rtDuopitch;
    EXPECT_DOUBLE_EQ(RoofHeightAt(in, r, 6), r.hTop);
    EXPECT_DOUBLE_EQ(RoofHeightAt(in, r, 0), 6);
    EXPECT_NEAR(RoofHeightAt(in, r, 12), 6, 1e-12);
    EXPECT_NEAR(RoofHeightAt(in, r, -0.5), 6 - 0.5 * t, 1e-12);  // overhang
    EXPECT_NEAR(RoofHeightAt(in, r, 12.5), 6 - 0.5 * t, 1e-12);
    in.RoofType = rtMonopitch;
    EXPECT_NEAR(RoofHeightAt(in, r, 12), 6 + 12 * t, 1e-12);
    in.RoofType = rtFlat;
    EXPECT_DOUBLE_EQ(RoofHeightAt(in, r, 3), 6);
}

TEST(Canvas, MapRoundsHalvesToEven)
{
    TCanvas c;
    c.FigScale = 1;
    c.FigOriginX = 0.5;
    c.FigBaseY = 0;
    EXPECT_EQ(c.MapX(0), 0);
    EXPECT_EQ(c.MapX(1), 2);
    EXPECT_EQ(c.MapY(-2.5), 2);
    EXPECT_EQ(RoundEven(std::nan("")), 0);
}

}  // namespace

// --- Layout of every figure for buildings at the limits of the pages ---------

namespace {

struct TExtremeBuilding {
    const char* Name;
    TBuildingType Type;
    void (*Change)(TInput&);
};

void PrintTo(const TExtremeBuilding& b, std::ostream* out) { *out << b.Name; }

// The typical buildings and valid ones at the extremes of what the pages
// accept, each computed in full.
const TExtremeBuilding kExtremeBuildings[] = {
    {"house", btFamilyHouse, [](TInput&) {}},
    {"multistorey", btMultiStorey, [](TInput&) {}},
    {"hall", btHall, [](TInput&) {}},
    {"storeys40", btMultiStorey, [](TInput& in) { in.nFloors = 40; }},
    {"storey1", btMultiStorey, [](TInput& in) { in.nFloors = 1; }},
    {"tower30_B4", btMultiStorey, [](TInput& in) { in.nFloors = 30; in.B = 4; }},
    {"storeys40_B14", btMultiStorey, [](TInput& in) { in.nFloors = 40; in.B = 14; in.L = 14; }},
    {"mono15", btFamilyHouse, [](TInput& in) { in.RoofType = rtMonopitch; in.RoofAngle = 15; }},
    {"mono60", btFamilyHouse, [](TInput& in) { in.RoofType = rtMonopitch; in.RoofAngle = 60; }},
    {"duo3", btFamilyHouse, [](TInput& in) { in.RoofAngle = 3; }},
    {"duo45", btFamilyHouse, [](TInput& in) { in.RoofAngle = 45; }},
    {"duo60", btFamilyHouse, [](TInput& in) { in.RoofAngle = 60; }},
    {"overhang1", btFamilyHouse, [](TInput& in) { in.Overhang = 1; }},
    {"overhang3", btFamilyHouse, [](TInput& in) { in.Overhang = 3; }},
    {"mono_overhang3", btFamilyHouse, [](TInput& in) { in.RoofType = rtMonopitch; in.RoofAngle = 30; in.Overhang = 3; }},
    {"B80_L10", btMultiStorey, [](TInput& in) { in.B = 80; in.L = 10; }},
    {"B6_L120", btMultiStorey, [](TInput& in) { in.B = 6; in.L = 120; }},
    {"hall60x120", btHall, [](TInput& in) { in.B = 60; in.L = 120; }},
    {"hall60deg_overhang2", btHall, [](TInput& in) { in.RoofType = rtMonopitch; in.RoofAngle = 60; in.Overhang = 2; }},
    {"basement9_water", btMultiStorey, [](TInput& in) { in.Hb = 9; in.hw = 3; }},
    {"basement9_hw0_q50", btMultiStorey, [](TInput& in) { in.Hb = 9; in.hw = 0; in.qSurch = 50; }},
    {"ag0", btMultiStorey, [](TInput& in) { in.agR = 0; }},
    {"T1_over_4s", btMultiStorey, [](TInput& in) { in.nFloors = 40; in.hs = 6; in.CtIdx = stSteelFrame; }},
    // Buildings that once drew a clipped, overlapping, missing or misplaced label.
    {"basement3_q500", btMultiStorey, [](TInput& in) { in.Hb = 3; in.qSurch = 500; }},
    {"mono74_9_overhang5", btFamilyHouse, [](TInput& in) { in.RoofType = rtMonopitch; in.RoofAngle = 74.9; in.Overhang = 5; }},
    {"surcharge_negative", btMultiStorey, [](TInput& in) { in.qSurch = -25; }},
    {"B0_6_L300", btMultiStorey, [](TInput& in) { in.B = 0.6; in.L = 300; }},
    {"tiny_duo45", btFamilyHouse, [](TInput& in) { in.B = in.L = in.hs = 0.1; in.RoofAngle = 45; }},
    {"basement_hw0", btMultiStorey, [](TInput& in) { in.hw = 0; }},
    {"basement_hw0_q200", btMultiStorey, [](TInput& in) { in.hw = 0.5; in.qSurch = 200; }},
    {"B300_L0_6", btMultiStorey, [](TInput& in) { in.B = 300; in.L = 0.6; }},
    {"storeys0_3_overhang1", btFamilyHouse, [](TInput& in) { in.hs = 0.3; in.Overhang = 1; }},
    {"storeys0_3_overhang8", btFamilyHouse, [](TInput& in) { in.hs = 0.3; in.Overhang = 8; }},
    {"storeys0_3_overhang10", btFamilyHouse, [](TInput& in) { in.hs = 0.3; in.Overhang = 10; }},
    {"overhang_negative", btFamilyHouse, [](TInput& in) { in.Overhang = -6; }},
    {"tower40_3_5", btMultiStorey, [](TInput& in) { in.nFloors = 40; in.hs = 3.5; in.B = 12; in.L = 20; }},
    {"tower40_5_5", btMultiStorey, [](TInput& in) { in.nFloors = 40; in.hs = 5.5; in.B = 12; in.L = 20; }},
    {"B1000_40x10", btMultiStorey, [](TInput& in) { in.B = in.L = 1000; in.nFloors = 40; in.hs = 10; }},
    {"Hb15_low", btFamilyHouse, [](TInput& in) { in.Hb = 15; in.nFloors = 1; in.hs = 2.5; }},
    // Buildings of the random sweep (tests/sweep_building.h) that once broke
    // a layout rule, made from their seeds.
    {"sweep27470_storey_labels_on_lines", btMultiStorey, [](TInput& in) { in = test::TSweepBuilding(27470).Make(); }},
    {"sweep27390_storey_labels_on_lines", btMultiStorey, [](TInput& in) { in = test::TSweepBuilding(27390).Make(); }},
    {"sweep27305_plan_frame_over_zone", btMultiStorey, [](TInput& in) { in = test::TSweepBuilding(27305).Make(); }},
    {"sweep27232_thin_wall_zone", btMultiStorey, [](TInput& in) { in = test::TSweepBuilding(27232).Make(); }},
    {"sweep30277_wind_over_roof_angle", btMultiStorey, [](TInput& in) { in = test::TSweepBuilding(30277).Make(); }},
    {"sweep48443_leader_over_wall_zone", btMultiStorey, [](TInput& in) { in = test::TSweepBuilding(48443).Make(); }},
    {"sweep410245_earth_arrow_over_roof_angle", btMultiStorey,
     [](TInput& in) { in = test::TSweepBuilding(410245).MakeBeyond(); }},
};

struct TDrawn {
    std::string Figure;
    TFigureLayout Layout;
};

class ExtremeBuildings : public ::testing::TestWithParam<TExtremeBuilding> {
protected:
    void SetUp() override
    {
        SetDecimalSeparator(',');
        ApplyBuildingDefaults(In, GetParam().Type);
        GetParam().Change(In);
        try {
            Calculate(In, R);
        } catch (const TKvError&) {
            GTEST_SKIP() << "refused by the calculation";
        }
        for (std::string_view name : FigureNames) {
            QImage img;
            Drawn.push_back({std::string(name), {}});
            DrawFigure(name, img, In, R, &Drawn.back().Layout);
            // As the printed report draws it: 487.6 points wide, text at
            // least kFigureMinTextPoints.
            QImage page(650, 425, QImage::Format_RGB32);
            QPainter painter(&page);
            Printed.push_back({std::string(name), {}});
            DrawFigure(name, painter, QRectF(0, 0, 650, 425), In, R, kFigureMinTextPoints, &Printed.back().Layout);
            painter.end();
            // KV_FIGURE_DUMP=DIR keeps the pictures for a look.
            if (const QByteArray dir = qgetenv("KV_FIGURE_DUMP"); !dir.isEmpty())
                img.save(QStringLiteral("%1/%2_%3.png")
                             .arg(QString::fromUtf8(dir), QString::fromUtf8(GetParam().Name),
                                  QString::fromUtf8(name.data(), qsizetype(name.size()))));
        }
    }
    void TearDown() override { SetDecimalSeparator('.'); }

    const TFigureLayout& Layout(std::string_view figure) const
    {
        for (const TDrawn& d : Drawn)
            if (d.Figure == figure) return d.Layout;
        throw std::logic_error("no such figure");
    }

    TInput In;
    TResults R;
    std::vector<TDrawn> Drawn, Printed;
};

TEST_P(ExtremeBuildings, EveryFigureKeepsTheLayoutRulesAndShowsItsValues)
{
    for (const auto* drawn : {&Drawn, &Printed})
        for (const TDrawn& d : *drawn) {
            SCOPED_TRACE(d.Figure + (drawn == &Printed ? " (printed)" : ""));
            EXPECT_FALSE(d.Layout.Texts.empty());
            const std::string where = std::string(GetParam().Name) + " " + d.Figure +
                                      (drawn == &Printed ? " (printed): " : ": ");
            for (const std::string& fault : test::LayoutFaults(d.Layout)) ADD_FAILURE() << where << fault;
            for (const std::string& fault : test::MissingTexts(d.Figure, In, R, d.Layout))
                ADD_FAILURE() << where << fault;
            // No printed text under kFigureMinTextPoints, no unit or symbol
            // written as on a typewriter.
            for (const std::string& fault :
                 test::PrintedTextFaults(d.Layout, drawn == &Printed ? 487.6 / kFigureWidth : 0))
                ADD_FAILURE() << where << fault;
        }
}

// Every level text stands beside its own level (tests/figure_rules.h).
TEST_P(ExtremeBuildings, LevelLabelsStandBesideTheirOwnLevel)
{
    for (const std::string& fault : test::LevelLabelFaults(In, R, Layout("seismic"), Layout("building")))
        ADD_FAILURE() << fault;
}

// The basement's height dimension stands left of the soil hatching, which
// reaches 0.4 m beyond the overhang (at least 0.5 m).
TEST_P(ExtremeBuildings, BasementDimensionStaysClearOfTheSoil)
{
    if (!In.HasBasement) GTEST_SKIP();
    const TFigureLayout& building = Layout("building");
    const double soilLeft = building.FigOriginX - (std::max(In.Overhang, 0.5) + 0.4) * building.FigScale;
    int found = 0;
    for (const TFigureText& t : building.Texts)
        if (t.Text.starts_with("Hb = ")) {
            ++found;
            EXPECT_LT(t.Cell.right(), soilLeft) << t.Text;
        }
    EXPECT_EQ(found, 1);
}

// With "." as the decimal separator no number in a figure keeps a comma.
TEST_P(ExtremeBuildings, NumbersFollowTheDecimalSeparatorInForce)
{
    SetDecimalSeparator('.');
    TResults r;
    Calculate(In, r);
    for (std::string_view name : FigureNames) {
        QImage img;
        TFigureLayout layout;
        DrawFigure(name, img, In, r, &layout);
        for (const TFigureText& t : layout.Texts)
            for (std::size_t i = 1; i + 1 < t.Text.size(); ++i)
                EXPECT_FALSE(t.Text[i] == ',' && std::isdigit(static_cast<unsigned char>(t.Text[i - 1])) &&
                             std::isdigit(static_cast<unsigned char>(t.Text[i + 1])))
                    << name << ": " << t.Text;
    }
}

// The wall moments of panel 4 stand beside their own curves.
TEST_P(ExtremeBuildings, WallMomentValuesStandBesideTheirOwnCurve)
{
    if (!In.HasBasement || In.qSurch < 0) GTEST_SKIP();
    for (const std::string& fault : test::WallMomentFaults(In, R, Layout("earth"))) ADD_FAILURE() << fault;
}

INSTANTIATE_TEST_SUITE_P(Draw, ExtremeBuildings, ::testing::ValuesIn(kExtremeBuildings),
                         [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
