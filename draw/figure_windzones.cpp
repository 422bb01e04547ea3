// Figure "windzones": the building in plan for the wind direction 0 degrees,
// with the roof zones (EN 1991-1-4 7.2.3 - 7.2.5) inside the plan and the
// wall zones (7.2.2) as strips outside its edges, coloured by cpe,10.
#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "calc/report.h"
#include "draw/draw.h"
#include "draw/labelspace.h"

namespace kv {
namespace {

constexpr TRgb kCellEdge{128, 128, 128};
constexpr TRgb kRidge{64, 64, 64};
constexpr TRgb kWind = kWindArrow;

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
        const int cx = (x1 + x2) / 2, cy = (y1 + y2) / 2;
        const std::string value = FormatNum(2, cp);
        const QRect box = QRect(QPoint(x1, y1), QPoint(x2, y2)).normalized();
        // A zone too thin to be filled at this scale is still named beside
        // the plan, its leader pointing at where it lies.
        if (w < 2 || h < 2) {
            Pending.push_back({std::string(letter) + "  " + value, QPoint(cx, cy), box});
            return;
        }
        C.FillBox(x1, y1, x2, y2, PressureColour(cp), kCellEdge);
        // Texts keep two pixels clear of the cell's edges: the plan's frame,
        // 2 pixels wide, runs along those on the plan's outline.
        const int top = std::min(y1, y2) + 2, bottom = std::max(y1, y2) - 2;
        const int wLetter = C.TextWidth(letter, 10, true), wValue = C.TextWidth(value, 8, false);
        const int hLetter = C.TextHeight(letter, 10, true), hValue = C.TextHeight(value, 8, false);
        if (w > std::max({26, wLetter + 4, wValue + 4}) && h >= std::max(32, hLetter + hValue + 2)) {
            if (const std::optional<int> c = Centre(cy, hLetter + hValue, top, bottom)) {
                // The two lines centred on the cell together.
                const int first = *c - (hLetter + hValue) / 2;
                Label(cx, first + hLetter / 2, letter, 10, true);
                Label(cx, first + hLetter + hValue / 2, value, 8, false);
                return;
            }
        }
        const int wSmall = C.TextWidth(letter, 8, true), gap = 6;
        const int hLine = std::max(C.TextHeight(letter, 8, true), C.TextHeight(value, 8, false));
        const std::optional<int> line = h >= hLine ? Centre(cy, hLine, top, bottom) : std::nullopt;
        if (w >= wSmall + gap + wValue + 6 && line) {
            const int left = cx - (wSmall + gap + wValue) / 2;
            Label(left + wSmall / 2, *line, letter, 8, true);
            Label(left + wSmall + gap + wValue / 2, *line, value, 8, false);
            return;
        }
        if (w >= wSmall + 4 && line) Label(cx, *line, letter, 8, true);
        Pending.push_back({std::string(letter) + "  " + value, QPoint(cx, cy), box});
    }

    // A row that the texts in the cells keep clear of (the ridge line), or
    // none.
    void AvoidRow(std::optional<int> row) { Avoid = row; }

    // The texts of the cells too small for them, in a column left of the
    // plan for cells in its left half and from `rightColumn` on for the
    // others: stacked in the order of their cells' rows, as near those rows
    // as the texts and arrows drawn allow, so that no leader line crosses
    // another, a text or an arrow.
    void Callouts(int planLeft, int planRight, int rightColumn)
    {
        const int middle = (planLeft + planRight) / 2;
        std::vector<const TCallout*> sides[2];
        for (const TCallout& p : Pending) sides[p.Cell.x() < middle ? 0 : 1].push_back(&p);
        // The texts that find no room on the right go to the left after
        // those of the left half; any that find none there either stand on
        // their own side nearest their rows.
        const std::vector<const TCallout*> movedLeft = PlaceColumn(false, sides[1], planLeft, rightColumn, false);
        const std::vector<const TCallout*> ownLeft = PlaceColumn(true, sides[0], planLeft, rightColumn, false);
        const std::vector<const TCallout*> backRight = PlaceColumn(true, movedLeft, planLeft, rightColumn, false);
        PlaceColumn(true, ownLeft, planLeft, rightColumn, true);
        PlaceColumn(false, backRight, planLeft, rightColumn, true);
    }

private:
    struct TCallout {
        std::string Text;
        QPoint Cell;  // its centre
        QRect Box;
    };

    // One column of callout texts, left of `planLeft` or from `rightColumn`
    // on, each below the one before it, as near its cell's row as it is
    // free and its leader line clear; where nothing below is, anywhere near.
    // Returns those that find no place (drawn anyway when `always`).
    std::vector<const TCallout*> PlaceColumn(bool left, std::vector<const TCallout*> callouts, int planLeft,
                                             int rightColumn, bool always)
    {
        struct TItem {
            const TCallout* Callout;
            QPoint To;  // the cell's edge facing the text
            int W, H;
        };
        std::vector<TItem> items;
        for (const TCallout* p : callouts)
            items.push_back({p, QPoint(left ? p->Box.left() : p->Box.right(), p->Cell.y()),
                             C.TextWidth(p->Text, 8, false), C.TextHeight(p->Text, 8, false)});
        // Nearer the plan's edge first, so that the leaders fan out.
        std::stable_sort(items.begin(), items.end(), [&](const TItem& a, const TItem& b) {
            return a.To.y() != b.To.y() ? a.To.y() < b.To.y() : (left ? a.To.x() > b.To.x() : a.To.x() < b.To.x());
        });
        int widest = 0;
        for (const TItem& i : items) widest = std::max(widest, i.W);
        const int x = left ? planLeft - 48 - widest : rightColumn;
        auto cellAt = [&](const TItem& item, int top) {
            return QRect(left ? x + widest - item.W : x, top, item.W, item.H);
        };
        auto from = [&](const QRect& cell) {
            return QPoint(left ? cell.right() + 3 : cell.left() - 3, cell.center().y());
        };
        TLabelSpace space(C);
        // The leader ends on the cell's edge facing the text: at the middle
        // of the edge where that is clear, else as near it as is.
        auto leaderEnd = [&](const TItem& item, const QRect& cell, bool uncrossed) -> std::optional<QPoint> {
            const int low = std::min(item.To.y(), item.Callout->Box.top() + 1);
            const int high = std::max(item.To.y(), item.Callout->Box.bottom() - 1);
            for (int k = 0;; ++k) {
                const int y = item.To.y() + (k + 1) / 2 * (k % 2 ? 1 : -1);
                if (y < low && 2 * item.To.y() - y > high) return std::nullopt;
                if (y < low || y > high) continue;
                if (LeaderIsClear(from(cell), QPoint(item.To.x(), y), cell, uncrossed)) return QPoint(item.To.x(), y);
            }
        };
        auto fits = [&](const TItem& item, int top, bool uncrossed) -> std::optional<QPoint> {
            const QRect cell = cellAt(item, top);
            if (!space.IsFree(cell, {})) return std::nullopt;
            return leaderEnd(item, cell, uncrossed);
        };
        std::vector<const TCallout*> refused;
        int below = 0;
        for (const TItem& item : items) {
            const int wanted = item.To.y() - item.H / 2;
            std::optional<int> top;
            QPoint to = item.To;
            for (int pass = 0; pass < (always ? 3 : 2) && !top; ++pass)
                for (int k = 0; k < 240 && !top; ++k) {
                    const int t = wanted + (k + 1) / 2 * 3 * (k % 2 ? 1 : -1);
                    // Last of all, a leader may cross other lines.
                    if (pass < 1 && t < below) continue;
                    if (const std::optional<QPoint> end = fits(item, t, pass < 2)) {
                        top = t;
                        to = *end;
                    }
                }
            if (!top && !always) {
                refused.push_back(item.Callout);
                continue;
            }
            const QRect cell = cellAt(item, top.value_or(std::max(wanted, below)));
            const QPoint a = from(cell);
            C.DrawLeader(a.x(), a.y(), to.x(), to.y(), kLabelNavy);
            C.DrawLabel(cell.x(), cell.y(), item.Callout->Text, 8, false, kLabelNavy);
            C.AnchorLast(QRect(a, QSize(1, 1)));
            below = std::max(below, cell.bottom() + 3);
        }
        return refused;
    }

    // The centre row for a text block `height` pixels high near `cy`,
    // inside the rows top .. bottom and clear of the row to avoid; none if
    // there is no such row.
    std::optional<int> Centre(int cy, int height, int top, int bottom) const
    {
        auto fits = [&](int c) {
            const int first = c - height / 2;
            return first >= top && first + height <= bottom && (!Avoid || *Avoid < first - 1 || *Avoid > first + height);
        };
        if (fits(cy)) return cy;
        if (Avoid) {
            for (const int c : {*Avoid - 2 - (height - height / 2), *Avoid + 2 + height / 2})
                if (fits(c)) return c;
        }
        return std::nullopt;
    }

    void Label(int x, int y, std::string_view text, int size, bool bold)
    {
        C.DrawLabelCentered(x, y, text, size, bold, kLabelNavy);
    }

    // A leader line from `from` to `to` passes no text (its own aside), no
    // arrowhead and no arrow or other leader line.
    bool LeaderIsClear(QPoint from, QPoint to, const QRect& own, bool uncrossed = true) const
    {
        const TFigureLayout& drawn = C.Drawn();
        const QRectF ownInk = TextInk(own).adjusted(-2, -2, 2, 2);
        for (const TFigureText& t : drawn.Texts)
            if (SegmentMeetsRect(from, to, TextInk(t.Cell).adjusted(-1, -1, 1, 1))) return false;
        if (SegmentMeetsRect(from, to, ownInk)) return false;
        for (const QRect& head : drawn.ArrowHeads)
            if (SegmentMeetsRect(from, to, QRectF(head))) return false;
        for (const TFigureStroke& s : drawn.Strokes)
            if (uncrossed && (s.Kind == skArrow || s.Kind == skLeader) && s.Points.size() == 2 &&
                SegmentsCross(from, to, s.Points[0], s.Points[1]))
                return false;
        return true;
    }

    TCanvas& C;
    std::vector<TCallout> Pending;
    std::optional<int> Avoid;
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
    // Roof zones are cut to the roof: where the windward row of F and G is
    // deeper than the building, it covers the whole roof and no zone lies
    // behind it.
    auto roofCell = [&](double x1, double x2, double y1, double y2, std::string_view letter) {
        y1 = std::clamp(y1, 0.0, B);
        y2 = std::clamp(y2, 0.0, B);
        if (!(y2 > y1) || !(x2 > x1)) return;
        cells.Cell(PlanX(x1), PlanY(y1), PlanX(x2), PlanY(y2), letter, roofCp(letter));
    };

    c.DrawTitle("Zone tlaka vjetra (θ = 0°), cpe,10   -   qp = " + FormatNum(3, r.qp) + " kN/m²");

    const bool ridge = in.RoofType == rtDuopitch && in.RoofAngle >= 5;
    if (ridge) cells.AvoidRow(PlanY(B / 2));
    // On a duopitch roof the windward row stays on the windward slope.
    const double row = ridge ? std::min(e / 10, B / 2) : e / 10;
    roofCell(0, e / 4, 0, row, "F");
    roofCell(L - e / 4, L, 0, row, "F");
    roofCell(e / 4, L - e / 4, 0, row, "G");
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
    }

    cells.AvoidRow(std::nullopt);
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
    c.DrawLabel(PlanX(L) + 46, PlanY(0) + 74, "VJETAR", 10, true, kWind);
    const std::string bText = "b = L = " + FormatNum(2, L) + " m";
    c.DimensionH(PlanX(0), PlanX(L), PlanY(0) + 124, bText);
    const std::string dText = "d = B = " + FormatNum(2, B) + " m";
    // On a thin plan the label stands level above the line, past the end
    // of the leeward strip E.
    const bool upright = c.DimensionV(PlanX(L) + 64, PlanY(0), PlanY(B), dText, kFigureWidth - 2, false, true);
    // The right column of callouts past the d dimension's label where that
    // label stands upright for want of room.
    const int hd = c.TextHeight(dText, 9, false);
    cells.Callouts(PlanX(0) - 34, PlanX(L) + 34, upright ? PlanX(L) + 64 + 7 + hd + 4 : PlanX(L) + 72);
    if (ridge) {
        // Left of the left side-wall strip (on the right the strips and the
        // d dimension would cover it), or inside the plan by the ridge line.
        const int yr = PlanY(B / 2);
        const int w = c.TextWidth("sljeme", 8, false), h = c.TextHeight("sljeme", 8, false);
        const QPoint places[] = {{PlanX(0) - 40 - w, yr - 7}, {PlanX(0) + 4, yr - 2 - h}, {PlanX(0) + 4, yr + 2},
                                 {PlanX(L) - 4 - w, yr - 2 - h}, {PlanX(L) - 4 - w, yr + 2}};
        TLabelSpace(c).Place(places, "sljeme", 8, false, kRidge, {}, QRect(PlanX(0), yr, PlanX(L) - PlanX(0), 1));
    }
    c.DrawLabel(20, 694,
                "e = min(b; 2h) = " + FormatNum(2, e) +
                    " m.   Crveno = tlak, plavo = podtlak (sisanje). Krovne zone s cpe,10 min.",
                9, false, kLabelNavy);
}

}  // namespace kv
