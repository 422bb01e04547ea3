#include "project/listing.h"

#include <cctype>
#include <cmath>

#include "project/binding.h"
#include "project/fields.h"

namespace kv {

namespace {

// A unit as the report prints it: degrees and powers typeset.
std::string ReportUnit(std::string_view unit)
{
    if (unit.empty()) return "-";
    if (unit == "st.") return "{deg}";
    if (unit == "st.C") return "{deg}C";
    if (unit.ends_with("m2") || unit.ends_with("m3"))
        return std::string(unit.substr(0, unit.size() - 1)) + (unit.back() == '2' ? "{2}" : "{3}");
    return std::string(unit);
}

// A label as the report prints it: a Greek letter the page spells out as a
// word ("Nagib krova alfa", "gama,sat", "fi'") becomes the letter.
std::string ReportLabel(std::string_view label)
{
    auto letter = [](char c) { return std::isalpha(static_cast<unsigned char>(c)) || static_cast<unsigned char>(c) >= 0x80; };
    std::string out;
    for (std::size_t i = 0; i < label.size();) {
        if (!letter(label[i])) {
            out += label[i++];
            continue;
        }
        std::size_t end = i;
        while (end < label.size() && letter(label[end])) ++end;
        const std::string_view word = label.substr(i, end - i);
        std::string_view typeset = word;
        for (const TSymbolToken& t : kSymbolTokens)
            if (t.Character >= U'\u0370' && t.Character <= U'\u03FF' && t.Plain == word) typeset = t.Token;
        out += typeset;
        i = end;
    }
    return out;
}

// The listing of every field; numbers with the report's decimals (appendix A)
// or as the pages show them, to the last digit typed (the comparison with an
// earlier revision, which must not miss a change the report's rounding hides).
TInputListing Listing(const TInput& input, bool exactNumbers)
{
    TInputListing listing;
    for (const TPageDef& page : Pages()) {
        TListedPage& listed = listing.emplace_back();
        listed.Caption = page.Caption;
        for (const TPageRow& row : page.Rows) {
            if (row.Kind != rkField) continue;
            const TFieldDef& f = Fields()[row.Field];
            std::string_view label = f.Label;
            if (label.ends_with(':')) label.remove_suffix(1);
            TListedField& field = listed.Fields.emplace_back();
            field.Label = ReportLabel(label);
            field.Symbol = f.Symbol.empty() ? "-" : f.Symbol;
            field.Unit = ReportUnit(f.Unit);
            switch (f.Kind) {
            case fkText:
                field.Value = input.*f.TextMember;
                field.EnteredText = true;
                break;
            case fkChoice: {
                // An index past the options stands for the last one, as the calculation reads it.
                const std::int32_t i = input.*f.IntMember;
                const std::size_t n = f.Options.size();
                field.Value = n == 0 ? "" : std::string(f.Options[i >= 0 && static_cast<std::size_t>(i) < n ? i : n - 1]);
                break;
            }
            case fkNumber:
                field.Value = exactNumbers ? FormatNumber(input.*f.NumberMember).toStdString()
                                           : FormatNum(f.Decimals, input.*f.NumberMember);
                break;
            case fkInteger: field.Value = std::to_string(input.*f.IntMember); break;
            case fkSwitch: field.Value = input.*f.SwitchMember ? "da" : "ne"; break;
            }
        }
    }
    return listing;
}

}  // namespace

TInputListing InputListing(const TInput& input) { return Listing(input, false); }

namespace {

// One layer as the appendix compares it: name, d, gamma and g as printed.
std::string LayerText(const TLayerSet& set, int j)
{
    if (j >= set.Count) return "-";
    const TLayer& l = set.Items[static_cast<std::size_t>(j)];
    return CellText(l.Name) + ", d = " + FormatNum(3, l.d) + " m, {gamma} = " + FormatNum(2, l.gamma) +
           " kN/m{3}, g = " + FormatNum(2, LayerWeight(l)) + " kN/m{2}";
}

struct TResultRow {
    std::string Label;  // symbol and unit
    int Decimals;
    double Old, New;
};

std::vector<TResultRow> MainResults(const TResults& a, const TResults& b)
{
    std::vector<TResultRow> rows{{"Vršni tlak brzine vjetra qp [kN/m{2}]", 3, a.qp, b.qp}};
    const int directions = std::min(std::clamp(a.nDir, 0, static_cast<int>(a.Wind.size())),
                                    std::clamp(b.nDir, 0, static_cast<int>(b.Wind.size())));
    for (int d = 0; d < directions; ++d)
        rows.push_back({"Ukupna sila vjetra Fw ({theta} = " + FormatNum(0, b.Wind[d].Theta) + "°) [kN]", 2,
                        a.Wind[d].Fw, b.Wind[d].Fw});
    rows.push_back({"Osnovni period T1 [s]", 3, a.T1, b.T1});
    rows.push_back({"Ukupna potresna sila Fb [kN]", 2, a.Fb, b.Fb});
    rows.push_back({"Krov, GSN qEd [kN/m{2}]", 2, a.qRoofULS, b.qRoofULS});
    rows.push_back({"Krov, odizanje qEd [kN/m{2}]", 2, a.qRoofUplift, b.qRoofUplift});
    rows.push_back({"Međukatna konstrukcija, GSN qEd [kN/m{2}]", 2, a.qFloorULS, b.qFloorULS});
    rows.push_back({"Računsko opterećenje na temelje NEd [kN]", 1, a.NEd, b.NEd});
    rows.push_back({"Podrumski zid, rezultanta tlaka tla EhG [kN/m]", 2, a.EhG, b.EhG});
    rows.push_back({"Podrumski zid, rezultanta od q EhQ [kN/m]", 2, a.EhQ, b.EhQ});
    rows.push_back({"Podrumski zid, reakcija na vrhu GSN [kN/m]", 2, a.RTopULS, b.RTopULS});
    rows.push_back({"Podrumski zid, moment pri dnu GSN [kNm/m]", 2, a.MBaseULS, b.MBaseULS});
    rows.push_back({"Podrumski zid, moment u polju GSN [kNm/m]", 2, a.MSpanULS, b.MSpanULS});
    return rows;
}

}  // namespace

void AppendChangesAppendix(const TInput& previous, const TResults& previousResults, const TInput& input,
                           const TResults& results, TReportLines& lines)
{
    TReportLines appendix;
    {
        TReport w(&appendix);
        w.AddHeading1("Prilog E. Izmjene u odnosu na prethodnu reviziju");
        w.AddText("Usporedba s prethodnom revizijom projekta: ulazni podaci koji su promijenjeni i glavni rezultati "
                  "koji su se time promijenili.");
        w.AddHeading2("E.1 Promijenjeni ulazni podaci");
        std::vector<std::string> changed;
        const TInputListing was = Listing(previous, true), is = Listing(input, true);
        for (std::size_t p = 0; p < is.size() && p < was.size(); ++p)
            for (std::size_t i = 0; i < is[p].Fields.size() && i < was[p].Fields.size(); ++i) {
                const TListedField &a = was[p].Fields[i], &b = is[p].Fields[i];
                if (a.Value == b.Value) continue;
                const std::string unit = b.Unit == "-" ? "" : " [" + b.Unit + "]";
                changed.push_back(CellText(b.Label) + unit + ";" + CellText(a.Value.empty() ? "-" : a.Value) + ";" +
                                  CellText(b.Value.empty() ? "-" : b.Value));
            }
        for (int k = 0; k < 3; ++k) {
            const TLayerSet &a = previous.Layers[k], &b = input.Layers[k];
            for (int j = 0; j < std::max(a.Count, b.Count) && j < kMaxLayers; ++j) {
                const std::string x = LayerText(a, j), y = LayerText(b, j);
                if (x != y)
                    changed.push_back(std::string(OptionText(static_cast<TLayerSetKind>(k))) + ", sloj " +
                                      std::to_string(j + 1) + ";" + x + ";" + y);
            }
        }
        if (changed.empty()) {
            w.AddText("Ulazni podaci nisu promijenjeni.");
        } else {
            w.AddTableRow("Podatak;Prethodna revizija;Ova revizija");
            for (const std::string& row : changed) w.AddTableRow(row);
        }
        w.AddBlank();
        w.AddHeading2("E.2 Promijenjeni glavni rezultati");
        bool any = false;
        for (const TResultRow& r : MainResults(previousResults, results)) {
            const std::string a = FormatNum(r.Decimals, r.Old), b = FormatNum(r.Decimals, r.New);
            if (a == b) continue;
            if (!any) w.AddTableRow("Rezultat;Prethodna revizija;Ova revizija;Promjena [%]");
            any = true;
            const std::string change =
                std::fabs(r.Old) > 0 ? FormatNum(1, (r.New - r.Old) / std::fabs(r.Old) * 100) : std::string("-");
            w.AddTableRow(r.Label, ";", a, ";", b, ";", change);
        }
        if (!any) w.AddText("Glavni rezultati nisu promijenjeni.");
    }
    lines.insert(lines.end(), appendix.begin(), appendix.end());
}

void CalculateReport(const TInput& input, TResults& results, TReportLines& lines)
{
    const TInputListing listing = InputListing(input);
    Calculate(input, results, &lines, &listing);
}

}  // namespace kv
