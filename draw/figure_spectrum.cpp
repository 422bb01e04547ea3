// Figure "spectrum": the type 1 design response spectrum Sd(T) of
// EN 1998-1 3.2.2.5 from 0 to 4 s, with the corner periods and the
// fundamental period T1.
#include <algorithm>
#include <string>

#include "calc/report.h"
#include "calc/seismic.h"
#include "draw/figures.h"

namespace kv {
namespace {

constexpr double kTmax = 4.0;
constexpr TRgb kGrid{230, 230, 230};
constexpr TRgb kAxis{0, 0, 0};
constexpr TRgb kCurve{32, 64, 120};
constexpr TRgb kCorner{128, 128, 128};
constexpr TRgb kPeriod{245, 140, 30};

}  // namespace

void DrawSpectrumFigure(TCanvas& c, const TInput& in, const TResults& r)
{
    auto Sd = [&](double T) { return DesignSpectrum(T, r.ag, r.S, r.TB, r.TC, r.TD, in.qBeh); };

    const char letter = "ABCDE"[std::clamp(in.SoilClass, 0, 4)];
    c.DrawTitle("Proračunski spektar odziva Sd(T)  (tip 1, tlo " + std::string(1, letter) +
                ", q = " + FormatNum(2, in.qBeh) + ")");

    double sMax = 0;
    for (int i = 0; i <= 400; ++i) sMax = std::max(sMax, Sd(i * kTmax / 400));
    sMax = std::max(0.05, 1.2 * sMax);
    auto ChartX = [&](double T) { return RoundEven(T / kTmax * 930 + 110); };
    auto ChartY = [&](double v) { return RoundEven(620 - v / sMax * 550); };

    for (int i = 0; i <= 8; ++i) {
        const double T = 0.5 * i;
        c.DrawLine(ChartX(T), 70, ChartX(T), 620, kGrid, 1);
        c.DrawLabelCentered(ChartX(T), 634, FormatNum(1, T), 9, false, kLabelNavy);
    }
    for (int i = 0; i <= 5; ++i) {
        const double v = i * sMax / 5;
        c.DrawLine(110, ChartY(v), 1040, ChartY(v), kGrid, 1);
        c.DrawLabel(60, ChartY(v) - 7, FormatNum(3, v), 9, false, kLabelNavy);
    }
    c.DrawLine(110, 70, 110, 620, kAxis, 2);
    c.DrawLine(110, 620, 1040, 620, kAxis, 2);
    c.DrawLabelCentered(575, 658, "T [s]", 10, true, kLabelNavy);
    c.DrawLabel(60, 40, "Sd [g]", 10, true, kLabelNavy);

    QPolygonF curve;
    for (int i = 0; i <= 400; ++i) {
        const double T = i * kTmax / 400;
        curve << QPointF(T / kTmax * 930 + 110, 620 - Sd(T) / sMax * 550);
    }
    c.DrawPolyline(curve, kCurve, 3);

    const double corners[] = {r.TB, r.TC, r.TD};
    const char* names[] = {"TB", "TC", "TD"};
    const int x1 = ChartX(std::min(kTmax, r.T1));
    for (int i = 0; i < 3; ++i) {
        const int x = ChartX(corners[i]);
        c.DrawDashed(x, 70, x, 620, kCorner);
        // Left of the dashed line when the T1 line would run through the name.
        const int w = c.TextWidth(names[i], 9, false);
        const bool blocked = x1 > x && x1 < x + 3 + w + 4;
        c.DrawLabel(blocked ? x - 3 - w : x + 3, 74, names[i], 9, false, kCorner);
    }

    const int y1 = ChartY(r.Sd);
    c.DrawLine(x1, 70, x1, 620, kPeriod, 2);
    c.DrawDisk(x1 - 6, y1 - 6, x1 + 6, y1 + 6, kPeriod, 2);
    // The two values beside the marker, placed where the curve does not run
    // through them: above it, or below it where the curve rises to the right;
    // left of the line when they would leave the picture.
    const std::string t1Text = "T1 = " + FormatNum(3, r.T1) + " s";
    const std::string sdText = "Sd = " + FormatNum(4, r.Sd) + " g";
    const int w = std::max(c.TextWidth(t1Text, 10, true), c.TextWidth(sdText, 10, true));
    const int h = c.TextHeight(sdText, 10, true);
    const int left = x1 + 10 + w > 1090 ? x1 - 10 - w : x1 + 10;
    auto curveCrosses = [&](int top, int bottom) {
        for (int x = left; x <= left + w; ++x) {
            const int y = ChartY(Sd((x - 110) / 930.0 * kTmax));
            if (x >= 110 && x <= 1040 && y >= top - 3 && y <= bottom + 3) return true;
        }
        return false;
    };
    int top = y1 - 26 - 18;
    if (curveCrosses(top, top + 18 + h)) top = y1 + 12;
    // A white ground keeps grid and corner-period lines out of the values.
    c.Painter().fillRect(QRect(left - 2, top, w + 4, 18 + h), Qt::white);
    c.DrawLabel(left, top, t1Text, 10, true, kPeriod);
    c.DrawLabel(left, top + 18, sdText, 10, true, kPeriod);

    c.DrawLabel(710, 80,
                "ag = " + FormatNum(3, r.ag) + " g;  S = " + FormatNum(2, r.S) + ";  beta = " +
                    FormatNum(1, kSpectrumBeta),
                10, false, kLabelNavy);
}

}  // namespace kv
