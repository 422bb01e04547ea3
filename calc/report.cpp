#include "report.h"

#include <atomic>
#include <charconv>
#include <cmath>
#include <cstdlib>

namespace kv {

void TReport::Append(std::string_view prefix, std::string_view text)
{
    if (!Lines) return;
    std::string line;
    line.reserve(prefix.size() + text.size());
    line.append(prefix).append(text);
    Lines->push_back(std::move(line));
}

void TReport::AddFigure(std::string_view name, std::string_view caption)
{
    if (!Lines) return;
    std::string line = "@img:";
    line.append(name).append("|").append(caption);
    Lines->push_back(std::move(line));
}

std::string CellText(std::string_view text)
{
    std::string cell(text);
    for (char& c : cell)
        if (c == ';') c = ',';
    return cell;
}

// --- Numbers ---------------------------------------------------------------

namespace {
std::atomic<char> gDecimalSeparator{'.'};
}

void SetDecimalSeparator(char separator) { gDecimalSeparator = separator; }
char DecimalSeparator() { return gDecimalSeparator; }

std::string FormatNum(int decimals, double x)
{
    decimals = decimals < 0 ? 0 : (decimals > 30 ? 30 : decimals);
    if (0.5 * std::pow(10.0, -decimals) > std::fabs(x)) x = 0;  // never "-0,00"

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
    std::string text(buf, res.ptr);
    for (char& c : text)
        if (c == '.') c = DecimalSeparator();
    const std::string zeroDigits{'0', DecimalSeparator()};
    if (text.size() > 1 && text[0] == '-' && text.find_first_not_of(zeroDigits, 1) == std::string::npos)
        text.erase(0, 1);  // a value that rounds to zero prints unsigned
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
