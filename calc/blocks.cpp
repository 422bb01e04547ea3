#include "calc/blocks.h"

#include <algorithm>
#include <array>
#include <map>

namespace kv {
namespace {

TReportBlock TextBlock(TBlockKind kind, std::string_view text, int level = 0)
{
    TReportBlock b;
    b.Kind = kind;
    b.Level = level;
    b.Text = text;
    return b;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsAlnum(char c) { return IsDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// The units a report writes after a number.
constexpr std::array<std::string_view, 30> kUnits{
    "m", "mm", "cm", "km", "m²", "m³", "s", "Hz", "kN", "kNm", "kN/m", "kN/m²", "kN/m³", "kPa", "MPa", "N/mm²",
    "m/s", "m/s²", "km/h", "kg", "t", "t/m³", "°", "°C", "K", "1/K", "%", "‰", "rad", "kg/m³"};

// The text with every blank between a number and a unit word made a
// no-break space.
std::string BindUnits(std::string_view text)
{
    std::string out;
    out.reserve(text.size() + 8);
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == ' ' && i > 0 && IsDigit(text[i - 1])) {
            std::size_t end = text.find(' ', i + 1);
            if (end == std::string_view::npos) end = text.size();
            std::string_view word = text.substr(i + 1, end - i - 1);
            while (!word.empty() && std::string_view(".,;:)").find(word.back()) != std::string_view::npos)
                word.remove_suffix(1);
            if (std::find(kUnits.begin(), kUnits.end(), word) != kUnits.end()) {
                out += "\u00A0";
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

}  // namespace

void AppendUtf8(std::string& out, char32_t cp)
{
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

std::vector<std::string> SplitCells(std::string_view row)
{
    std::vector<std::string> cells;
    std::size_t from = 0;
    for (std::size_t at; (at = row.find(kCellSeparator, from)) != std::string_view::npos; from = at + 1)
        cells.emplace_back(row.substr(from, at - from));
    cells.emplace_back(row.substr(from));
    return cells;
}

std::vector<TReportBlock> ParseReport(const TReportLines& lines)
{
    std::vector<TReportBlock> blocks;
    blocks.reserve(lines.size());
    TReportBlock* table = nullptr;  // the table the previous line belonged to
    // A table ends at the first other line; its last row may be its total.
    auto endTable = [&] {
        if (table && table->Rows.back().Cells.front().starts_with(kTotalRowStart)) table->Rows.back().Total = true;
        table = nullptr;
    };
    for (const std::string& raw : lines) {
        const std::string_view line = raw;
        if (line.starts_with(kTableRowPrefix)) {
            if (!table) {
                blocks.emplace_back().Kind = TBlockKind::Table;
                table = &blocks.back();
            }
            TTableRow& row = table->Rows.emplace_back();
            row.Cells = SplitCells(line.substr(kTableRowPrefix.size()));
            table->Columns = std::max(table->Columns, row.Cells.size());
            continue;
        }
        endTable();

        if (line.starts_with(kHeading1Prefix)) {
            blocks.push_back(TextBlock(TBlockKind::Heading, line.substr(kHeading1Prefix.size()), 1));
        } else if (line.starts_with(kHeading2Prefix)) {
            blocks.push_back(TextBlock(TBlockKind::Heading, line.substr(kHeading2Prefix.size()), 2));
        } else if (line.starts_with(kFormulaPrefix)) {
            blocks.push_back(TextBlock(TBlockKind::Formula, line.substr(kFormulaPrefix.size())));
        } else if (line.starts_with(kFigurePrefix)) {
            const std::string_view rest = line.substr(kFigurePrefix.size());
            const std::size_t bar = rest.find(kFigureCaptionSeparator);
            TReportBlock& b = blocks.emplace_back();
            b.Kind = TBlockKind::Figure;
            b.Name = rest.substr(0, bar);
            b.Captioned = bar != std::string_view::npos;
            if (b.Captioned) b.Caption = rest.substr(bar + 1);
        } else if (line.empty()) {
            blocks.emplace_back().Kind = TBlockKind::Blank;
        } else {
            blocks.push_back(TextBlock(TBlockKind::Paragraph, line));
        }
    }
    endTable();
    return blocks;
}

std::string TypesetText(std::string_view text)
{
    if (text.find('{') == std::string_view::npos) return std::string(text);
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        if (text[i] == '{') {
            const TSymbolToken* found = nullptr;
            for (const TSymbolToken& t : kSymbolTokens)
                if (text.substr(i).starts_with(t.Token)) {
                    found = &t;
                    break;
                }
            if (found) {
                AppendUtf8(out, found->Character);
                i += found->Token.size();
                continue;
            }
        }
        out += text[i++];
    }
    return out;
}

std::vector<bool> NumericColumns(const std::vector<TTableRow>& rows, std::size_t columns)
{
    auto isNumber = [](std::string_view cell) {
        if (!cell.empty() && (cell.front() == '-' || cell.front() == '+')) cell.remove_prefix(1);
        if (cell.empty() || !IsDigit(cell.front()) || !IsDigit(cell.back())) return false;
        return std::all_of(cell.begin(), cell.end(), [](char c) { return IsDigit(c) || c == ',' || c == '.'; });
    };
    std::vector<bool> numeric(columns, false);
    for (std::size_t c = 0; c < columns; ++c) {
        bool any = false, all = true;
        for (std::size_t r = 1; r < rows.size() && all; ++r) {
            if (c >= rows[r].Cells.size()) continue;
            const std::string& cell = rows[r].Cells[c];
            if (cell.empty() || cell == "-") continue;
            if (isNumber(cell))
                any = true;
            else
                all = false;
        }
        numeric[c] = any && all;
    }
    return numeric;
}

bool TableRowKeepsWithNext(std::size_t row, std::size_t rows)
{
    if (row + 1 >= rows) return false;
    return rows - 1 <= kWholeTableRows || row < kRowsUnderHeader;
}

std::vector<std::string> TableTitles(const std::vector<TReportBlock>& blocks)
{
    static constexpr std::string_view kNumberChars = "0123456789.";
    // The number a heading begins with ("5", "5.2"); "" for an unnumbered
    // one (an appendix).
    auto numberOf = [](std::string_view text) {
        std::string_view number = text.substr(0, std::min(text.find_first_not_of(kNumberChars), text.size()));
        while (!number.empty() && number.back() == '.') number.remove_suffix(1);
        return std::string(number);
    };
    // Where each table stands: the number of its section (or of its chapter
    // when it stands before the chapter's first section); "" outside the
    // numbered chapters.
    std::vector<std::string> place(blocks.size());
    std::map<std::string, int> tablesIn;
    std::string chapter, section;
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        const TReportBlock& b = blocks[i];
        if (b.Kind == TBlockKind::Heading && b.Level == 1) chapter = section = numberOf(b.Text);
        if (b.Kind == TBlockKind::Heading && b.Level == 2 && !chapter.empty()) {
            const std::string number = numberOf(b.Text);
            section = number.starts_with(chapter + ".") ? number : chapter;
        }
        if (b.Kind == TBlockKind::Table && !chapter.empty()) ++tablesIn[place[i] = section];
    }
    std::vector<std::string> titles(blocks.size());
    std::map<std::string, int> counted;
    const TReportBlock* before = nullptr;  // the last block that is not an empty line
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        const TReportBlock& b = blocks[i];
        if (!place[i].empty()) {
            // A section's only table carries the section's number (2.1),
            // several are counted in it (5.2.1, 5.2.2); so are the tables
            // of a chapter without sections (4.1).
            const std::string& at = place[i];
            const bool chapterLevel = at.find('.') == std::string::npos;
            const int n = ++counted[at];
            std::string title = "Tablica " + at;
            if (chapterLevel || tablesIn[at] > 1) title += "." + std::to_string(n);
            std::string_view lead;
            if (before && before->Kind == TBlockKind::Heading) {
                lead = before->Text;
                lead.remove_prefix(std::min(lead.find_first_not_of(kNumberChars), lead.size()));
            }
            // A text line right above the table is not repeated as its
            // title: the table then has its number alone.
            while (!lead.empty() && (lead.front() == ' ')) lead.remove_prefix(1);
            while (!lead.empty() && (lead.back() == ' ' || lead.back() == ':')) lead.remove_suffix(1);
            if (!lead.empty()) title += " " + std::string(lead);
            titles[i] = std::move(title);
        }
        if (b.Kind != TBlockKind::Blank) before = &b;
    }
    return titles;
}

std::vector<TTextPiece> TypesetPieces(std::string_view raw)
{
    const std::string bound = BindUnits(TypesetText(raw));
    const std::string_view text = bound;
    std::vector<TTextPiece> pieces;
    auto add = [&](std::string_view s, bool superscript) {
        if (s.empty()) return;
        if (!pieces.empty() && pieces.back().Superscript == superscript)
            pieces.back().Text += s;
        else
            pieces.push_back({std::string(s), superscript});
    };
    std::size_t from = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '^') continue;
        std::size_t end = i + 1;
        std::string_view exponent;
        if (end < text.size() && text[end] == '(') {
            std::size_t close = end;
            for (int depth = 0; close < text.size(); ++close) {
                if (text[close] == '(') ++depth;
                if (text[close] == ')' && --depth == 0) break;
            }
            if (close >= text.size()) continue;
            exponent = text.substr(end + 1, close - end - 1);
            end = close + 1;
        } else {
            std::size_t j = end;
            if (j < text.size() && (text[j] == '-' || text[j] == '+')) ++j;
            const std::size_t digits = j;
            // A decimal comma or point only between digits: "^0,75" raises
            // "0,75", "^2, " raises "2".
            while (j < text.size() &&
                   (IsAlnum(text[j]) || ((text[j] == ',' || text[j] == '.') && j > digits && IsDigit(text[j - 1]) &&
                                         j + 1 < text.size() && IsDigit(text[j + 1]))))
                ++j;
            if (j == digits) continue;
            exponent = text.substr(end, j - end);
            end = j;
        }
        if (exponent.empty()) continue;
        add(text.substr(from, i - from), false);
        add(exponent, true);
        from = end;
        i = end - 1;
    }
    add(text.substr(from), false);
    return pieces;
}

std::string JoinPieces(const std::vector<TTextPiece>& pieces)
{
    std::string out;
    for (const TTextPiece& p : pieces) out += p.Text;
    return out;
}

}  // namespace kv
