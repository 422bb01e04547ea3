// Figure "windzones": the building in plan for the wind direction 0 degrees,
// with the roof zones (EN 1991-1-4 7.2.3 - 7.2.5) inside the plan and the
// wall zones (7.2.2) as strips outside its edges, coloured by cpe,10.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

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

// The zone cells of the plan and their texts. A cell shows its letter above
// its coefficient where both lines fit, both on one line where that fits,
// and otherwise its letter alone (where it fits) with the letter and the
// coefficient beside the plan, joined to the cell by a leader line.
class TZoneCells {
public:
    explicit TZoneCells(TCanvas& c) : C(c) {}

    void Cell(int x1, int y1, int x2, int y2, std::string_view letter, double cp)
    {
        const int w = std::abs(x2 - x1), h = std::abs(y2 - y1);
        if (w < 2 || h < 2) return;
        C.FillBox(x1, y1, x2, y2, PressureColour(cp), kCellEdge);
        const int cx = (x1 + x2) / 2, cy = (y1 + y2) / 2;
        const std::string value = FormatNum(2, cp);
        const int wLetter = C.TextWidth(letter, 10, true), wValue = C.TextWidth(value, 8, false);
        if (w > std::max({26, wLetter + 4, wValue + 4}) && h >= 32) {
            Label(cx, cy - 8, letter, 10, true);
            Label(cx, cy + 8, value, 8, false);
            return;
        }
        const int wSmall = C.TextWidth(letter, 8, true), gap = 6;
        const int hLine = std::max(C.TextHeight(letter, 8, true), C.TextHeight(value, 8, false));
        if (w >= wSmall + gap + wValue + 6 && h >= hLine) {
            const int left = cx - (wSmall + gap + wValue) / 2;
            Label(left + wSmall / 2, cy, letter, 8, true);
            Label(left + wSmall + gap + wValue / 2, cy, value, 8, false);
            return;
        }
        if (w >= wSmall + 4 && h >= hLine) Label(cx, cy, letter, 8, true);
        Pending.push_back({std::string(letter) + "  " + value, QPoint(cx, cy)});
    }

    // A text drawn elsewhere in the figure, for the callouts to keep clear of.
    void Occupy(const QRect& cell) { Placed.push_back(cell); }

    // The texts of the cells too small for them, in a column left of the
    // plan for cells in its left half and right of `rightColumn` for the
    // others, each as near its cell's row as the texts before it allow.
    void Callouts(int planLeft, int planRight, int rightColumn)
    {
        const int middle = (planLeft + planRight) / 2;
        for (const TCallout& p : Pending) {
            const int w = C.TextWidth(p.Text, 8, false), h = C.TextHeight(p.Text, 8, false);
            const bool left = p.Cell.x() < middle;
            const int x = left ? planLeft - 48 - w : rightColumn;
            QRect cell(x, p.Cell.y() - h / 2, w, h);
            for (int k = 1; k < 80 && !IsFree(cell); ++k) {
                const int shift = (k + 1) / 2 * (h + 2) * (k % 2 ? 1 : -1);
                cell.moveTop(p.Cell.y() - h / 2 + shift);
            }
            const int end = left ? cell.right() + 3 : cell.left() - 3;
            C.DrawLine(end, cell.center().y(), p.Cell.x(), p.Cell.y(), kLabelNavy, 1);
            C.DrawLabel(cell.x(), cell.y(), p.Text, 8, false, kLabelNavy);
            Placed.push_back(cell);
        }
    }

private:
    struct TCallout {
        std::string Text;
        QPoint Cell;
    };

    void Label(int x, int y, std::string_view text, int size, bool bold)
    {
        const int w = C.TextWidth(text, size, bold), h = C.TextHeight(text, size, bold);
        C.DrawLabelCentered(x, y, text, size, bold, kLabelNavy);
        Placed.push_back(QRect(x - w / 2, y - h / 2, w, h));
    }

    bool IsFree(const QRect& cell) const
    {
        if (!QRect(0, 0, kFigureWidth, kFigureHeight).contains(cell)) return false;
        for (const QRect& other : Placed)
            if (other.adjusted(-2, -1, 2, 1).intersects(cell)) return false;
        return true;
    }

    TCanvas& C;
    std::vector<QRect> Placed;
    std::vector<TCallout> Pending;
};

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
    TZoneCells cells(c);
    auto roofCell = [&](double x1, double x2, double y1, double y2, std::string_view letter) {
        cells.Cell(PlanX(x1), PlanY(y1), PlanX(x2), PlanY(y2), letter, roofCp(letter));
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
        const int w = c.TextWidth("sljeme", 8, false);
        c.DrawLabel(PlanX(0) - 40 - w, PlanY(yr) - 7, "sljeme", 8, false, kRidge);
        cells.Occupy(QRect(PlanX(0) - 40 - w, PlanY(yr) - 7, w, c.TextHeight("sljeme", 8, false)));
    }

    cells.Cell(PlanX(0), PlanY(0), PlanX(L), PlanY(0) + 34, "D", wallCp("D"));
    cells.Cell(PlanX(0), PlanY(B) - 34, PlanX(L), PlanY(B), "E", wallCp("E"));
    // The side walls from the windward edge: A, B and C follow each other,
    // each edge rounded once so that neighbouring strips meet.
    for (int i = 0; i < nWall; ++i) {
        const TWallZone& zone = wind.WallZones[i];
        double start;
        if (zone.Zone == "A")
            start = 0;
        else if (zone.Zone == "B")
            start = std::min(B, e / 5);
        else if (zone.Zone == "C")
            start = std::min(B, e);
        else
            continue;
        const int y1 = PlanY(start), y2 = PlanY(start + zone.Len);
        cells.Cell(PlanX(0) - 34, y2, PlanX(0), y1, zone.Zone, zone.cpe);
        cells.Cell(PlanX(L), y2, PlanX(L) + 34, y1, zone.Zone, zone.cpe);
    }

    c.DrawFrameRect(PlanX(0), PlanY(B), PlanX(L), PlanY(0), TRgb{0, 0, 0}, 2);
    // Six wind arrows across the width, fewer where they would stand less
    // than 20 pixels apart.
    const int nArrows = std::clamp(static_cast<int>(0.84 * L * s / 20) + 1, 1, 6);
    for (int i = 0; i < nArrows; ++i) {
        const double x = nArrows == 1 ? 0.5 * L : (0.08 + 0.84 * i / (nArrows - 1)) * L;
        c.DrawArrow(PlanX(x), PlanY(0) + 104, PlanX(x), PlanY(0) + 42, kWind, 2);
    }
    const int wWind = c.TextWidth("VJETAR", 10, true);
    c.DrawLabel(PlanX(L) + 46, PlanY(0) + 74, "VJETAR", 10, true, kWind);
    cells.Occupy(QRect(PlanX(L) + 46, PlanY(0) + 74, wWind, c.TextHeight("VJETAR", 10, true)));
    const std::string bText = "b = L = " + FormatNum(2, L) + " m";
    c.DimensionH(PlanX(0), PlanX(L), PlanY(0) + 124, bText);
    const std::string dText = "d = B = " + FormatNum(2, B) + " m";
    c.DimensionV(PlanX(L) + 64, PlanY(0), PlanY(B), dText);
    const int wd = c.TextWidth(dText, 9, false), hd = c.TextHeight(dText, 9, false);
    cells.Occupy(QRect(PlanX(L) + 70, (PlanY(0) + PlanY(B)) / 2 - 7, wd, hd));
    cells.Occupy(QRect(PlanX(L) + 64 - hd, (PlanY(0) + PlanY(B)) / 2 - wd / 2, 2 * hd, wd));  // turned upright
    cells.Callouts(PlanX(0) - 34, PlanX(L) + 34, PlanX(L) + 72);
    c.DrawLabel(20, 694,
                "e = min(b; 2h) = " + FormatNum(2, e) +
                    " m.   Plavo = podtlak (sisanje), crveno = tlak. Krovne zone prikazane s cpe,10 min.",
                9, false, kDimensionGrey);
}

}  // namespace kv
