#include "cli/json.h"

#include <charconv>
#include <cmath>
#include <type_traits>
#include <vector>

#include "calc/blocks.h"

namespace kv {
namespace {

class TJsonWriter {
public:
    // On one line, the layout is the indented one with every line break and
    // the indentation after it left out; the texts are the same.
    explicit TJsonWriter(std::string& text, bool oneLine = false) : Text(text), OneLine(oneLine) {}

    void Value(bool b) { Text += b ? "true" : "false"; }
    void Value(std::int32_t i)
    {
        char buf[16];
        Text.append(buf, std::to_chars(buf, buf + sizeof buf, i).ptr);
    }
    void Value(double x)
    {
        if (!std::isfinite(x)) {  // JSON has no NaN or infinity
            Text += "null";
            return;
        }
        // Most numbers of a record are small whole numbers, zeros above all:
        // below 10^4 their digits are the shortest form.
        if (x >= 0 && x < 1e4 && x == static_cast<int>(x) && !std::signbit(x)) {
            Value(static_cast<std::int32_t>(x));
            return;
        }
        char buf[32];
        auto res = std::to_chars(buf, buf + sizeof buf, x);
        Text.append(buf, res.ptr);
    }
    void Value(const std::string& s)
    {
        Text += '"';
        // Runs of characters that need no escape are copied whole.
        std::size_t from = 0;
        for (std::size_t i = 0; i < s.size(); ++i) {
            const auto c = static_cast<unsigned char>(s[i]);
            if (c >= 0x20 && c != '"' && c != '\\') continue;
            Text.append(s, from, i - from);
            from = i + 1;
            switch (c) {
            case '"': Text += "\\\""; break;
            case '\\': Text += "\\\\"; break;
            case '\n': Text += "\\n"; break;
            case '\r': Text += "\\r"; break;
            case '\t': Text += "\\t"; break;
            default: {  // the other control characters
                static const char hex[] = "0123456789abcdef";
                Text += "\\u00";
                Text += hex[c >> 4];
                Text += hex[c & 15];
            }
            }
        }
        Text.append(s, from);
        Text += '"';
    }
    template <class T, std::size_t N> void Value(const std::array<T, N>& items) { Items(items); }
    template <class T> void Value(const std::vector<T>& items) { Items(items); }
    template <class R> requires requires(const R& r) { VisitFields(r, [](const char*, const auto&) {}); }
    void Value(const R& record)
    {
        Text += '{';
        ++Depth;
        bool first = true;
        VisitFields(record, [&](const char* name, const auto& field) {
            if (!first) Text += ',';
            first = false;
            NewLine();
            Text.append("\"").append(name).append("\": ");  // field names need no escapes
            Value(field);
        });
        --Depth;
        NewLine();
        Text += '}';
    }

private:
    // A list of numbers on one line; a list of records one record a line.
    template <class List> void Items(const List& items)
    {
        constexpr bool isRecord = !std::is_arithmetic_v<typename List::value_type>;
        Text += '[';
        ++Depth;
        for (std::size_t i = 0; i < items.size(); ++i) {
            if (i) Text += ',';
            if (isRecord) NewLine();
            Value(items[i]);
        }
        --Depth;
        if (isRecord && !items.empty()) NewLine();
        Text += ']';
    }
    void NewLine()
    {
        if (OneLine) return;
        Text += '\n';
        Text.append(2 * Depth, ' ');
    }
    std::string& Text;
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

std::string JsonString(const std::string& text)
{
    std::string quoted;
    TJsonWriter(quoted).Value(text);
    return quoted;
}

}  // namespace kv
