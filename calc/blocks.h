// The report lines read as a document: a list of blocks.
//
// This is the one reader of the line markup ("#1 ", "#2 ", "= ", "|",
// "@img:", the empty line, anything else text); every rendering of the report
// (plain text, Word, the paginated page layout) walks these blocks instead of
// looking at the markup characters. Block texts keep their symbol tokens
// ("{alpha}"); a rendering turns them into characters (TypesetText) or into
// their plain forms (PlainText).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "calc/markup.h"
#include "calc/report.h"

namespace kv {

enum class TBlockKind { Heading, Paragraph, Formula, Table, Blank, Figure };

struct TTableRow {
    std::vector<std::string> Cells;  // as written: a row may have fewer cells than the table
    bool Total = false;              // the last row of its table, first cell starting with "UKUPNO"
};

struct TReportBlock {
    TBlockKind Kind = TBlockKind::Blank;
    int Level = 0;          // Heading: 1 (chapter) or 2 (section)
    std::string Text;       // Heading, Paragraph, Formula: the text without its markup
    std::vector<TTableRow> Rows;  // Table: the header row first
    std::size_t Columns = 0;      // Table: cells of its widest row
    std::string Name;       // Figure: the drawing name
    std::string Caption;    // Figure: the caption ("" when the line has no "|")
    bool Captioned = false; // Figure: the line has a "|"
};

// The blocks of the report, in order. A table is a maximal run of table-row
// lines; any other line ends it. Never fails: every line is some block.
std::vector<TReportBlock> ParseReport(const TReportLines& lines);

// For each of the table's columns: whether it holds numbers, every cell
// under the header row a number ("6379,36", "-0,25", "1.200") or empty or
// "-", at least one of them a number. Such a column is set right-aligned.
std::vector<bool> NumericColumns(const std::vector<TTableRow>& rows, std::size_t columns);

// How the paged reports (PDF and Word) break a table: one of up to
// kWholeTableRows rows under its header never splits; a longer one leaves at
// least kRowsUnderHeader rows under its header at the foot of a page.
inline constexpr std::size_t kWholeTableRows = 12;
inline constexpr std::size_t kRowsUnderHeader = 2;
// Whether row `row` (0: the header) of a table of `rows` rows, the header
// included, stays on the page of the row after it.
bool TableRowKeepsWithNext(std::size_t row, std::size_t rows);

// The number and title of each table of the report's chapters, "Tablica
// 2.1 Krov": the number follows the table's section, the section's own
// number for its only table (2.1), the section's number and the table's
// count in it for several (5.2.1, 5.2.2), the chapter's number and the count
// for a table outside any section (4.1); then the heading (without its
// number) just before it; after a text line the number alone ("Tablica
// 4.1"), which would only repeat that line. "" for a block that is no table
// and for a table outside the numbered chapters. One entry a block.
std::vector<std::string> TableTitles(const std::vector<TReportBlock>& blocks);

// A table row's text (after its "|") split at every ";", empty cells included.
std::vector<std::string> SplitCells(std::string_view row);

// Appends the code point to UTF-8 text.
void AppendUtf8(std::string& out, char32_t cp);

// The text with every symbol token replaced by its character (UTF-8), what a
// typeset rendering shows; anything else unchanged.
std::string TypesetText(std::string_view text);

// A piece of typeset text, set on the line or raised as an exponent.
struct TTextPiece {
    std::string Text;
    bool Superscript = false;

    bool operator==(const TTextPiece&) const = default;
};

// The text as a typeset rendering sets it: symbol tokens as characters, a
// number and the unit after it joined by a no-break space (U+00A0), and
// every exponent written "^x" raised: "^" followed by a parenthesised group
// (raised without its parentheses) or by an optionally signed number or
// word ("10^-6", "15,00^0,75"). A "^" with nothing to raise stays. Adjacent
// pieces differ in Superscript; the empty text gives no piece.
std::vector<TTextPiece> TypesetPieces(std::string_view text);

// The pieces' texts joined, exponents on the line.
std::string JoinPieces(const std::vector<TTextPiece>& pieces);

}  // namespace kv
