#include "calc/blocks.h"

#include <algorithm>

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

}  // namespace kv
