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

namespace kv {

using TReportLines = std::vector<std::string>;

// A number as the report prints it, FormatNum(Decimals, Value), written
// straight into the line that is being built.
struct TNum {
    int Decimals;
    double Value;
};
inline TNum Num(int decimals, double value) { return {decimals, value}; }

// User text placed in a table cell, written as CellText writes it.
struct TCell {
    std::string_view Text;
};

// Appends the pieces of a line to `line`: texts, numbers (Num), cells of user
// text (TCell) and whole numbers (int).
void AppendPiece(std::string& line, std::string_view text);
void AppendPiece(std::string& line, TNum number);
void AppendPiece(std::string& line, TCell cell);
void AppendPiece(std::string& line, int number);
inline void AppendPiece(std::string& line, const char* text) { AppendPiece(line, std::string_view(text)); }
inline void AppendPiece(std::string& line, const std::string& text) { AppendPiece(line, std::string_view(text)); }
// A double or any other type has no piece of its own: print numbers with Num.
template <class T> void AppendPiece(std::string& line, const T&) = delete;

// The seven line writers of one calculation. Each writer takes the pieces of
// its line and builds the line in one buffer. A writer without a target list
// accepts every call and writes nothing.
//
// The writer fills its list from the start: it reuses the strings already in
// the list (their memory, not their text) and drops the lines past the last
// one written when it goes, so that a report written again into the same
// list allocates nothing once the list has grown to size.
class TReport {
public:
    explicit TReport(TReportLines* target = nullptr) : Lines(target) {}
    ~TReport();
    TReport(const TReport&) = delete;
    TReport& operator=(const TReport&) = delete;

    template <class... P> void AddHeading1(const P&... pieces) { Append("#1 ", pieces...); }
    template <class... P> void AddHeading2(const P&... pieces) { Append("#2 ", pieces...); }
    template <class... P> void AddText(const P&... pieces) { Append("", pieces...); }
    template <class... P> void AddFormula(const P&... pieces) { Append("= ", pieces...); }
    template <class... P> void AddTableRow(const P&... pieces) { Append("|", pieces...); }
    void AddBlank() { Append(""); }
    void AddFigure(std::string_view name, std::string_view caption) { Append("@img:", name, "|", caption); }

private:
    template <class... P> void Append(std::string_view prefix, const P&... pieces)
    {
        if (!Lines) return;
        std::string& line = NextLine();
        line.append(prefix);
        (AppendPiece(line, pieces), ...);
    }
    // The next line of the list, empty, with the memory of the string that
    // held that line before.
    std::string& NextLine();

    TReportLines* Lines;
    std::size_t Written = 0;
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
// The same text appended to `out`.
void AppendNum(std::string& out, int decimals, double x);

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
