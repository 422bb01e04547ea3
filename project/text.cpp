#include "project/text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace kv {

QString TrimBlanks(const QString& text)
{
    qsizetype first = 0, last = text.size();
    while (first < last && text[first].unicode() <= 0x20) ++first;
    while (last > first && text[last - 1].unicode() <= 0x20) --last;
    return text.mid(first, last - first);
}

std::string_view TrimBlanks(std::string_view text)
{
    while (!text.empty() && static_cast<unsigned char>(text.front()) <= 0x20) text.remove_prefix(1);
    while (!text.empty() && static_cast<unsigned char>(text.back()) <= 0x20) text.remove_suffix(1);
    return text;
}

std::string GeneralFormat(double value, int digits, int maxFixedExponent, char separator, int exponentDigits)
{
    if (std::isnan(value)) return "NAN";
    if (std::isinf(value)) return value < 0 ? "-INF" : "INF";
    if (value == 0) return "0";

    // Round to `digits` significant digits: d.ddd...e+XX
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific, digits - 1);
    const std::string_view sci(buf, static_cast<std::size_t>(res.ptr - buf));
    const std::size_t ePos = sci.find('e');
    std::string mantissa;
    for (char c : sci.substr(0, ePos))
        if (c != '.') mantissa += c;
    const int exp10 = std::atoi(std::string(sci.substr(ePos + 1)).c_str());  // value = d.ddd x 10^exp10
    while (mantissa.size() > 1 && mantissa.back() == '0') mantissa.pop_back();

    std::string out = value < 0 ? "-" : "";
    const int e = exp10 + 1;  // value = 0.dddd x 10^e
    if (e >= -3 && e <= maxFixedExponent) {
        const int n = static_cast<int>(mantissa.size());
        if (e <= 0) {
            out += '0';
            out += separator;
            out.append(static_cast<std::size_t>(-e), '0');
            out += mantissa;
        } else if (e >= n) {
            out += mantissa;
            out.append(static_cast<std::size_t>(e - n), '0');
        } else {
            out += mantissa.substr(0, static_cast<std::size_t>(e));
            out += separator;
            out += mantissa.substr(static_cast<std::size_t>(e));
        }
    } else {
        out += mantissa[0];
        if (mantissa.size() > 1) {
            out += separator;
            out += mantissa.substr(1);
        }
        out += 'E';
        if (exp10 < 0) out += '-';
        std::string ex = std::to_string(std::abs(exp10));
        if (static_cast<int>(ex.size()) < exponentDigits) ex.insert(0, exponentDigits - ex.size(), '0');
        out += ex;
    }
    return out;
}

namespace {

char16_t Unit(QChar c) { return c.unicode(); }
char16_t Unit(char c) { return static_cast<unsigned char>(c); }

template <class Text> int ReadIntegerIn(const Text& value, int fallback)
{
    const auto size = static_cast<std::size_t>(value.size());
    std::size_t i = 0;
    bool negative = false;
    if (i < size && (Unit(value[i]) == u'+' || Unit(value[i]) == u'-')) negative = Unit(value[i++]) == u'-';
    int base = 10;
    if (i + 1 < size && Unit(value[i]) == u'0' && (Unit(value[i + 1]) | 0x20) == u'x') {
        base = 16;
        i += 2;
    } else if (i < size && Unit(value[i]) == u'$') {
        base = 16;
        i += 1;
    }
    if (i >= size) return fallback;
    long long magnitude = 0;
    constexpr long long limit = 1LL << 31;  // -2147483648 is the largest magnitude
    for (; i < size; ++i) {
        const char16_t c = Unit(value[i]);
        int digit = 99;
        if (c >= u'0' && c <= u'9') digit = c - u'0';
        else if (c >= u'a' && c <= u'f') digit = c - u'a' + 10;
        else if (c >= u'A' && c <= u'F') digit = c - u'A' + 10;
        if (digit >= base) return fallback;
        magnitude = magnitude * base + digit;
        if (magnitude > limit) return fallback;
    }
    if (negative) return static_cast<int>(-magnitude);
    if (magnitude > std::numeric_limits<int>::max()) return fallback;
    return static_cast<int>(magnitude);
}

}  // namespace

int ReadInteger(QStringView value, int fallback) { return ReadIntegerIn(value, fallback); }
int ReadInteger(std::string_view value, int fallback) { return ReadIntegerIn(value, fallback); }

TNumberRead ReadDecimal(const QString& raw, double& value)
{
    const QString text = TrimBlanks(raw);
    std::string s;
    s.reserve(static_cast<std::size_t>(text.size()));
    for (QChar c : text) {
        if (c.unicode() > 0x7f) return nrNotANumber;
        s += static_cast<char>(c.unicode());
    }
    return ReadDecimal(std::string_view(s), value);
}

TNumberRead ReadDecimal(std::string_view text, double& value)
{
    const std::string_view s = TrimBlanks(text);

    // [sign] digits [(.|,) digits] [(e|E) [sign] digits], at least one mantissa digit
    std::size_t i = 0;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
    auto digitsFrom = [&](std::size_t at) {
        std::size_t end = at;
        while (end < s.size() && s[end] >= '0' && s[end] <= '9') ++end;
        return end;
    };
    const std::size_t intBegin = i, intEnd = digitsFrom(i);
    std::size_t fracBegin = intEnd, fracEnd = intEnd;
    i = intEnd;
    if (i < s.size() && (s[i] == '.' || s[i] == ',')) {
        fracBegin = i + 1;
        fracEnd = digitsFrom(fracBegin);
        i = fracEnd;
    }
    if (intEnd == intBegin && fracEnd == fracBegin) return nrNotANumber;
    long long exponent = 0;
    bool expNegative = false;
    std::size_t expBegin = i, expEnd = i;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) expNegative = s[i++] == '-';
        expBegin = i;
        expEnd = digitsFrom(i);
        if (expEnd == expBegin) return nrNotANumber;
        for (std::size_t k = expBegin; k < expEnd; ++k)
            exponent = std::min<long long>(exponent * 10 + (s[k] - '0'), 1'000'000'000);
        if (expNegative) exponent = -exponent;
        i = expEnd;
    }
    if (i != s.size()) return nrNotANumber;

    // A normal form from_chars reads: digits "." digits "e" exponent; on the
    // stack when it fits, as numbers typed or stored always do.
    const std::size_t normalSize = std::max<std::size_t>(intEnd - intBegin, 1) + (fracEnd - fracBegin) + 4 +
                                   (expEnd - expBegin);
    char stack[128];
    std::string heap;
    char* normal = stack;
    if (normalSize > sizeof stack) {
        heap.resize(normalSize);
        normal = heap.data();
    }
    char* at = normal;
    auto put = [&](std::size_t from, std::size_t to) {
        for (std::size_t k = from; k < to; ++k) *at++ = s[k];
    };
    put(intBegin, intEnd);
    if (intEnd == intBegin) *at++ = '0';
    *at++ = '.';
    put(fracBegin, fracEnd);
    *at++ = '0';
    if (expEnd > expBegin) {
        *at++ = 'e';
        if (expNegative) *at++ = '-';
        put(expBegin, expEnd);
    }
    double x = 0;
    const auto res = std::from_chars(normal, at, x);
    if (res.ec == std::errc::result_out_of_range) {
        // Too large, or so small that it rounds to zero: tell them apart by
        // the position of the first significant digit.
        long long magnitude = exponent;
        std::size_t firstDigit = intBegin;
        while (firstDigit < intEnd && s[firstDigit] == '0') ++firstDigit;
        if (firstDigit < intEnd) {
            magnitude += static_cast<long long>(intEnd - firstDigit);
        } else {
            std::size_t k = fracBegin;
            while (k < fracEnd && s[k] == '0') ++k;
            magnitude -= static_cast<long long>(k - fracBegin);
        }
        if (magnitude > 0) return nrTooLarge;
        value = 0;
        return nrNumber;
    }
    if (res.ec != std::errc{} || res.ptr != at) return nrNotANumber;
    if (!std::isfinite(x)) return nrTooLarge;
    value = (negative && x != 0) ? -x : x;
    return nrNumber;
}

}  // namespace kv
