// Figure "windframe": the two wind load cases on the frame cross-section
// (net line loads w = (cpe - cpi) * qp * e0), each surface with a load
// diagram drawn outward from the building.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <QPainterPath>

#include "calc/blocks.h"
#include "calc/report.h"
#include "draw/draw.h"
#include "draw/labelspace.h"

namespace kv {
namespace {

constexpr TRgb kGround{80, 160, 64};
constexpr TRgb kWall{112, 120, 128};
constexpr TRgb kRoof{245, 140, 30};
constexpr TRgb kPressure = kPressureRed;
constexpr TRgb kSuction = kSuctionBlue;

// The value of one surface's diagram: where it goes by default (22 pixels
// beyond the diagram's middle) and the point of the diagram it belongs to.
struct TValueLabel {
    std::string Text;
    TRgb Colour;
    QPoint Centre, Anchor;
};

struct TPanel {
    TCanvas& C;
    double CentreX, CentreY;  // centre of the section; diagrams point away from it
    QPainterPath Drawn;       // the diagrams and their arrowheads so far

    TValueLabel LoadDiagram(double k, double x1, double y1, double x2, double y2, double w)
    {
        const TRgb colour = w >= 0 ? kPressure : kSuction;
        const std::string text = FormatNum(2, w);
        const double dx = x2 - x1, dy = y2 - y1;
        const double len = std::sqrt(dx * dx + dy * dy);
        if (len < 0.000001) return {};
        double nx = -dy / len, ny = dx / len;
        if (((x1 + x2) / 2 - CentreX) * nx + ((y1 + y2) / 2 - CentreY) * ny < 0) {
            nx = -nx;
            ny = -ny;
        }
        const double depth = std::abs(w) * k;
        const QPoint p1(C.MapX(x1), C.MapY(y1)), p2(C.MapX(x2), C.MapY(y2));
        const QPoint p3(RoundEven(p2.x() + nx * depth), RoundEven(p2.y() - ny * depth));
        const QPoint p4(RoundEven(p1.x() + nx * depth), RoundEven(p1.y() - ny * depth));
        QPolygon diagram;
        diagram << p1 << p2 << p3 << p4;
        C.DrawPolygon(diagram, w >= 0 ? kPressureFill : kSuctionFill, colour, 1);
        Drawn.addPolygon(diagram);

        // An arrow every 45 pixels or so, at least three; on a surface too
        // short for three heads (10 pixels wide) side by side, fewer, and
        // on the shortest one arrow in the middle.
        const double pixels = len * C.FigScale;
        int n = std::max(RoundEven(pixels / 45), 2);
        if (pixels / n < 12) n = static_cast<int>(pixels / 12);
        auto arrow = [&](double f) {
            const QPoint s(C.MapX(x1 + f * dx), C.MapY(y1 + f * dy));
            const QPoint t(RoundEven(s.x() + nx * depth), RoundEven(s.y() - ny * depth));
            if (w >= 0)
                C.DrawArrow(t.x(), t.y(), s.x(), s.y(), colour, 1);
            else
                C.DrawArrow(s.x(), s.y(), t.x(), t.y(), colour, 1);
            // The head (11 x 10 pixels) reaches a little past the diagram.
            const QPoint tip = w >= 0 ? s : t;
            Drawn.addRect(QRectF(tip.x() - 7, tip.y() - 7, 14, 14));
        };
        if (n < 1)
            arrow(0.5);
        else
            for (int j = 0; j <= n; ++j) arrow(static_cast<double>(j) / n);
        auto beyond = [&](double d) {
            return QPoint(RoundEven(C.MapX((x1 + x2) / 2) + d * nx), RoundEven(C.MapY((y1 + y2) / 2) - d * ny));
        };
        return {text, colour, beyond(depth + 22), beyond(depth)};
    }

    QRect Cell(const TValueLabel& v, QPoint centre)
    {
        const int w = C.TextWidth(v.Text, 9, true), h = C.TextHeight(v.Text, 9, true);
        return QRect(centre.x() - w / 2, centre.y() - h / 2, w, h);
    }

    // A surface of no length has no diagram and no value (an empty label).
    // The value goes to its place 22 pixels beyond the diagram, or, where
    // something is drawn there, to the free place nearest the diagram.
    void Value(const TValueLabel& v, const QRect& panel)
    {
        if (v.Text.empty()) return;
        const QRect cell = Cell(v, v.Centre);
        const QPoint corners[] = {cell.topLeft(), cell.topLeft() - QPoint(0, cell.height() + 2),
                                  cell.topLeft() + QPoint(0, cell.height() + 2)};
        TLabelSpace(C).Place(corners, v.Text, 9, true, v.Colour, panel, QRect(v.Anchor, QSize(1, 1)));
    }

    // The roof values beside their diagrams where they are clear of each
    // other and of every diagram and arrowhead; otherwise side by side above
    // the roof, each with a leader line to the middle of its diagram.
    void RoofValues(const std::vector<TValueLabel>& values, const QRect& panel)
    {
        bool clear = true;
        for (std::size_t i = 0; i < values.size() && clear; ++i) {
            const QRect cell = Cell(values[i], values[i].Centre);
            clear = !Drawn.intersects(QRectF(cell.adjusted(-2, 0, 2, 0)));
            for (std::size_t j = i + 1; j < values.size() && clear; ++j)
                clear = !cell.adjusted(-4, 0, 4, 0).intersects(Cell(values[j], values[j].Centre));
        }
        if (clear) {
            for (const TValueLabel& v : values) Value(v, panel);
            return;
        }
        const int h = C.TextHeight("0", 9, true);
        const int row = RoundEven(Drawn.boundingRect().top()) - 4 - (h + 1) / 2;
        int total = -8;
        for (const TValueLabel& v : values) total += C.TextWidth(v.Text, 9, true) + 8;
        int middle = 0;
        for (const TValueLabel& v : values) middle += v.Anchor.x();
        int x = middle / static_cast<int>(values.size()) - total / 2;
        for (const TValueLabel& v : values) {
            const int w = C.TextWidth(v.Text, 9, true);
            const QPoint centre(x + w / 2, row);
            C.DrawLeader(centre.x(), row + h / 2, v.Anchor.x(), v.Anchor.y(), v.Colour);
            C.DrawLabelCentered(centre.x(), centre.y(), v.Text, 9, true, v.Colour);
            C.AnchorLast(QRect(centre.x(), row + h / 2, 1, 1));  // joined by its leader line
            x += w + 8;
        }
    }
};

void DrawFramePanel(TCanvas& c, const TInput& in, const TResults& r, const TFrameWind& f, int left, int top, int width,
                    int height)
{
    const double B = in.B;
    // 110 pixels beside each wall leave room for a full 60-pixel diagram and
    // its value without reaching into the next panel; 120 above the roof
    // for the roof's diagram, its values and the panel's title.
    c.FigScale = std::min((width - 220) / B, (height - 170) / r.h);
    c.FigOriginX = (width - B * c.FigScale) / 2 + left;
    c.FigBaseY = top + height - 50;
    TPanel panel{c, B / 2, r.he / 2, {}};
    c.SetRegion(QRect(left, top, width, height));

    // Ground a metre beyond the walls, or 40 pixels on a small section.
    const double beyond = std::min(1.0, 40 / c.FigScale);
    c.DrawLine(c.MapX(-beyond), c.MapY(0), c.MapX(B + beyond), c.MapY(0), kGround, 3);
    c.DrawLine(c.MapX(0), c.MapY(0), c.MapX(0), c.MapY(r.he), kWall, 4);
    c.DrawLine(c.MapX(B), c.MapY(0), c.MapX(B), c.MapY(r.he), kWall, 4);
    QPolygon roof;
    roof << QPoint(c.MapX(0), c.MapY(r.he));
    if (in.RoofType == rtDuopitch) roof << QPoint(c.MapX(B / 2), c.MapY(r.hTop));
    roof << QPoint(c.MapX(B), c.MapY(RoofHeightAt(in, r, B)));
    c.DrawPolyline(roof, kRoof, 4);
    if (in.RoofType == rtMonopitch) c.DrawLine(c.MapX(B), c.MapY(r.he), c.MapX(B), c.MapY(r.hTop), kWall, 4);

    double m = std::max({std::abs(f.wD), std::abs(f.wE), std::abs(f.wRoof1), std::abs(f.wRoof2)});
    if (!(m >= 0.000001)) m = 1;
    const double k = 60 / m;

    const TValueLabel windward = panel.LoadDiagram(k, 0, r.he, 0, 0, f.wD);
    const TValueLabel leeward = panel.LoadDiagram(k, B, 0, B, r.he, f.wE);
    std::vector<TValueLabel> roofValues;
    switch (in.RoofType) {
    case rtDuopitch:
        roofValues.push_back(panel.LoadDiagram(k, 0, r.he, B / 2, r.hTop, f.wRoof1));
        roofValues.push_back(panel.LoadDiagram(k, B / 2, r.hTop, B, r.he, f.wRoof2));
        break;
    case rtMonopitch:
        roofValues.push_back(panel.LoadDiagram(k, 0, r.he, B, r.hTop, f.wRoof1));
        break;
    default:
        roofValues.push_back(panel.LoadDiagram(k, 0, r.he, B / 2, r.he, f.wRoof1));
        roofValues.push_back(panel.LoadDiagram(k, B / 2, r.he, B, r.he, f.wRoof2));
        break;
    }
    const QRect area(left, top, width, height);
    panel.Value(windward, area);
    panel.Value(leeward, area);
    std::erase_if(roofValues, [](const TValueLabel& v) { return v.Text.empty(); });
    panel.RoofValues(roofValues, area);
    c.DrawLabelCentered(left + width / 2, top + 10, TypesetText(f.Caption), 10, true, kTitleBlue);
    c.SetRegion({});
}

}  // namespace

void DrawWindFrameFigure(TCanvas& c, const TInput& in, const TResults& r)
{
    c.DrawTitle("Vjetar na poprečni presjek (θ = 0°), neto w = (cpe - cpi) · qp · e0  [kN/m]");
    // Wind direction below the ground line, clear of the windward diagram;
    // drawn first so that the panels' values keep clear of it.
    c.DrawArrow(30, 648, 110, 648, kWindArrow, 3);
    c.DrawLabel(118, 641, "vjetar", 9, true, kWindArrow);
    DrawFramePanel(c, in, r, r.Frame[0], 10, 60, 540, 610);
    DrawFramePanel(c, in, r, r.Frame[1], 550, 60, 540, 610);
    c.DrawLabel(20, 680,
                "Crveno = tlak prema plohi, plavo = podtlak (sisanje).  e0 = " + FormatNum(2, in.Spacing) +
                    " m;  qp = " + FormatNum(3, r.qp) + " kN/m²",
                9, false, kLabelNavy);
}

}  // namespace kv
