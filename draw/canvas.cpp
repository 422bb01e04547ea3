// Canvas primitives shared by the figures.
#include <algorithm>
#include <cmath>
#include <numbers>

#include <QFontMetrics>

#include "draw/draw.h"

#include "calc/report.h"
#include "fileio/utf8text.h"

namespace kv {
namespace {

QColor ToColor(TRgb c) { return QColor(c.R, c.G, c.B); }


// Font height in pixels of a point size on a 96-dpi canvas, rounded the way
// the classic desktop font mapping does (MulDiv(size, 96, 72)).
int PixelHeight(int size) { return static_cast<int>(std::floor(size * 96.0 / 72.0 + 0.5)); }

// Axis-parallel strokes are drawn pixel-exact; slanted ones are smoothed,
// with integer coordinates on pixel centres.
class TSmooth {
public:
    TSmooth(QPainter& p, bool on) : P(p), On(on)
    {
        if (!On) return;
        P.save();
        P.setRenderHint(QPainter::Antialiasing, true);
        P.translate(0.5, 0.5);
    }
    ~TSmooth()
    {
        if (On) P.restore();
    }
    TSmooth(const TSmooth&) = delete;
    TSmooth& operator=(const TSmooth&) = delete;

private:
    QPainter& P;
    bool On;
};

// Points of a curve kept finite and within reach of the rasteriser, as
// RoundEven keeps the integer points: a record without a calculation may
// give 0/0 or infinite scales.
QPolygonF Finite(const QPolygonF& points)
{
    QPolygonF out;
    out.reserve(points.size());
    for (const QPointF& p : points) {
        auto clean = [](double v) { return std::isnan(v) ? 0.0 : std::clamp(v, -1.0e6, 1.0e6); };
        out << QPointF(clean(p.x()), clean(p.y()));
    }
    return out;
}

}  // namespace

int RoundEven(double x)
{
    if (std::isnan(x)) return 0;
    // Far beyond any canvas; keeps the conversion defined for absurd input.
    x = std::clamp(x, -1.0e6, 1.0e6);
    return static_cast<int>(std::nearbyint(x));
}

std::string FormatNonZero(int decimals, double x)
{
    std::string text = FormatNum(decimals, x);
    auto readsZero = [](const std::string& t) { return t.find_first_of("123456789") == std::string::npos; };
    while (x != 0 && std::isfinite(x) && readsZero(text) && decimals < 6) text = FormatNum(++decimals, x);
    return text;
}

bool IsLabelledLevel(int level, int n, double pitch, int needed)
{
    if (level < 1 || level > n) return false;
    if (!(pitch > 0)) return level == 1 || level == n;
    const int step = std::max(1, static_cast<int>(std::ceil(needed / pitch - 1e-9)));
    if (level == 1 || level == n) return true;
    return (level - 1) % step == 0 && n - level >= step;
}

double RoofHeightAt(const TInput& input, const TResults& results, double x)
{
    const double t = std::tan(input.RoofAngle * std::numbers::pi / 180.0);
    switch (input.RoofType) {
    case rtFlat: return results.he;
    case rtMonopitch: return results.he + x * t;
    default: return x <= input.B / 2 ? results.he + x * t : results.he + (input.B - x) * t;
    }
}

TCanvas::~TCanvas() { EndFigure(); }

int PrintedMinTextPixels(double widthPoints)
{
    if (!(widthPoints > 0)) return 0;
    return static_cast<int>(std::clamp(std::ceil(kFigureMinTextPoints * kFigureWidth / widthPoints - 1e-9), 0.0, 1000.0));
}

void TCanvas::BeginFigure(QImage& bitmap, int minTextPixels)
{
    EndFigure();
    if (bitmap.width() != kFigureWidth || bitmap.height() != kFigureHeight ||
        bitmap.format() != QImage::Format_RGB888)
        bitmap = QImage(kFigureWidth, kFigureHeight, QImage::Format_RGB888);
    bitmap.setDotsPerMeterX(3780);  // 96 dpi
    bitmap.setDotsPerMeterY(3780);
    bitmap.fill(Qt::white);
    FigScale = FigOriginX = FigBaseY = 0;
    Record = {};
    Own.emplace(&bitmap);
    Paint = &*Own;
    MinPixels = std::clamp(minTextPixels, 0, 1000);
    Paint->setRenderHint(QPainter::TextAntialiasing, true);
}

void TCanvas::BeginFigure(QPainter& painter, const QRectF& target, double minTextPoints)
{
    EndFigure();
    FigScale = FigOriginX = FigBaseY = 0;
    Record = {};
    Paint = &painter;
    Vector = true;
    painter.save();
    painter.translate(target.topLeft());
    painter.scale(target.width() / kFigureWidth, target.height() / kFigureHeight);
    painter.setClipRect(QRectF(0, 0, kFigureWidth, kFigureHeight), Qt::IntersectClip);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    // Points on the device of one figure pixel.
    const QTransform t = painter.deviceTransform();
    const double dpi = painter.device() ? painter.device()->logicalDpiY() : 72.0;
    const double pointsPerPixel = std::hypot(t.m21(), t.m22()) * 72.0 / std::max(1.0, dpi);
    MinPixels = 0;
    if (minTextPoints > 0 && pointsPerPixel > 0 && std::isfinite(pointsPerPixel))
        MinPixels = static_cast<int>(std::clamp(std::ceil(minTextPoints / pointsPerPixel - 1e-9), 0.0, 1000.0));
}

void TCanvas::EndFigure()
{
    if (Layout) {
        *Layout = std::move(Record);
        Layout->FigScale = FigScale;
        Layout->FigOriginX = FigOriginX;
        Layout->FigBaseY = FigBaseY;
        Layout = nullptr;
    }
    Record = {};
    Region = {};
    Seq = 0;
    if (Own) {
        Own->end();
        Own.reset();
    } else if (Paint) {
        Paint->restore();
    }
    Paint = nullptr;
    Vector = false;
    MinPixels = 0;
}

void TCanvas::Stroke(QPolygonF points, int width, TStrokeKind kind)
{
    Record.Strokes.push_back({std::move(points), std::max(1, width), kind, Region, ++Seq});
}

void TCanvas::AddText(const QRect& cell, std::string_view text, const QFont& font)
{
    Record.Texts.push_back({cell, std::string(text), {}, Region, ++Seq, font.pixelSize()});
}

void TCanvas::AnchorLast(const QRect& element)
{
    if (!Record.Texts.empty()) Record.Texts.back().Anchor = element;
}

void TCanvas::Erase(const QRect& box)
{
    Paint->fillRect(box, Qt::white);
    Record.Grounds.push_back({box, ++Seq});
}

int TCanvas::MapX(double x) const { return RoundEven(x * FigScale + FigOriginX); }
int TCanvas::MapY(double y) const { return RoundEven(FigBaseY - y * FigScale); }
QPointF TCanvas::MapF(double x, double y) const { return {x * FigScale + FigOriginX, FigBaseY - y * FigScale}; }

QFont TCanvas::Font(int size, bool bold) const
{
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(std::max({1, PixelHeight(size), MinPixels}));
    font.setBold(bold);
    return font;
}

void TCanvas::SetPen(TRgb colour, int width, Qt::PenStyle style)
{
    QPen pen(ToColor(colour));
    pen.setWidth(std::max(1, width));
    pen.setStyle(style);
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::RoundJoin);
    Paint->setPen(pen);
}

int TCanvas::TextWidth(std::string_view text, int size, bool bold)
{
    return QFontMetrics(Font(size, bold), Paint->device()).horizontalAdvance(FromUtf8(text));
}

int TCanvas::TextHeight(std::string_view, int size, bool bold)
{
    return QFontMetrics(Font(size, bold), Paint->device()).height();
}

void TCanvas::DrawLabel(int x, int y, std::string_view text, int size, bool bold, TRgb colour)
{
    const QFont font = Font(size, bold);
    Paint->setFont(font);
    Paint->setBrush(Qt::NoBrush);
    Paint->setBackgroundMode(Qt::TransparentMode);
    Paint->setPen(ToColor(colour));
    const QFontMetrics metrics(font, Paint->device());
    const QString s = FromUtf8(text);
    Paint->drawText(QPoint(x, y + metrics.ascent()), s);
    AddText(QRect(x, y, metrics.horizontalAdvance(s), metrics.height()), text, font);
}

void TCanvas::DrawLabelCentered(int x, int y, std::string_view text, int size, bool bold, TRgb colour)
{
    const QFontMetrics metrics(Font(size, bold), Paint->device());
    const int w = metrics.horizontalAdvance(FromUtf8(text));
    const int h = metrics.height();
    DrawLabel(x - w / 2, y - h / 2, text, size, bold, colour);
}

void TCanvas::DrawTitle(std::string_view text)
{
    DrawLabelCentered(kFigureWidth / 2, 22, text, 14, true, kTitleBlue);
}

void TCanvas::DrawLine(int x1, int y1, int x2, int y2, TRgb colour, int width, TStrokeKind kind)
{
    if (x1 == x2 && y1 == y2) return;  // a line of no length leaves no mark
    SetPen(colour, width);
    TSmooth smooth(*Paint, x1 != x2 && y1 != y2);
    Paint->drawLine(x1, y1, x2, y2);
    Stroke(QPolygonF({QPointF(x1, y1), QPointF(x2, y2)}), width, kind);
}

void TCanvas::DrawDashed(int x1, int y1, int x2, int y2, TRgb colour)
{
    SetPen(colour, 1, Qt::CustomDashLine);
    QPen pen = Paint->pen();
    pen.setDashPattern({6, 4});
    Paint->setPen(pen);
    TSmooth smooth(*Paint, x1 != x2 && y1 != y2);
    Paint->drawLine(x1, y1, x2, y2);
    SetPen(colour, 1);
    Stroke(QPolygonF({QPointF(x1, y1), QPointF(x2, y2)}), 1, skDashed);
}

void TCanvas::DrawArrow(int x1, int y1, int x2, int y2, TRgb colour, int width)
{
    DrawLine(x1, y1, x2, y2, colour, width, skArrow);
    if (x1 == x2 && y1 == y2) return;
    const double a = std::atan2(double(y2 - y1), double(x2 - x1));
    const double L = 2.0 * width + 9;
    const double W = width + 4.0;
    const double c = std::cos(a), s = std::sin(a);
    QPolygon head;
    head << QPoint(x2, y2)
         << QPoint(RoundEven(x2 - L * c + W * s), RoundEven(y2 - L * s - W * c))
         << QPoint(RoundEven(x2 - L * c - W * s), RoundEven(y2 - L * s + W * c));
    SetPen(colour, 1);
    Paint->setBrush(ToColor(colour));
    {
        TSmooth smooth(*Paint, true);
        Paint->drawPolygon(head);
    }
    Paint->setBrush(Qt::NoBrush);
    Record.ArrowHeads.push_back(head.boundingRect());
}

void TCanvas::DimensionH(int x1, int x2, int y, std::string_view text)
{
    DrawLine(x1, y, x2, y, kDimensionGrey, 1);
    DrawLine(x1, y - 6, x1, y + 6, kDimensionGrey, 1);
    DrawLine(x2, y - 6, x2, y + 6, kDimensionGrey, 1);
    // Centred 12 pixels below the line, its letters clear of the ticks.
    const int h = TextHeight(text, 9, false);
    DrawLabel((x1 + x2) / 2 - TextWidth(text, 9, false) / 2, std::max(y + 12 - h / 2, y + 5), text, 9, false,
              kLabelNavy);
}

bool TCanvas::DimensionV(int x, int y1, int y2, std::string_view text, int rightLimit, bool below,
                         bool levelPastShortLine)
{
    DrawLine(x, y1, x, y2, kDimensionGrey, 1);
    DrawLine(x - 6, y1, x + 6, y1, kDimensionGrey, 1);
    DrawLine(x - 6, y2, x + 6, y2, kDimensionGrey, 1);
    const int w = TextWidth(text, 9, false), h = TextHeight(text, 9, false);
    const int end = below ? std::max(y1, y2) + 3 : std::min(y1, y2) - 3 - h;
    if (x + 6 + w <= rightLimit) {
        // Beside the middle of the line, or above its upper end where the
        // line is shorter than the text is high.
        DrawLabel(x + 6, std::abs(y2 - y1) >= h + 6 ? (y1 + y2) / 2 - 7 : end, text, 9, false, kLabelNavy);
        return false;
    }
    if (levelPastShortLine && std::abs(y2 - y1) < w && end >= 0 && end + h <= kFigureHeight && rightLimit - w >= 0) {
        // Upright, the label would overhang a short line at both ends:
        // level past the end instead, moved left to stay in the picture.
        DrawLabel(rightLimit - w, end, text, 9, false, kLabelNavy);
        return false;
    }
    // No room to the right within the picture: the label turns to read
    // upward along the line instead of being cut off, beyond the ticks
    // where there is room for that.
    const QFont font = Font(9, false);
    const QFontMetrics metrics(font, Paint->device());
    const int left = x + 7 + metrics.height() <= kFigureWidth ? x + 7 : x + 4;
    // A label longer than its line overhangs it upward only: below the
    // lower end (the ground line of a height) stand the basement's loads.
    const int bottom = std::max(std::min((y1 + y2) / 2 + w / 2, std::max(y1, y2)), std::min(w, kFigureHeight));
    Paint->save();
    Paint->translate(left, bottom);
    Paint->rotate(-90);
    Paint->setFont(font);
    Paint->setBackgroundMode(Qt::TransparentMode);
    Paint->setPen(ToColor(kLabelNavy));
    Paint->drawText(QPoint(0, metrics.ascent()), FromUtf8(text));
    Paint->restore();
    AddText(QRect(left, bottom - w, metrics.height(), w), text, font);
    return true;
}

void TCanvas::FillBox(int x1, int y1, int x2, int y2, TRgb fill, TRgb pen)
{
    // Painted: columns left .. right - 1 and rows top .. bottom - 1.
    const int l = std::min(x1, x2), r = std::max(x1, x2);
    const int t = std::min(y1, y2), b = std::max(y1, y2);
    if (r - l < 1 || b - t < 1) return;
    Paint->fillRect(QRect(l, t, r - l, b - t), ToColor(fill));
    const QColor edge = ToColor(pen);
    Paint->fillRect(QRect(l, t, r - l, 1), edge);
    Paint->fillRect(QRect(l, b - 1, r - l, 1), edge);
    Paint->fillRect(QRect(l, t, 1, b - t), edge);
    Paint->fillRect(QRect(r - 1, t, 1, b - t), edge);
}

void TCanvas::HatchBox(int x1, int y1, int x2, int y2, TRgb colour)
{
    const int l = std::min(x1, x2), r = std::max(x1, x2);
    const int t = std::min(y1, y2), b = std::max(y1, y2);
    Record.Hatches.push_back(QRect(l, t, r - l + 1, b - t + 1));
    Paint->save();
    if (Vector) {
        // The same backward diagonals, 8 pixels apart, as strokes: a pattern
        // brush would reach a PDF as a bitmap. Each line x + y = k is cut to
        // the box here rather than by a clip, which an SVG file would not
        // keep; only the part within the figure is drawn.
        const int cl = std::max(l, -8), cr = std::min(r + 1, kFigureWidth + 8);
        const int ct = std::max(t, -8), cb = std::min(b + 1, kFigureHeight + 8);
        SetPen(colour, 1);
        for (int k = (cl + ct) / 8 * 8 - 9; k <= cr + cb; k += 8) {
            const int x1 = std::max(cl, k - cb), x2 = std::min(cr, k - ct);
            if (x1 < x2) Paint->drawLine(QPointF(x1, k - x1), QPointF(x2, k - x2));
        }
        Paint->restore();
        return;
    }
    Paint->setBackgroundMode(Qt::TransparentMode);
    Paint->setBrushOrigin(0, 0);
    Paint->fillRect(QRect(l, t, r - l + 1, b - t + 1), QBrush(ToColor(colour), Qt::BDiagPattern));
    Paint->restore();
}

void TCanvas::DrawPolyline(const QPolygon& points, TRgb colour, int width)
{
    SetPen(colour, width);
    Paint->setBrush(Qt::NoBrush);
    TSmooth smooth(*Paint, true);
    Paint->drawPolyline(points);
    Stroke(QPolygonF(points), width, skCurve);
}

void TCanvas::DrawPolyline(const QPolygonF& points, TRgb colour, int width)
{
    SetPen(colour, width);
    Paint->setBrush(Qt::NoBrush);
    TSmooth smooth(*Paint, true);
    const QPolygonF finite = Finite(points);
    Paint->drawPolyline(finite);
    Stroke(finite, width, skCurve);
}

void TCanvas::DrawPolygon(const QPolygonF& points, TRgb fill, TRgb pen, int width)
{
    SetPen(pen, width);
    Paint->setBrush(ToColor(fill));
    TSmooth smooth(*Paint, true);
    QPolygonF finite = Finite(points);
    Paint->drawPolygon(finite);
    Paint->setBrush(Qt::NoBrush);
    if (!finite.isEmpty()) finite << finite.front();
    Stroke(finite, width, skCurve);
}

void TCanvas::DrawPolygon(const QPolygon& points, TRgb fill, TRgb pen, int width)
{
    SetPen(pen, width);
    Paint->setBrush(ToColor(fill));
    TSmooth smooth(*Paint, true);
    Paint->drawPolygon(points);
    Paint->setBrush(Qt::NoBrush);
    QPolygonF outline(points);
    if (!outline.isEmpty()) outline << outline.front();
    Stroke(outline, width, skCurve);
}

void TCanvas::DrawDisk(int x1, int y1, int x2, int y2, TRgb colour, int penWidth)
{
    // The box excludes its right and bottom edges.
    SetPen(colour, penWidth);
    Paint->setBrush(ToColor(colour));
    TSmooth smooth(*Paint, true);
    Paint->drawEllipse(QRectF(x1, y1, x2 - x1 - 1, y2 - y1 - 1));
    Paint->setBrush(Qt::NoBrush);
}

void TCanvas::DrawFrameRect(int x1, int y1, int x2, int y2, TRgb pen, int width)
{
    SetPen(pen, width);
    Paint->setBrush(Qt::NoBrush);
    const int l = std::min(x1, x2), r = std::max(x1, x2);
    const int t = std::min(y1, y2), b = std::max(y1, y2);
    Paint->drawRect(QRect(l, t, r - l - 1, b - t - 1));
    Stroke(QPolygonF(QRectF(l, t, r - l - 1, b - t - 1)), width, skLine);
}

}  // namespace kv
