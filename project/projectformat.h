// The text format of the project file (.kvr), apart from bytes and files:
// the writer's text and the one tokenizer both readers use.
//
// Layout, CR LF line ends, one empty line after each section:
//   [Korvanta]  Version=1.0
//   [Input]     one entry per field of Fields(), in that order
//   [Layers0] [Layers1] [Layers2]  Count=n, then L0 .. L(n-1) = name|d|gamma|g
//   [Revisions]  Count=n, then R0 .. R(n-1) = mark|date|change; only when the
//                project has revisions (a file without it has none)
// Reading rules: each line is trimmed; empty lines and lines starting with
// ";" are skipped; "[" name "]" starts a section; other lines split at the
// first "=" into key and value, both trimmed; lines before the first section
// and lines without "=" are ignored. Section names and keys are compared
// without regard to letter case, and the first entry of a key wins.
#pragma once

#include <QString>

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "project/pagevalues.h"

namespace kv {

// The number as the project file writes it: at most 12 significant digits,
// "." as separator, no trailing zeros; fixed for magnitudes 0.0001 up to below
// 1e12, otherwise exponent notation ("1E-5", "2.5E20").
QString FormatFileNumber(double value);

// True for exactly the keys of the text fields (ProjectName, Location and the
// 13 identification fields Investor ... IssueDate; letter case significant):
// the keys stored as text rather than as numbers.
bool IsTextKey(std::string_view key);

// The text of a project file for the pages, before encoding (lines end in
// CR LF). A field's value is its text as shown, a number's with "," written
// as "."; a choice's the selected index, or without one the value kept (the
// file's own, never a made-up -1); control characters other than the tab
// become blanks, so that no value starts a line of its own. A text field's
// value whose ends the reading would trim (a blank, a tab, a byte-order
// mark), or that stands in double quotes, is written in double quotes, so
// that it reads back as it was.
QString ProjectFileText(const TPageValues& pages);

// The text a page shows for a field's file entry (UTF-8): for a text key the
// entry without one pair of double quotes around it, otherwise with "." as
// the program's decimal separator.
std::string PageTextOfEntry(const TFieldDef& field, std::string_view entry);

// One line of a project file that counts: a section header, or an entry of
// a section.
struct TProjectLine {
    bool Section = false;
    std::string_view Name;   // section name or key, trimmed
    std::string_view Value;  // an entry's value, trimmed
};

// Splits UTF-8 text (or any ASCII-compatible bytes) into those lines, by
// the reading rules above; lines end in CR, LF or CR LF.
class TProjectTokenizer {
public:
    explicit TProjectTokenizer(std::string_view text) : Text(text) {}
    // The next line that counts; false at the end.
    bool Next(TProjectLine& line);

private:
    std::string_view Text;
    std::size_t At = 0;
    bool Ended = false, InSection = false;
};

// The entries of a project file that the input depends on, as texts the way
// the pages take them: trimmed, control characters other than the tab made
// blanks, the first of a repeated key. Texts are UTF-8 and view the text they
// were collected from.
struct TProjectEntries {
    std::array<std::optional<std::string_view>, kFieldCount> Fields;  // "Input", by Fields()[i].Index
    struct TLayerSection {
        std::optional<std::string_view> Count;
        std::array<std::optional<std::string_view>, kMaxLayers> Items;  // L0 .. L29
    };
    std::array<TLayerSection, 3> Layers;  // [Layers0] .. [Layers2]
    struct TRevisionSection {
        std::optional<std::string_view> Count;
        std::array<std::optional<std::string_view>, kMaxRevisions> Items;  // R0 .. R29
    };
    TRevisionSection Revisions;
};

enum TCollected {
    cdProject,        // the entries are collected
    cdNoProject,      // no section [Korvanta], [Input] or [LayersK]
    cdNameBeyondAscii // a section name or key beyond ASCII, with asciiNames
};

// Collects the entries of UTF-8 `text`, whose control characters inside
// collected values become blanks in place. Names are compared in lower case:
// with asciiNames, a name beyond ASCII stops it (cdNameBeyondAscii);
// otherwise such a name is lowered by Unicode's rules (the Kelvin sign is a
// "k"), as a reader of Unicode text compares them.
TCollected CollectEntries(std::string& text, TProjectEntries& entries, bool asciiNames);

// The revision rows of a [Revisions] section: Count rows (at most
// kMaxRevisions), each "mark|date|change" split at its first two bars (the
// change keeps any further bar), missing parts empty.
std::vector<TRevision> RevisionEntries(const TProjectEntries::TRevisionSection& section);

// The first layer section whose Count is more than the 30 layers a set
// holds (TLayerSetKind), -1 when none.
int OverfullLayerSection(const TProjectEntries& entries);

// A section of the project file as the program writes it (ProjectFileText),
// in the order written: its name and the keys it always writes. A table
// section (one that writes "Count") holds Count numbered rows after it
// ("L0" .. "L(n-1)"); its only key that is always there is "Count".
struct TWrittenSection {
    std::string Name;
    std::vector<std::string> Keys;
    bool Table = false;
    bool Optional = false;  // written only by some projects (the revision record)
};
// Taken from the writer itself, so that a section it comes to write is
// checked like the others. A new section belongs after the existing ones:
// a file written before it then merely lacks its last section.
const std::vector<TWrittenSection>& WrittenSections();

// A project file's text held against the sections the program writes.
struct TFileCheck {
    // Why the file is damaged, the whole message ("Projektna datoteka je
    // oštećena: odjeljak [Layers1] ima 2 od 5 slojeva."); empty for a whole
    // file. Damaged: a table section without Count, or whose Count exceeds
    // its rows; a section
    // the program writes is missing while a later one is there; the file
    // ends inside a line.
    std::string Damage;
    // What a whole but older file lacks (keys of its sections, sections at
    // its end), named in one sentence; empty when it lacks nothing.
    std::string Missing;
};
// UTF-8 text (or ASCII-compatible bytes); names are compared as
// CollectEntries compares them, beyond ASCII by Unicode's lower case.
TFileCheck CheckProjectText(std::string_view text);

// Whether every byte is below 0x80.
bool IsAscii(std::string_view text);

}  // namespace kv
