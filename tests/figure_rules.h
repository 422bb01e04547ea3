// The layout rules every figure keeps, checked on the geometry a figure
// records (TFigureLayout): texts inside the picture and their panel, no text
// over another text, an arrowhead, a stroke or hatching, each label within
// reach of the element it names, strokes inside the picture and their panel.
// Each broken rule comes back as a line of text naming what was found.
#pragma once

#include <cmath>
#include <regex>
#include <string>
#include <vector>

#include "draw/draw.h"
#include "draw/labelspace.h"

namespace kv::test {

// How far a label may stand from the element it names [pixels].
inline constexpr double kLabelReach = 48;

inline std::string Describe(const TFigureText& t)
{
    const QRect& c = t.Cell;
    return "\"" + t.Text + "\" at " + std::to_string(c.x()) + "," + std::to_string(c.y()) + " " +
           std::to_string(c.width()) + "x" + std::to_string(c.height());
}

inline std::string Describe(const QRectF& r)
{
    return std::to_string(static_cast<int>(r.x())) + "," + std::to_string(static_cast<int>(r.y())) + " " +
           std::to_string(static_cast<int>(r.width())) + "x" + std::to_string(static_cast<int>(r.height()));
}

inline std::string Describe(const TFigureStroke& s)
{
    static const char* kinds[] = {"line", "dashed line", "arrow", "curve", "leader line", "grid line"};
    std::string d = std::string(kinds[s.Kind]) + " of width " + std::to_string(s.Width) + " through";
    for (qsizetype i = 0; i < s.Points.size() && i < 4; ++i)
        d += " " + std::to_string(static_cast<int>(s.Points[i].x())) + "," +
             std::to_string(static_cast<int>(s.Points[i].y()));
    if (s.Points.size() > 4) d += " ...";
    return d;
}

inline double Distance(const QRectF& a, const QRectF& b)
{
    const double dx = std::max({a.left() - b.right(), 0.0, b.left() - a.right()});
    const double dy = std::max({a.top() - b.bottom(), 0.0, b.top() - a.bottom()});
    return std::hypot(dx, dy);
}

// Every rule the layout breaks.
inline std::vector<std::string> LayoutFaults(const TFigureLayout& layout)
{
    std::vector<std::string> faults;
    const QRect picture(0, 0, kFigureWidth, kFigureHeight);
    const std::vector<TFigureText>& texts = layout.Texts;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const TFigureText& t = texts[i];
        if (!picture.contains(t.Cell)) faults.push_back("outside the picture: " + Describe(t));
        if (!t.Region.isEmpty() && !t.Region.contains(t.Cell))
            faults.push_back("outside its panel " + Describe(QRectF(t.Region)) + ": " + Describe(t));
        for (std::size_t j = i + 1; j < texts.size(); ++j)
            if (t.Cell.intersects(texts[j].Cell)) faults.push_back("text over text: " + Describe(t) + " / " + Describe(texts[j]));
        const QRectF ink = TextInk(t.Cell);
        // A head touching the cell's blank border is fine; one inside its
        // letters is not.
        for (const QRect& head : layout.ArrowHeads)
            if (ink.intersects(QRectF(head.adjusted(1, 1, -1, -1))))
                faults.push_back("arrowhead " + Describe(QRectF(head)) + " on " + Describe(t));
        for (const QRect& hatch : layout.Hatches)
            if (ink.intersects(QRectF(hatch))) faults.push_back("text on hatching: " + Describe(t));
        for (const TFigureStroke& s : layout.Strokes) {
            if (s.Kind == skGrid || !StrokeMeetsRect(s, ink)) continue;
            bool hidden = false;  // by a white ground laid after it
            for (const TFigureGround& g : layout.Grounds) hidden = hidden || (g.Seq > s.Seq && QRectF(g.Box).contains(ink));
            if (!hidden) faults.push_back(Describe(s) + " crosses " + Describe(t));
        }
        if (!t.Anchor.isEmpty() && Distance(QRectF(t.Cell), QRectF(t.Anchor)) > kLabelReach) {
            // A line of a label of several lines (the next line of the same
            // element, flush left, right above or below it) is as near as
            // that label's nearest line.
            bool nearLine = false;
            for (const TFigureText& u : texts)
                nearLine = nearLine || (&u != &t && u.Anchor == t.Anchor && std::abs(u.Cell.left() - t.Cell.left()) <= 2 &&
                                        std::max(u.Cell.top() - t.Cell.bottom(), t.Cell.top() - u.Cell.bottom()) <= 8 &&
                                        Distance(QRectF(u.Cell), QRectF(u.Anchor)) <= kLabelReach);
            if (!nearLine) faults.push_back("far from its element " + Describe(QRectF(t.Anchor)) + ": " + Describe(t));
        }
    }
    for (const TFigureStroke& s : layout.Strokes) {
        const QRectF box = s.Points.boundingRect();
        const double half = s.Width / 2.0 + 1;
        const QRectF area = QRectF(s.Region.isEmpty() ? picture : s.Region).adjusted(-half, -half, half, half);
        if (box.left() < area.left() || box.right() > area.right() || box.top() < area.top() ||
            box.bottom() > area.bottom())
            faults.push_back("stroke outside the picture or its panel: " + Describe(s));
    }
    return faults;
}

// Every text of a figure printed at `pointsPerPixel` points a figure pixel
// that prints smaller than kFigureMinTextPoints (none for a figure on the
// screen, `pointsPerPixel` 0), and every text that writes
// a unit or a symbol the way a typewriter would: "st." for degrees, "m2" for
// m², "*" for a product, a Greek letter spelt out.
inline std::vector<std::string> PrintedTextFaults(const TFigureLayout& layout, double pointsPerPixel)
{
    static const std::regex typewritten(
        "(^|[^A-Za-z])(st\\.|(alfa|alpha|beta|gama|gamma|delta|theta|kapa|lambda|mi|mu|ro|rho|fi|phi|psi)($|[^A-Za-z])|"
        "m[23]($|[^0-9]))|\\*",
        std::regex::icase);
    std::vector<std::string> faults;
    for (const TFigureText& t : layout.Texts) {
        const double points = t.Pixels * pointsPerPixel;
        if (pointsPerPixel > 0 && points < kFigureMinTextPoints - 1e-6)
            faults.push_back("text of " + std::to_string(points).substr(0, 4) + " pt: " + Describe(t));
        if (std::regex_search(t.Text, typewritten)) faults.push_back("typewritten symbol or unit: " + Describe(t));
    }
    return faults;
}

}  // namespace kv::test

#include <algorithm>
#include <string_view>

#include "calc/report.h"
#include "calc/results.h"

namespace kv::test {

// Texts that figure `name` must show exactly as written, with the numbers of
// the results: its values, dimensions and parameter lines.
inline std::vector<std::string> ExpectedTexts(std::string_view name, const TInput& in, const TResults& r)
{
    std::vector<std::string> t;
    auto add = [&](std::string s) { t.push_back(std::move(s)); };
    if (name == "building") {
        add("B = " + FormatNum(2, in.B) + " m");
        add("he = " + FormatNum(2, r.he) + " m");
        if (r.he + 0.01 < r.hTop) add("h = " + FormatNum(2, r.hTop) + " m");
        if (in.HasBasement) add("Hb = " + FormatNum(2, in.Hb) + " m");
        if (in.RoofType != rtFlat) add("α = " + FormatNum(1, in.RoofAngle) + "°");
        add("L = " + FormatNum(2, in.L) + " m;  Ap = " + FormatNum(1, r.A) +
            " m²;  razmak okvira / utj. širina e0 = " + FormatNum(2, in.Spacing) + " m");
    } else if (name == "snow") {
        add("Opterećenje snijegom  s = μ1 · Ce · Ct · sk = " + FormatNum(3, r.s) + " kN/m²");
        if (r.s > 0) add(FormatNum(3, r.s) + " kN/m²");
        if (in.RoofType == rtDuopitch && r.sHalf > 0) add(FormatNum(3, r.sHalf) + " kN/m²");
        add("Linijsko opterećenje na okvir / gredu: s · e0 = " + FormatNum(3, r.sFrame) + " kN/m");
    } else if (name == "windzones") {
        add("Zone tlaka vjetra (θ = 0°), cpe,10   -   qp = " + FormatNum(3, r.qp) + " kN/m²");
        add("b = L = " + FormatNum(2, in.L) + " m");
        add("d = B = " + FormatNum(2, in.B) + " m");
    } else if (name == "windframe") {
        for (const TFrameWind& f : r.Frame) {
            add(FormatNum(2, f.wD));
            add(FormatNum(2, f.wE));
            add(FormatNum(2, f.wRoof1));
            if (in.RoofType != rtMonopitch) add(FormatNum(2, f.wRoof2));
        }
    } else if (name == "spectrum") {
        add("T1 = " + FormatNum(3, r.T1) + " s");
        add("Sd = " + FormatNum(4, r.Sd) + " g");
    } else if (name == "seismic") {
        add("Metoda bočnih sila - Fb = " + FormatNum(1, r.Fb) + " kN   (Fb / W = " +
            FormatNum(1, r.Fb / std::max(0.000000001, r.W) * 100) + " %)");
    } else if (name == "earth" && in.HasBasement) {
        // The largest and smallest moment of each combination.
        for (const TWallArray* m : {&r.MWallULS, &r.MWallAE}) {
            const double hi = *std::max_element(m->begin(), m->end()), lo = *std::min_element(m->begin(), m->end());
            if (std::abs(hi) > 0.000001) add(FormatNum(2, hi));
            if (lo < -0.000001) add(FormatNum(2, lo));
        }
    }
    return t;
}

// The expected texts that the layout lacks.
inline std::vector<std::string> MissingTexts(std::string_view name, const TInput& in, const TResults& r,
                                             const TFigureLayout& layout)
{
    std::vector<std::string> missing;
    std::vector<bool> used(layout.Texts.size());
    for (const std::string& want : ExpectedTexts(name, in, r)) {
        bool found = false;
        for (std::size_t i = 0; i < layout.Texts.size() && !found; ++i)
            if (!used[i] && layout.Texts[i].Text == want) found = used[i] = true;
        if (!found) missing.push_back("missing \"" + want + "\"");
    }
    if (name == "windzones") {
        // Every zone of the plan shows its letter and value: in its cell
        // ("A" and "-1,20") or beside the plan ("A  -1,20"), however thin
        // the cell is drawn.
        auto shown = [&](std::string_view letter, double cp) {
            const std::string value = FormatNum(2, cp);
            bool hasLetter = false, hasValue = false;
            for (const TFigureText& t : layout.Texts) {
                if (t.Text == std::string(letter) + "  " + value) return true;
                hasLetter = hasLetter || t.Text == letter;
                hasValue = hasValue || t.Text == value;
            }
            return hasLetter && hasValue;
        };
        const TWindDir& w = r.Wind[0];
        for (int i = 0; i < w.nWall; ++i)
            if (w.WallZones[i].Len > 0 && !shown(w.WallZones[i].Zone, w.WallZones[i].cpe))
                missing.push_back("missing wall zone " + std::string(w.WallZones[i].Zone));
        // The roof zones that the plan holds (EN 1991-1-4 figures 7.6 - 7.8):
        // F and G along the windward edge, H behind them, I and J where the
        // roof reaches them.
        const bool ridge = in.RoofType == rtDuopitch && in.RoofAngle >= 5;
        const bool flat = in.RoofType == rtFlat || in.RoofAngle < 5;
        const double e = w.e, B = in.B;
        for (int i = 0; i < w.nRoof; ++i) {
            const std::string_view z = w.RoofZones[i].Zone;
            const bool held = z == "F" || z == "G" || (z == "H" && e / 10 < (ridge ? B / 2 : B)) ||
                              (z == "I" && (flat ? e / 2 < B : ridge && B / 2 + e / 10 < B)) || (z == "J" && ridge);
            if (held && !shown(z, w.RoofZones[i].cpeMin)) missing.push_back("missing roof zone " + std::string(z));
        }
    }
    return missing;
}

// The level texts of the figures "seismic" and "building" stand beside
// their own levels: the first and the last level are labelled, each with the
// values of the results, and the vertical centre of every level text lies
// within half a storey pitch of the row it labels (or a pixel, rows being
// whole pixels), so that no text stands beside the next level. The seismic levels are thinned only as far as their
// pitch requires.
inline std::vector<std::string> LevelLabelFaults(const TInput& in, const TResults& r, const TFigureLayout& seismic,
                                                 const TFigureLayout& building)
{
    std::vector<std::string> faults;
    const int n = r.nLevels;
    if (n < 1) return {"no levels"};
    auto centre = [](const TFigureText& t) { return t.Cell.y() + t.Cell.height() / 2.0; };
    auto find = [](const TFigureLayout& layout, const std::string& prefix) -> const TFigureText* {
        for (const TFigureText& t : layout.Texts)
            if (t.Text.starts_with(prefix)) return &t;
        return nullptr;
    };
    auto offRow = [&](const TFigureText& t, double row, double half) {
        if (!(std::abs(centre(t) - row) < half))
            faults.push_back("level text off its row " + std::to_string(static_cast<int>(row)) + ": " + Describe(t));
    };

    // Seismic levels: the top level on row 630 - 550 / 1.08, the ground on 630.
    const double zTop = r.Levels[n - 1].z;
    const double vs = 550 / (1.08 * zTop);
    const double pitch = in.hs * vs;
    int forces = 0;
    for (int k = 1; k <= n; ++k) {
        const TLevel& level = r.Levels[k - 1];
        const double row = 630 - level.z * vs;
        const TFigureText* f = find(seismic, "F" + std::to_string(k) + " = ");
        const TFigureText* z = find(seismic, "z = " + FormatNum(2, level.z) + " m;");
        if ((k == 1 || k == n || !f != !z) && !(f && z)) faults.push_back("level " + std::to_string(k) + " unlabelled");
        if (!f || !z) continue;
        ++forces;
        if (f->Text != "F" + std::to_string(k) + " = " + FormatNonZero(1, level.F) + " kN")
            faults.push_back("force not the result's: " + Describe(*f));
        offRow(*f, row, std::max(1.0, pitch / 2));
        offRow(*z, row, std::max(1.0, pitch / 2));
    }
    if (forces < std::min(n, static_cast<int>(n * pitch / 36)))
        faults.push_back("seismic levels thinned more than their pitch requires");

    if (in.BuildType == btHall) return faults;
    // Storeys too low for two labels share one, beside the middle of the
    // body: where the last label, level with its storey, would not stand a
    // line above the first one, which may be lifted clear of the ground line.
    if (const TFigureText* shared = find(building, "1.-" + std::to_string(in.nFloors) + ". etaža")) {
        const double lastCentre = building.FigBaseY - (in.nFloors - 0.5) * in.hs * building.FigScale;
        const double firstTop = std::min(building.FigBaseY - 0.5 * in.hs * building.FigScale,
                                         building.FigBaseY - 3.0 - shared->Cell.height() / 2.0) -
                                shared->Cell.height() / 2.0;
        if (!(lastCentre + shared->Cell.height() / 2.0 + 2 > firstTop - 1))
            faults.push_back("a shared storey label where the storeys have room: " + Describe(*shared));
        offRow(*shared, building.FigBaseY - r.he / 2 * building.FigScale, r.he * building.FigScale / 2 + shared->Cell.height());
        return faults;
    }
    for (int i = 1; i <= in.nFloors; ++i) {
        const TFigureText* t = find(building, std::to_string(i) + ". etaža");
        if ((i == 1 || i == in.nFloors) && !t) faults.push_back("storey " + std::to_string(i) + " unlabelled");
        if (!t) continue;
        const double row = building.FigBaseY - (i - 0.5) * in.hs * building.FigScale;
        // The lowest may stand on the ground line instead, where its storey
        // is lower than the text.
        if (i == 1 && t->Cell.bottom() < building.FigBaseY && t->Cell.bottom() > building.FigBaseY - 6) continue;
        // Rows are whole pixels: a storey lower than 2 pixels allows one.
        offRow(*t, row, std::max(1.0, in.hs * building.FigScale / 2));
    }
    return faults;
}

// Panel 4 of the figure "earth" (columns 815 to 1080) labels the moments of
// both combinations, each within reach of the end of its own curve (the ULS
// diagram's outline and the seismic line, as drawn), and, when `nearerOwn`,
// nearer that end than
// the other curve's, so that the ULS value cannot read as the seismic one
// even without its colour. Where both curves' ends lie a few pixels apart no
// free place may be nearer its own end: the values then stand side by side,
// each in its curve's colour, and only their reach is checked.
inline std::vector<std::string> WallMomentFaults(const TInput& in, const TResults& r, const TFigureLayout& earth,
                                                 bool nearerOwn = true)
{
    // A negative surcharge turns the moments over; the calculation refuses it.
    if (!in.HasBasement || in.qSurch < 0) return {};
    std::vector<std::string> faults;
    // The diagram: its axis point, the stations and the closing points; the
    // seismic line: the stations.
    const QPolygonF* diagram = nullptr;
    const QPolygonF* line = nullptr;
    for (const TFigureStroke& s : earth.Strokes)
        if (s.Kind == skCurve && s.Region.left() == 815) {
            if (s.Points.size() == kWallStations + 3) diagram = &s.Points;
            if (s.Points.size() == kWallStations) line = &s.Points;
        }
    if (!diagram || !line) return {"moment curves not drawn"};
    auto tip = [&](const TWallArray& m, int i) { return &m == &r.MWallULS ? (*diagram)[i + 1] : (*line)[i]; };
    auto cell = [&](double value) -> QRectF {
        for (const TFigureText& t : earth.Texts)
            if (t.Text == FormatNum(2, value) && t.Cell.left() >= 815) return t.Cell;
        return {};
    };
    auto distance = [](const QRectF& c, QPointF p) { return Distance(c, QRectF(p, QSizeF(0, 0))); };
    const int foot = kWallStations - 1;
    int span = 0;
    for (int i = 1; i < kWallStations; ++i)
        if (r.MWallULS[i] < r.MWallULS[span]) span = i;
    int spanAE = 0;
    for (int i = 1; i < kWallStations; ++i)
        if (r.MWallAE[i] < r.MWallAE[spanAE]) spanAE = i;
    const struct {
        double Value;
        QPointF Own, Other;
    } labels[] = {
        {r.MBaseULS, tip(r.MWallULS, foot), tip(r.MWallAE, foot)},
        {r.MBaseAE, tip(r.MWallAE, foot), tip(r.MWallULS, foot)},
        {r.MWallULS[span], tip(r.MWallULS, span), tip(r.MWallAE, spanAE)},
        {r.MWallAE[spanAE], tip(r.MWallAE, spanAE), tip(r.MWallULS, span)},
    };
    for (const auto& l : labels) {
        const std::string value = FormatNum(2, l.Value);
        const QRectF c = cell(l.Value);
        if (c.isEmpty()) {
            faults.push_back("moment " + value + " missing");
            continue;
        }
        if (!(distance(c, l.Own) < kLabelReach)) faults.push_back("moment " + value + " far from its curve");
        if (nearerOwn && std::hypot(l.Own.x() - l.Other.x(), l.Own.y() - l.Other.y()) > 10 &&
            distance(c, l.Own) > distance(c, l.Other))
            faults.push_back("moment " + value + " nearer the other curve than its own (" +
                             std::to_string(static_cast<int>(distance(c, l.Own))) + " / " +
                             std::to_string(static_cast<int>(distance(c, l.Other))) + " pixels)");
    }
    return faults;
}

}  // namespace kv::test
