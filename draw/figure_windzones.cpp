// Figure "windzones": the building in plan for the wind direction 0 degrees,
// with the roof zones (EN 1991-1-4 7.2.3 - 7.2.5) inside the plan and the
// wall zones (7.2.2) as strips outside its edges, coloured by cpe,10.
#include <algorithm>
#include <cmath>
#include <string>

#include "calc/report.h"
#include "draw/figures.h"

namespace kv {
namespace {

constexpr TRgb kCellEdge{128, 128, 128};
constexpr TRgb kRidge{255, 0, 0};
constexpr TRgb kWind{40, 122, 208};

// Fill colour of a pressure coefficient: red shades for pressure, blue for
// suction.
TRgb PressureColour(double cp)
{
    if (cp >= 0) {
        const double a = std::min(cp, 1.0);
        return {RoundEven(255 - 60 * a), RoundEven(235 - 130 * a), RoundEven(235 - 150 * a)};
    }
    const double a = std::min(-cp / 2, 1.0);
    return {RoundEven(235 - 150 * a), RoundEven(242 - 100 * a), 255};
}

void ZoneCell(TCanvas& c, int x1, int y1, int x2, int y2, std::string_view letter, double cp)
{
    const int w = std::abs(x2 - x1), h = std::abs(y2 - y1);
    if (w < 2 || h < 2) return;
    c.FillBox(x1, y1, x2, y2, PressureColour(cp), kCellEdge);
    const int cx = (x1 + x2) / 2, cy = (y1 + y2) / 2;
    if (w > 26 && h > 26) {
        c.DrawLabelCentered(cx, cy - 8, letter, 10, true, kLabelNavy);
        c.DrawLabelCentered(cx, cy + 8, FormatNum(2, cp), 8, false, kLabelNavy);
    } else {
        c.DrawLabelCentered(cx, cy, letter, 8, true, kLabelNavy);
    }
}

}  // namespace

void DrawWindZonesFigure(TCanvas& c, const TInput& in, const TResults& r)
{
    const TWindDir& wind = r.Wind[0];
    const double B = in.B, L = in.L, e = wind.e;
    const int nRoof = std::clamp(wind.nRoof, 0, static_cast<int>(wind.RoofZones.size()));
    const int nWall = std::clamp(wind.nWall, 0, static_cast<int>(wind.WallZones.size()));
    auto roofCp = [&](std::string_view letter) {
        for (int i = 0; i < nRoof; ++i)
            if (wind.RoofZones[i].Zone == letter) return wind.RoofZones[i].cpeMin;
        return 0.0;
    };
    auto wallCp = [&](std::string_view letter) {
        for (int i = 0; i < nWall; ++i)
            if (wind.WallZones[i].Zone == letter) return wind.WallZones[i].cpe;
        return 0.0;
    };

    // Plan: x along L from the left end, y along B from the windward side
    // (bottom) to the leeward side (top, row 80).
    const double s = std::min(800 / L, 400 / B);
    const int ox = RoundEven((1100 - L * s) / 2);
    auto PlanX = [&](double x) { return RoundEven(x * s + ox); };
    auto PlanY = [&](double y) { return RoundEven(B * s + 80 - y * s); };
    auto roofCell = [&](double x1, double x2, double y1, double y2, std::string_view letter) {
        ZoneCell(c, PlanX(x1), PlanY(y1), PlanX(x2), PlanY(y2), letter, roofCp(letter));
    };

    c.DrawTitle("Zone tlaka vjetra (theta = 0 st.), cpe,10   -   qp = " + FormatNum(3, r.qp) + " kN/m2");

    roofCell(0, e / 4, 0, e / 10, "F");
    roofCell(L - e / 4, L, 0, e / 10, "F");
    roofCell(e / 4, L - e / 4, 0, e / 10, "G");
    if (in.RoofType == rtFlat || in.RoofAngle < 5) {
        roofCell(0, L, e / 10, std::min(B, e / 2), "H");
        if (e / 2 < B) roofCell(0, L, e / 2, B, "I");
    } else if (in.RoofType == rtMonopitch) {
        roofCell(0, L, e / 10, B, "H");
    } else {
        const double yr = B / 2;
        roofCell(0, L, e / 10, yr, "H");
        roofCell(0, L, yr, std::min(B, yr + e / 10), "J");
        roofCell(0, L, std::min(B, yr + e / 10), B, "I");
        c.DrawDashed(PlanX(0), PlanY(yr), PlanX(L), PlanY(yr), kRidge);
        // Left of the left side-wall strip: on the right the strips and the
        // d dimension would cover it.
        c.DrawLabel(PlanX(0) - 40 - c.TextWidth("sljeme", 8, false), PlanY(yr) - 7, "sljeme", 8, false, kRidge);
    }

    ZoneCell(c, PlanX(0), PlanY(0), PlanX(L), PlanY(0) + 34, "D", wallCp("D"));
    ZoneCell(c, PlanX(0), PlanY(B) - 34, PlanX(L), PlanY(B), "E", wallCp("E"));
    for (int i = 0; i < nWall; ++i) {
        const TWallZone& zone = wind.WallZones[i];
        int start;
        if (zone.Zone == "A")
            start = 0;
        else if (zone.Zone == "B")
            start = RoundEven(std::min(B, e / 5) * s);
        else if (zone.Zone == "C")
            start = RoundEven(std::min(B, e) * s);
        else
            continue;
        const int end = start + RoundEven(zone.Len * s);
        ZoneCell(c, PlanX(0) - 34, PlanY(0) - end, PlanX(0), PlanY(0) - start, zone.Zone, zone.cpe);
        ZoneCell(c, PlanX(L), PlanY(0) - end, PlanX(L) + 34, PlanY(0) - start, zone.Zone, zone.cpe);
    }

    c.DrawFrameRect(PlanX(0), PlanY(B), PlanX(L), PlanY(0), TRgb{0, 0, 0}, 2);
    for (int i = 0; i <= 5; ++i) {
        const double x = (0.08 + 0.168 * i) * L;
        c.DrawArrow(PlanX(x), PlanY(0) + 104, PlanX(x), PlanY(0) + 42, kWind, 2);
    }
    c.DrawLabel(PlanX(L) + 46, PlanY(0) + 74, "VJETAR", 10, true, kWind);
    c.DimensionH(PlanX(0), PlanX(L), PlanY(0) + 124, "b = L = " + FormatNum(2, L) + " m");
    c.DimensionV(PlanX(L) + 64, PlanY(0), PlanY(B), "d = B = " + FormatNum(2, B) + " m");
    c.DrawLabel(20, 694,
                "e = min(b; 2h) = " + FormatNum(2, e) +
                    " m.   Plavo = podtlak (sisanje), crveno = tlak. Krovne zone prikazane s cpe,10 min.",
                9, false, kDimensionGrey);
}

}  // namespace kv
