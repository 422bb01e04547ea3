#include "cli/json.h"

#include "calc/modelloads.h"
#include "calc/version.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <cmath>
#include <cstring>
#include <span>
#include <type_traits>
#include <vector>

#include "calc/blocks.h"
#include "project/fields.h"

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

// The length of the valid UTF-8 sequence that starts at s[i] (a byte of 0x80
// or above), or 0 when the bytes there are not one: a stray continuation
// byte, a sequence cut short, an overlong form, a surrogate or a code point
// beyond U+10FFFF.
std::size_t Utf8SequenceLength(const std::string& s, std::size_t i)
{
    const auto at = [&](std::size_t k) { return i + k < s.size() ? static_cast<unsigned char>(s[i + k]) : 0u; };
    const unsigned lead = at(0);
    std::size_t n;
    unsigned low = 0x80, high = 0xBF;  // the range of the second byte
    if (lead >= 0xC2 && lead <= 0xDF) n = 2;
    else if (lead >= 0xE0 && lead <= 0xEF) {
        n = 3;
        if (lead == 0xE0) low = 0xA0;        // overlong
        else if (lead == 0xED) high = 0x9F;  // surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        n = 4;
        if (lead == 0xF0) low = 0x90;        // overlong
        else if (lead == 0xF4) high = 0x8F;  // beyond U+10FFFF
    } else return 0;
    if (at(1) < low || at(1) > high) return 0;
    for (std::size_t k = 2; k < n; ++k)
        if (at(k) < 0x80 || at(k) > 0xBF) return 0;
    return n;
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
        for (std::size_t i = 0; i < s.size(); ++i) {
            const char ch = s[i];
            const auto c = static_cast<unsigned char>(ch);
            if (c >= 0x80) {  // a sequence of valid UTF-8 is copied, any other byte becomes U+FFFD
                const std::size_t n = Utf8SequenceLength(s, i);
                if (n == 0) {
                    out = std::copy_n("\xEF\xBF\xBD", 3, out);
                } else {
                    out = std::copy_n(s.data() + i, n, out);
                    i += n - 1;
                }
                continue;
            }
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
    template <class T> void Value(std::span<const T> items) { Items(items); }
    template <class R> requires requires(const R& r) { VisitFields(r, [](const char*, const auto&) {}); }
    void Value(const R& record)
    {
        Put('{');
        ++Depth;
        bool first = true;
        VisitFields(record, [&](std::string_view name, const auto& field) {
            Key(name, first);
            // The record's texts keep the report's symbol tokens: here they
            // are typeset ("{theta}" as the letter).
            if constexpr (std::is_same_v<std::decay_t<decltype(field)>, std::string>) {
                if (field.find('{') != std::string::npos) {
                    Value(TypesetText(field));
                    return;
                }
            }
            Value(field);
        });
        --Depth;
        NewLine();
        Put('}');
    }

    // A results record carries only the entries in use of its arrays: nDir
    // wind directions, nWall and nRoof zones of each, nLevels storey levels
    // (FwLevel from level 1, so that FwLevel[i] belongs to Levels[i]), and
    // the 101 wall stations only when there is a basement wall (Hb > 0).
    // Set before the fields of a results record are written.
    void UseCountsOf(const TResults& r)
    {
        Used = {Count(r.nDir, r.Wind.size()), Count(r.nLevels, r.Levels.size()), r.Hb > 0, 0, 0};
    }
    void Value(const TWindDir& w)
    {
        Used.Wall = Count(w.nWall, w.WallZones.size());
        Used.Roof = Count(w.nRoof, w.RoofZones.size());
        Record(w);
    }
    void Value(const std::array<TWindDir, 3>& wind) { Items(std::span(wind).first(Used.Directions)); }
    void Value(const std::array<TLevel, kMaxFloors>& levels) { Items(std::span(levels).first(Used.Levels)); }
    void Value(const std::array<double, kMaxFloors + 1>& fw) { Items(std::span(fw).subspan(1, Used.Levels)); }
    void Value(const std::array<TWallZone, 5>& zones) { Items(std::span(zones).first(Used.Wall)); }
    void Value(const std::array<TRoofZone, 6>& zones) { Items(std::span(zones).first(Used.Roof)); }
    void Value(const TWallArray& stations) { Items(std::span(stations).first(Used.Stations ? stations.size() : 0)); }

    // A combination names its factors by the codes of the load cases, those
    // it holds only.
    const std::vector<TLoadCase>* Cases = nullptr;
    void Value(const TCombination& c)
    {
        Put('{');
        ++Depth;
        bool first = true;
        Key("Code", first);
        Value(c.Code);
        Key("Kind", first);
        Value(c.Kind);
        Key("Leading", first);
        Value(c.Leading);
        Key("Factors", first);
        Put('{');
        ++Depth;
        bool firstFactor = true;
        for (std::size_t i = 0; Cases && i < c.Factors.size() && i < Cases->size(); ++i) {
            if (c.Factors[i] == 0) continue;
            Key((*Cases)[i].Code, firstFactor);
            Value(c.Factors[i]);
        }
        --Depth;
        NewLine();
        Put('}');
        Key("Results", first);
        Value(c.Results);
        --Depth;
        NewLine();
        Put('}');
    }

    // The input the results were computed from: every registered field under
    // its key as the project file stores it (texts as they are, numbers,
    // choices as their index, switches as 0 or 1), then the three layer
    // sets with their layers in use.
    void Value(const TInput& input)
    {
        Put('{');
        ++Depth;
        bool first = true;
        for (const TFieldDef& f : Fields()) {
            Key(f.Key, first);
            switch (f.Kind) {
            case fkText: Value(input.*f.TextMember); break;
            case fkNumber: Value(input.*f.NumberMember); break;
            case fkChoice:
            case fkInteger: Value(input.*f.IntMember); break;
            case fkSwitch: Value(static_cast<std::int32_t>(input.*f.SwitchMember ? 1 : 0)); break;
            }
        }
        Key("Layers", first);
        Put('[');
        ++Depth;
        for (std::size_t k = 0; k < input.Layers.size(); ++k) {
            if (k) Put(',');
            NewLine();
            const TLayerSet& set = input.Layers[k];
            Put('[');
            ++Depth;
            for (std::size_t j = 0; j < Count(set.Count, set.Items.size()); ++j) {
                if (j) Put(',');
                NewLine();
                const TLayer& layer = set.Items[j];
                bool firstField = true;
                Put('{');
                ++Depth;
                Key("Name", firstField), Value(layer.Name);
                Key("d", firstField), Value(layer.d);
                Key("gamma", firstField), Value(layer.gamma);
                Key("g", firstField), Value(layer.g);
                --Depth;
                NewLine();
                Put('}');
            }
            --Depth;
            if (set.Count > 0) NewLine();
            Put(']');
        }
        --Depth;
        NewLine();
        Put(']');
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
    // A record field by field, whatever overload its own type has.
    template <class R> void Record(const R& record) { Value<R>(record); }
    // The separator before a field, its line and its name.
    void Key(std::string_view name, bool& first)
    {
        if (!first) Put(',');
        first = false;
        NewLine();
        // field names need no escapes
        char* out = Room(name.size() + 4);
        *out++ = '"';
        out = std::copy_n(name.data(), name.size(), out);
        At = std::copy_n("\": ", 3, out);
    }
    static std::size_t Count(std::int32_t n, std::size_t size)
    {
        return static_cast<std::size_t>(std::clamp<std::int64_t>(n, 0, static_cast<std::int64_t>(size)));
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

    // The entries in use of the arrays of the results record being written.
    struct TUsed {
        std::size_t Directions = 0, Levels = 0;
        bool Stations = false;
        std::size_t Wall = 0, Roof = 0;
    } Used;
    std::string& Text;
    char* At = nullptr;
    char* End = nullptr;
    bool OneLine;
    int Depth = 0;
};

// The document: what it is and its version, the input, the fields of the
// results record, then the scope notes under "Warnings", each {"code",
// "text"} with the text typeset.
struct TJsonWarning {
    std::string Code, Text;
};
template <class V> void VisitFields(const TJsonWarning& warning, V&& v)
{
    v("code", warning.Code);
    v("text", warning.Text);
}
struct TJsonDocument {
    const TInput& Input;
    const TResults& Results;
    std::vector<TJsonWarning> Warnings;
    TModelLoads Model;
};
template <class V> void VisitFields(const TJsonDocument& document, V&& v)
{
    v("Format", std::string(kResultsFormat));
    v("FormatVersion", kResultsFormatVersion);
    v("ProgramVersion", std::string(kProgramVersion));
    v("Input", document.Input);
    VisitFields(document.Results, v);
    v("Warnings", document.Warnings);
    v("LoadCases", document.Model.Cases);
    v("Combinations", document.Model.Combinations);
    v("Storeys", document.Model.Storeys);
    v("eEx", document.Model.eEx);
    v("eEy", document.Model.eEy);
}

void WriteDocument(std::string& out, const TInput& input, const TResults& results,
                   const std::vector<TScopeNote>& warnings, bool oneLine)
{
    TJsonDocument document{input, results, {}, ModelLoads(input, results)};
    for (const TScopeNote& note : warnings) document.Warnings.push_back({note.Code, TypesetText(note.Text)});
    TJsonWriter writer(out, oneLine);
    writer.UseCountsOf(results);
    writer.Cases = &document.Model.Cases;
    writer.Value(document);
}

}  // namespace

std::string ResultsToJson(const TInput& input, const TResults& results, const std::vector<TScopeNote>& warnings)
{
    std::string text;
    WriteDocument(text, input, results, warnings, false);
    text += '\n';
    return text;
}

void AppendResultsJsonLine(std::string& out, const TInput& input, const TResults& results,
                           const std::vector<TScopeNote>& warnings)
{
    WriteDocument(out, input, results, warnings, true);
}

}  // namespace kv

namespace kv {

std::string JsonNumber(double x)
{
    std::string text;
    TJsonWriter(text).Value(x);
    return text;
}

bool IsValidUtf8(const std::string& text)
{
    for (std::size_t i = 0; i < text.size();) {
        if (static_cast<unsigned char>(text[i]) < 0x80) {
            ++i;
            continue;
        }
        const std::size_t n = Utf8SequenceLength(text, i);
        if (n == 0) return false;
        i += n;
    }
    return true;
}

std::string JsonString(const std::string& text)
{
    std::string quoted;
    TJsonWriter(quoted).Value(text);
    return quoted;
}

}  // namespace kv
