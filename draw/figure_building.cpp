// Figure "building": cross-section of the building across its width B with
// ground, foundations or basement, storeys, roof, main dimensions and the
// symbolic load arrows.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

#include "calc/calculate.h"
#include "calc/report.h"
#include "draw/draw.h"
#include "draw/labelspace.h"

namespace kv {
namespace {

constexpr TRgb kSoil{150, 105, 62};
constexpr TRgb kConcrete{176, 182, 190};
constexpr TRgb kOutline{112, 120, 128};
constexpr TRgb kBasementInside{232, 235, 239};
constexpr TRgb kBody{242, 244, 247};
constexpr TRgb kGround{80, 160, 64};
constexpr TRgb kRoof{245, 140, 30};
constexpr TRgb kGable{240, 200, 160};
constexpr TRgb kGravity{64, 138, 192};
constexpr TRgb kWind = kWindArrow;

}  // namespace

void DrawBuildingFigure(TCanvas& c, const TInput& in, const TResults& r)
{
    auto roofAt = [&](double x) { return RoofHeightAt(in, r, x); };
    const double B = in.B;
    const double ov = std::max(in.Overhang, 0.5);
    TLabelSpace space(c);

    c.DrawTitle(std::string(OptionText(TBuildingType(in.BuildType))) + " - poprečni presjek");

    // The roof line; the overhangs continue the slopes, so that a steep roof
    // with a long overhang ends far below its eaves (or, on the high side of
    // a monopitch roof, far above its ridge).
    const double o = in.RoofType == rtFlat ? 0.0 : in.Overhang;
    const double t = std::tan(in.RoofAngle * std::numbers::pi / 180);
    const double leftEnd = roofAt(0) - t * o;
    const double rightEnd = in.RoofType == rtMonopitch ? r.hTop + t * o : roofAt(B) - t * o;

    // Fit the building into columns 140 .. 840 and rows 170 .. 630: the
    // depth shown below ground (the basement, or a roof end lower down) and
    // the height up to the highest roof point.
    // The basement as deep as it is drawn (deeper than Hb under a tower).
    const double Hb = ShownBasementDepth(in, r);
    const double e = in.HasBasement ? Hb + 0.6 : 0.0;
    const double low = std::min({-e, leftEnd, rightEnd});
    const double high = std::max({r.h, leftEnd, rightEnd});
    const double W = B + 2 * ov + 1;
    const double H = high - low + 0.5;
    c.FigScale = std::min(700 / W, 460 / H);
    c.FigOriginX = (700 - B * c.FigScale) / 2 + 140;
    c.FigBaseY = 630 + low * c.FigScale;
    const int xL = c.MapX(0), xR = c.MapX(B);

    // Ground and foundations.
    if (in.HasBasement) {
        c.HatchBox(c.MapX(-ov - 0.4), c.MapY(0), xL, c.MapY(-Hb - 0.4), kSoil);
        c.HatchBox(xR, c.MapY(0), c.MapX(B + ov + 0.4), c.MapY(-Hb - 0.4), kSoil);
        c.FillBox(xL, c.MapY(0), xR, c.MapY(-Hb), kConcrete, kOutline);
        c.FillBox(xL + 4, c.MapY(0) - 4, xR - 4, c.MapY(-Hb) + 4, kBasementInside, kOutline);
        c.FillBox(c.MapX(-0.3), c.MapY(-Hb), c.MapX(B + 0.3), c.MapY(-Hb - 0.4), kConcrete, kOutline);
    } else {
        // The band 0.6 m deep, but no deeper than row 660, above the width
        // dimension and the footer.
        const int band = std::min(c.MapY(-0.6), std::max(c.MapY(0) + 1, 660));
        c.HatchBox(c.MapX(-ov - 0.4), c.MapY(0), c.MapX(B + ov + 0.4), band, kSoil);
        c.FillBox(c.MapX(-0.3), c.MapY(0), c.MapX(0.6), band, kConcrete, kOutline);
        c.FillBox(c.MapX(B - 0.6), c.MapY(0), c.MapX(B + 0.3), band, kConcrete, kOutline);
    }
    c.DrawLine(c.MapX(-ov - 0.4), c.MapY(0), c.MapX(B + ov + 0.4), c.MapY(0), kGround, 3);

    // Body, walls and storeys.
    c.FillBox(xL, c.MapY(r.he), xR, c.MapY(0), kBody, kOutline);
    c.DrawLine(xL, c.MapY(0), xL, c.MapY(r.he), kOutline, 5);
    c.DrawLine(xR, c.MapY(0), xR, c.MapY(r.he), kOutline, 5);
    const bool storeys = in.BuildType != btHall;
    if (storeys)
        for (int i = 1; i <= in.nFloors; ++i)
            c.DrawLine(xL, c.MapY(i * in.hs), xR, c.MapY(i * in.hs), kOutline, 4);

    QPolygon roof;
    roof << QPoint(c.MapX(-o), c.MapY(leftEnd));
    if (in.RoofType == rtDuopitch) roof << QPoint(c.MapX(B / 2), c.MapY(r.hTop));
    roof << QPoint(c.MapX(B + o), c.MapY(rightEnd));
    c.DrawPolyline(roof, kRoof, 5);
    if (in.RoofType == rtMonopitch) c.DrawLine(xR, c.MapY(r.he), xR, c.MapY(r.hTop), kOutline, 5);
    if (in.RoofType == rtDuopitch) {
        c.DrawLine(xL, c.MapY(r.he), c.MapX(B / 2), c.MapY(r.hTop), kGable, 1);
        c.DrawLine(xR, c.MapY(r.he), c.MapX(B / 2), c.MapY(r.hTop), kGable, 1);
    }

    // Storey labels inside the body between the storey lines, or right of
    // the right wall when the body is too narrow or the storeys too low for
    // them (the height dimensions then step aside); at a storey pitch under
    // the text height only every k-th storey.
    const std::string widest = std::to_string(in.nFloors) + ". etaža  hs = " + FormatNum(2, in.hs) + " m";
    const int labelW = c.TextWidth(widest, 9, false), labelH = c.TextHeight(widest, 9, false);
    const double pitch = in.hs * c.FigScale;
    // Inside, a label stands between two storey lines 4 pixels wide, a pixel
    // clear of each.
    const bool inside = xL + 10 + labelW <= xR - 8 && pitch >= labelH + 6;
    // Storeys so low that even the first label, lifted clear of the ground
    // line, and the last one level with its storey would run together share
    // one label at the middle of the body.
    const int firstTop = std::min(c.MapY(in.hs / 2) - labelH / 2, c.MapY(0) - 3 - labelH);
    const int lastTop = c.MapY(in.nFloors * in.hs - in.hs / 2) - labelH / 2;
    const bool shared = !inside && in.nFloors > 1 && lastTop + labelH + 2 > firstTop;
    int labelsRight = xR;
    // A label outside stands level with its storey, right of the wall or
    // of a roof end coming down beside it.
    const int beside = std::max(xR, c.MapX(B + o)) + 1;
    const QRect rightOfWall(xR + 4, 0, std::max(1, kFigureWidth - xR - 4), kFigureHeight);
    if (storeys && shared) {
        const std::string text = "1.-" + std::to_string(in.nFloors) + ". etaža  hs = " + FormatNum(2, in.hs) + " m";
        const int row = c.MapY(r.he / 2), h = c.TextHeight(text, 9, false);
        const int top = std::min(row - h / 2, c.MapY(0) - 3 - h);
        const QPoint corners[] = {{xR + 10, top}, {c.MapX(B + o) + 8, top}};
        const QRect cell = space.Place(corners, text, 9, false, kLabelNavy, rightOfWall,
                                       QRect(xL, c.MapY(r.he), beside - xL, std::max(1, c.MapY(0) - c.MapY(r.he))));
        labelsRight = std::max(labelsRight, cell.right());
    }
    if (storeys && !shared)
        for (int i = 1; i <= in.nFloors; ++i) {
            if (!IsLabelledLevel(i, in.nFloors, pitch, labelH + 2)) continue;
            const std::string text = std::to_string(i) + ". etaža  hs = " + FormatNum(2, in.hs) + " m";
            const int row = c.MapY(i * in.hs - in.hs / 2);
            const QRect storey(xL, c.MapY(i * in.hs), (inside ? xR : beside) - xL,
                               std::max(1, c.MapY((i - 1) * in.hs) - c.MapY(i * in.hs)));
            if (inside) {
                c.DrawLabel(xL + 10, row - labelH / 2, text, 9, false, kLabelNavy);
                c.AnchorLast(storey);
                continue;
            }
            // Outside, level with its storey, right of the wall or past a roof
            // edge coming down beside it. Only the first storey's label is
            // lifted clear of the ground and what is drawn below it; a label
            // between the first and the last that finds no room level with
            // its storey is left out rather than set beside another storey.
            const int level = row - labelH / 2, clear = c.MapY(0) - 3 - labelH;
            const bool end = i == 1 || i == in.nFloors;
            if (!end && level > clear) continue;
            const int top = std::min(level, clear);
            const QSize extent(c.TextWidth(text, 9, false), labelH);
            const QRect cells[] = {{QPoint(xR + 10, top), extent}, {QPoint(c.MapX(B + o) + 8, top), extent}};
            QRect cell;
            if (const std::optional<QRect> free = space.FirstFree(cells, rightOfWall, 0)) {
                cell = *free;
                c.DrawLabel(cell.x(), cell.y(), text, 9, false, kLabelNavy);
                c.AnchorLast(storey);
            } else if (end) {
                const QPoint corners[] = {cells[0].topLeft(), cells[1].topLeft()};
                cell = space.Place(corners, text, 9, false, kLabelNavy, rightOfWall, storey, 24);
            } else {
                continue;
            }
            labelsRight = std::max(labelsRight, cell.right());
        }
    // Height dimensions right of the storey labels and, where there is room,
    // of the roof end, so that the roof line does not run through their
    // labels.
    int dimX = std::max(xR + 70, labelsRight + 12);
    if (const int pastRoof = c.MapX(B + o) + 12; pastRoof > dimX && pastRoof + 100 + 90 <= kFigureWidth)
        dimX = pastRoof;

    // Dimensions. The basement's stands left of the soil hatching.
    c.DimensionH(c.MapX(0), c.MapX(B), 670, "B = " + FormatNum(2, B) + " m");
    // The two height dimensions 100 pixels apart, or 40 with their labels
    // turned upright where the picture ends sooner, and closer still where
    // the second label would not fit past its ticks.
    const bool total = r.he + 0.01 < r.hTop;
    const int hText = c.TextHeight("h", 9, false);
    const int apart = dimX + 100 + 8 + hText <= kFigureWidth
                          ? 100
                          : std::clamp(kFigureWidth - 8 - hText - dimX, 15 + hText, 40);
    c.DimensionV(dimX, c.MapY(0), c.MapY(r.he), "he = " + FormatNum(2, r.he) + " m",
                 total ? dimX + apart - 8 : kFigureWidth - 2);
    if (total) c.DimensionV(dimX + apart, c.MapY(0), c.MapY(r.hTop), "h = " + FormatNum(2, r.hTop) + " m");
    if (in.HasBasement) {
        const std::string text = "Hb = " + FormatNum(2, in.Hb) + " m";
        const int x = std::min(c.MapX(0) - 110, c.MapX(-ov - 0.4) - 10 - c.TextWidth(text, 9, false));
        c.DimensionV(x, c.MapY(-Hb), c.MapY(0), text, kFigureWidth - 2, true);
    }

    // Gravity loads onto the roof: five arrows, fewer where their heads
    // would run together (16 pixels apart at least).
    const int nGravity = std::clamp(static_cast<int>(B * c.FigScale / 16), 1, 5);
    auto gravityX = [&](int i) { return (i + 0.5) / nGravity * B; };
    const int gravityTop = c.MapY(r.hTop) - 80;
    for (int i = 0; i < nGravity; ++i) {
        const double x = gravityX(i);
        c.DrawArrow(c.MapX(x), gravityTop, c.MapX(x), c.MapY(roofAt(x)) - 8, kGravity, 2);
    }
    const QRect gravity(c.MapX(gravityX(0)), gravityTop, c.MapX(gravityX(nGravity - 1)) - c.MapX(gravityX(0)) + 1, 80);
    {
        const int w = c.TextWidth("S, G, Q", 10, true), h = c.TextHeight("S, G, Q", 10, true);
        const QPoint corners[] = {{c.MapX(gravityX(0)) - 20, gravityTop - 25},
                                  {c.MapX(gravityX(0)) - w / 2, gravityTop - 4 - h}};
        space.Place(corners, "S, G, Q", 10, true, kGravity, {}, gravity);
    }
    // Wind onto the left wall, drawn before the roof angle's label so that
    // the label keeps clear of it: up to three arrows 120 pixels long, below
    // the roof edge where an overhang comes down over them, or, when the
    // overhang leaves no room beneath it, ending short of its tip; never on
    // the ground line.
    const double px = c.FigScale;
    const double reach = std::min(o, 120 / px);
    const double underEdge = (r.he - (in.RoofType == rtFlat ? 0.0 : t * reach)) * px - 12;  // pixels above ground
    const bool shortOfTip = underEdge < 28 && o * px > 14;
    const double bandTop = shortOfTip ? r.he * px : std::min(r.he * px, underEdge);
    const int windEnd = shortOfTip ? c.MapX(-o) - 10 : c.MapX(0) - 12;
    const int ground = c.MapY(0);
    const double band = std::max(0.0, bandTop - 10);  // from 10 pixels above ground
    const int nWind = std::clamp(static_cast<int>(band / 18) + 1, 1, 3);
    int windTop = ground, windBottom = ground;
    for (int i = 1; i <= nWind; ++i) {
        const int y = ground - 10 - RoundEven(band * i / (nWind + 1));
        c.DrawArrow(windEnd - 108, y, windEnd, y, kWind, 2);
        windTop = std::min(windTop, y);
        windBottom = std::max(windBottom, y);
    }
    // Earth pressure onto the right basement wall, drawn before the labels
    // as well: two arrows, or one where they would run together, starting
    // beyond the soil hatching; the label comes after them.
    std::vector<int> earthRows;
    int earthTails = xR + 8;
    if (in.HasBasement) {
        // Below the ticks of the height dimensions on the ground line.
        const int y1 = std::max(c.MapY(-0.3 * Hb), ground + 9), y2 = c.MapY(-0.7 * Hb);
        const int soilRight = c.MapX(B + ov + 0.4);
        if (y2 - y1 >= 14)
            earthRows = {y1, y2};
        else
            earthRows = {std::max(c.MapY(-0.5 * Hb), ground + 9)};
        for (std::size_t i = 0; i < earthRows.size(); ++i) {
            const int extra = i == 0 ? 0 : 20;
            const int tail = std::max(xR + 90, soilRight + 6) + extra;
            c.DrawArrow(tail, earthRows[i], xR + 8, earthRows[i], kSoil, 2);
            earthTails = std::max(earthTails, tail);
        }
    }
    if (in.RoofType != rtFlat) {
        // Roof angle above the roof beside the last gravity arrow, where no
        // arrow crosses it, or beside the first.
        const std::string text = "α = " + FormatNum(1, in.RoofAngle) + "°";
        const int w = c.TextWidth(text, 10, true), h = c.TextHeight(text, 10, true);
        auto roofRow = [&](int column) { return c.MapY(roofAt((column - c.FigOriginX) / c.FigScale)); };
        auto above = [&](int left) { return QPoint(left, std::min(roofRow(left), roofRow(left + w)) - 10 - h); };
        const int right = c.MapX(gravityX(nGravity - 1)) + 12, left = c.MapX(gravityX(0)) - 12 - w;
        // The roof beneath a place is the element it names.
        auto roofUnder = [&](int x) {
            return QRect(QPoint(x, roofRow(x)), QPoint(x + w, roofRow(x + w))).normalized();
        };
        const struct {
            QPoint Corner;
            QRect Roof;
        } places[] = {{above(right), roofUnder(right)},
                      {above(left), roofUnder(left)},
                      {above(right) - QPoint(0, h), roofUnder(right)},
                      {above(left) - QPoint(0, h), roofUnder(left)}};
        bool placed = false;
        for (const auto& p : places)
            if (!placed && space.IsFree(QRect(p.Corner, QSize(w, h)), {})) {
                c.DrawLabel(p.Corner.x(), p.Corner.y(), text, 10, true, kRoof);
                c.AnchorLast(p.Roof);
                placed = true;
            }
        if (!placed) {
            const QPoint corners[] = {places[0].Corner};
            space.Place(corners, text, 10, true, kRoof, {}, places[0].Roof);
        }
    }

    {
        const int w = c.TextWidth("W", 12, true), h = c.TextHeight("W", 12, true);
        const QRect arrows(windEnd - 108, windTop - 6, 108, windBottom - windTop + 12);
        const QPoint corners[] = {{windEnd - 116 - w, windTop - h / 2},
                                  {windEnd - 108, windTop - 8 - h},
                                  {windEnd - 116 - w, windBottom - h / 2}};
        space.Place(corners, "W", 12, true, kWind, {}, arrows);
    }

    // The earth pressure's label after its arrows.
    if (in.HasBasement) {
        const int soilRight = c.MapX(B + ov + 0.4);
        const int row = c.MapY(-0.5 * Hb) - 8;
        const int h = c.TextHeight("tlak tla + q", 10, true);
        const QPoint corners[] = {{std::max(earthTails + 10, soilRight + 8), row},
                                  {std::max(earthTails + 10, soilRight + 8), ground + 4},
                                  {std::max(earthTails + 10, soilRight + 8), ground - 4 - h},
                                  {xR + 8, c.MapY(-Hb - 0.4) + 4}};
        space.Place(corners, "tlak tla + q", 10, true, kSoil, {},
                    QRect(xR + 8, earthRows.front() - 6, earthTails - xR - 8,
                          earthRows.back() - earthRows.front() + 12));
    }

    c.DrawLabel(20, 696,
                "L = " + FormatNum(2, in.L) + " m;  Ap = " + FormatNum(1, r.A) + " m²;  razmak okvira / utj. širina e0 = " +
                    FormatNum(2, in.Spacing) + " m",
                9, false, kLabelNavy);
}

}  // namespace kv
