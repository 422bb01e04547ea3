#include "calc/appendix.h"

#include <algorithm>
#include <array>

namespace kv {

void WriteInputAppendix(const TInputListing& listing, TReport& w)
{
    w.AddHeading1("Prilog A. Ulazni podaci");
    w.AddText("Vrijednosti s kojima je proveden proračun, po stranicama unosa.");
    int n = 0;
    for (const TListedPage& page : listing) {
        if (page.Fields.empty()) continue;
        w.AddHeading2("A.", ++n, " ", TCell{page.Caption});
        w.AddTableRow("Podatak;Oznaka;Vrijednost;Jedinica");
        for (const TListedField& f : page.Fields)
            w.AddTableRow(TCell{f.Label}, ";", TCell{f.Symbol}, ";", TCell{f.Value}, ";", TCell{f.Unit});
        w.AddBlank();
    }
}

void WriteLevelAppendix(const TResults& r, TReport& w)
{
    const int directions = std::clamp(r.nDir, 0, static_cast<int>(r.Wind.size()));
    const int levels = std::clamp(r.nLevels, 0, static_cast<int>(r.Levels.size()));
    w.AddHeading1("Prilog B. Opterećenja po etažama");
    w.AddText("Potresne sile metode bočnih sila (pogl. 7) i sile vjetra po razinama (pogl. 5) za unos u model "
              "konstrukcije.");
    std::string header = "Razina;z [m];W [kN];Fi [kN];Vi [kN]";
    for (int d = 0; d < directions; ++d) AppendPieces(header, ";Fw({theta}=", r.Wind[d].Theta, ") [kN]");
    w.AddTableRow(header);
    std::string row;
    std::array<double, 3> windSum{};
    for (int j = levels; j >= 1; --j) {
        const TLevel& l = r.Levels[j - 1];
        AssignPieces(row, l.Caption, ";", Num(2, l.z), ";", Num(1, l.W), ";", Num(2, l.F), ";", Num(2, l.V));
        for (int d = 0; d < directions; ++d) {
            AppendPieces(row, ";", Num(2, r.Wind[d].FwLevel[j]));
            windSum[d] += r.Wind[d].FwLevel[j];
        }
        w.AddTableRow(row);
    }
    AssignPieces(row, "UKUPNO;;", Num(1, r.W), ";", Num(2, r.Fb), ";");
    for (int d = 0; d < directions; ++d) AppendPieces(row, ";", Num(2, windSum[d]));
    w.AddTableRow(row);
    w.AddBlank();
    w.AddText("Sila vjetra razine obuhvaća visinu jedne etaže, a najviše razine pola etaže; donja polovina "
              "prizemlja prenosi se izravno na temelj.");
}

}  // namespace kv
