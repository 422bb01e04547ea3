// The input pages as data: the eight pages, their rows and the 66 fields.
//
// This table is the one place where a field's key, kind, label, unit and
// option texts are written. The window builds its pages from it, the binding
// (ReadInput / WriteInput) walks it, and the project file writes its "Input"
// section in its order. Keys are the TInput field names; each field also
// carries the member of TInput it is bound to.
//
// How the window uses it:
//
//   for (const TPageDef& page : Pages()) {
//       NewPage(page.Caption);
//       for (const TPageRow& row : page.Rows) switch (row.Kind) {
//           case rkHeading:    AddHeading(row.Text); break;
//           case rkHint:       AddHint(row.Text); break;
//           case rkNextColumn: NextColumn(); break;
//           case rkLayerGrids: /* the three layer editors, see LayerGridCaption */ break;
//           case rkField:      AddField(Fields()[row.Field]); break;  // by Fields()[i].Kind
//       }
//   }
//
// The values the pages hold are TPageValues (pagevalues.h); binding.h reads
// and writes them (ReadInput, WriteInput, the layer-grid rules, the page
// commands) and projectfile.h stores them.
//
// All texts are UTF-8 (std::string_view into static storage; QString::fromUtf8
// turns them into Qt text). Choice option texts are stored as the calculation
// holds them, with symbol tokens such as "{gamma}": a drop-down list shows
// each through PlainText (calc/report.h).
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "calc/input.h"

namespace kv {

// The kind of a field, which decides its control, its binding and how the
// project file writes it.
enum TFieldKind : std::int32_t {
    fkText,     // one-line edit, 360 wide; value read trimmed
    fkChoice,   // pick-only drop-down list; 0-based index
    fkNumber,   // one-line edit, 100 wide, with a unit label; a double
    fkInteger,  // as fkNumber, read as a whole number, a fraction refused (nFloors)
    fkSwitch,   // check box
};

inline constexpr int kFieldCount = 66;

// The most characters a text field or a layer's name holds: a name of a
// building or a layer needs a few hundred; the window, the project file and
// the command line accept no more.
inline constexpr int kMaxTextLength = 500;
inline constexpr int kPageCount = 8;

struct TFieldDef {
    std::string_view Key;    // TInput field name, e.g. "B"
    TFieldKind Kind = fkText;
    std::string_view Label;  // label text (for a switch: the check box caption);
                             // error messages name it
    std::string_view Unit;   // fkNumber / fkInteger only, e.g. "m"; else empty
    std::string_view Symbol;  // fkNumber / fkInteger only: the report's symbol, with tokens ("{alpha}")
    int Decimals = 0;         // fkNumber only: the decimals the report prints it with
    std::span<const std::string_view> Options;  // fkChoice only: option texts in value order
    std::string_view Clause;  // the standard's clause or table the report cites for it; else empty
    int Page = 0;            // 0-based index of the page that holds the field
    int Index = 0;           // position in Fields() (registry order)
    int MaxLength = 0;       // fkText only: the most characters it holds (kMaxTextLength)

    // The TInput member the field is bound to; exactly one is set, by Kind:
    // fkText -> TextMember, fkNumber -> NumberMember,
    // fkChoice and fkInteger -> IntMember, fkSwitch -> SwitchMember.
    std::string TInput::*TextMember = nullptr;
    double TInput::*NumberMember = nullptr;
    std::int32_t TInput::*IntMember = nullptr;
    bool TInput::*SwitchMember = nullptr;
};

enum TRowKind : std::int32_t {
    rkHeading,     // AddHeading(Text)
    rkHint,        // AddHint(Text)
    rkNextColumn,  // NextColumn
    rkLayerGrids,  // the three layer editors of page "Stalno (G)"
    rkRevisions,   // the revision record of page "Opći podaci" (kRevisionColumns)
    rkField,       // the field Fields()[Field]
};

struct TPageRow {
    TRowKind Kind = rkHeading;
    std::string_view Text;  // rkHeading, rkHint
    int Field = -1;         // rkField: index into Fields()
};

struct TPageDef {
    std::string_view Caption;        // tab caption, e.g. "Opći podaci"
    std::span<const TPageRow> Rows;  // construction steps in order
};

// The 66 fields in registry order (page order): ProjectName, Location, the
// 13 identification fields (Investor ... IssueDate), BuildType, RoofType, B, ... hw, qSurch.
std::span<const TFieldDef, kFieldCount> Fields();
// The eight input pages in tab order.
std::span<const TPageDef, kPageCount> Pages();

// Index of the field with this key, letter case ignored; -1 when none.
int FindField(std::string_view key);
// The field with this key, letter case ignored. A key that is not registered
// throws TKvError "Interna greška: nepoznato polje " + key.
const TFieldDef& FieldByKey(std::string_view key);

// The tooltip of a field's control: its label with the unit in brackets and,
// on a second line, the clause the report cites for it, when there is one.
std::string FieldToolTip(const TFieldDef& field);

// The columns of the revision record's grid: mark, date, what changed.
inline constexpr std::array<std::string_view, 3> kRevisionColumns{"Oznaka", "Datum", "Opis izmjene"};

// --- The layer editors of page "Stalno (G)" --------------------------------

struct TLayerGridColumn {
    std::string_view Header;  // "Sloj / element", "d [m]", "gama [kN/m3]", "g [kN/m2]"
    int Width;                // pixels at the default font
};
inline constexpr std::array<TLayerGridColumn, 4> kLayerGridColumns{{
    {"Sloj / element", 380},
    {"d [m]", 110},
    {"gama [kN/m3]", 120},
    {"g [kN/m2]", 120},
}};

// Caption above layer grid k (TLayerSetKind): "Krov  (po m2 kosine krova)",
// "Međukatna konstrukcija", "Vanjski zid (pročelje)  (po m2 zida)".
std::string LayerGridCaption(int k);

// "Tablica slojeva može imati najviše 30 slojeva.": a layer table holds at
// most kMaxLayers rows, the layers of a set and of a project file's section.
std::string LayerCapacityText();

// The grey hint below the three layer editors.
inline constexpr std::string_view kLayerGridHint =
    "Upišite d i gama (g = d * gama) ili izravno g za elemente zadane po m2. "
    "Za odabrani sloj izbrišite redak gumbom \"- sloj\".";

}  // namespace kv
