// Free places for the labels of a figure: inside the picture or a panel of
// it, clear of every text, arrowhead, stroke and hatched area drawn so far,
// of room reserved for what comes later and of obstacle curves. The value
// labels of the wall, the zone plan and the charts are all placed through it,
// with the same margins.
#pragma once

#include <functional>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "draw/draw.h"

namespace kv {

// The part of a text cell its glyphs cover: the cell less its blank border.
QRectF TextInk(const QRect& cell);

// Whether the segment from a to b passes through r (edges included).
bool SegmentMeetsRect(QPointF a, QPointF b, const QRectF& r);

// Whether the segments a1-a2 and b1-b2 cross or overlap (ends that meet do
// not count).
bool SegmentsCross(QPointF a1, QPointF a2, QPointF b1, QPointF b2);

// Whether a stroke passes through r, its pen width counted.
bool StrokeMeetsRect(const TFigureStroke& stroke, const QRectF& r);

class TLabelSpace {
public:
    explicit TLabelSpace(TCanvas& c) : C(c) {}

    // Room kept for something drawn later.
    void Reserve(const QRect& box) { Reserved.push_back(box); }
    // A curve that labels keep out of (one drawn later, or a line that is
    // not drawn at all but that a label must not hide).
    void AddCurve(const QPolygonF& curve) { Curves.push_back(curve); }
    void ClearCurves() { Curves.clear(); }

    // Dashed lines may pass under the labels (which then lie on a white
    // ground that hides them).
    void SetIgnoreDashed(bool ignore) { IgnoreDashed = ignore; }

    // A further condition a place must meet.
    using TCheck = std::function<bool(const QRect&)>;

    // Whether a text cell there lies inside `within` (empty: the picture)
    // and clear of everything above.
    bool IsFree(const QRect& cell, const QRect& within, const TCheck& check = {}) const;

    // The first free of `cells`; else the free place for a cell of their
    // size nearest `around` (empty: the first cell), at most `reach` pixels
    // from it; else none.
    std::optional<QRect> FirstFree(std::span<const QRect> cells, const QRect& within, int reach,
                                   const TCheck& check = {}, const QRect& around = {}) const;

    // Draws `text` with the top-left corner of its cell at the first free
    // of `corners` (or the free place nearest `anchor`, as FirstFree), or at the
    // first corner moved inside `within` when there is none, and names
    // `anchor` as the element it labels. Returns its cell.
    QRect Place(std::span<const QPoint> corners, std::string_view text, int size, bool bold, TRgb colour,
                const QRect& within, const QRect& anchor, int reach = 40, const TCheck& check = {});

private:
    TCanvas& C;
    std::vector<QRect> Reserved;
    std::vector<QPolygonF> Curves;
    bool IgnoreDashed = false;
};

}  // namespace kv
