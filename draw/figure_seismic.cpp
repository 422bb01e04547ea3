// Figure "seismic": lateral force method of EN 1998-1 4.3.3.2 - the storey
// forces on a schematic elevation and the storey shears as bars.
#include <algorithm>
#include <cmath>
#include <string>

#include "calc/report.h"
#include "draw/draw.h"

namespace kv {
namespace {

constexpr TRgb kSoil{150, 105, 62};
constexpr TRgb kGround{80, 160, 64};
constexpr TRgb kBody{242, 244, 247};
constexpr TRgb kOutline{112, 120, 128};
constexpr TRgb kForce{245, 140, 30};
constexpr TRgb kShearFill{245, 210, 180};

}  // namespace

void DrawSeismicFigure(TCanvas& c, const TInput& in, const TResults& r)
{
    const int n = std::clamp(r.nLevels, 0, static_cast<int>(r.Levels.size()));

    c.DrawTitle("Metoda bočnih sila - Fb = " + FormatNum(1, r.Fb) + " kN   (Fb / W = " +
                FormatNum(1, r.Fb / std::max(0.000000001, r.W) * 100) + " %)");

    // Heights in metres above the foundation; the top level lands on row
    // 630 - 550 / 1.08.
    const double zTop = n > 0 ? r.Levels[n - 1].z : 0.0;
    const double vs = zTop > 0 ? 550 / (1.08 * zTop) : 0.0;  // no levels: everything on the ground
    double fMax = 0, vMax = 0;
    for (int k = 0; k < n; ++k) {
        fMax = std::max(fMax, r.Levels[k].F);
        vMax = std::max(vMax, r.Levels[k].V);
    }
    if (!(fMax > 0)) fMax = 1;
    if (!(vMax > 0)) vMax = 1;
    auto LevelY = [&](double z) { return RoundEven(630 - z * vs); };

    // Storey pitch in pixels. The labels stand above their level line, as
    // long as the pitch leaves them nearer to it than to the next one up;
    // with a tighter pitch they are centred on the line, and when they cannot
    // all be read only every k-th level is labelled (the first and the last
    // always). Arrowheads get thinner so that neighbouring ones stay apart.
    const double pitch = n > 0 ? zTop * vs / n : 0.0;
    const std::string widest = "F" + std::to_string(n) + " = " + FormatNum(1, fMax) + " kN";
    const int hForce = c.TextHeight(widest, 9, true), hLevel = c.TextHeight(widest, 8, false);
    const int forceOffset = pitch >= 2 * (22 - hForce / 2.0) + 2 ? 22 : hForce / 2;
    const int levelOffset = pitch >= 2 * (16 - hLevel / 2.0) + 2 ? 16 : hLevel / 2;
    auto labelled = [&](int k) { return IsLabelledLevel(k, n, pitch, hForce + 2); };
    const int arrowWidth = std::clamp(static_cast<int>(std::floor((pitch - 2) / 2)) - 4, 1, 3);

    c.HatchBox(330, LevelY(0), 610, LevelY(0) + 24, kSoil);
    c.DrawLine(330, LevelY(0), 610, LevelY(0), kGround, 3);
    c.FillBox(390, LevelY(zTop), 550, LevelY(0), kBody, kOutline);
    for (int k = 1; k <= n; ++k) {
        const TLevel& level = r.Levels[k - 1];
        const int y = LevelY(level.z);
        c.DrawLine(390, y, 550, y, kOutline, 4);
        const int tail = 390 - RoundEven(level.F / fMax * 220) - 12;
        c.DrawArrow(tail, y, 386, y, kForce, arrowWidth);
        if (!labelled(k)) continue;
        // The force ends 8 pixels short of its arrow's tail.
        const std::string force = "F" + std::to_string(k) + " = " + FormatNonZero(1, level.F) + " kN";
        c.DrawLabel(std::max(4, tail - 8 - c.TextWidth(force, 9, true)), y - forceOffset, force, 9, true, kForce);
        c.AnchorLast(QRect(tail, y - 1, 390 - tail, 3));
        c.DrawLabel(555, y - levelOffset, "z = " + FormatNum(2, level.z) + " m; W = " + FormatNonZero(0, level.W) + " kN",
                    8, false, kLabelNavy);
    }

    c.DrawLabel(780, 50, "Poprečna sila po etažama V [kN]", 10, true, kTitleBlue);
    c.DrawLine(780, LevelY(0), 780, LevelY(zTop), TRgb{0, 0, 0}, 1);
    for (int k = 0; k < n; ++k) {
        const TLevel& level = r.Levels[k];
        const int lv = RoundEven(level.V / vMax * 180);
        c.FillBox(780, LevelY(level.z), 780 + lv, LevelY(level.z - in.hs), kShearFill, kForce);
        if (labelled(k + 1))
            c.DrawLabel(780 + lv + 4, LevelY(level.z - in.hs / 2) - 8, FormatNonZero(1, level.V), 9, true, kLabelNavy);
    }

    c.DrawLabel(20, 690,
                "T1 = " + FormatNum(3, r.T1) + " s;  Sd(T1) = " + FormatNum(4, r.Sd) + " g;  λ = " +
                    FormatNum(2, r.lambda) + ";  W = " + FormatNum(1, r.W) + " kN;  moment prevrtanja M0 = " +
                    FormatNum(1, r.Levels[0].M) + " kNm",
                9, false, kLabelNavy);
}

}  // namespace kv
