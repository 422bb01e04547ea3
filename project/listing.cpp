#include "project/listing.h"

#include "project/binding.h"
#include "project/fields.h"

namespace kv {
namespace {

// Labels and option texts are typed with decimal commas ("Ce = 1,0"); in the
// report every number follows the separator in force.
std::string WithDecimalSeparator(std::string_view text)
{
    std::string out(text);
    const char separator = DecimalSeparator();
    if (separator == ',') return out;
    auto digit = [](char c) { return c >= '0' && c <= '9'; };
    for (std::size_t i = 1; i + 1 < out.size(); ++i)
        if (out[i] == ',' && digit(out[i - 1]) && digit(out[i + 1])) out[i] = separator;
    return out;
}

}  // namespace

TInputListing InputListing(const TInput& input)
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
            field.Label = WithDecimalSeparator(label);
            field.Symbol = "-";
            field.Unit = f.Unit.empty() ? "-" : f.Unit;
            switch (f.Kind) {
            case fkText: field.Value = input.*f.TextMember; break;
            case fkChoice: {
                // An index past the options stands for the last one, as the calculation reads it.
                const std::int32_t i = input.*f.IntMember;
                const std::size_t n = f.Options.size();
                field.Value = n == 0 ? "" : WithDecimalSeparator(f.Options[i >= 0 && static_cast<std::size_t>(i) < n ? i : n - 1]);
                break;
            }
            case fkNumber:
                field.Symbol = f.Key;
                field.Value = FormatNumber(input.*f.NumberMember).toStdString();
                break;
            case fkInteger:
                field.Symbol = f.Key;
                field.Value = std::to_string(input.*f.IntMember);
                break;
            case fkSwitch: field.Value = input.*f.SwitchMember ? "da" : "ne"; break;
            }
        }
    }
    return listing;
}

void CalculateReport(const TInput& input, TResults& results, TReportLines& lines)
{
    const TInputListing listing = InputListing(input);
    Calculate(input, results, &lines, &listing);
}

}  // namespace kv
