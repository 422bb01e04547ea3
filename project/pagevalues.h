// What the input pages hold, without any widget: the model the window shows
// and edits, and that the binding and the project file read and write.
//
// One TFieldValue per registered field, in the order of Fields() (fields.h);
// which member is meaningful depends on the field's kind:
//   fkText, fkNumber, fkInteger -> Text    (the edit's text, exactly as shown)
//   fkChoice                     -> Choice  (selected index, or none)
//                                   and, without one, Text: the value given
//                                   that is none of the options ("9", "abc"),
//                                   kept as it is for the file to write back
//   fkSwitch                     -> Switch  (ticked or not)
// Invariant kept by SetChoice: Choice is either empty or an index inside the
// field's Options. An empty Choice is a list without a selection: GetChoice
// reads it as 0, ReadInput refuses it.
//
// The three layer grids (index TLayerSetKind: 0 roof, 1 floor, 2 wall) are
// rows of four cell texts: name, d, gamma, g. A grid shown by the window
// always has at least one data row; the model may hold none (an empty vector
// reads like one empty row).
#pragma once

#include <QString>

#include <array>
#include <optional>
#include <string_view>
#include <vector>

#include "project/fields.h"

namespace kv {

using TGridRow = std::array<QString, 4>;  // name, d [m], gamma [kN/m3], g [kN/m2]
using TGridRows = std::vector<TGridRow>;

// The revision record of page "Opći podaci": rows of mark, date and what
// changed, as typed; at most kMaxRevisions rows.
using TRevisionRow = std::array<QString, 3>;
using TRevisionRows = std::vector<TRevisionRow>;
inline constexpr int kMaxRevisions = 30;

struct TFieldValue {
    QString Text;
    std::optional<int> Choice;
    bool Switch = false;

    friend bool operator==(const TFieldValue&, const TFieldValue&) = default;
};

struct TPageValues {
    std::array<TFieldValue, kFieldCount> Fields{};  // index = Fields()[i].Index
    std::array<TGridRows, 3> Grids{};
    TRevisionRows Revisions;

    // The value of the field with this key (letter case ignored); an unknown
    // key throws TKvError "Interna greška: nepoznato polje " + key.
    TFieldValue& operator[](std::string_view key);
    const TFieldValue& operator[](std::string_view key) const;

    friend bool operator==(const TPageValues&, const TPageValues&) = default;
};

// The field accessors of the pages, by key. Each throws the unknown-key error
// above for a key that is not registered.
QString GetText(const TPageValues& pages, std::string_view key);      // trimmed of blanks
int GetChoice(const TPageValues& pages, std::string_view key);        // selected index, 0 when none
bool GetSwitch(const TPageValues& pages, std::string_view key);
void SetText(TPageValues& pages, std::string_view key, const QString& text);   // text unchanged
void SetNumber(TPageValues& pages, std::string_view key, double value);        // FormatNumber
// Selects index; an index outside the field's options leaves no selection
// and keeps the index as the field's text.
void SetChoice(TPageValues& pages, std::string_view key, int index);
void SetSwitch(TPageValues& pages, std::string_view key, bool state);

}  // namespace kv
