#include "project/text.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace kv {

QString TrimBlanks(const QString& text)
{
    qsizetype first = 0, last = text.size();
    while (first < last && text[first].unicode() <= 0x20) ++first;
    while (last > first && text[last - 1].unicode() <= 0x20) --last;
    return text.mid(first, last - first);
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

TNumberRead ReadDecimal(const QString& raw, double& value)
{
    const QString text = TrimBlanks(raw);
    std::string s;
    s.reserve(static_cast<std::size_t>(text.size()));
    for (QChar c : text) {
        if (c.unicode() > 0x7f) return nrNotANumber;
        const char a = static_cast<char>(c.unicode());
        s += (a == ',') ? '.' : a;
    }

    // [sign] digits [. digits] [(e|E) [sign] digits], at least one mantissa digit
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
    if (i < s.size() && s[i] == '.') {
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

    // A normal form from_chars reads: digits "." digits "e" exponent.
    std::string normal(s, intBegin, intEnd - intBegin);
    if (normal.empty()) normal.push_back('0');
    normal += '.';
    normal.append(s, fracBegin, fracEnd - fracBegin);
    normal += '0';
    if (expEnd > expBegin) {
        normal += expNegative ? "e-" : "e";
        normal.append(s, expBegin, expEnd - expBegin);
    }
    double x = 0;
    const auto res = std::from_chars(normal.data(), normal.data() + normal.size(), x);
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
    if (res.ec != std::errc{} || res.ptr != normal.data() + normal.size()) return nrNotANumber;
    if (!std::isfinite(x)) return nrTooLarge;
    value = (negative && x != 0) ? -x : x;
    return nrNumber;
}

}  // namespace kv
