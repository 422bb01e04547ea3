// Figure "earth": the basement wall strip - earth and water pressure,
// surcharge, seismic increment (EN 1998-5 annex E) and bending moments,
// each plotted against the depth below the top of the wall.
#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "calc/report.h"
#include "draw/draw.h"
#include "draw/labelspace.h"

namespace kv {
namespace {

struct TDepthPanel {
    int Left;
    std::string_view Caption;
    const TWallArray& Values;
    TRgb Outline, Fill;
    const TWallArray* Second;  // line drawn over the diagram, or none
    bool ShowSecond;
    TRgb SecondColour;
    bool LabelSecond;  // the second line's extremes labelled as well
};

// Places the value labels of the four panels through the figure's label
// space: each beside the point of its own curve, inside its own panel,
// clear of everything drawn and of the labels placed before it.
class TLabelPlacer {
public:
    explicit TLabelPlacer(TCanvas& c) : C(c), Space(c) {}

    // The panel being drawn and its curves, as polylines in pixels.
    void SetPanel(const QRect& panel, std::vector<QPolygonF> curves)
    {
        Panel = panel;
        Curves = std::move(curves);
    }

    // `preferred` first (the label's usual place), then outside its curve
    // level with the point, below the point, outside above or below that,
    // the other side of its curve, above, further below and further above
    // the point; the first place that is free, or else the free place
    // nearest the first.
    // `curve` is the index of the label's own curve in those of the panel.
    void Place(QPoint preferred, QPoint tip, int side, std::size_t curve, std::string_view text, bool bold,
               TRgb colour)
    {
        const int w = C.TextWidth(text, 9, bold), h = C.TextHeight(text, 9, bold);
        const QPoint outer(side >= 0 ? tip.x() + 4 : tip.x() - 4 - w, tip.y() - h / 2);
        const QPoint inner = side >= 0 ? QPoint(tip.x() - 4 - w, preferred.y()) : QPoint(tip.x() + 4, preferred.y());
        // Above or below the point, ending just past it on the outer side.
        const int under = side >= 0 ? tip.x() - w + 2 : tip.x() - 2;
        const QPoint candidates[] = {preferred,
                                     outer,
                                     QPoint(under, tip.y() + 4),
                                     outer - QPoint(0, h + 2),
                                     outer + QPoint(0, h + 2),
                                     inner,
                                     QPoint(under, tip.y() - 4 - h),
                                     QPoint(under, tip.y() + 4 + h),
                                     QPoint(under, tip.y() - 4 - 2 * h)};
        // Where no place is nearer its own curve than the other one (both
        // run close together), the nearest free place to its point.
        const QRect element(tip, QSize(1, 1));
        std::vector<QRect> cells;
        for (const QPoint& p : candidates) cells.emplace_back(p, QSize(w, h));
        std::optional<QRect> cell = Space.FirstFree(
            cells, Panel, 40, [&](const QRect& c) { return NoOtherCurveNearer(c, tip, curve); }, element);
        if (!cell) cell = Space.FirstFree(cells, Panel, 40, {}, element);
        if (cell) {
            C.DrawLabel(cell->x(), cell->y(), text, 9, bold, colour);
            C.AnchorLast(element);
        } else {
            Space.Place(candidates, text, 9, bold, colour, Panel, element, 0);
        }
    }

private:
    // No other curve of the panel comes nearer to the label than its own
    // point does, so that the value cannot be read as the other curve's.
    bool NoOtherCurveNearer(const QRect& cell, QPoint tip, std::size_t own) const
    {
        const QRectF ink = TextInk(cell);
        auto distance = [&](QPointF p) {
            const double dx = std::max({ink.left() - p.x(), 0.0, p.x() - ink.right()});
            const double dy = std::max({ink.top() - p.y(), 0.0, p.y() - ink.bottom()});
            return std::hypot(dx, dy);
        };
        const double near = distance(tip);
        for (std::size_t c = 0; c < Curves.size(); ++c) {
            if (c == own) continue;
            const QPolygonF& curve = Curves[c];
            for (qsizetype i = 1; i < curve.size(); ++i) {
                const QPointF d = curve[i] - curve[i - 1];
                const int steps = std::clamp(static_cast<int>(std::hypot(d.x(), d.y()) / 2) + 1, 1, 2000);
                for (int k = 0; k <= steps; ++k) {
                    // Where both curves meet at the point, either is its own.
                    const QPointF p = curve[i - 1] + d * (static_cast<double>(k) / steps);
                    if (distance(p) < near && std::hypot(p.x() - tip.x(), p.y() - tip.y()) > 10) return false;
                }
            }
        }
        return true;
    }

    TCanvas& C;
    TLabelSpace Space;
    QRect Panel;
    std::vector<QPolygonF> Curves;
};

// The station of the largest and of the smallest value, the first where it
// occurs.
std::pair<int, int> Extremes(const TWallArray& v)
{
    int iMax = 0, iMin = 0;
    for (int i = 1; i < kWallStations; ++i) {
        if (v[i] > v[iMax]) iMax = i;
        if (v[i] < v[iMin]) iMin = i;
    }
    return {iMax, iMin};
}

void DepthDiagram(TCanvas& c, TLabelPlacer& labels, const TResults& r, int left, int top, int width, int height,
                  const TDepthPanel& p)
{
    const double Hb = r.Hb;
    // The panel reaches 16 pixels below its frame, above the notes under
    // the figure, where a value below the foot of the wall finds a second
    // row.
    const QRect panel(left, top, width, height + 16);
    c.SetRegion(panel);
    // Top of the wall on row top + 30, its foot on row top + height - 30.
    const double scale = Hb > 0 ? (height - 60) / Hb : 0.0;
    auto DepthY = [&](double z) { return RoundEven(z * scale + top + 30); };
    const bool second = p.Second && p.ShowSecond;

    double vmax = 0.000000001;
    for (int i = 0; i < kWallStations; ++i) {
        vmax = std::max(vmax, std::abs(p.Values[i]));
        if (second) vmax = std::max(vmax, std::abs((*p.Second)[i]));
    }
    const int ax = left + width / 2;
    // The diagram reaches 20 pixels short of the panel's edges. Where its
    // values are wider than 64 pixels (moments of millions), it reaches only
    // so far that they still fit beside its ends inside the panel.
    int widest = 0;
    auto widen = [&](const TWallArray& v) {
        const auto [iMax, iMin] = Extremes(v);
        for (const double x : {v[iMax], v[iMin], v[0]}) widest = std::max(widest, c.TextWidth(FormatNum(2, x), 9, true));
    };
    widen(p.Values);
    if (second && p.LabelSecond) widen(*p.Second);
    const int reach = widest > 64 ? std::max(32, width / 2 - 12 - widest) : width / 2 - 20;
    const double h = reach / vmax;

    // Inside the panel however large the printed report sets its text.
    c.DrawLabelCentered(ax, top + std::max(8, c.TextHeight(p.Caption, 10, true) / 2 + 1), p.Caption, 10, true,
                        kTitleBlue);
    auto point = [&](double v, double z) { return QPointF(v * h + ax, z * scale + top + 30); };
    QPolygonF diagram;
    diagram << QPointF(ax, DepthY(0));
    for (int i = 0; i < kWallStations; ++i) diagram << point(p.Values[i], r.zWall[i]);
    diagram << QPointF(ax, DepthY(Hb));
    c.DrawPolygon(diagram, p.Fill, p.Outline, 2);
    QPolygonF line;
    if (second) {
        for (int i = 0; i < kWallStations; ++i) line << point((*p.Second)[i], r.zWall[i]);
        c.DrawPolyline(line, p.SecondColour, 2);
    }
    c.DrawLine(ax, DepthY(0), ax, DepthY(Hb), TRgb{0, 0, 0}, 3);
    labels.SetPanel(panel, {diagram, line});

    // The extremes beside their points of the diagram, in its colour.
    auto extremes = [&](const TWallArray& v, std::size_t curve, TRgb colour) {
        const auto [iMax, iMin] = Extremes(v);
        const double vMaxPlus = v[iMax], vMin = v[iMin];
        if (std::abs(vMaxPlus) > 0.000001) {
            const QPoint tip(RoundEven(vMaxPlus * h) + ax, DepthY(r.zWall[iMax]));
            labels.Place(QPoint(tip.x() + 4, tip.y() - 16), tip, 1, curve, FormatNum(2, vMaxPlus), true, colour);
        }
        if (vMin < -0.000001) {
            const QPoint tip(RoundEven(vMin * h) + ax, DepthY(r.zWall[iMin]));
            labels.Place(QPoint(tip.x() - 50, tip.y() - 8), tip, -1, curve, FormatNum(2, vMin), true, colour);
        }
        return iMax;
    };
    const int iMax = extremes(p.Values, 0, p.Outline);
    const double v0 = p.Values[0];
    if (iMax != 0 && std::abs(v0) > 0.000001 && std::abs(v0 - p.Values[iMax]) > 0.01) {
        const QPoint tip(RoundEven(v0 * h) + ax, DepthY(0));
        labels.Place(QPoint(tip.x() + 4, tip.y() - 4), tip, v0 >= 0 ? 1 : -1, 0, FormatNum(2, v0), false, p.Outline);
    }
    // The seismic moments get their own values in red beside the red line.
    if (second && p.LabelSecond) extremes(*p.Second, 1, p.SecondColour);
    c.SetRegion({});
}

}  // namespace

void DrawEarthFigure(TCanvas& c, const TInput& in, const TResults& r)
{
    if (!in.HasBasement) {
        c.DrawLabelCentered(550, 360, "Građevina nema podrum.", 14, true, kDimensionGrey);
        return;
    }
    c.DrawTitle("Podrumski zid Hb = " + FormatNum(2, r.Hb) + " m  -  K = " + FormatNum(3, r.K) + " (" +
                std::string(OptionText(TEarthPressureType(in.EarthType))) + ")");

    TWallArray earthAndWater{};
    for (int i = 0; i < kWallStations; ++i) earthAndWater[i] = r.ehG[i] + r.uW[i];
    const TDepthPanel panels[] = {
        {20, "Tlo + voda  G [kPa]", earthAndWater, {150, 105, 62}, {224, 200, 176}, &r.uW, in.hw < r.Hb, {0, 0, 255}, false},
        {285, "Uporabno q  [kPa]", r.ehQ, {0, 128, 0}, {200, 240, 200}, nullptr, false, {0, 0, 0}, false},
        {550, "Potres  ΔPd [kPa]", r.ehAE, {245, 140, 30}, {255, 224, 192}, nullptr, false, {0, 0, 0}, false},
        {815, "M [kNm/m]: GSN / potres", r.MWallULS, {32, 64, 120}, {200, 216, 240}, &r.MWallAE, true, {255, 0, 0}, true},
    };
    TLabelPlacer labels(c);
    for (const TDepthPanel& p : panels) DepthDiagram(c, labels, r, p.Left, 60, 265, 580, p);

    c.DrawLabel(20, 660,
                "Vrh zida = razina stropne ploče (zglobno pridržanje), dno = temelj (upeto). Tlak prikazan prema dubini.",
                9, false, kLabelNavy);
    // The two combinations on lines of their own, so that long numbers stay
    // inside the picture at the printed size.
    c.DrawLabel(20, 680,
                "GSN: R = " + FormatNum(2, r.RTopULS) + " kN/m, Mtemelj = " + FormatNum(2, r.MBaseULS) +
                    ", Mpolje = " + FormatNum(2, r.MSpanULS) + " kNm/m",
                9, false, kLabelNavy);
    c.DrawLabel(20, 700,
                "Potres (crveno): Mtemelj = " + FormatNum(2, r.MBaseAE) + ", Mpolje = " + FormatNum(2, r.MSpanAE) +
                    " kNm/m",
                9, false, kLabelNavy);
}

}  // namespace kv
