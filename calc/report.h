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
#include <cstring>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "calc/markup.h"
#include "calc/numtext.h"

namespace kv {

using TReportLines = std::vector<std::string>;

// --- Pieces of a line ------------------------------------------------------
// A line is built from texts, numbers (Num), cells of user text (TCell) and
// whole numbers (int), in one buffer sized for all of them at once.

// A number as the report prints it, FormatNum(Decimals, Value).
struct TNum {
    int Decimals;
    double Value;
};
inline TNum Num(int decimals, double value) { return {decimals, value}; }

// User text placed in a table cell, written as CellText writes it.
struct TCell {
    std::string_view Text;
};

// Fixed text with numbers typed with a decimal comma (an option text such as
// "normalno (Ce = 1,0)"): written with the decimal separator in force in
// place of each comma that stands between two digits.
struct TTypedNumbers {
    std::string_view Text;
};

// Where a number written with Num went in a table row: the byte range of its
// text in its line, and the value and decimals it was printed with. A reader
// that wants a table's numbers as values takes them from here rather than
// from the rounded text.
struct TTableNumber {
    std::size_t Line = 0;  // index in the report lines
    std::size_t Begin = 0, End = 0;
    TNum Number{};
};
using TTableNumbers = std::vector<TTableNumber>;

// A table row built ahead of its line (one with a column per wind direction),
// with the numbers that went into it (their Line unused, their range within
// Text). A piece of a line like a string; a table row keeps its numbers.
struct TRowText {
    std::string Text;
    TTableNumbers Numbers;
};

// The longest text of FormatNum: a sign, 15 digits, the separator and 30
// decimals, or a number in scientific notation.
inline constexpr std::size_t kMaxNumLength = 48;

namespace detail {
// The most bytes a piece takes, and the piece written at `out`.
inline std::size_t PieceSize(std::string_view text) { return text.size(); }
template <std::size_t N> std::size_t PieceSize(const char (&)[N]) { return N - 1; }  // a string literal
inline std::size_t PieceSize(const std::string& text) { return text.size(); }
inline std::size_t PieceSize(TNum) { return kMaxNumLength; }
inline std::size_t PieceSize(TCell cell) { return cell.Text.size(); }
inline std::size_t PieceSize(TTypedNumbers text) { return text.Text.size(); }
inline std::size_t PieceSize(const TRowText& row) { return row.Text.size(); }
inline std::size_t PieceSize(int) { return 11; }
// A double or any other type has no piece of its own: print numbers with Num,
// and pass other texts as string views.
template <class T> std::size_t PieceSize(const T&) = delete;

inline char* PutPiece(char* out, std::string_view text)
{
    if (!text.empty()) std::memcpy(out, text.data(), text.size());
    return out + text.size();
}
template <std::size_t N> char* PutPiece(char* out, const char (&text)[N]) { return PutPiece(out, {text, N - 1}); }
inline char* PutPiece(char* out, const std::string& text) { return PutPiece(out, std::string_view(text)); }
inline char* PutPiece(char* out, TNum number) { return WriteNum(out, number.Decimals, number.Value); }
char* PutPiece(char* out, TCell cell);
char* PutPiece(char* out, TTypedNumbers text);
char* PutPiece(char* out, int number);
inline char* PutPiece(char* out, const TRowText& row) { return PutPiece(out, std::string_view(row.Text)); }

// PutPiece that also notes where a number went, its range counted from `start`.
template <class T> char* PutNoted(char* start, char* out, const T& piece, TTableNumbers& numbers, std::size_t line)
{
    const auto at = static_cast<std::size_t>(out - start);
    char* const end = PutPiece(out, piece);
    if constexpr (std::is_same_v<T, TNum>) {
        numbers.push_back({line, at, static_cast<std::size_t>(end - start), piece});
    } else if constexpr (std::is_same_v<T, TRowText>) {
        for (TTableNumber n : piece.Numbers) numbers.push_back({line, at + n.Begin, at + n.End, n.Number});
    }
    return end;
}

// AppendPieces that notes the numbers in `numbers` as those of line `line`.
template <class... P> void AppendNoted(std::string& text, TTableNumbers& numbers, std::size_t line, const P&... pieces)
{
    const std::size_t from = text.size();
    text.resize(from + (PieceSize(pieces) + ... + 0));
    char* const start = text.data();
    char* out = start + from;
    ((out = PutNoted(start, out, pieces, numbers, line)), ...);
    text.resize(static_cast<std::size_t>(out - start));
}
}  // namespace detail

// Appends the pieces to `text`.
template <class... P> void AppendPieces(std::string& text, const P&... pieces)
{
    const std::size_t from = text.size();
    text.resize(from + (detail::PieceSize(pieces) + ... + 0));
    char* out = text.data() + from;
    ((out = detail::PutPiece(out, pieces)), ...);
    text.resize(static_cast<std::size_t>(out - text.data()));
}

// Sets `text` to the pieces, keeping its memory for the next time.
template <class... P> void AssignPieces(std::string& text, const P&... pieces)
{
    text.clear();
    AppendPieces(text, pieces...);
}

// The same for a row built ahead, its numbers kept.
template <class... P> void AppendPieces(TRowText& row, const P&... pieces)
{
    detail::AppendNoted(row.Text, row.Numbers, 0, pieces...);
}
template <class... P> void AssignPieces(TRowText& row, const P&... pieces)
{
    row.Text.clear();
    row.Numbers.clear();
    AppendPieces(row, pieces...);
}

// The seven line writers of one calculation. Each writer takes the pieces of
// its line and builds the line in one buffer. A writer without a target list
// accepts every call and writes nothing.
//
// The writer fills its list from the start: it reuses the strings already in
// the list (their memory, not their text) and drops the lines past the last
// one written when it goes, so that a report written again into the same
// list allocates nothing once the list has grown to size.
//
// Given a number record, the writer notes in it every number of a table row
// (TTableNumber), the record emptied first.
class TReport {
public:
    explicit TReport(TReportLines* target = nullptr, TTableNumbers* numbers = nullptr) : Lines(target), Numbers(numbers)
    {
        if (Numbers) Numbers->clear();
    }
    ~TReport();
    TReport(const TReport&) = delete;
    TReport& operator=(const TReport&) = delete;

    template <class... P> void AddHeading1(const P&... pieces) { Append(kHeading1Prefix, pieces...); }
    template <class... P> void AddHeading2(const P&... pieces) { Append(kHeading2Prefix, pieces...); }
    template <class... P> void AddText(const P&... pieces) { Append("", pieces...); }
    template <class... P> void AddFormula(const P&... pieces) { Append(kFormulaPrefix, pieces...); }
    template <class... P> void AddTableRow(const P&... pieces)
    {
        if (!Lines) return;
        std::string& line = NextLine();
        if (Numbers)
            detail::AppendNoted(line, *Numbers, Written - 1, kTableRowPrefix, pieces...);
        else
            AppendPieces(line, kTableRowPrefix, pieces...);
    }
    void AddBlank() { Append(""); }
    void AddFigure(std::string_view name, std::string_view caption)
    {
        Append(kFigurePrefix, name, std::string_view(&kFigureCaptionSeparator, 1), caption);
    }

private:
    template <class... P> void Append(std::string_view prefix, const P&... pieces)
    {
        if (Lines) AppendPieces(NextLine(), prefix, pieces...);
    }
    // The next line of the list, empty, with the memory of the string that
    // held that line before.
    std::string& NextLine()
    {
        if (Written < Lines->size()) {
            std::string& line = (*Lines)[Written++];
            line.clear();
            return line;
        }
        return NewLine();
    }
    std::string& NewLine();

    TReportLines* Lines;
    TTableNumbers* Numbers;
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

// FormatNum with at most `decimals` decimals and the trailing zeros of the
// fraction dropped, with its separator when nothing is left of it ("1,6",
// "2", "1,25").
std::string FormatNumTrimmed(int decimals, double x);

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
