#include "report.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace kv {

TReport::~TReport()
{
    if (Lines && Written < Lines->size()) Lines->resize(Written);
}

std::string& TReport::NewLine()
{
    ++Written;
    return Lines->emplace_back();
}

char* detail::PutPiece(char* out, TCell cell)
{
    for (const char c : cell.Text) *out++ = c == ';' ? ',' : c;
    return out;
}

char* detail::PutPiece(char* out, TTypedNumbers text)
{
    const std::string_view t = text.Text;
    auto digit = [](char c) { return c >= '0' && c <= '9'; };
    const char separator = DecimalSeparator();
    for (std::size_t i = 0; i < t.size(); ++i) {
        const bool decimalComma = t[i] == ',' && i > 0 && i + 1 < t.size() && digit(t[i - 1]) && digit(t[i + 1]);
        *out++ = decimalComma ? separator : t[i];
    }
    return out;
}

char* detail::PutPiece(char* out, int number) { return std::to_chars(out, out + 11, number).ptr; }

std::string CellText(std::string_view text)
{
    std::string cell;
    AppendPieces(cell, TCell{text});
    return cell;
}

// --- Numbers ---------------------------------------------------------------

std::atomic<char> detail::gDecimalSeparator{'.'};

constinit const std::array<std::uint32_t, 10000> detail::kFourDigits = [] {
    std::array<std::uint32_t, 10000> table{};
    for (std::uint32_t n = 0; n < table.size(); ++n)
        table[n] = ('0' + n / 1000) | ('0' + n / 100 % 10) << 8 | ('0' + n / 10 % 10) << 16 | ('0' + n % 10) << 24;
    return table;
}();

void SetDecimalSeparator(char separator) { detail::gDecimalSeparator = separator; }
char DecimalSeparator() { return detail::gDecimalSeparator; }

namespace {

using detail::DigitCount, detail::kTenTo, detail::kTwoTo52, detail::LowBits52, detail::WriteShortFixed;

// 10^-N for N = 0 .. 30, as the nearest doubles.
constexpr std::array<double, 31> kTenToMinus{1e-0,  1e-1,  1e-2,  1e-3,  1e-4,  1e-5,  1e-6,  1e-7,
                                             1e-8,  1e-9,  1e-10, 1e-11, 1e-12, 1e-13, 1e-14, 1e-15,
                                             1e-16, 1e-17, 1e-18, 1e-19, 1e-20, 1e-21, 1e-22, 1e-23,
                                             1e-24, 1e-25, 1e-26, 1e-27, 1e-28, 1e-29, 1e-30};

// "00" to "99": two digits at a time.
constexpr std::array<char, 200> kDigitPairs = [] {
    std::array<char, 200> pairs{};
    for (int i = 0; i < 100; ++i) {
        pairs[2 * i] = static_cast<char>('0' + i / 10);
        pairs[2 * i + 1] = static_cast<char>('0' + i % 10);
    }
    return pairs;
}();

// Writes the lowest `count` digits of `units` before `end`, two at a time,
// takes them off `units` and returns where they start.
char* PeelDigits(char* end, std::uint64_t& units, int count)
{
    char* p = end;
    for (; count >= 2; count -= 2) {
        const std::uint64_t pair = units % 100;
        units /= 100;
        p -= 2;
        std::memcpy(p, &kDigitPairs[2 * pair], 2);
    }
    if (count == 1) {
        *--p = static_cast<char>('0' + units % 10);
        units /= 10;
    }
    return p;
}

// Writes `units` (x * 10^decimals rounded to a whole number) at `out` with
// the decimal separator placed `decimals` digits from the right, at least
// one digit before it, and returns the end.
char* WriteFixed(char* out, bool negative, std::uint64_t units, int decimals, char separator)
{
    *out = '-';
    out += negative ? 1 : 0;
    if (units < 100000000 && decimals < 8) return WriteShortFixed(out, units, decimals, separator);
    // Longer numbers: laid out backwards from their end, known from the digit count.
    const int wholeDigits = std::max(DigitCount(units) - decimals, 1);
    char* const end = out + wholeDigits + (decimals > 0 ? decimals + 1 : 0);
    char* p = end;
    if (decimals > 0) {
        p = PeelDigits(p, units, decimals);
        *--p = separator;
    }
    PeelDigits(p, units, wholeDigits);
    return end;
}

// The general case, for values close to a half unit of the last decimal,
// huge or not finite: the long way through 15 significant digits and the
// exact formatter.
[[gnu::noinline]] char* WriteRoundTrip(char* out, int decimals, double x, char separator)
{
    if (0.5 * kTenToMinus[decimals] > std::fabs(x)) x = 0;  // never "-0,00"
    char buf[400];
    std::to_chars_result res{};
    if (std::isfinite(x) && std::fabs(x) >= 1e15) {
        res = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::scientific, 14);
    } else {
        if (std::isfinite(x)) {
            // Round to 15 significant digits first, as a 15-digit fixed-point
            // formatter does, then lay out the decimals.
            char sig[40];
            auto s = std::to_chars(sig, sig + sizeof sig, x, std::chars_format::scientific, 14);
            std::from_chars(sig, s.ptr, x);
        }
        res = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::fixed, decimals);
    }
    char* text = buf;
    bool nonZeroDigit = false;
    for (char* c = buf; c != res.ptr; ++c) {
        if (*c == '.') *c = separator;
        else if (*c >= '1' && *c <= '9') nonZeroDigit = true;
    }
    // A value that rounds to zero prints unsigned.
    if (*text == '-' && !nonZeroDigit && std::isfinite(x)) ++text;
    std::memcpy(out, text, static_cast<std::size_t>(res.ptr - text));
    return out + (res.ptr - text);
}

}  // namespace

char* detail::WriteNumLong(char* out, int decimals, double x)
{
    decimals = decimals < 0 ? 0 : (decimals > 30 ? 30 : decimals);
    const char separator = DecimalSeparator();

    // At most 12 significant digits, far from a half unit of the last
    // decimal: rounding x to 15 significant digits first moves it by a few
    // parts in 10^16 and the product x * 10^decimals carries one rounding of
    // its own; more than 1e-12 of the value away from a half unit neither can
    // change a digit, and the rounded units are the digits. Below 5e11 units
    // the margin leaves nothing larger than 12 digits. A value below half a
    // unit gives 0 units and prints unsigned.
    const double scaled = std::fabs(x) * kTenTo[decimals];
    if (scaled < 5e11) {
        const double shifted = scaled + kTwoTo52;
        const double nearest = shifted - kTwoTo52;
        if (std::fabs(scaled - nearest) < 0.5 - 1e-12 * std::max(scaled, 1.0)) {
            const std::uint64_t units = LowBits52(shifted);
            return WriteFixed(out, x < 0 && units > 0, units, decimals, separator);
        }
    }
    return WriteRoundTrip(out, decimals, x, separator);
}

std::string FormatNum(int decimals, double x)
{
    char buf[kMaxNumLength];
    return std::string(buf, WriteNum(buf, decimals, x));
}

std::string FormatNumTrimmed(int decimals, double x)
{
    std::string text = FormatNum(decimals, x);
    const char separator = DecimalSeparator();
    if (decimals <= 0 || text.find(separator) == std::string::npos || text.find_first_of("eE") != std::string::npos)
        return text;
    while (text.back() == '0') text.pop_back();
    if (text.back() == separator) text.pop_back();
    return text;
}

// --- Symbol tokens ---------------------------------------------------------

const std::array<TSymbolToken, 26> kSymbolTokens{{
    {"{alpha}", U'\u03B1', "alfa"},
    {"{beta}", U'\u03B2', "beta"},
    {"{gamma}", U'\u03B3', "gama"},
    {"{delta}", U'\u03B4', "delta"},
    {"{Delta}", U'\u0394', "Delta"},
    {"{theta}", U'\u03B8', "theta"},
    {"{kappa}", U'\u03BA', "kapa"},
    {"{lambda}", U'\u03BB', "lambda"},
    {"{mu}", U'\u03BC', "mi"},
    {"{rho}", U'\u03C1', "ro"},
    {"{phi}", U'\u03C6', "fi"},
    {"{psi}", U'\u03C8', "psi"},
    {"{Sigma}", U'\u03A3', "Suma"},
    {"{sqrt}", U'\u221A', "sqrt"},
    {"{le}", U'\u2264', "<="},
    {"{ge}", U'\u2265', ">="},
    {"{2}", U'\u00B2', "^2"},
    {"{3}", U'\u00B3', "^3"},
    {"{deg}", U'\u00B0', " st."},
    {"{pm}", U'\u00B1', "+/-"},
    {"{dot}", U'\u00B7', "*"},
    {"{to}", U'\u2192', "->"},
    {"{x}", U'\u00D7', "x"},
    {"{approx}", U'\u2248', "~"},
    {"{half}", U'\u00BD', "1/2"},
    {"{sum}", U'\u2211', "Suma"},
}};

std::string PlainText(std::string_view line)
{
    std::string text(line);
    if (text.find('{') == std::string::npos) return text;
    for (const TSymbolToken& t : kSymbolTokens) {
        std::string out;
        std::size_t from = 0;
        for (std::size_t at; (at = text.find(t.Token, from)) != std::string::npos; from = at + t.Token.size())
            out.append(text, from, at - from).append(t.Plain);
        if (from == 0) continue;
        out.append(text, from, std::string::npos);
        text = std::move(out);
    }
    return text;
}

}  // namespace kv
