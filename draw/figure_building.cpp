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

    // Storey labels inside the body, or right of the right wall when the
    // body is too narrow for them (the height dimensions then step aside);
    // at a storey pitch under the text height only every k-th storey.
    const std::string widest = std::to_string(in.nFloors) + ". etaža  hs = " + FormatNum(2, in.hs) + " m";
    const int labelW = c.TextWidth(widest, 9, false), labelH = c.TextHeight(widest, 9, false);
    const bool inside = xL + 10 + labelW <= xR - 8;
    const int labelX = inside ? xL + 10 : xR + 10;
    const int dimX = inside || !storeys ? xR + 70 : std::max(xR + 70, labelX + labelW + 12);

    // Dimensions. The basement's stands left of the soil hatching.
    c.DimensionH(c.MapX(0), c.MapX(B), 670, "B = " + FormatNum(2, B) + " m");
    c.DimensionV(dimX, c.MapY(0), c.MapY(r.he), "he = " + FormatNum(2, r.he) + " m");
    if (r.he + 0.01 < r.hTop)
        c.DimensionV(dimX + 100, c.MapY(0), c.MapY(r.hTop), "h = " + FormatNum(2, r.hTop) + " m");
    if (in.HasBasement) {
        const std::string text = "Hb = " + FormatNum(2, in.Hb) + " m";
        const int x = std::min(c.MapX(0) - 110, c.MapX(-ov - 0.4) - 10 - c.TextWidth(text, 9, false));
        c.DimensionV(x, c.MapY(-in.Hb), c.MapY(0), text);
    }

    if (storeys)
        for (int i = 1; i <= in.nFloors; ++i)
            if (IsLabelledLevel(i, in.nFloors, in.hs * c.FigScale, labelH + 2))
                // Outside, the lowest stays clear of the ground and what is
                // drawn below it.
                c.DrawLabel(labelX,
                            inside ? c.MapY(i * in.hs - in.hs / 2) - 8
                                   : std::min(c.MapY(i * in.hs - in.hs / 2) - 8, c.MapY(0) - 3 - labelH),
                            std::to_string(i) + ". etaža  hs = " + FormatNum(2, in.hs) + " m", 9, false, kLabelNavy);

    // Gravity loads onto the roof: five arrows, fewer where their heads
    // would run together (16 pixels apart at least).
    const int nGravity = std::clamp(static_cast<int>(B * c.FigScale / 16), 1, 5);
    auto gravityX = [&](int i) { return (i + 0.5) / nGravity * B; };
    if (in.RoofType != rtFlat) {
        // Roof angle above the roof beside the last gravity arrow, where no
        // arrow crosses it.
        const std::string text = "a = " + FormatNum(1, in.RoofAngle) + " st.";
        const int w = c.TextWidth(text, 10, true), h = c.TextHeight(text, 10, true);
        const int left = c.MapX(gravityX(nGravity - 1)) + 12;
        auto roofRow = [&](int column) { return c.MapY(roofAt((column - c.FigOriginX) / c.FigScale)); };
        const int top = std::min(roofRow(left), roofRow(left + w));
        c.DrawLabel(left, top - 10 - h, text, 10, true, kRoof);
    }
    for (int i = 0; i < nGravity; ++i) {
        const double x = gravityX(i);
        c.DrawArrow(c.MapX(x), c.MapY(r.hTop) - 80, c.MapX(x), c.MapY(roofAt(x)) - 8, kGravity, 2);
    }
    c.DrawLabel(c.MapX(gravityX(0)) - 20, c.MapY(r.hTop) - 105, "S, G, Q", 10, true, kGravity);

    // Wind onto the left wall at a quarter, half and three quarters of the
    // eaves height, all below the roof edge where an overhang comes down
    // over the arrows (120 pixels left of the wall).
    const double reach = std::min(o, 120 / c.FigScale);
    const double edge = r.he - (in.RoofType == rtFlat ? 0.0 : t * reach) - 12 / c.FigScale;
    const double hw = std::max(0.0, std::min(r.he, edge * 4 / 3));
    // Fewer arrows when that leaves them less than 18 pixels apart.
    const int nWind = hw * c.FigScale / 4 >= 18 ? 3 : std::clamp(static_cast<int>(hw * c.FigScale / 18) - 1, 1, 3);
    for (int i = 1; i <= nWind; ++i) {
        const int y = c.MapY(i * hw / (nWind + 1));
        c.DrawArrow(c.MapX(0) - 120, y, c.MapX(0) - 12, y, kWind, 2);
    }
    // "W" above the arrows, or beside the top one when the roof edge leaves
    // no room above it.
    if (hw < r.he)
        c.DrawLabel(c.MapX(0) - 128 - c.TextWidth("W", 12, true), c.MapY(nWind * hw / (nWind + 1)) - 9, "W", 12,
                    true, kWind);
    else
        c.DrawLabel(c.MapX(0) - 125, c.MapY(0.92 * hw) - 8, "W", 12, true, kWind);

    // Earth pressure onto the right basement wall.
    if (in.HasBasement) {
        c.DrawArrow(c.MapX(B) + 90, c.MapY(-0.3 * in.Hb), c.MapX(B) + 8, c.MapY(-0.3 * in.Hb), kSoil, 2);
        c.DrawArrow(c.MapX(B) + 110, c.MapY(-0.7 * in.Hb), c.MapX(B) + 8, c.MapY(-0.7 * in.Hb), kSoil, 2);
        c.DrawLabel(std::max(xR + 120, dimX + 10), c.MapY(-0.5 * in.Hb) - 8,
                    "tlak tla + q", 10, true, kSoil);
    }

    c.DrawLabel(20, 696,
                "L = " + FormatNum(2, in.L) + " m;  A = " + FormatNum(1, r.A) + " m2;  razmak okvira / utj. širina e0 = " +
                    FormatNum(2, in.Spacing) + " m",
                9, false, kDimensionGrey);
}

}  // namespace kv
