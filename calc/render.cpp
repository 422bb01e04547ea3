// Plain-text rendering of the report for the results page and the command line.
#include "calc/blocks.h"
#include "calc/report.h"

namespace kv {
namespace {

// Decodes one code point at text[i], advancing i; malformed bytes are taken
// one at a time as themselves so that nothing is lost.
char32_t NextCodePoint(std::string_view text, std::size_t& i)
{
    const auto b0 = static_cast<unsigned char>(text[i]);
    auto cont = [&](std::size_t k) {
        return i + k < text.size() && (static_cast<unsigned char>(text[i + k]) & 0xC0) == 0x80;
    };
    auto byte = [&](std::size_t k) { return static_cast<char32_t>(static_cast<unsigned char>(text[i + k]) & 0x3F); };
    if (b0 >= 0xC2 && b0 < 0xE0 && cont(1)) {
        char32_t cp = ((b0 & 0x1F) << 6) | byte(1);
        i += 2;
        return cp;
    }
    if (b0 >= 0xE0 && b0 < 0xF0 && cont(1) && cont(2)) {
        char32_t cp = ((b0 & 0x0F) << 12) | (byte(1) << 6) | byte(2);
        i += 3;
        return cp;
    }
    if (b0 >= 0xF0 && b0 < 0xF5 && cont(1) && cont(2) && cont(3)) {
        char32_t cp = ((b0 & 0x07) << 18) | (byte(1) << 12) | (byte(2) << 6) | byte(3);
        i += 4;
        return cp;
    }
    ++i;
    return b0;
}

// Upper case of the Latin letters a Central European text can hold
// (ASCII, Latin-1 and Latin Extended-A; Windows-1250 lies within them).
char32_t ToUpper(char32_t c)
{
    if (c >= U'a' && c <= U'z') return c - 0x20;
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 0x20;
    if (c == 0xFF) return 0x178;
    const bool pairEvenUpper = (c >= 0x100 && c <= 0x137) || (c >= 0x14A && c <= 0x177);
    if (pairEvenUpper && (c & 1)) return c - 1;
    const bool pairOddUpper = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
    if (pairOddUpper && !(c & 1)) return c - 1;
    return c;
}

}  // namespace

std::string ToUpperUtf8(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t start = i;
        const char32_t cp = NextCodePoint(text, i);
        if (i - start == 1 && cp >= 0x80)
            out += text[start];  // a stray byte stays as it is
        else
            AppendUtf8(out, ToUpper(cp));
    }
    return out;
}

std::size_t Utf8Length(std::string_view text)
{
    std::size_t n = 0;
    for (std::size_t i = 0; i < text.size(); ++n) NextCodePoint(text, i);
    return n;
}

std::vector<std::string> RenderReport(const TReportLines& lines, std::string_view projectName)
{
    constexpr std::string_view blanks = " \t\r\n";
    const std::size_t first = projectName.find_first_not_of(blanks);
    projectName = first == std::string_view::npos
                      ? std::string_view{}
                      : projectName.substr(first, projectName.find_last_not_of(blanks) - first + 1);

    // The view shows the plain forms of the tokens, and a line's kind is
    // read from what the view shows.
    TReportLines plain;
    plain.reserve(lines.size());
    for (const std::string& line : lines) plain.push_back(PlainText(line));

    std::vector<std::string> out;
    out.reserve(lines.size() + lines.size() / 4 + 2);
    out.push_back("ANALIZA OPTEREĆENJA - " + std::string(projectName));
    out.push_back(std::string(70, '='));
    for (const TReportBlock& b : ParseReport(plain)) {
        switch (b.Kind) {
        case TBlockKind::Heading:
            out.emplace_back();
            if (b.Level == 1) {
                std::string upper = ToUpperUtf8(b.Text);
                const std::size_t length = Utf8Length(upper);
                out.push_back(std::move(upper));
                out.push_back(std::string(length, '-'));
            } else {
                out.push_back(b.Text);
            }
            break;
        case TBlockKind::Formula: out.push_back("    " + b.Text); break;
        case TBlockKind::Table:
            for (const TTableRow& row : b.Rows) {
                std::string text = "  " + row.Cells.front();
                for (std::size_t c = 1; c < row.Cells.size(); ++c) text.append(" | ").append(row.Cells[c]);
                out.push_back(std::move(text));
            }
            break;
        case TBlockKind::Figure:
            // A figure line without a caption shows as it was written.
            out.push_back("  [" + (b.Captioned ? b.Caption : std::string(kFigurePrefix) + b.Name) + "]");
            break;
        case TBlockKind::Blank: out.emplace_back(); break;
        case TBlockKind::Paragraph: out.push_back(b.Text); break;
        }
    }
    return out;
}

}  // namespace kv
