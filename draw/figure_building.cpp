// Figure "building": cross-section of the building across its width B with
// ground, foundations or basement, storeys, roof, main dimensions and the
// symbolic load arrows.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "calc/report.h"
#include "draw/figures.h"

namespace kv {
namespace {

constexpr TRgb kSoil{150, 105, 62};
constexpr TRgb kConcrete{176, 182, 190};
constexpr TRgb kOutline{112, 120, 128};
constexpr TRgb kBasementInside{232, 235, 239};
constexpr TRgb kBody{242, 244, 247};
constexpr TRgb kGround{80, 160, 64};
constexpr TRgb kRoof{245, 140, 30};
constexpr TRgb kGable{240, 200, 160};
constexpr TRgb kGravity{64, 138, 192};
constexpr TRgb kWind{40, 122, 208};

}  // namespace

void DrawBuildingFigure(TCanvas& c, const TInput& in, const TResults& r)
{
    auto roofAt = [&](double x) { return RoofHeightAt(in, r, x); };
    const double B = in.B;
    const double ov = std::max(in.Overhang, 0.5);

    c.DrawTitle(std::string(OptionText(TBuildingType(in.BuildType))) + " - poprečni presjek");

    // Fit the building into columns 140 .. 840 and rows 170 .. 630.
    const double e = in.HasBasement ? in.Hb + 0.6 : 0.0;  // depth shown below ground
    const double W = B + 2 * ov + 1;
    const double H = r.h + e + 0.5;
    c.FigScale = std::min(700 / W, 460 / H);
    c.FigOriginX = (700 - B * c.FigScale) / 2 + 140;
    c.FigBaseY = 630 - e * c.FigScale;
    const int xL = c.MapX(0), xR = c.MapX(B);

    // Ground and foundations.
    if (in.HasBasement) {
        c.HatchBox(c.MapX(-ov - 0.4), c.MapY(0), xL, c.MapY(-in.Hb - 0.4), kSoil);
        c.HatchBox(xR, c.MapY(0), c.MapX(B + ov + 0.4), c.MapY(-in.Hb - 0.4), kSoil);
        c.FillBox(xL, c.MapY(0), xR, c.MapY(-in.Hb), kConcrete, kOutline);
        c.FillBox(xL + 4, c.MapY(0) - 4, xR - 4, c.MapY(-in.Hb) + 4, kBasementInside, kOutline);
        c.FillBox(c.MapX(-0.3), c.MapY(-in.Hb), c.MapX(B + 0.3), c.MapY(-in.Hb - 0.4), kConcrete, kOutline);
    } else {
        c.HatchBox(c.MapX(-ov - 0.4), c.MapY(0), c.MapX(B + ov + 0.4), c.MapY(-0.6), kSoil);
        c.FillBox(c.MapX(-0.3), c.MapY(0), c.MapX(0.6), c.MapY(-0.6), kConcrete, kOutline);
        c.FillBox(c.MapX(B - 0.6), c.MapY(0), c.MapX(B + 0.3), c.MapY(-0.6), kConcrete, kOutline);
    }
    c.DrawLine(c.MapX(-ov - 0.4), c.MapY(0), c.MapX(B + ov + 0.4), c.MapY(0), kGround, 3);

    // Body, walls and storeys.
    c.FillBox(xL, c.MapY(r.he), xR, c.MapY(0), kBody, kOutline);
    c.DrawLine(xL, c.MapY(0), xL, c.MapY(r.he), kOutline, 5);
    c.DrawLine(xR, c.MapY(0), xR, c.MapY(r.he), kOutline, 5);
    const bool storeys = in.BuildType != btHall;
    if (storeys)
        for (int i = 1; i <= in.nFloors; ++i)
            c.DrawLine(xL, c.MapY(i * in.hs), xR, c.MapY(i * in.hs), kOutline, 4);

    // Roof line; the overhangs continue the slopes.
    const double o = in.RoofType == rtFlat ? 0.0 : in.Overhang;
    const double t = std::tan(in.RoofAngle * std::numbers::pi / 180);
    QPolygon roof;
    roof << QPoint(c.MapX(-o), c.MapY(roofAt(0) - t * o));
    if (in.RoofType == rtDuopitch) roof << QPoint(c.MapX(B / 2), c.MapY(r.hTop));
    if (in.RoofType == rtMonopitch)
        roof << QPoint(c.MapX(B + o), c.MapY(r.hTop + t * o));
    else
        roof << QPoint(c.MapX(B + o), c.MapY(roofAt(B) - t * o));
    c.DrawPolyline(roof, kRoof, 5);
    if (in.RoofType == rtMonopitch) c.DrawLine(xR, c.MapY(r.he), xR, c.MapY(r.hTop), kOutline, 5);
    if (in.RoofType == rtDuopitch) {
        c.DrawLine(xL, c.MapY(r.he), c.MapX(B / 2), c.MapY(r.hTop), kGable, 1);
        c.DrawLine(xR, c.MapY(r.he), c.MapX(B / 2), c.MapY(r.hTop), kGable, 1);
    }

    // Dimensions.
    c.DimensionH(c.MapX(0), c.MapX(B), 670, "B = " + FormatNum(2, B) + " m");
    c.DimensionV(c.MapX(B) + 70, c.MapY(0), c.MapY(r.he), "he = " + FormatNum(2, r.he) + " m");
    if (r.he + 0.01 < r.hTop)
        c.DimensionV(c.MapX(B) + 170, c.MapY(0), c.MapY(r.hTop), "h = " + FormatNum(2, r.hTop) + " m");
    if (in.HasBasement)
        c.DimensionV(c.MapX(0) - 110, c.MapY(-in.Hb), c.MapY(0), "Hb = " + FormatNum(2, in.Hb) + " m");

    if (storeys)
        for (int i = 1; i <= in.nFloors; ++i)
            c.DrawLabel(c.MapX(0) + 10, c.MapY(i * in.hs - in.hs / 2) - 8,
                        std::to_string(i) + ". etaža  hs = " + FormatNum(2, in.hs) + " m", 9, false, kLabelNavy);
    if (in.RoofType != rtFlat) {
        // Roof angle above the roof beside the last gravity arrow (0.9 B),
        // where no arrow crosses it.
        const std::string text = "a = " + FormatNum(1, in.RoofAngle) + " st.";
        const int w = c.TextWidth(text, 10, true), h = c.TextHeight(text, 10, true);
        const int left = c.MapX(0.9 * B) + 12;
        auto roofRow = [&](int column) { return c.MapY(roofAt((column - c.FigOriginX) / c.FigScale)); };
        const int top = std::min(roofRow(left), roofRow(left + w));
        c.DrawLabel(left, top - 10 - h, text, 10, true, kRoof);
    }

    // Gravity loads onto the roof, wind onto the left wall.
    for (int i = 0; i <= 4; ++i) {
        const double x = (0.2 * i + 0.1) * B;
        c.DrawArrow(c.MapX(x), c.MapY(r.hTop) - 80, c.MapX(x), c.MapY(roofAt(x)) - 8, kGravity, 2);
    }
    c.DrawLabel(c.MapX(0.1 * B) - 20, c.MapY(r.hTop) - 105, "S, G, Q", 10, true, kGravity);
    for (int i = 1; i <= 3; ++i) {
        const int y = c.MapY(i * r.he / 4);
        c.DrawArrow(c.MapX(0) - 120, y, c.MapX(0) - 12, y, kWind, 2);
    }
    c.DrawLabel(c.MapX(0) - 125, c.MapY(0.92 * r.he) - 8, "W", 12, true, kWind);

    // Earth pressure onto the right basement wall.
    if (in.HasBasement) {
        c.DrawArrow(c.MapX(B) + 90, c.MapY(-0.3 * in.Hb), c.MapX(B) + 8, c.MapY(-0.3 * in.Hb), kSoil, 2);
        c.DrawArrow(c.MapX(B) + 110, c.MapY(-0.7 * in.Hb), c.MapX(B) + 8, c.MapY(-0.7 * in.Hb), kSoil, 2);
        c.DrawLabel(c.MapX(B) + 120, c.MapY(-0.5 * in.Hb) - 8, "tlak tla + q", 10, true, kSoil);
    }

    c.DrawLabel(20, 696,
                "L = " + FormatNum(2, in.L) + " m;  A = " + FormatNum(1, r.A) + " m2;  razmak okvira / utj. širina e0 = " +
                    FormatNum(2, in.Spacing) + " m",
                9, false, kDimensionGrey);
}

}  // namespace kv
