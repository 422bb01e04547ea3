// Figure "earth": the basement wall strip - earth and water pressure,
// surcharge, seismic increment (EN 1998-5 annex E) and bending moments,
// each plotted against the depth below the top of the wall.
#include <algorithm>
#include <cmath>
#include <string>

#include "calc/report.h"
#include "draw/figures.h"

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
};

void DepthDiagram(TCanvas& c, const TResults& r, int left, int top, int width, int height, const TDepthPanel& p)
{
    const double Hb = r.Hb;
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
    const double h = (width / 2 - 20) / vmax;

    c.DrawLabelCentered(ax, top + 8, p.Caption, 10, true, kTitleBlue);
    auto point = [&](double v, double z) { return QPointF(v * h + ax, z * scale + top + 30); };
    QPolygonF diagram;
    diagram << QPointF(ax, DepthY(0));
    for (int i = 0; i < kWallStations; ++i) diagram << point(p.Values[i], r.zWall[i]);
    diagram << QPointF(ax, DepthY(Hb));
    c.DrawPolygon(diagram, p.Fill, p.Outline, 2);
    if (second) {
        QPolygonF line;
        for (int i = 0; i < kWallStations; ++i) line << point((*p.Second)[i], r.zWall[i]);
        c.DrawPolyline(line, p.SecondColour, 2);
    }
    c.DrawLine(ax, DepthY(0), ax, DepthY(Hb), TRgb{0, 0, 0}, 3);

    int iMax = 0, iMin = 0;
    for (int i = 1; i < kWallStations; ++i) {
        if (p.Values[i] > p.Values[iMax]) iMax = i;
        if (p.Values[i] < p.Values[iMin]) iMin = i;
    }
    const double vMaxPlus = p.Values[iMax], vMin = p.Values[iMin], v0 = p.Values[0];
    // The extremes are labelled beside the diagram; where the second line
    // reaches further out at that depth, beside the line, so it does not run
    // through the number.
    const double rightEdge = second ? std::max(vMaxPlus, (*p.Second)[iMax]) : vMaxPlus;
    const double leftEdge = second ? std::min(vMin, (*p.Second)[iMin]) : vMin;
    if (std::abs(vMaxPlus) > 0.000001)
        c.DrawLabel(RoundEven(rightEdge * h) + ax + 4, DepthY(r.zWall[iMax]) - 16,
                    FormatNum(2, vMaxPlus), 9, true, p.Outline);
    if (vMin < -0.000001)
        c.DrawLabel(RoundEven(leftEdge * h) + ax - 50, DepthY(r.zWall[iMin]) - 8, FormatNum(2, vMin), 9, true,
                    p.Outline);
    if (iMax != 0 && std::abs(v0) > 0.000001 && std::abs(v0 - vMaxPlus) > 0.01)
        c.DrawLabel(RoundEven(v0 * h) + ax + 4, DepthY(0) - 4, FormatNum(2, v0), 9, false, p.Outline);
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
        {20, "Tlo + voda  G [kPa]", earthAndWater, {150, 105, 62}, {224, 200, 176}, &r.uW, in.hw < r.Hb, {0, 0, 255}},
        {285, "Uporabno q  [kPa]", r.ehQ, {0, 128, 0}, {200, 240, 200}, nullptr, false, {0, 0, 0}},
        {550, "Potres  dPd [kPa]", r.ehAE, {245, 140, 30}, {255, 224, 192}, nullptr, false, {0, 0, 0}},
        {815, "M [kNm/m]: GSN / potres", r.MWallULS, {32, 64, 120}, {200, 216, 240}, &r.MWallAE, true, {255, 0, 0}},
    };
    for (const TDepthPanel& p : panels) DepthDiagram(c, r, p.Left, 60, 265, 580, p);

    c.DrawLabel(20, 660,
                "Vrh zida = razina stropne ploče (zglobno pridržanje), dno = temelj (upeto). Tlak prikazan prema dubini.",
                9, false, kDimensionGrey);
    c.DrawLabel(20, 680,
                "GSN: R = " + FormatNum(2, r.RTopULS) + " kN/m, Mtemelj = " + FormatNum(2, r.MBaseULS) +
                    ", Mpolje = " + FormatNum(2, r.MSpanULS) + " kNm/m;   Potres (crveno): Mtemelj = " +
                    FormatNum(2, r.MBaseAE) + ", Mpolje = " + FormatNum(2, r.MSpanAE) + " kNm/m",
                9, false, kLabelNavy);
}

}  // namespace kv
