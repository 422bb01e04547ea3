// Notes on the scope of validity: the simplified rules the calculation uses
// hold only within limits their clauses set (the height a wind code covers,
// the range of a table, the period up to which the lateral force method may
// be used). A building outside such a limit is still calculated; each limit
// it passes gives one note, which the report prints as its last chapter and
// the programs show beside the results.
//
// The notes are derived from the input and results records alone; they are
// not part of the results record.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "calc/input.h"
#include "calc/report.h"
#include "calc/results.h"

namespace kv {

struct TScopeNote {
    std::string Code;  // which limit: "wind-height", "wind-hd", ... (stable, for programs reading the JSON)
    std::string Text;  // one sentence with the report's symbol tokens ("{dot}", "{ge}"); TypesetText shows it
    int Direction = -1;  // the wind direction (index into TResults::Wind) of a check made per direction; else -1
};
using TScopeNotes = std::vector<TScopeNote>;

// The notes of one successful calculation, in the order of the check table
// (a check per wind direction gives one note per direction in which it holds).
// Numbers print through FormatNum, with the decimal separator in force. Empty
// for a building inside every limit.
std::vector<TScopeNote> ScopeNotes(const TInput& in, const TResults& r);

// The code of every note ScopeNotes can give, in the order they are printed.
std::vector<std::string_view> ScopeNoteCodes();

// Chapter 10 of the report: a heading and one text line per note; nothing
// when there are no notes.
void WriteScopeNotes(const std::vector<TScopeNote>& notes, TReport& w);

// Whether a note of one of these codes holds.
bool HasScopeNote(const TScopeNotes& notes, std::initializer_list<std::string_view> codes);

// Where a value past a limit is printed: a text line "Upozorenje: " + text
// for each note of these codes; with direction >= 0 only the notes of that
// wind direction and those of the whole building.
void WriteScopeWarnings(const TScopeNotes& notes, std::initializer_list<std::string_view> codes, TReport& w,
                        int direction = -1);

// What chapter 9 appends to the first cell of an action's row that a note
// concerns.
inline constexpr std::string_view kOutOfScopeMark = " (izvan područja primjene - vidi pogl. 10)";

}  // namespace kv
