// DrawFigure: the one entry by which the drawings panel and the Word export
// reach the figures.
#include <QGuiApplication>

#include "calc/calculate.h"
#include "draw/draw.h"
#include "draw/figures.h"

namespace kv {
namespace {

constexpr std::array<TFigureRoutine, 7> kFigureRoutines{
    DrawBuildingFigure, DrawSnowFigure,     DrawWindZonesFigure, DrawWindFrameFigure,
    DrawSpectrumFigure, DrawSeismicFigure, DrawEarthFigure,
};
static_assert(kFigureRoutines.size() == FigureNames.size() && FigureNames.size() == FigureCaptions.size());

// Fonts need the platform's font database; without an application Qt would
// abort inside the first text.
void RequireGuiApplication()
{
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        throw TKvError("Crtež se ne može nacrtati: grafičko sučelje nije pokrenuto.");
}

void DrawOnCanvas(TCanvas& canvas, std::string_view name, const TInput& input, const TResults& results)
{
    for (std::size_t i = 0; i < FigureNames.size(); ++i) {
        if (name == FigureNames[i]) {
            kFigureRoutines[i](canvas, input, results);
            return;
        }
    }
    canvas.DrawLabelCentered(550, 360, "Nepoznat crtež: " + std::string(name), 12, true, TRgb{255, 0, 0});
}

}  // namespace

void DrawFigure(std::string_view name, QImage& bitmap, const TInput& input, const TResults& results,
                TFigureLayout* layout)
{
    RequireGuiApplication();
    TCanvas canvas;
    canvas.BeginFigure(bitmap);
    if (layout) *layout = {};
    canvas.RecordLayout(layout);
    DrawOnCanvas(canvas, name, input, results);
    canvas.EndFigure();
}

void DrawFigure(std::string_view name, QPainter& painter, const QRectF& target, const TInput& input,
                const TResults& results, double minTextPoints)
{
    RequireGuiApplication();
    TCanvas canvas;
    canvas.BeginFigure(painter, target, minTextPoints);
    DrawOnCanvas(canvas, name, input, results);
    canvas.EndFigure();
}

}  // namespace kv
