// Figure "windframe": the two wind load cases on the frame cross-section
// (net line loads w = (cpe - cpi) * qp * e0), each surface with a load
// diagram drawn outward from the building.
#include <algorithm>
#include <cmath>
#include <string>

#include "calc/report.h"
#include "draw/figures.h"

namespace kv {
namespace {

constexpr TRgb kGround{80, 160, 64};
constexpr TRgb kWall{112, 120, 128};
constexpr TRgb kRoof{245, 140, 30};
constexpr TRgb kPressure{40, 122, 208};
constexpr TRgb kSuction{224, 95, 46};
constexpr TRgb kPressureFill{208, 232, 255};
constexpr TRgb kSuctionFill{255, 224, 214};

struct TPanel {
    TCanvas& C;
    double CentreX, CentreY;  // centre of the section; diagrams point away from it

    void LoadDiagram(double k, double x1, double y1, double x2, double y2, double w)
    {
        const TRgb colour = w >= 0 ? kPressure : kSuction;
        const std::string text = FormatNum(2, w);
        const double dx = x2 - x1, dy = y2 - y1;
        const double len = std::sqrt(dx * dx + dy * dy);
        if (len < 0.000001) return;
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

        const int n = std::max(RoundEven(len * C.FigScale / 45), 2);
        for (int j = 0; j <= n; ++j) {
            const QPoint s(C.MapX(x1 + j * dx / n), C.MapY(y1 + j * dy / n));
            const QPoint t(RoundEven(s.x() + nx * depth), RoundEven(s.y() - ny * depth));
            if (w >= 0)
                C.DrawArrow(t.x(), t.y(), s.x(), s.y(), colour, 1);
            else
                C.DrawArrow(s.x(), s.y(), t.x(), t.y(), colour, 1);
        }
        C.DrawLabelCentered(RoundEven(C.MapX((x1 + x2) / 2) + (depth + 22) * nx),
                            RoundEven(C.MapY((y1 + y2) / 2) - (depth + 22) * ny), text, 9, true, colour);
    }
};

void DrawFramePanel(TCanvas& c, const TInput& in, const TResults& r, const TFrameWind& f, int left, int top, int width,
                    int height)
{
    const double B = in.B;
    // 110 pixels beside each wall leave room for a full 60-pixel diagram and
    // its value without reaching into the next panel.
    c.FigScale = std::min((width - 220) / B, (height - 160) / r.h);
    c.FigOriginX = (width - B * c.FigScale) / 2 + left;
    c.FigBaseY = top + height - 50;
    TPanel panel{c, B / 2, r.he / 2};

    c.DrawLine(c.MapX(-1), c.MapY(0), c.MapX(B + 1), c.MapY(0), kGround, 3);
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

    panel.LoadDiagram(k, 0, r.he, 0, 0, f.wD);
    panel.LoadDiagram(k, B, 0, B, r.he, f.wE);
    switch (in.RoofType) {
    case rtDuopitch:
        panel.LoadDiagram(k, 0, r.he, B / 2, r.hTop, f.wRoof1);
        panel.LoadDiagram(k, B / 2, r.hTop, B, r.he, f.wRoof2);
        break;
    case rtMonopitch:
        panel.LoadDiagram(k, 0, r.he, B, r.hTop, f.wRoof1);
        break;
    default:
        panel.LoadDiagram(k, 0, r.he, B / 2, r.he, f.wRoof1);
        panel.LoadDiagram(k, B / 2, r.he, B, r.he, f.wRoof2);
        break;
    }
    c.DrawLabelCentered(left + width / 2, top + 10, PlainText(f.Caption), 10, true, kTitleBlue);
}

}  // namespace

void DrawWindFrameFigure(TCanvas& c, const TInput& in, const TResults& r)
{
    c.DrawTitle("Vjetar na poprečni presjek (theta = 0 st.), neto w = (cpe - cpi) * qp * e0  [kN/m]");
    DrawFramePanel(c, in, r, r.Frame[0], 10, 60, 540, 610);
    DrawFramePanel(c, in, r, r.Frame[1], 550, 60, 540, 610);
    // Wind direction below the ground line, clear of the windward diagram.
    c.DrawArrow(30, 648, 110, 648, kPressure, 3);
    c.DrawLabel(118, 641, "vjetar", 9, true, kPressure);
    c.DrawLabel(20, 680,
                "Plavo = tlak prema plohi, narančasto = podtlak (sisanje).  e0 = " + FormatNum(2, in.Spacing) +
                    " m;  qp = " + FormatNum(3, r.qp) + " kN/m2",
                9, false, kDimensionGrey);
}

}  // namespace kv
