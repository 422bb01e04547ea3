#include "cli/json.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <cmath>
#include <cstring>
#include <type_traits>
#include <vector>

#include "calc/blocks.h"

namespace kv {
namespace {

constexpr std::array<std::uint64_t, 9> kPowersOfTen{1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000};

// x in the shortest form that reads back as x, as std::to_chars writes it.
//
// Most numbers of a record with a fraction have only a few decimals (0.85,
// 2.9, 1.25). For 0.001 <= |x| < 10^4, m = x * 10^8 rounded to a whole
// number is below 10^12 < 2^53, so m and 10^8 are exact doubles and m / 10^8
// is the double nearest to the decimal m * 10^-8, the same double reading
// the text back gives. When that is x, the decimal reads back as x; without
// m's trailing zeros it has the fewest decimals that do (any shorter one is
// m with zeros appended, and the product is off by less than 10^-4 of a
// unit, so rounding finds it), and it is the only one with that many,
// decimals 10^-8 apart being far wider than the spacing of doubles below
// 10^4. In this range the fixed form is never longer than the scientific
// one, so these are the digits and the form std::to_chars chooses. Other
// numbers take std::to_chars itself.
char* WriteShortest(char* out, double x)
{
    const double magnitude = std::fabs(x);
    if (magnitude >= 1e-3 && magnitude < 1e4) {
        constexpr double kScale = 1e8;
        // magnitude * 10^8 < 2^40: adding one half is exact, and truncating
        // rounds to the nearest whole number (a tie could not read back as x).
        auto units = static_cast<std::uint64_t>(magnitude * kScale + 0.5);
        if (static_cast<double>(units) / kScale == magnitude) {
            int decimals = 8;
            for (; decimals > 0 && units % 10 == 0; units /= 10) --decimals;
            const std::uint64_t unit = kPowersOfTen[decimals];
            if (x < 0) *out++ = '-';
            out = std::to_chars(out, out + 8, units / unit).ptr;
            if (decimals == 0) return out;
            *out++ = '.';
            std::uint64_t fraction = units % unit;
            for (int i = decimals - 1; i >= 0; --i, fraction /= 10) out[i] = static_cast<char>('0' + fraction % 10);
            return out + decimals;
        }
    }
    return std::to_chars(out, out + 32, x).ptr;
}

// Writes into `text` through a cursor: each piece first makes sure of room
// for itself, then is copied without further checks. The text is cut to what
// was written when the writer ends.
class TJsonWriter {
public:
    // On one line, the layout is the indented one with every line break and
    // the indentation after it left out; the texts are the same.
    explicit TJsonWriter(std::string& text, bool oneLine = false) : Text(text), OneLine(oneLine)
    {
        At = End = Text.data() + Text.size();
    }
    ~TJsonWriter() { Text.resize(static_cast<std::size_t>(At - Text.data())); }
    TJsonWriter(const TJsonWriter&) = delete;
    TJsonWriter& operator=(const TJsonWriter&) = delete;

    void Value(bool b) { b ? Put("true", 4) : Put("false", 5); }
    void Value(std::int32_t i)
    {
        char* const out = Room(16);  // before End is read: Room may move the text
        At = std::to_chars(out, End, i).ptr;
    }
    void Value(double x)
    {
        if (!std::isfinite(x)) {  // JSON has no NaN or infinity
            Put("null", 4);
            return;
        }
        // Most numbers of a record are small whole numbers, zeros above all:
        // below 10^4 their digits are the shortest form.
        if (x >= 0 && x < 1e4 && x == static_cast<int>(x) && !std::signbit(x)) {
            Value(static_cast<std::int32_t>(x));
            return;
        }
        At = WriteShortest(Room(32), x);
    }
    void Value(const std::string& s)
    {
        // Six bytes at most for each byte (\u00XX), and the two quotes.
        char* out = Room(6 * s.size() + 2);
        *out++ = '"';
        for (const char ch : s) {
            const auto c = static_cast<unsigned char>(ch);
            if (c >= 0x20 && c != '"' && c != '\\') {
                *out++ = ch;
                continue;
            }
            *out++ = '\\';
            switch (c) {
            case '"': *out++ = '"'; break;
            case '\\': *out++ = '\\'; break;
            case '\n': *out++ = 'n'; break;
            case '\r': *out++ = 'r'; break;
            case '\t': *out++ = 't'; break;
            default: {  // the other control characters
                static const char hex[] = "0123456789abcdef";
                out = std::copy_n("u00", 3, out);
                *out++ = hex[c >> 4];
                *out++ = hex[c & 15];
            }
            }
        }
        *out++ = '"';
        At = out;
    }
    template <class T, std::size_t N> void Value(const std::array<T, N>& items) { Items(items); }
    template <class T> void Value(const std::vector<T>& items) { Items(items); }
    template <class R> requires requires(const R& r) { VisitFields(r, [](const char*, const auto&) {}); }
    void Value(const R& record)
    {
        Put('{');
        ++Depth;
        bool first = true;
        VisitFields(record, [&](const char* name, const auto& field) {
            if (!first) Put(',');
            first = false;
            NewLine();
            // field names need no escapes
            const std::size_t length = std::strlen(name);
            char* out = Room(length + 4);
            *out++ = '"';
            out = std::copy_n(name, length, out);
            At = std::copy_n("\": ", 3, out);
            Value(field);
        });
        --Depth;
        NewLine();
        Put('}');
    }

private:
    // A list of numbers on one line; a list of records one record a line.
    template <class List> void Items(const List& items)
    {
        constexpr bool isRecord = !std::is_arithmetic_v<typename List::value_type>;
        Put('[');
        ++Depth;
        for (std::size_t i = 0; i < items.size(); ++i) {
            if (i) Put(',');
            if (isRecord) NewLine();
            Value(items[i]);
        }
        --Depth;
        if (isRecord && !items.empty()) NewLine();
        Put(']');
    }
    void NewLine()
    {
        if (OneLine) return;
        char* out = Room(1 + 2 * static_cast<std::size_t>(Depth));
        *out++ = '\n';
        At = std::fill_n(out, 2 * Depth, ' ');
    }
    // Room for n more bytes at the cursor, which it returns. The text grows
    // by as much as it holds, up to 16 KiB at a time, so that a long text
    // being appended to is not filled anew at each step and a short one
    // (a quoted file name) takes no more than it needs.
    static constexpr std::size_t kStep = 16 * 1024;
    char* Room(std::size_t n)
    {
        if (static_cast<std::size_t>(End - At) < n) {
            const auto used = static_cast<std::size_t>(At - Text.data());
            Text.resize(used + n + std::min(kStep, used));
            At = Text.data() + used;
            End = Text.data() + Text.size();
        }
        return At;
    }
    void Put(char c) { *Room(1) = c, ++At; }
    void Put(const char* text, std::size_t n) { At = std::copy_n(text, n, Room(n)); }

    std::string& Text;
    char* At = nullptr;
    char* End = nullptr;
    bool OneLine;
    int Depth = 0;
};

// The document: the fields of the results record, then the scope notes under
// "Warnings", each {"code", "text"} with the text typeset.
struct TJsonWarning {
    std::string Code, Text;
};
template <class V> void VisitFields(const TJsonWarning& warning, V&& v)
{
    v("code", warning.Code);
    v("text", warning.Text);
}
struct TJsonDocument {
    const TResults& Results;
    std::vector<TJsonWarning> Warnings;
};
template <class V> void VisitFields(const TJsonDocument& document, V&& v)
{
    VisitFields(document.Results, v);
    v("Warnings", document.Warnings);
}

void WriteDocument(std::string& out, const TResults& results, const std::vector<TScopeNote>& warnings, bool oneLine)
{
    TJsonDocument document{results, {}};
    for (const TScopeNote& note : warnings) document.Warnings.push_back({note.Code, TypesetText(note.Text)});
    TJsonWriter(out, oneLine).Value(document);
}

}  // namespace

std::string ResultsToJson(const TResults& results, const std::vector<TScopeNote>& warnings)
{
    std::string text;
    WriteDocument(text, results, warnings, false);
    text += '\n';
    return text;
}

void AppendResultsJsonLine(std::string& out, const TResults& results, const std::vector<TScopeNote>& warnings)
{
    WriteDocument(out, results, warnings, true);
}

}  // namespace kv

namespace kv {

std::string JsonNumber(double x)
{
    std::string text;
    TJsonWriter(text).Value(x);
    return text;
}

std::string JsonString(const std::string& text)
{
    std::string quoted;
    TJsonWriter(quoted).Value(text);
    return quoted;
}

}  // namespace kv
