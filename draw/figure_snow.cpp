// Figure "snow": the snow load arrangements on the roof (EN 1991-1-3 5.3),
// one panel per arrangement, with the snow parameters below.
#include <algorithm>
#include <string>

#include "calc/report.h"
#include "draw/figures.h"

namespace kv {
namespace {

constexpr TRgb kWall{112, 120, 128};
constexpr TRgb kRoof{245, 140, 30};
constexpr TRgb kSnowFill{168, 217, 245};
constexpr TRgb kSnow{64, 138, 192};
constexpr TRgb kNote{128, 128, 128};

void DrawSnowBand(TCanvas& c, const TInput& in, const TResults& r, double x0, double x1, double v, double k)
{
    if (!(v > 0)) return;
    const int t = RoundEven(v * k);
    auto y = [&](double x) { return c.MapY(RoofHeightAt(in, r, x)) - 6; };
    QPolygon band;
    band << QPoint(c.MapX(x0), y(x0)) << QPoint(c.MapX(x1), y(x1)) << QPoint(c.MapX(x1), y(x1) - t)
         << QPoint(c.MapX(x0), y(x0) - t);
    c.DrawPolygon(band, kSnowFill, kSnow, 1);
    // The value sits above the arrows (which stand 40 pixels above the band).
    c.DrawLabelCentered((band[2].x() + band[3].x()) / 2, std::min(band[2].y(), band[3].y()) - 40 - 12,
                        FormatNum(3, v) + " kN/m2", 9, true, kSnow);
}

void DrawSnowPanel(TCanvas& c, const TInput& in, const TResults& r, int left, int top, int width, int height,
                   std::string_view caption, double vLeft, double vRight)
{
    const double B = in.B;
    auto roofAt = [&](double x) { return RoofHeightAt(in, r, x); };
    // One metre of wall below the eaves sits 20 pixels above the panel bottom.
    c.FigScale = std::min((width - 40) / (B + 2), (height - 80) / (r.h - r.he + 3.5));
    c.FigOriginX = (width - B * c.FigScale) / 2 + left;
    c.FigBaseY = (r.he - 1) * c.FigScale + top + height - 20;

    // Wall stubs from the roof line down to one metre below the eaves (the
    // high wall of a monopitch roof reaches up to the roof).
    c.DrawLine(c.MapX(0), c.MapY(roofAt(0)), c.MapX(0), c.MapY(r.he - 1), kWall, 4);
    c.DrawLine(c.MapX(B), c.MapY(roofAt(B)), c.MapX(B), c.MapY(r.he - 1), kWall, 4);
    QPolygonF roof;
    for (int i = 0; i <= 20; ++i) {
        const double x = i * B / 20;
        roof << c.MapF(x, roofAt(x));
    }
    c.DrawPolyline(roof, kRoof, 4);

    const double k = 70 / std::max({0.01, vLeft, vRight});
    const bool duo = in.RoofType == rtDuopitch;
    if (duo) {
        DrawSnowBand(c, in, r, 0, B / 2, vLeft, k);
        DrawSnowBand(c, in, r, B / 2, B, vRight, k);
    } else {
        DrawSnowBand(c, in, r, 0, B, vLeft, k);
    }
    for (int j = 0; j <= 6; ++j) {
        const double x = (0.07 + j * 0.86 / 6) * B;
        const double v = duo && x >= B / 2 ? vRight : vLeft;
        const int L = RoundEven(v * k);
        if (L > 0) {
            const int yRoof = c.MapY(roofAt(x));
            c.DrawArrow(c.MapX(x), yRoof - 46 - L, c.MapX(x), yRoof - 8 - L, kSnow, 1);
        }
    }
    c.DrawLabelCentered(left + width / 2, top + 8, caption, 11, true, kTitleBlue);
}

}  // namespace

void DrawSnowFigure(TCanvas& c, const TInput& in, const TResults& r)
{
    c.DrawTitle("Opterećenje snijegom  s = mi1 * Ce * Ct * sk = " + FormatNum(3, r.s) + " kN/m2");
    if (in.RoofType == rtDuopitch) {
        // The drift arrangements carry half the snow on one side.
        const std::string half = FormatNum(1, 0.5);
        DrawSnowPanel(c, in, r, 20, 70, 353, 420, "(i) jednoliko", r.s, r.s);
        DrawSnowPanel(c, in, r, 373, 70, 353, 420, "(ii) nanos lijevo " + half, r.sHalf, r.s);
        DrawSnowPanel(c, in, r, 726, 70, 353, 420, "(iii) nanos desno " + half, r.s, r.sHalf);
    } else {
        DrawSnowPanel(c, in, r, 150, 70, 800, 420, "jednoliko opterećenje", r.s, r.s);
    }
    c.DrawLabel(40, 540,
                "sk = " + FormatNum(3, r.sk) + " kN/m2   mi1 = " + FormatNum(3, r.mu1) + "   Ce = " + FormatNum(2, r.Ce) +
                    "   Ct = " + FormatNum(2, in.Ct),
                11, false, kLabelNavy);
    c.DrawLabel(40, 570, "Linijsko opterećenje na okvir / gredu: s * e0 = " + FormatNum(3, r.sFrame) + " kN/m", 11,
                false, kLabelNavy);
    if (in.SnowEdge)
        c.DrawLabel(40, 600, "Snijeg preko ruba krova: se = " + FormatNum(3, r.se) + " kN/m", 11, false, kLabelNavy);
    if (in.SnowGuard && in.RoofType != rtFlat)
        c.DrawLabel(40, 630, "Sila na snjegobrane: Fs = " + FormatNum(3, r.Fs) + " kN/m", 11, false, kLabelNavy);
    c.DrawLabel(40, 690, "Vrijednosti su po m2 tlocrtne projekcije krova.", 9, false, kNote);
}

}  // namespace kv
