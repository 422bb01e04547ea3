// DrawFigure: the one entry by which the drawings panel, the viewer, the
// Word and PDF reports and the command line reach the figures.
#include <QGuiApplication>

#include "calc/error.h"
#include "draw/draw.h"

namespace kv {
namespace {

// Fonts need the platform's font database; without an application Qt would
// abort inside the first text.
void RequireGuiApplication()
{
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        throw TKvError("Crtež se ne može nacrtati: grafičko sučelje nije pokrenuto.");
}

void DrawOnCanvas(TCanvas& canvas, std::string_view name, const TInput& input, const TResults& results)
{
    for (const TFigure& figure : Figures) {
        if (name == figure.Name) {
            figure.Routine(canvas, input, results);
            return;
        }
    }
    canvas.DrawLabelCentered(550, 360, "Nepoznat crtež: " + std::string(name), 12, true, TRgb{255, 0, 0});
}

void DrawNoResultsOnCanvas(TCanvas& canvas, std::string_view name)
{
    canvas.FillBox(0, 0, kFigureWidth, kFigureHeight, TRgb{255, 255, 255}, kDimensionGrey);
    canvas.DrawTitle(FigureCaption(name));
    canvas.DrawLabelCentered(kFigureWidth / 2, kFigureHeight / 2, kNoResultsMessage, 12, true, kLabelNavy);
}

// One figure on a bitmap of its own (its layout recorded when asked for), or
// scaled into a caller's painter.
template <class TDraw>
void OnBitmap(QImage& bitmap, TDraw draw, TFigureLayout* layout = nullptr, int minTextPixels = 0)
{
    RequireGuiApplication();
    TCanvas canvas;
    canvas.BeginFigure(bitmap, minTextPixels);
    if (layout) *layout = {};
    canvas.RecordLayout(layout);
    draw(canvas);
    canvas.EndFigure();
}

template <class TDraw>
void OnPainter(QPainter& painter, const QRectF& target, double minTextPoints, TDraw draw,
               TFigureLayout* layout = nullptr)
{
    RequireGuiApplication();
    TCanvas canvas;
    canvas.BeginFigure(painter, target, minTextPoints);
    if (layout) *layout = {};
    canvas.RecordLayout(layout);
    draw(canvas);
    canvas.EndFigure();
}

}  // namespace

std::string_view FigureCaption(std::string_view name)
{
    for (const TFigure& figure : Figures)
        if (name == figure.Name) return figure.Caption;
    return name;
}

void DrawNoResults(std::string_view name, QImage& bitmap)
{
    OnBitmap(bitmap, [&](TCanvas& c) { DrawNoResultsOnCanvas(c, name); });
}

void DrawNoResults(std::string_view name, QPainter& painter, const QRectF& target)
{
    OnPainter(painter, target, 0, [&](TCanvas& c) { DrawNoResultsOnCanvas(c, name); });
}

void DrawFigure(std::string_view name, QImage& bitmap, const TInput& input, const TResults& results,
                TFigureLayout* layout, int minTextPixels)
{
    OnBitmap(bitmap, [&](TCanvas& c) { DrawOnCanvas(c, name, input, results); }, layout, minTextPixels);
}

void DrawFigure(std::string_view name, QPainter& painter, const QRectF& target, const TInput& input,
                const TResults& results, double minTextPoints, TFigureLayout* layout)
{
    OnPainter(
        painter, target, minTextPoints, [&](TCanvas& c) { DrawOnCanvas(c, name, input, results); }, layout);
}

}  // namespace kv
