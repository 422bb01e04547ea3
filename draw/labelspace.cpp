#include "draw/labelspace.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace kv {
namespace {

// Texts keep 2 pixels apart side by side and 1 above each other; glyphs
// keep 1 pixel from strokes, arrowheads and hatching.
constexpr int kTextGapX = 2, kTextGapY = 1, kInkGap = 1;

const QRect kPicture(0, 0, kFigureWidth, kFigureHeight);

bool PolylineMeetsRect(const QPolygonF& points, const QRectF& r)
{
    if (points.size() == 1) return r.contains(points.front());
    for (qsizetype i = 1; i < points.size(); ++i)
        if (SegmentMeetsRect(points[i - 1], points[i], r)) return true;
    return false;
}

}  // namespace

QRectF TextInk(const QRect& cell) { return QRectF(cell).adjusted(1, 2, -1, -2); }

bool SegmentMeetsRect(QPointF a, QPointF b, const QRectF& r)
{
    // Liang-Barsky: clip the segment's parameter range to the four slabs.
    double t0 = 0, t1 = 1;
    const double dx = b.x() - a.x(), dy = b.y() - a.y();
    const double p[] = {-dx, dx, -dy, dy};
    const double q[] = {a.x() - r.left(), r.right() - a.x(), a.y() - r.top(), r.bottom() - a.y()};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            if (q[i] < 0) return false;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        if (t0 > t1) return false;
    }
    return true;
}

bool SegmentsCross(QPointF a1, QPointF a2, QPointF b1, QPointF b2)
{
    auto side = [](QPointF o, QPointF p, QPointF q) {
        const double c = (p.x() - o.x()) * (q.y() - o.y()) - (p.y() - o.y()) * (q.x() - o.x());
        return (c > 0) - (c < 0);
    };
    auto within = [](QPointF o, QPointF p, QPointF q) {  // q on the line o-p: between them?
        return std::min(o.x(), p.x()) <= q.x() && q.x() <= std::max(o.x(), p.x()) && std::min(o.y(), p.y()) <= q.y() &&
               q.y() <= std::max(o.y(), p.y());
    };
    const int d1 = side(b1, b2, a1), d2 = side(b1, b2, a2), d3 = side(a1, a2, b1), d4 = side(a1, a2, b2);
    if (d1 * d2 < 0 && d3 * d4 < 0) return true;
    // One running along the other; ends that merely meet do not count.
    return d1 == 0 && d2 == 0 && (within(b1, b2, a1) || within(b1, b2, a2) || within(a1, a2, b1));
}

bool StrokeMeetsRect(const TFigureStroke& stroke, const QRectF& r)
{
    const double half = stroke.Width / 2.0;
    return PolylineMeetsRect(stroke.Points, r.adjusted(-half, -half, half, half));
}

bool TLabelSpace::IsFree(const QRect& cell, const QRect& within, const TCheck& check) const
{
    if (!(within.isEmpty() ? kPicture : within).contains(cell) || !kPicture.contains(cell)) return false;
    const QRect spaced = cell.adjusted(-kTextGapX, -kTextGapY, kTextGapX, kTextGapY);
    const TFigureLayout& drawn = C.Drawn();
    for (const TFigureText& t : drawn.Texts)
        if (t.Cell.intersects(spaced)) return false;
    for (const QRect& r : Reserved)
        if (r.intersects(spaced)) return false;
    const QRectF ink = TextInk(cell).adjusted(-kInkGap, -kInkGap, kInkGap, kInkGap);
    for (const QRect& head : drawn.ArrowHeads)
        if (QRectF(head).intersects(ink)) return false;
    for (const QRect& hatch : drawn.Hatches)
        if (QRectF(hatch).intersects(ink)) return false;
    for (const TFigureStroke& s : drawn.Strokes)
        if (s.Kind != skGrid && !(IgnoreDashed && s.Kind == skDashed) && StrokeMeetsRect(s, ink)) return false;
    for (const QPolygonF& curve : Curves)
        if (PolylineMeetsRect(curve, ink)) return false;
    return !check || check(cell);
}

std::optional<QRect> TLabelSpace::FirstFree(std::span<const QRect> cells, const QRect& within, int reach,
                                            const TCheck& check, const QRect& around) const
{
    for (const QRect& cell : cells)
        if (IsFree(cell, within, check)) return cell;
    if (cells.empty() || reach <= 0) return std::nullopt;
    // Places 3 pixels apart around the element, nearest first.
    const QRect target = around.isEmpty() ? cells.front() : around;
    const QSize size = cells.front().size();
    const QPoint centre = target.center() - QPoint(size.width() / 2, size.height() / 2);
    const int rx = reach + size.width() / 2 + target.width() / 2, ry = reach + size.height() / 2 + target.height() / 2;
    std::vector<std::pair<double, QRect>> places;
    for (int dy = -ry; dy <= ry; dy += 3)
        for (int dx = -rx; dx <= rx; dx += 3) {
            const QRect cell(centre + QPoint(dx, dy), size);
            const double dxr = std::max({target.left() - cell.right(), 0, cell.left() - target.right()});
            const double dyr = std::max({target.top() - cell.bottom(), 0, cell.top() - target.bottom()});
            const double distance = std::hypot(dxr, dyr);
            if (distance <= reach) places.emplace_back(distance + 0.001 * std::hypot(dx, dy), cell);
        }
    std::sort(places.begin(), places.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [distance, cell] : places)
        if (IsFree(cell, within, check)) return cell;
    return std::nullopt;
}

QRect TLabelSpace::Place(std::span<const QPoint> corners, std::string_view text, int size, bool bold, TRgb colour,
                         const QRect& within, const QRect& anchor, int reach, const TCheck& check)
{
    const QSize extent(C.TextWidth(text, size, bold), C.TextHeight(text, size, bold));
    std::vector<QRect> cells;
    cells.reserve(corners.size());
    for (const QPoint& p : corners) cells.emplace_back(p, extent);
    QRect cell;
    if (const std::optional<QRect> free = FirstFree(cells, within, reach, check, anchor)) {
        cell = *free;
    } else {
        const QRect area = within.isEmpty() ? kPicture : within;
        const QPoint p = corners.empty() ? anchor.topLeft() : corners.front();
        cell = QRect(std::clamp(p.x(), area.left(), std::max(area.left(), area.right() + 1 - extent.width())),
                     std::clamp(p.y(), area.top(), std::max(area.top(), area.bottom() + 1 - extent.height())),
                     extent.width(), extent.height());
    }
    C.DrawLabel(cell.x(), cell.y(), text, size, bold, colour);
    C.AnchorLast(anchor);
    return cell;
}

}  // namespace kv
