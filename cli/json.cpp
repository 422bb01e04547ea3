#include "cli/json.h"

#include <charconv>
#include <cmath>
#include <type_traits>

namespace kv {
namespace {

class TJsonWriter {
public:
    std::string Text;

    void Value(bool b) { Text += b ? "true" : "false"; }
    void Value(std::int32_t i) { Text += std::to_string(i); }
    void Value(double x)
    {
        if (!std::isfinite(x)) {  // JSON has no NaN or infinity
            Text += "null";
            return;
        }
        char buf[32];
        auto res = std::to_chars(buf, buf + sizeof buf, x);
        Text.append(buf, res.ptr);
    }
    void Value(const std::string& s)
    {
        Text += '"';
        for (unsigned char c : s) {
            switch (c) {
            case '"': Text += "\\\""; break;
            case '\\': Text += "\\\\"; break;
            case '\n': Text += "\\n"; break;
            case '\r': Text += "\\r"; break;
            case '\t': Text += "\\t"; break;
            default:
                if (c < 0x20) {
                    static const char hex[] = "0123456789abcdef";
                    Text += "\\u00";
                    Text += hex[c >> 4];
                    Text += hex[c & 15];
                } else {
                    Text += static_cast<char>(c);
                }
            }
        }
        Text += '"';
    }
    template <class T, std::size_t N> void Value(const std::array<T, N>& items)
    {
        constexpr bool isRecord = !std::is_arithmetic_v<T>;
        Text += '[';
        ++Depth;
        for (std::size_t i = 0; i < N; ++i) {
            if (i) Text += ',';
            if (isRecord) NewLine();
            Value(items[i]);
        }
        --Depth;
        if (isRecord) NewLine();
        Text += ']';
    }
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
            Value(std::string(name));
            Text += ": ";
            Value(field);
        });
        --Depth;
        NewLine();
        Text += '}';
    }

private:
    void NewLine()
    {
        Text += '\n';
        Text.append(2 * Depth, ' ');
    }
    int Depth = 0;
};

}  // namespace

std::string ResultsToJson(const TResults& results)
{
    TJsonWriter w;
    w.Value(results);
    w.Text += '\n';
    return w.Text;
}

}  // namespace kv

namespace kv {

std::string JsonString(const std::string& text)
{
    TJsonWriter w;
    w.Value(text);
    return w.Text;
}

}  // namespace kv
