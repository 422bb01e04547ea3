// The seven schematic drawings of a calculation and the canvas primitives
// they are built from.
//
// Every figure is a 1100 x 720 picture, drawn with QPainter either on a
// 24-bit QImage of its own or, as vector graphics, onto a caller's painter
// (the viewer, the SVG files, the printed report). Text needs a running
// QGuiApplication (the command line and the tests start one on the
// "offscreen" platform).
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <QImage>
#include <QPainter>
#include <QPolygonF>

#include "calc/input.h"
#include "calc/results.h"

namespace kv {

inline constexpr int kFigureWidth = 1100;
inline constexpr int kFigureHeight = 720;

class TCanvas;

// A figure routine draws its whole figure on a canvas whose figure has begun.
using TFigureRoutine = void (*)(TCanvas&, const TInput&, const TResults&);

// The seven figures, one source file each.
void DrawBuildingFigure(TCanvas& c, const TInput& in, const TResults& r);
void DrawSnowFigure(TCanvas& c, const TInput& in, const TResults& r);
void DrawWindZonesFigure(TCanvas& c, const TInput& in, const TResults& r);
void DrawWindFrameFigure(TCanvas& c, const TInput& in, const TResults& r);
void DrawSpectrumFigure(TCanvas& c, const TInput& in, const TResults& r);
void DrawSeismicFigure(TCanvas& c, const TInput& in, const TResults& r);
void DrawEarthFigure(TCanvas& c, const TInput& in, const TResults& r);

// A figure: its name (the key of report figure lines and of the drawings
// list), its caption in the drawings list, and its routine.
struct TFigure {
    std::string_view Name;
    std::string_view Caption;
    TFigureRoutine Routine;
};

// The figures in the order of the drawings list.
inline constexpr std::array<TFigure, 7> Figures{{
    {"building", "Shema građevine", DrawBuildingFigure},
    {"snow", "Snijeg", DrawSnowFigure},
    {"windzones", "Zone vjetra", DrawWindZonesFigure},
    {"windframe", "Vjetar na okvir", DrawWindFrameFigure},
    {"spectrum", "Spektar odziva", DrawSpectrumFigure},
    {"seismic", "Potresne sile", DrawSeismicFigure},
    {"earth", "Podrumski zid", DrawEarthFigure},
}};

// The names and the captions of the figures alone, in the same order.
inline constexpr std::array<std::string_view, Figures.size()> FigureNames = [] {
    std::array<std::string_view, Figures.size()> names{};
    for (std::size_t i = 0; i < Figures.size(); ++i) names[i] = Figures[i].Name;
    return names;
}();
inline constexpr std::array<std::string_view, Figures.size()> FigureCaptions = [] {
    std::array<std::string_view, Figures.size()> captions{};
    for (std::size_t i = 0; i < Figures.size(); ++i) captions[i] = Figures[i].Caption;
    return captions;
}();

// The caption of figure `name`; an unknown name stands for itself.
std::string_view FigureCaption(std::string_view name);

// A text drawn in a figure: its cell (advance width x line height) in
// figure pixels, for a label turned upright the turned cell; the element it
// labels (empty: none named) and the panel it belongs to (empty: the whole
// picture); its place in the drawing order.
struct TFigureText {
    QRect Cell;
    std::string Text;
    QRect Anchor;
    QRect Region;
    int Seq = 0;
    int Pixels = 0;  // the height of its font in figure pixels
};

// What a stroke is, for the layout rules: grid lines may pass under texts,
// no other stroke may.
enum TStrokeKind { skLine, skDashed, skArrow, skCurve, skLeader, skGrid };

// A line, an arrow's shaft, a polyline or a polygon's outline, in figure
// pixels, with its pen width.
struct TFigureStroke {
    QPolygonF Points;
    int Width = 1;
    TStrokeKind Kind = skLine;
    QRect Region;
    int Seq = 0;
};

// A white ground laid under later texts: the strokes drawn before it inside
// it are hidden there.
struct TFigureGround {
    QRect Box;
    int Seq = 0;
};

// The geometry of a figure as numbers, so that its layout can be checked
// and its labels placed clear of what is drawn: every text cell, arrowhead,
// stroke, hatched area and white ground in drawing order, and the world
// mapping in force at the end of the figure.
struct TFigureLayout {
    std::vector<TFigureText> Texts;
    std::vector<QRect> ArrowHeads;
    std::vector<TFigureStroke> Strokes;
    std::vector<QRect> Hatches;
    std::vector<TFigureGround> Grounds;
    double FigScale = 0, FigOriginX = 0, FigBaseY = 0;
};

// No text of a figure in a printed report (PDF or Word) is smaller than this.
inline constexpr double kFigureMinTextPoints = 7;

// The least font height, in figure pixels, of a figure printed `widthPoints`
// wide whose texts print at no less than kFigureMinTextPoints (0 for a
// width that is not positive).
int PrintedMinTextPixels(double widthPoints);

// Draws the figure called `name` (exact, case-sensitive) into `bitmap`,
// whatever its size and format before. An unknown name gives a picture with
// the message "Nepoznat crtež: " + name. With `layout`, the figure's
// geometry is recorded there as well. Labels smaller than `minTextPixels`
// are enlarged to that height (see PrintedMinTextPixels). Throws TKvError
// only when no QGuiApplication is running.
void DrawFigure(std::string_view name, QImage& bitmap, const TInput& input, const TResults& results,
                TFigureLayout* layout = nullptr, int minTextPixels = 0);

// Draws the same figure with the same strokes as vector graphics onto
// `painter`, its 1100 x 720 picture scaled into `target` (in the painter's
// coordinates) and clipped to it. Text scales with the figure; labels that
// would come out smaller than `minTextPoints` on the device are enlarged to
// that size (0: none). The painter's state is restored afterwards. With
// `layout`, the figure's geometry is recorded there in figure pixels. Throws
// TKvError only when no QGuiApplication is running.
void DrawFigure(std::string_view name, QPainter& painter, const QRectF& target, const TInput& input,
                const TResults& results, double minTextPoints = 0, TFigureLayout* layout = nullptr);

// The message of a figure that has no results to be drawn from.
inline constexpr std::string_view kNoResultsMessage = "Nema rezultata - pritisnite Proračunaj (F9).";

// The picture of figure `name` while there are no results to draw it from
// (before the first calculation, after a failed one, or after a change on
// the pages): the white 1100 x 720 figure with its frame, its caption as the
// title and kNoResultsMessage in the middle. The same two forms as
// DrawFigure.
void DrawNoResults(std::string_view name, QImage& bitmap);
void DrawNoResults(std::string_view name, QPainter& painter, const QRectF& target);

struct TRgb {
    int R, G, B;
};

inline constexpr TRgb kDimensionGrey{128, 128, 128};
inline constexpr TRgb kLabelNavy{16, 32, 64};
inline constexpr TRgb kTitleBlue{32, 64, 120};
// Wind pressure on a surface is red and suction blue in every figure, in
// its lines, arrows and values (darker) and its areas (lighter); the arrows
// that show where the wind comes from are dark grey.
inline constexpr TRgb kPressureRed{200, 40, 40};
inline constexpr TRgb kSuctionBlue{30, 90, 200};
inline constexpr TRgb kPressureFill{255, 220, 214};
inline constexpr TRgb kSuctionFill{208, 226, 255};
inline constexpr TRgb kWindArrow{72, 72, 72};

// The drawing context of one figure: its painter (on a bitmap of its own, or
// a caller's painter scaled to a target rectangle), the world mapping of the
// figures drawn in metres (x to the right, y upward) and the record of what
// has been drawn. A figure that uses MapX/MapY sets FigScale, FigOriginX and
// FigBaseY first; BeginFigure clears them.
class TCanvas {
public:
    TCanvas() = default;
    TCanvas(const TCanvas&) = delete;
    TCanvas& operator=(const TCanvas&) = delete;
    ~TCanvas();

    double FigScale = 0;    // pixels per metre
    double FigOriginX = 0;  // pixel column of world x = 0
    double FigBaseY = 0;    // pixel row of world y = 0

    // Makes `bitmap` a white 1100 x 720 RGB888 picture and the target of
    // every primitive below. Labels are at least `minTextPixels` high.
    void BeginFigure(QImage& bitmap, int minTextPixels = 0);
    // Makes the 1100 x 720 figure area, scaled into `target`, the target of
    // every primitive below on a caller's painter, whose state EndFigure
    // restores. Labels print at no less than `minTextPoints` on the device.
    void BeginFigure(QPainter& painter, const QRectF& target, double minTextPoints);
    // Finishes painting; the bitmap then holds the figure.
    void EndFigure();
    QPainter& Painter() { return *Paint; }
    // True while the figure is drawn as vector graphics onto a caller's painter.
    bool IsVector() const { return Vector; }
    // Hands what the figure drew (see Drawn) to `layout` when the figure
    // ends (none: kept to the canvas).
    void RecordLayout(TFigureLayout* layout) { Layout = layout; }
    // Every text, arrowhead, stroke and hatched area drawn since BeginFigure.
    const TFigureLayout& Drawn() const { return Record; }
    // The panel that what is drawn from now on belongs to (empty: the whole
    // picture), for the layout rules.
    void SetRegion(const QRect& region) { Region = region; }
    // Names the element that the last text drawn labels.
    void AnchorLast(const QRect& element);

    int MapX(double x) const;  // world metres to pixel column
    int MapY(double y) const;  // world metres (upward) to pixel row
    // The same point unrounded, for smooth curves drawn through many points.
    QPointF MapF(double x, double y) const;

    // Text with the top-left corner of its cell at (x, y), in Arial.
    void DrawLabel(int x, int y, std::string_view text, int size, bool bold, TRgb colour);
    // Text centred on (x, y).
    void DrawLabelCentered(int x, int y, std::string_view text, int size, bool bold, TRgb colour);
    // Figure title centred on row 22.
    void DrawTitle(std::string_view text);
    // Width and height of a text cell.
    int TextWidth(std::string_view text, int size, bool bold);
    int TextHeight(std::string_view text, int size, bool bold);

    void DrawLine(int x1, int y1, int x2, int y2, TRgb colour, int width, TStrokeKind kind = skLine);
    // A thin line from a text to the element it labels.
    void DrawLeader(int x1, int y1, int x2, int y2, TRgb colour) { DrawLine(x1, y1, x2, y2, colour, 1, skLeader); }
    // A white ground under texts drawn after it.
    void Erase(const QRect& box);
    void DrawDashed(int x1, int y1, int x2, int y2, TRgb colour);
    // Shaft and a filled triangular head at (x2, y2); no head when the ends
    // coincide.
    void DrawArrow(int x1, int y1, int x2, int y2, TRgb colour, int width);
    void DimensionH(int x1, int x2, int y, std::string_view text);
    // On a line shorter than the text is high the label stands above the
    // line's upper end, or below its lower end when `below`. Where it would
    // reach past `rightLimit` it turns upright along the line, or, when
    // `levelPastShortLine` and the line is shorter than the text is wide,
    // stands level above (below) that end, ending at `rightLimit` (for a
    // caller that keeps that place free). True when the label turned upright.
    bool DimensionV(int x, int y1, int y2, std::string_view text, int rightLimit = kFigureWidth - 2,
                    bool below = false, bool levelPastShortLine = false);
    // Rectangle without its right and bottom edges: outline of width 1 in
    // `pen`, interior in `fill`.
    void FillBox(int x1, int y1, int x2, int y2, TRgb fill, TRgb pen);
    // Backward-diagonal hatch over the rectangle, both corners included,
    // without outline; the gaps keep what lies beneath.
    void HatchBox(int x1, int y1, int x2, int y2, TRgb colour);

    // Solid polyline, polygon and disk, for the charts and load diagrams.
    void DrawPolyline(const QPolygon& points, TRgb colour, int width);
    void DrawPolyline(const QPolygonF& points, TRgb colour, int width);
    void DrawPolygon(const QPolygon& points, TRgb fill, TRgb pen, int width);
    void DrawPolygon(const QPolygonF& points, TRgb fill, TRgb pen, int width);
    void DrawDisk(int x1, int y1, int x2, int y2, TRgb colour, int penWidth);
    void DrawFrameRect(int x1, int y1, int x2, int y2, TRgb pen, int width);

private:
    QFont Font(int size, bool bold) const;
    void SetPen(TRgb colour, int width, Qt::PenStyle style = Qt::SolidLine);
    void Stroke(QPolygonF points, int width, TStrokeKind kind);
    void AddText(const QRect& cell, std::string_view text, const QFont& font);

    std::optional<QPainter> Own;  // the painter of a bitmap figure
    QPainter* Paint = nullptr;    // the painter in use: Own's or the caller's
    bool Vector = false;
    TFigureLayout* Layout = nullptr;
    TFigureLayout Record;
    QRect Region;
    int Seq = 0;
    int MinPixels = 0;            // smallest font height in figure pixels
};

// Height of the roof line above ground at x metres from the left wall; x is
// not clamped (overhangs lie outside 0..B).
double RoofHeightAt(const TInput& input, const TResults& results, double x);

// Which of n evenly spaced levels (1 .. n, `pitch` pixels apart) carry a
// label `needed` pixels high: all of them when they fit; otherwise every k-th
// from the first with k the smallest step that fits, and the last, for which
// the regular one just below it gives way when they would be closer than k.
bool IsLabelledLevel(int level, int n, double pitch, int needed);

// Nearest integer, halves to the even neighbour.
int RoundEven(double x);

// FormatNum(decimals, x), with more decimals (up to 6) while a value that is
// not zero would read as zero.
std::string FormatNonZero(int decimals, double x);

}  // namespace kv
