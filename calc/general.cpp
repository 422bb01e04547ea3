// Chapter 1: general data of the building and its derived geometry.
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

void WriteGeneralData(const TInput& in, const TResults& r, TReport& w)
{
    auto row = [&](std::string_view what, std::string_view symbol, const std::string& value, std::string_view unit) {
        std::string cells;
        cells.append(what).append(";").append(symbol).append(";").append(value).append(";").append(unit);
        w.AddTableRow(cells);
    };

    w.AddHeading1("1. Opći podaci o građevini");
    w.AddTableRow("Podatak;Oznaka;Vrijednost;Jedinica");
    row("Vrsta građevine", "-", std::string(OptionText(TBuildingType(in.BuildType))), "-");
    row("Lokacija", "-", CellText(in.Location), "-");
    row("Širina (raspon)", "B", FormatNum(2, in.B), "m");
    row("Duljina", "L", FormatNum(2, in.L), "m");
    if (in.BuildType == btHall) {
        row("Visina strehe", "he", FormatNum(2, in.hs), "m");
    } else {
        row("Broj nadzemnih etaža", "n", std::to_string(in.nFloors), "-");
        row("Visina etaže", "hs", FormatNum(2, in.hs), "m");
    }
    row("Oblik krova", "-", std::string(OptionText(TRoofType(in.RoofType))), "-");
    row("Nagib krova", "{alpha}", FormatNum(1, EffectiveRoofAngle(in)), "{deg}");
    row("Visina sljemena (ukupna)", "h", FormatNum(2, r.h), "m");
    row("Prepust krova", "-", FormatNum(2, in.Overhang), "m");
    row("Nadmorska visina", "A", FormatNum(0, in.Altitude), "m n.m.");
    row("Razmak okvira / utjecajna širina", "e0", FormatNum(2, in.Spacing), "m");
    if (in.HasBasement)
        row("Podrum - visina zida", "Hb", FormatNum(2, in.Hb), "m");
    else
        row("Podrum", "-", "nema", "-");
    row("Tlocrtna površina", "A = B{dot}L", FormatNum(2, r.A), "m{2}");
    row("Površina krova (s prepustima)", "Ak", FormatNum(2, r.Ak), "m{2}");
    row("Površina pročelja", "Az", FormatNum(2, r.Az), "m{2}");
    w.AddBlank();
    w.AddFigure("building", "Slika 1. Shema građevine - poprečni presjek");
}

}  // namespace kv
