// The machinery under the page layout: fonts measured on the target device,
// text broken into lines, the report cut into units that never split, and
// the units poured onto pages. Positions are in points (1/72 inch) from the
// top-left corner of the page; painting converts them to device pixels.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include <QColor>
#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QRectF>
#include <QString>

#include "print/style.h"

namespace kv::print {

// A4 with the report's margins: 2,0 cm top, bottom and left, 1,8 cm right.
inline constexpr double kPageWidth = 595.276;
inline constexpr double kPageHeight = 841.89;
inline constexpr double kMarginTop = style::kMarginTop;
inline constexpr double kMarginBottom = style::kMarginBottom;
inline constexpr double kMarginLeft = style::kMarginLeft;
inline constexpr double kMarginRight = style::kMarginRight;
inline constexpr double kTextWidth = kPageWidth - kMarginLeft - kMarginRight;
inline constexpr double kBodyTop = kMarginTop;
inline constexpr double kBodyBottom = kPageHeight - kMarginBottom;

// The fonts of the document.
enum TFontId {
    fBody,
    fBold,
    fHeading1,
    fHeading2,
    fFormula,
    fTable,
    fTableBold,
    fCaption,
    fHeader,
    fPageNumber,
    fTitle,
    fSubtitle,
    fProject,
    fContentsTitle,
    fFontCount
};

// The fonts, measured on one paint device.
class TFonts {
public:
    explicit TFonts(QPaintDevice& device);
    const QFont& Font(TFontId id) const { return Fonts[id]; }
    const QFont& RaisedFont(TFontId id) const { return Raised[id]; }
    // Device pixels per point of the device.
    double PixelsPerPoint() const { return Scale; }
    // The width of the text; the parts between kRaise and kLower are set as
    // exponents, smaller and raised.
    double Width(TFontId id, const QString& text) const;
    double Ascent(TFontId id) const { return Metrics[id].ascent() / Scale; }
    double LineHeight(TFontId id) const { return Metrics[id].lineSpacing() / Scale; }
    // The text broken into lines no wider than `width`: at blanks, and
    // inside a word only when the word alone is wider than a line. Runs of
    // blanks inside a line are kept; none begins or ends a line. Always at
    // least one line.
    std::vector<QString> Wrap(TFontId id, const QString& text, double width) const;
    // The width of the widest word (blank-separated) of the text.
    double WidestWord(TFontId id, const QString& text) const;

private:
    double Scale = 1;
    std::array<QFont, fFontCount> Fonts, Raised;
    std::vector<QFontMetricsF> Metrics, RaisedMetrics;
};

// Marks around an exponent in a text of the layout (private-use characters
// no report text holds); painting sets what is between them raised.
inline constexpr char16_t kRaise = u'\uE000';
inline constexpr char16_t kLower = u'\uE001';
// The text without the exponent marks.
QString Unmarked(QString text);
// Exponents as a share of the font size and the raise of their baseline
// as a share of the font's ascent.
inline constexpr double kRaisedSize = 0.7;
inline constexpr double kRaisedShift = 0.4;

// One thing painted on a page.
struct TItem {
    enum TKind { Label, Fill, Frame, Line, Figure, Image };
    TKind Kind = Label;
    QRectF Box;           // Fill, Frame, Figure, Image: the rectangle; Line: from top-left to bottom-right
    QPointF At;           // Text: the left end of its baseline (the right end when RightAligned)
    QString Text;         // Text: the text; Figure: the drawing name
    TFontId Font = fBody;
    QColor Colour = Qt::black;
    double Pen = 0.5;     // Frame, Line: line width in points
    bool RightAligned = false;
    bool Dotted = false;  // Line: a dotted leader
    int PageOf = -1;      // Text: when >= 0, filled at painting with the page number of that heading
};

// A piece of the document that stays on one page: a line of text, a table
// row, a heading, a figure with its caption. Item positions are relative to
// the unit's top-left corner at the left margin.
struct TUnit {
    double Height = 0;
    double SpaceBefore = 0;    // dropped at the top of a page
    std::vector<TItem> Items;
    bool KeepWithNext = false; // never the last unit of a page when a unit follows
    bool Space = false;        // an empty line: only space, dropped at the top of a page
    int RepeatHeader = -1;     // a table row: the index of its table's header unit, repeated on a new page
    int Heading = -1;          // a heading: its index in the contents
    int Block = -1;            // the report block it sets (-1 none)
    int Row = -1;              // a table row: its index in the block's rows
    double Shrinkable = 0;     // a figure: the height of its drawing, which may shrink to kLeastFigureScale
    bool Floatable = false;    // text, a table row or a section heading: may move ahead of a figure that does not fit
    bool PageBreakBefore = false;  // starts a new page (an appendix)
};

// The least a figure shrinks to fit the rest of a page: none, for its
// texts are set for the full width (kFigureMinTextPoints) and would crowd
// a smaller picture.
inline constexpr double kLeastFigureScale = 1;

// Where each unit landed: its page (0-based) and its top in points; a
// space dropped at the top of a page gets page -1.
struct TPlacement {
    std::vector<int> Pages;
    std::vector<double> Tops;
    std::vector<double> Scales;       // a figure: the scale it was set at
    std::vector<std::size_t> Order;   // the units in the order they were placed
};

// The units poured onto pages from `firstPage` on, each page's items in
// `pages`. Returns for every heading index the page (0-based) it landed on;
// `placement`, when given, receives where every unit landed.
std::vector<int> Paginate(const std::vector<TUnit>& units, std::vector<std::vector<TItem>>& pages,
                          std::size_t firstPage, TPlacement* placement = nullptr);

// Paints one page's items; `headingPages` gives the numbers of contents
// entries. `drawFigure` paints a drawing into a rectangle in device pixels.
using TFigurePainter = std::function<void(QPainter&, const QString& name, const QRectF& target)>;
void PaintItems(QPainter& painter, const TFonts& fonts, const std::vector<TItem>& items, const QImage& logo,
                const std::vector<int>& headingPages, const TFigurePainter& drawFigure);

}  // namespace kv::print
