#include "project/pagevalues.h"

#include "project/binding.h"
#include "project/text.h"

namespace kv {

TFieldValue& TPageValues::operator[](std::string_view key) { return Fields[FieldByKey(key).Index]; }
const TFieldValue& TPageValues::operator[](std::string_view key) const { return Fields[FieldByKey(key).Index]; }

QString GetText(const TPageValues& pages, std::string_view key) { return TrimBlanks(pages[key].Text); }
int GetChoice(const TPageValues& pages, std::string_view key) { return pages[key].Choice.value_or(0); }
bool GetSwitch(const TPageValues& pages, std::string_view key) { return pages[key].Switch; }

void SetText(TPageValues& pages, std::string_view key, const QString& text) { pages[key].Text = text; }
void SetNumber(TPageValues& pages, std::string_view key, double value) { pages[key].Text = FormatNumber(value); }
void SetSwitch(TPageValues& pages, std::string_view key, bool state) { pages[key].Switch = state; }

void SetChoice(TPageValues& pages, std::string_view key, int index)
{
    const TFieldDef& field = FieldByKey(key);
    const bool inList = index >= 0 && static_cast<std::size_t>(index) < field.Options.size();
    TFieldValue& value = pages.Fields[field.Index];
    value.Choice = inList ? std::optional<int>(index) : std::nullopt;
    value.Text = inList ? QString() : QString::number(index);
}

}  // namespace kv
