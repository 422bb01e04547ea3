// The layout rules every figure keeps, checked on the geometry a figure
// records (TFigureLayout): texts inside the picture and their panel, no text
// over another text, an arrowhead, a stroke or hatching, each label within
// reach of the element it names, strokes inside the picture and their panel.
// Each broken rule comes back as a line of text naming what was found.
#pragma once

#include <cmath>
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
        if (!t.Anchor.isEmpty() && Distance(QRectF(t.Cell), QRectF(t.Anchor)) > kLabelReach)
            faults.push_back("far from its element " + Describe(QRectF(t.Anchor)) + ": " + Describe(t));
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
        if (in.RoofType != rtFlat) add("a = " + FormatNum(1, in.RoofAngle) + " st.");
        add("L = " + FormatNum(2, in.L) + " m;  A = " + FormatNum(1, r.A) +
            " m2;  razmak okvira / utj. širina e0 = " + FormatNum(2, in.Spacing) + " m");
    } else if (name == "snow") {
        add("Opterećenje snijegom  s = mi1 * Ce * Ct * sk = " + FormatNum(3, r.s) + " kN/m2");
        if (r.s > 0) add(FormatNum(3, r.s) + " kN/m2");
        if (in.RoofType == rtDuopitch && r.sHalf > 0) add(FormatNum(3, r.sHalf) + " kN/m2");
        add("Linijsko opterećenje na okvir / gredu: s * e0 = " + FormatNum(3, r.sFrame) + " kN/m");
    } else if (name == "windzones") {
        add("Zone tlaka vjetra (theta = 0 st.), cpe,10   -   qp = " + FormatNum(3, r.qp) + " kN/m2");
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
    return missing;
}

}  // namespace kv::test
