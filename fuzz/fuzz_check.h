// Checks shared by the fuzz targets: a failed check prints what it found and
// aborts, which libFuzzer records as a finding with the input that caused it.
#pragma once

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace kv::fuzz {

// The fuzz input as report lines, one per "\n"-separated piece (at least one).
inline std::vector<std::string> SplitLines(std::string_view bytes)
{
    std::vector<std::string> lines;
    for (std::size_t from = 0;;) {
        const std::size_t nl = bytes.find('\n', from);
        lines.emplace_back(bytes.substr(from, nl == std::string_view::npos ? std::string_view::npos : nl - from));
        if (nl == std::string_view::npos) break;
        from = nl + 1;
    }
    return lines;
}

[[noreturn]] inline void Fail(std::string_view what, std::string_view detail = {})
{
    std::fprintf(stderr, "FUZZ CHECK FAILED: %.*s\n%.*s\n", static_cast<int>(what.size()), what.data(),
                 static_cast<int>(detail.size()), detail.data());
    std::abort();
}

inline void Check(bool ok, std::string_view what, std::string_view detail = {})
{
    if (!ok) Fail(what, detail);
}

// True when the text holds a printed NaN or infinity: a whole word "nan",
// "inf" or "infinity" in any letter case, as printf and to_chars write them
// ("-nan", "inf", "NAN"). Words are runs of ASCII letters, so "nanos" (snow
// in Croatian) or "informacija" are words of their own and do not count.
inline bool HasNonFiniteNumber(std::string_view text)
{
    for (std::size_t i = 0; i < text.size();) {
        if (!std::isalpha(static_cast<unsigned char>(text[i]))) {
            ++i;
            continue;
        }
        std::size_t end = i;
        std::string word;
        while (end < text.size() && std::isalpha(static_cast<unsigned char>(text[end])))
            word += static_cast<char>(std::tolower(static_cast<unsigned char>(text[end++])));
        if (word == "nan" || word == "inf" || word == "infinity") return true;
        i = end;
    }
    return false;
}

// True when the bytes are well-formed UTF-8 (no overlong forms, no surrogates).
inline bool IsUtf8(std::string_view s)
{
    for (std::size_t i = 0; i < s.size();) {
        const auto b = static_cast<unsigned char>(s[i]);
        std::size_t n = 0;
        char32_t cp = 0, min = 0;
        if (b < 0x80) { ++i; continue; }
        if (b >= 0xC2 && b < 0xE0) n = 1, cp = b & 0x1F, min = 0x80;
        else if (b >= 0xE0 && b < 0xF0) n = 2, cp = b & 0x0F, min = 0x800;
        else if (b >= 0xF0 && b < 0xF5) n = 3, cp = b & 0x07, min = 0x10000;
        else return false;
        for (std::size_t k = 1; k <= n; ++k) {
            if (i + k >= s.size()) return false;
            const auto c = static_cast<unsigned char>(s[i + k]);
            if ((c & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (c & 0x3F);
        }
        if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        i += n + 1;
    }
    return true;
}

}  // namespace kv::fuzz
