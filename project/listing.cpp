#include "project/listing.h"

#include "project/binding.h"
#include "project/fields.h"

namespace kv {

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
            field.Label = label;
            field.Symbol = "-";
            field.Unit = f.Unit.empty() ? "-" : f.Unit;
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
