// Chapter 1: general data of the building and its derived geometry.
#include <algorithm>
#include <cmath>

#include "calculate.h"
#include "chapters.h"

namespace kv {

void ComputeGeometry(const TInput& in, TResults& r)
{
    const double alpha = Radians(EffectiveRoofAngle(in));
    r.cosAlpha = std::cos(alpha);
    r.he = in.nFloors * in.hs;                      // eaves height
    switch (RoofShape(in)) {                        // height to the top of the roof
    case rtMonopitch: r.hTop = r.he + in.B * std::tan(alpha); break;        // rises over B
    case rtDuopitch: r.hTop = r.he + in.B / 2 * std::tan(alpha); break;     // ridge in the middle
    default: r.hTop = r.he; break;
    }
    r.h = r.hTop;
    r.A = in.B * in.L;
    r.Perim = 2 * (in.B + in.L);
    r.Ak = (in.B + 2 * in.Overhang) * (in.L + 2 * in.Overhang) / r.cosAlpha;  // on the slope
    r.Az = r.Perim * r.he;
}

double ShownBasementDepth(const TInput& in, const TResults& r)
{
    if (!in.HasBasement) return 0;
    return std::max(in.Hb, 0.07 * r.hTop);
}

void WriteGeneralData(const TInput& in, const TResults& r, TReport& w)
{
    // One row of the table: what, symbol, value, unit.
    auto row = [&](std::string_view what, std::string_view symbol, const auto& value, std::string_view unit) {
        w.AddTableRow(what, ";", symbol, ";", value, ";", unit);
    };

    w.AddHeading1("1. Opći podaci o građevini");
    w.AddTableRow("Podatak;Oznaka;Vrijednost;Jedinica");
    row("Vrsta građevine", "-", OptionText(TBuildingType(in.BuildType)), "-");
    row("Lokacija", "-", TCell{in.Location}, "-");
    row("Širina (raspon)", "B", Num(2, in.B), "m");
    row("Duljina", "L", Num(2, in.L), "m");
    if (in.BuildType == btHall) {
        row("Visina strehe", "he", Num(2, in.hs), "m");
    } else {
        row("Broj nadzemnih etaža", "n", in.nFloors, "-");
        row("Visina etaže", "hs", Num(2, in.hs), "m");
    }
    row("Oblik krova", "-", OptionText(TRoofType(in.RoofType)), "-");
    row("Nagib krova", "{alpha}", Num(1, EffectiveRoofAngle(in)), "{deg}");
    // A flat roof has no ridge.
    row(RoofShape(in) == rtFlat ? "Visina krova" : "Visina sljemena (ukupna)", "h", Num(2, r.h), "m");
    row("Prepust krova", "-", Num(2, in.Overhang), "m");
    row("Nadmorska visina", "A", Num(0, in.Altitude), "m n.m.");
    row("Razmak okvira / utjecajna širina", "e0", Num(2, in.Spacing), "m");
    if (in.HasBasement)
        row("Podrum - visina zida", "Hb", Num(2, in.Hb), "m");
    else
        row("Podrum", "-", "nema", "-");
    row("Tlocrtna površina", "Ap = B{dot}L", Num(2, r.A), "m{2}");
    row("Površina krova (s prepustima)", "Ak", Num(2, r.Ak), "m{2}");
    row("Površina pročelja", "Az", Num(2, r.Az), "m{2}");
    w.AddBlank();
    w.AddFigure("building", ShownBasementDepth(in, r) > in.Hb && in.HasBasement
                                ? "Slika 1. Shema građevine - poprečni presjek (podrum nije u mjerilu)"
                                : "Slika 1. Shema građevine - poprečni presjek");
}

}  // namespace kv
