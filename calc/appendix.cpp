#include "calc/appendix.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace kv {
namespace {

constexpr std::string_view kAppendix = "Prilog ";
constexpr std::array<std::string_view, 5> kLevelNoteCodes{"wind-height", "wind-hd", "wind-cscd", "seismic-period",
                                                         "seismic-height"};

}  // namespace

void WriteInputAppendix(const TInputListing& listing, TReport& w)
{
    w.AddHeading1(kAppendix, "A. Ulazni podaci");
    w.AddText("Vrijednosti s kojima je proveden proračun, po stranicama unosa.");
    int n = 0;
    for (const TListedPage& page : listing) {
        if (page.Fields.empty()) continue;
        w.AddHeading2("A.", ++n, " ", TCell{page.Caption});
        w.AddTableRow("Podatak;Oznaka;Vrijednost;Jedinica");
        // The labels and option texts are the program's own, typed with
        // decimal commas; only entered text is printed as it stands.
        for (const TListedField& f : page.Fields) {
            if (f.EnteredText)
                w.AddTableRow(TTypedNumbers{f.Label}, ";", TCell{f.Symbol}, ";", TCell{f.Value}, ";", TCell{f.Unit});
            else
                w.AddTableRow(TTypedNumbers{f.Label}, ";", TCell{f.Symbol}, ";", TTypedNumbers{f.Value}, ";",
                              TCell{f.Unit});
        }
        w.AddBlank();
    }
}

bool ConcernsLevelLoads(const TScopeNote& note)
{
    return std::find(kLevelNoteCodes.begin(), kLevelNoteCodes.end(), note.Code) != kLevelNoteCodes.end();
}

void WriteLevelAppendix(const TResults& r, const TScopeNotes& notes, TReport& w)
{
    const int directions = std::clamp(r.nDir, 0, static_cast<int>(r.Wind.size()));
    const int levels = std::clamp(r.nLevels, 0, static_cast<int>(r.Levels.size()));
    w.AddHeading1(kAppendix, "B. Opterećenja po etažama");
    for (const TScopeNote& note : notes)
        if (ConcernsLevelLoads(note)) w.AddText("Upozorenje: ", note.Text);
    w.AddText("Potresne sile metode bočnih sila (pogl. 7) i sile vjetra po razinama (pogl. 5) za unos u model "
              "konstrukcije.");
    std::string header = "Razina;z [m];W [kN];Fi [kN];Vi [kN]";
    for (int d = 0; d < directions; ++d) AppendPieces(header, ";Fw({theta}=", r.Wind[d].Theta, ") [kN]");
    w.AddTableRow(header);
    TRowText row;  // keeps its numbers for a table reader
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
    w.AddText("Sila vjetra razine obuhvaća visinu jedne etaže, a najviše razine pola etaže i plohu iznad strehe "
              "(krov ili zabat); donja polovina prizemlja prenosi se izravno na temelj.");
}

std::size_t AppendicesFrom(const std::vector<TReportBlock>& blocks)
{
    for (std::size_t i = 0; i < blocks.size(); ++i)
        if (blocks[i].Kind == TBlockKind::Heading && blocks[i].Level == 1 && blocks[i].Text.starts_with(kAppendix))
            return i;
    return blocks.size();
}

}  // namespace kv
