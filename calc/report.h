// The calculation report: an ordered list of marked-up text lines.
//
// Line kinds, tested in this order on the first characters of a line:
//   "#1 " heading 1, "#2 " heading 2, "= " formula, "|" table row (cells
//   separated by ";"), "@img:" figure ("@img:" name "|" caption), anything
//   else (the empty line included) a text paragraph.
// A line may hold any of the 26 symbol tokens ("{alpha}", "{deg}", ...), each
// standing for one character; plain-text renderings replace them.
// Texts are UTF-8.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "calc/markup.h"

namespace kv {

using TReportLines = std::vector<std::string>;

// The seven line writers of one calculation. A writer without a target list
// accepts every call and writes nothing, so a calculation without a report
// runs the same code.
class TReport {
public:
    explicit TReport(TReportLines* target = nullptr) : Lines(target) {}

    void AddHeading1(std::string_view text) { Append(kHeading1Prefix, text); }
    void AddHeading2(std::string_view text) { Append(kHeading2Prefix, text); }
    void AddText(std::string_view text) { Append("", text); }
    void AddFormula(std::string_view text) { Append(kFormulaPrefix, text); }
    void AddTableRow(std::string_view cells) { Append(kTableRowPrefix, cells); }
    void AddBlank() { Append("", ""); }
    void AddFigure(std::string_view name, std::string_view caption);

private:
    void Append(std::string_view prefix, std::string_view text);
    TReportLines* Lines;
};

// User text placed in a table cell: a ";" would open a new column, so it
// becomes ",".
std::string CellText(std::string_view text);

// --- Numbers ---------------------------------------------------------------

// The decimal separator of every number the program prints. The programs set
// it from the system locale at start-up; tests pin it.
void SetDecimalSeparator(char separator);
char DecimalSeparator();

// x in fixed-point notation with exactly `decimals` digits after the decimal
// separator, rounded to 15 significant digits, never "-0". Values whose
// integer part has more than 15 digits print in scientific notation.
std::string FormatNum(int decimals, double x);

// How many NaN or infinite values FormatNum has been given on this thread.
// The calculation compares it around its report, so that no "nan" or "inf"
// is ever printed, whichever input field it came from.
unsigned long NonFiniteNumbersFormatted();

// --- Symbol tokens ---------------------------------------------------------

struct TSymbolToken {
    std::string_view Token;      // "{alpha}"
    char32_t Character;          // U+03B1, what a typeset rendering shows
    std::string_view Plain;      // "alfa", what plain-text renderings show
};
extern const std::array<TSymbolToken, 26> kSymbolTokens;

// The line with every symbol token replaced by its plain-text form, token by
// token in table order.
std::string PlainText(std::string_view line);

// The report as the results page shows it: a title with the project name, a
// rule of 70 "=", and each line rendered as plain monospaced text.
std::vector<std::string> RenderReport(const TReportLines& lines, std::string_view projectName);

// Upper case of UTF-8 text, Latin letters with diacritics included.
std::string ToUpperUtf8(std::string_view text);
// Number of code points in UTF-8 text.
std::size_t Utf8Length(std::string_view text);

}  // namespace kv
