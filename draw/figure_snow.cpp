// Figure "snow": the snow load arrangements on the roof (EN 1991-1-3 5.3),
// one panel per arrangement, with the snow parameters below.
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "calc/report.h"
#include "draw/draw.h"
#include "draw/labelspace.h"

namespace kv {
namespace {

constexpr TRgb kWall{112, 120, 128};
constexpr TRgb kRoof{245, 140, 30};
constexpr TRgb kSnowFill{168, 217, 245};
constexpr TRgb kSnow{64, 138, 192};

// The value of a band: the middle of its top edge, where the label goes
// above the arrows, and the band's top edge as the element it names.
struct TBandValue {
    std::string Text;
    QPoint Middle;
    QRect Top;
};

std::optional<TBandValue> DrawSnowBand(TCanvas& c, const TInput& in, const TResults& r, double x0, double x1,
                                       double v, double k)
{
    if (!(v > 0)) return std::nullopt;
    const int t = RoundEven(v * k);
    auto y = [&](double x) { return c.MapY(RoofHeightAt(in, r, x)) - 6; };
    QPolygon band;
    band << QPoint(c.MapX(x0), y(x0)) << QPoint(c.MapX(x1), y(x1)) << QPoint(c.MapX(x1), y(x1) - t)
         << QPoint(c.MapX(x0), y(x0) - t);
    c.DrawPolygon(band, kSnowFill, kSnow, 1);
    const QPoint middle((band[2].x() + band[3].x()) / 2, std::min(band[2].y(), band[3].y()));
    return TBandValue{FormatNum(3, v) + " kN/m²", middle, QRect(band[3], band[2]).normalized()};
}

void DrawSnowPanel(TCanvas& c, const TInput& in, const TResults& r, int left, int top, int width, int height,
                   std::string_view caption, double vLeft, double vRight)
{
    const double B = in.B;
    const QRect panel(left, top, width, height);
    c.SetRegion(panel);
    auto roofAt = [&](double x) { return RoofHeightAt(in, r, x); };
    // One metre of wall below the eaves sits 20 pixels above the panel bottom.
    // Above the ridge 150 pixels stay free for the band at its thickest, the
    // arrows, the value and the caption.
    c.FigScale = std::min({(width - 40) / (B + 2), (height - 80) / (r.h - r.he + 3.5),
                           (height - 20 - 150) / (r.h - r.he + 1)});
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
    std::vector<TBandValue> values;
    auto band = [&](double x0, double x1, double v) {
        if (std::optional<TBandValue> value = DrawSnowBand(c, in, r, x0, x1, v, k)) values.push_back(*value);
    };
    if (duo) {
        band(0, B / 2, vLeft);
        band(B / 2, B, vRight);
    } else {
        band(0, B, vLeft);
    }
    // Seven arrows from 0.07 B to 0.93 B, fewer where their heads (9
    // pixels wide) would stand closer than 14 pixels.
    const int nArrows = std::clamp(static_cast<int>(0.86 * B * c.FigScale / 14) + 1, 1, 7);
    for (int j = 0; j < nArrows; ++j) {
        const double x = nArrows == 1 ? 0.5 * B : (0.07 + j * 0.86 / (nArrows - 1)) * B;
        const double v = duo && x >= B / 2 ? vRight : vLeft;
        const int L = RoundEven(v * k);
        if (L > 0) {
            const int yRoof = c.MapY(roofAt(x));
            c.DrawArrow(c.MapX(x), yRoof - 46 - L, c.MapX(x), yRoof - 8 - L, kSnow, 1);
        }
    }
    // Inside the panel however large the printed report sets its text.
    c.DrawLabelCentered(left + width / 2, top + std::max(8, c.TextHeight(caption, 11, true) / 2 + 1), caption, 11,
                        true, kTitleBlue);

    // Each value above the arrows of its band (which stand 40 pixels above
    // it), or beside them where the other value or the caption is there.
    TLabelSpace space(c);
    for (std::size_t i = 0; i < values.size(); ++i) {
        const TBandValue& v = values[i];
        const int w = c.TextWidth(v.Text, 9, true), h = c.TextHeight(v.Text, 9, true);
        const int y = v.Middle.y() - 40 - 12 - h / 2;
        const int outward = i == 0 && values.size() > 1 ? -1 : 1;
        const QPoint corners[] = {{v.Middle.x() - w / 2, y},
                                  {v.Middle.x() - w / 2 + outward * (w / 2 + 4), y},
                                  {v.Middle.x() - w / 2, y - h - 2},
                                  {v.Middle.x() - w / 2 + outward * (w / 2 + 4), y - h - 2}};
        space.Place(corners, v.Text, 9, true, kSnow, panel, v.Top.adjusted(0, -40, 0, 0), 60);
    }
    c.SetRegion({});
}

}  // namespace

void DrawSnowFigure(TCanvas& c, const TInput& in, const TResults& r)
{
    c.DrawTitle("Opterećenje snijegom  s = μ1 · Ce · Ct · sk = " + FormatNum(3, r.s) + " kN/m²");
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
                "sk = " + FormatNum(3, r.sk) + " kN/m²   μ1 = " + FormatNum(3, r.mu1) + "   Ce = " + FormatNum(2, r.Ce) +
                    "   Ct = " + FormatNum(2, in.Ct),
                11, false, kLabelNavy);
    c.DrawLabel(40, 570, "Linijsko opterećenje na okvir / gredu: s · e0 = " + FormatNum(3, r.sFrame) + " kN/m", 11,
                false, kLabelNavy);
    if (in.SnowEdge)
        c.DrawLabel(40, 600, "Snijeg preko ruba krova: se = " + FormatNum(3, r.se) + " kN/m", 11, false, kLabelNavy);
    if (in.SnowGuard && in.RoofType != rtFlat)
        c.DrawLabel(40, 630, "Sila na snjegobrane: Fs = " + FormatNum(3, r.Fs) + " kN/m", 11, false, kLabelNavy);
    c.DrawLabel(40, 690, "Vrijednosti su po m² tlocrtne projekcije krova.", 9, false, kLabelNavy);
}

}  // namespace kv
