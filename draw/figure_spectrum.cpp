// Figure "spectrum": the type 1 design response spectrum Sd(T) of
// EN 1998-1 3.2.2.5 from 0 to 4 s (or on past a longer fundamental period),
// with the corner periods and the fundamental period T1.
#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "calc/report.h"
#include "calc/seismic.h"
#include "draw/draw.h"
#include "draw/labelspace.h"

namespace kv {
namespace {

constexpr TRgb kGrid{230, 230, 230};
constexpr TRgb kAxis{0, 0, 0};
constexpr TRgb kCurve{32, 64, 120};
constexpr TRgb kCorner{128, 128, 128};
constexpr TRgb kPeriod{245, 140, 30};

// The chart: its frame in pixels and the period and value at its right and
// top edges; every point of the figure is placed through it.
struct TPlotArea {
    int Left = 110, Top = 70, Width = 930, Height = 550;
    double TMax = 4.0, SMax = 0.05;

    int Right() const { return Left + Width; }
    int Bottom() const { return Top + Height; }
    QPointF At(double T, double v) const { return {T / TMax * Width + Left, Bottom() - v / SMax * Height}; }
    int X(double T) const { return RoundEven(At(T, 0).x()); }
    int Y(double v) const { return RoundEven(At(0, v).y()); }
    double PeriodAt(double x) const { return (x - Left) / Width * TMax; }
};

// A round step (1, 2, 2.5 or 5 times a power of ten) that divides `range`
// into at most `parts` parts.
double RoundStep(double range, int parts)
{
    const double raw = range / parts;
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    for (double m : {1.0, 2.0, 2.5, 5.0})
        if (m * power >= raw * (1 - 1e-12)) return m * power;
    return 10 * power;
}

// Decimals that show every multiple of `step` exactly.
int StepDecimals(double step)
{
    for (int d = 0; d < 6; ++d) {
        const double scaled = step * std::pow(10.0, d);
        if (std::abs(scaled - std::round(scaled)) < 1e-6 * scaled) return d;
    }
    return 6;
}

}  // namespace

void DrawSpectrumFigure(TCanvas& c, const TInput& in, const TResults& r)
{
    auto Sd = [&](double T) { return DesignSpectrum(T, r.ag, r.S, r.TB, r.TC, r.TD, in.qBeh); };

    const char letter = "ABCDE"[std::clamp(in.SoilClass, 0, 4)];
    c.DrawTitle("Proračunski spektar odziva Sd(T)  (tip 1, tlo " + std::string(1, letter) +
                ", q = " + FormatNum(2, in.qBeh) + ")");

    // Periods from 0 to 4 s, or on to a round period past T1 when T1 is
    // longer; values up to a round value at least 1.2 times the peak.
    TPlotArea plot;
    const double T1 = std::isfinite(r.T1) ? std::max(0.0, r.T1) : 0.0;
    if (T1 > 3.9) plot.TMax = std::ceil((T1 + 0.1) / 0.5) * 0.5;
    const double tStep = plot.TMax <= 8 ? 0.5 : RoundStep(plot.TMax, 10);
    plot.TMax = std::ceil(plot.TMax / tStep - 1e-9) * tStep;
    double peak = 0;
    for (int i = 0; i <= 400; ++i) peak = std::max(peak, Sd(i * plot.TMax / 400));
    const double top = std::max(0.05, 1.2 * peak);
    const double sStep = RoundStep(top, 5);
    plot.SMax = std::ceil(top / sStep - 1e-9) * sStep;
    const int sDecimals = StepDecimals(sStep), tDecimals = std::max(1, StepDecimals(tStep));

    for (int i = 0; i * tStep <= plot.TMax + 1e-9; ++i) {
        const double T = i * tStep;
        c.DrawLine(plot.X(T), plot.Top, plot.X(T), plot.Bottom(), kGrid, 1, skGrid);
        // Below the lowest value label, which stands 7 pixels above the axis.
        const int h = c.TextHeight("0", 9, false);
        c.DrawLabelCentered(plot.X(T), plot.Bottom() + std::max(14, h + h / 2 - 6), FormatNum(tDecimals, T), 9, false,
                            kLabelNavy);
    }
    for (int i = 0; i * sStep <= plot.SMax * (1 + 1e-9); ++i) {
        const double v = i * sStep;
        c.DrawLine(plot.Left, plot.Y(v), plot.Right(), plot.Y(v), kGrid, 1, skGrid);
        const std::string text = FormatNum(sDecimals, v);
        c.DrawLabel(std::min(60, plot.Left - 4 - c.TextWidth(text, 9, false)), plot.Y(v) - 7, text, 9, false,
                    kLabelNavy);
    }
    c.DrawLine(plot.Left, plot.Top, plot.Left, plot.Bottom(), kAxis, 2);
    c.DrawLine(plot.Left, plot.Bottom(), plot.Right(), plot.Bottom(), kAxis, 2);
    c.DrawLabelCentered((plot.Left + plot.Right()) / 2, plot.Bottom() + 38, "T [s]", 10, true, kLabelNavy);
    c.DrawLabel(60, 40, "Sd [g]", 10, true, kLabelNavy);

    QPolygonF curve;
    for (int i = 0; i <= 400; ++i) {
        const double T = i * plot.TMax / 400;
        curve << plot.At(T, Sd(T));
    }
    c.DrawPolyline(curve, kCurve, 3);

    const int x1 = plot.X(T1), y1 = plot.Y(r.Sd);
    const double corners[] = {r.TB, r.TC, r.TD};
    for (double T : corners) c.DrawDashed(plot.X(T), plot.Top, plot.X(T), plot.Bottom(), kCorner);
    c.DrawLine(x1, plot.Top, x1, plot.Bottom(), kPeriod, 2);
    c.DrawDisk(x1 - 6, y1 - 6, x1 + 6, y1 + 6, kPeriod, 2);

    // The names of the corner periods beside their lines at the top, on the
    // left where the next line or the T1 line leaves no room on the right.
    TLabelSpace space(c);
    const char* names[] = {"TB", "TC", "TD"};
    for (int i = 0; i < 3; ++i) {
        const int x = plot.X(corners[i]);
        const int w = c.TextWidth(names[i], 9, false), h = c.TextHeight(names[i], 9, false);
        const QPoint places[] = {{x + 3, plot.Top + 4}, {x - 3 - w, plot.Top + 4}, {x + 3, plot.Top + 6 + h},
                                 {x - 3 - w, plot.Top + 6 + h}};
        space.Place(places, names[i], 9, false, kCorner, {}, QRect(x, plot.Top, 1, plot.Height), 30);
    }

    // The two values beside the marker, where neither the curve nor another
    // line runs through them: above or below it, right of the line or left
    // of it; where the corner-period lines leave no such place, on a white
    // ground that hides them.
    const std::string t1Text = "T1 = " + FormatNum(3, r.T1) + " s";
    const std::string sdText = "Sd = " + FormatNum(4, r.Sd) + " g";
    const int w = std::max(c.TextWidth(t1Text, 10, true), c.TextWidth(sdText, 10, true));
    const int h = c.TextHeight(sdText, 10, true);
    const int blockH = h + 4 + h;
    const int right = x1 + 10, left = x1 - 10 - w;
    const QRect blocks[] = {{right, y1 - 12 - blockH, w, blockH}, {right, y1 + 12, w, blockH},
                            {left, y1 - 12 - blockH, w, blockH},  {left, y1 + 12, w, blockH},
                            {right, y1 - blockH / 2 - 30, w, blockH}, {left, y1 - blockH / 2 - 30, w, blockH}};
    const QRect marker(x1 - 6, y1 - 6, 13, 13);
    // Inside the chart, right of the value axis.
    const QRect chart(plot.Left + 2, 36, kFigureWidth - plot.Left - 2, plot.Bottom() - 36);
    std::optional<QRect> block = space.FirstFree(blocks, chart, 40, {}, marker);
    if (!block) {
        // Over the corner-period lines, on a white ground that hides them
        // there.
        TLabelSpace overDashed(c);
        overDashed.SetIgnoreDashed(true);
        block = overDashed.FirstFree(blocks, chart, 40, {}, marker);
        if (!block) block = blocks[0].right() < kFigureWidth ? blocks[0] : blocks[2];
        c.Erase(block->adjusted(-2, 0, 2, 0));
    }
    c.DrawLabel(block->left(), block->top(), t1Text, 10, true, kPeriod);
    c.AnchorLast(marker);
    c.DrawLabel(block->left(), block->top() + h + 4, sdText, 10, true, kPeriod);
    c.AnchorLast(marker);

    const std::string parameters = "ag = " + FormatNum(3, r.ag) + " g;  S = " + FormatNum(2, r.S) +
                                   ";  β = " + FormatNum(1, kSpectrumBeta);
    const int pw = c.TextWidth(parameters, 10, false);
    const QPoint places[] = {{710, 80}, {plot.Right() - 6 - pw, 80}, {710, 100}, {plot.Right() - 6 - pw, 100}};
    space.Place(places, parameters, 10, false, kLabelNavy, {}, {}, 60);
}

}  // namespace kv
