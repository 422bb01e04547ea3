#include "xlsx/workbook.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <set>
#include <unistd.h>
#include <utility>
#include <vector>

#include <xlsxwriter.h>

#include "calc/appendix.h"
#include "calc/blocks.h"
#include "calc/calculate.h"
#include "calc/scope.h"
#include "calc/version.h"
#include "project/fields.h"

namespace kv {
namespace {

// Excel's limit on the length of a sheet name, in characters.
constexpr std::size_t kMaxSheetName = 31;

// A number exactly as FormatNum prints it (an optional minus, digits, the
// decimal separator and decimals), with its count of decimals; nothing for
// any other text.
struct TCellNumber {
    double Value;
    int Decimals;
};
std::optional<TCellNumber> ReportNumber(std::string_view text, char separator)
{
    std::size_t i = text.starts_with('-') ? 1 : 0;
    const std::size_t digits = i;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
    if (i == digits) return std::nullopt;
    int decimals = 0;
    if (i < text.size() && text[i] == separator) {
        const std::size_t point = ++i;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
        decimals = static_cast<int>(i - point);
        if (decimals == 0) return std::nullopt;
    }
    if (i != text.size()) return std::nullopt;
    std::string plain(text);
    std::replace(plain.begin(), plain.end(), separator, '.');
    double value = 0;
    const auto res = std::from_chars(plain.data(), plain.data() + plain.size(), value);
    if (res.ec != std::errc{} || res.ptr != plain.data() + plain.size()) return std::nullopt;
    return TCellNumber{value, decimals};
}

// The first `count` characters of UTF-8 text.
std::string FirstCharacters(std::string_view text, std::size_t count)
{
    std::size_t i = 0;
    for (std::size_t n = 0; i < text.size(); ++i) {
        if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) continue;  // inside a character
        if (n++ == count) break;
    }
    return std::string(text.substr(0, i));
}

// One workbook being written: the library's workbook, its formats, and the
// names of its sheets.
class TWorkbook {
public:
    explicit TWorkbook(const std::string& path) : Book(workbook_new(path.c_str()))
    {
        if (!Book) throw TKvError("Radna knjiga ne može se izraditi (privremena datoteka " + path + ").");
        Bold = workbook_add_format(Book);
        format_set_bold(Bold);
    }
    ~TWorkbook()
    {
        if (Book) workbook_close(Book);
    }
    TWorkbook(const TWorkbook&) = delete;
    TWorkbook& operator=(const TWorkbook&) = delete;

    // Writes the file and frees the workbook.
    void Close()
    {
        const lxw_error error = workbook_close(std::exchange(Book, nullptr));
        if (error != LXW_NO_ERROR) throw TKvError(std::string("Radna knjiga ne može se izraditi: ") + lxw_strerror(error));
    }

    // A new sheet with the header row, bold and frozen.
    lxw_worksheet* AddSheet(std::string_view title, const std::vector<std::string>& header)
    {
        lxw_worksheet* sheet = workbook_add_worksheet(Book, SheetName(title).c_str());
        if (!sheet) throw TKvError("Radna knjiga ne može se izraditi: neispravan naziv lista.");
        Widths.assign(header.size(), 8);
        for (std::size_t c = 0; c < header.size(); ++c) Text(sheet, 0, c, header[c], Bold);
        worksheet_freeze_panes(sheet, 1, 0);
        return sheet;
    }
    // Sets the widths of the columns of a sheet to their longest text.
    void FitColumns(lxw_worksheet* sheet)
    {
        for (std::size_t c = 0; c < Widths.size(); ++c)
            worksheet_set_column(sheet, static_cast<lxw_col_t>(c), static_cast<lxw_col_t>(c),
                                 static_cast<double>(std::min<std::size_t>(Widths[c] + 2, 60)), nullptr);
    }

    void Text(lxw_worksheet* sheet, std::size_t row, std::size_t col, const std::string& text,
              lxw_format* format = nullptr)
    {
        if (text.empty() && !format) return;
        worksheet_write_string(sheet, static_cast<lxw_row_t>(row), static_cast<lxw_col_t>(col), text.c_str(), format);
        Widen(col, Utf8Length(text));
    }
    // A text that runs over the empty cells to its right: it leaves the column's width alone.
    void Note(lxw_worksheet* sheet, std::size_t row, const std::string& text)
    {
        worksheet_write_string(sheet, static_cast<lxw_row_t>(row), 0, text.c_str(), nullptr);
    }
    void Number(lxw_worksheet* sheet, std::size_t row, std::size_t col, double value, int decimals)
    {
        worksheet_write_number(sheet, static_cast<lxw_row_t>(row), static_cast<lxw_col_t>(col), value,
                               NumberFormat(decimals));
        Widen(col, 12);
    }

private:
    // The format showing `decimals` decimals, one for each count.
    lxw_format* NumberFormat(int decimals)
    {
        decimals = std::clamp(decimals, 0, 15);
        lxw_format*& format = Formats[static_cast<std::size_t>(decimals)];
        if (!format) {
            format = workbook_add_format(Book);
            const std::string code = decimals ? "0." + std::string(static_cast<std::size_t>(decimals), '0') : "0";
            format_set_num_format(format, code.c_str());
        }
        return format;
    }
    void Widen(std::size_t col, std::size_t width)
    {
        if (col >= Widths.size()) Widths.resize(col + 1, 8);
        Widths[col] = std::max(Widths[col], width);
    }
    // A name Excel takes: without the characters it forbids in sheet names,
    // at most 31 characters, and unlike the names before it (letter case
    // ignored), a number in brackets added where it would not be.
    std::string SheetName(std::string_view title)
    {
        std::string name;
        for (const char c : title) name += std::string_view("[]:*?/\\").find(c) == std::string_view::npos ? c : '-';
        while (!name.empty() && (name.front() == '\'' || name.front() == ' ')) name.erase(0, 1);
        name = FirstCharacters(name, kMaxSheetName);
        if (name.empty()) name = "List";
        std::string unique = name;
        for (int n = 2; Names.contains(ToUpperUtf8(unique)); ++n) {
            const std::string suffix = " (" + std::to_string(n) + ")";
            unique = FirstCharacters(name, kMaxSheetName - suffix.size()) + suffix;
        }
        while (unique.ends_with('\'')) unique.pop_back();
        Names.insert(ToUpperUtf8(unique));
        return unique;
    }

    lxw_workbook* Book;
    lxw_format* Bold = nullptr;
    std::array<lxw_format*, 16> Formats{};
    std::set<std::string> Names;   // upper case
    std::vector<std::size_t> Widths;  // of the sheet being written, in characters
};

// The number that heads a heading ("5.2" of "5.2 Smjer ..."), and the rest.
std::pair<std::string, std::string> HeadingNumber(const std::string& heading)
{
    std::size_t end = 0;
    while (end < heading.size() && (std::isdigit(static_cast<unsigned char>(heading[end])) || heading[end] == '.')) ++end;
    std::string number = heading.substr(0, end);
    while (number.ends_with('.')) number.pop_back();
    std::size_t rest = end;
    while (rest < heading.size() && heading[rest] == ' ') ++rest;
    return {number, heading.substr(rest)};
}

// Every table of the report on a sheet of its own.
void AddReportTables(TWorkbook& book, const TReportLines& lines)
{
    const char separator = DecimalSeparator();
    std::string heading = "Izvještaj";
    int tableOfHeading = 0;
    for (const TReportBlock& block : ParseReport(lines)) {
        if (block.Kind == TBlockKind::Heading) {
            heading = TypesetText(block.Text);
            tableOfHeading = 0;
            continue;
        }
        if (block.Kind != TBlockKind::Table || block.Rows.empty()) continue;
        const auto [number, title] = HeadingNumber(heading);
        const std::string name =
            (number.empty() ? "" : number + "-") + std::to_string(++tableOfHeading) + " " + title;
        std::vector<std::string> header;
        for (const std::string& cell : block.Rows.front().Cells) header.push_back(TypesetText(cell));
        lxw_worksheet* sheet = book.AddSheet(name, header);
        for (std::size_t r = 1; r < block.Rows.size(); ++r) {
            const std::vector<std::string>& cells = block.Rows[r].Cells;
            for (std::size_t c = 0; c < cells.size(); ++c) {
                if (const std::optional<TCellNumber> n = ReportNumber(cells[c], separator))
                    book.Number(sheet, r, c, n->Value, n->Decimals);
                else
                    book.Text(sheet, r, c, TypesetText(cells[c]));
            }
        }
        book.FitColumns(sheet);
    }
}

// "Etaže": the storey levels from the top, as the report's table lists them,
// then a note row for each scope note that concerns these values.
void AddLevels(TWorkbook& book, const TInput& input, const TResults& r)
{
    std::vector<std::string> header{"Razina", "z [m]", "W [kN]", "Fi [kN]", "Vi [kN]"};
    const int directions = std::clamp(r.nDir, 0, static_cast<int>(r.Wind.size()));
    for (int d = 0; d < directions; ++d)
        header.push_back("Fw (θ = " + std::to_string(r.Wind[static_cast<std::size_t>(d)].Theta) + "°) [kN]");
    lxw_worksheet* sheet = book.AddSheet("Etaže", header);
    const int levels = std::clamp(r.nLevels, 0, kMaxFloors);
    for (int i = levels - 1, row = 1; i >= 0; --i, ++row) {
        const TLevel& l = r.Levels[static_cast<std::size_t>(i)];
        const auto at = static_cast<std::size_t>(row);
        book.Text(sheet, at, 0, TypesetText(l.Caption));
        book.Number(sheet, at, 1, l.z, 2);
        book.Number(sheet, at, 2, l.W, 1);
        book.Number(sheet, at, 3, l.F, 2);
        book.Number(sheet, at, 4, l.V, 2);
        for (int d = 0; d < directions; ++d)
            book.Number(sheet, at, 5 + static_cast<std::size_t>(d),
                        r.Wind[static_cast<std::size_t>(d)].FwLevel[static_cast<std::size_t>(i) + 1], 2);
    }
    auto noteRow = static_cast<std::size_t>(levels) + 2;  // after a blank row
    for (const TScopeNote& note : ScopeNotes(input, r))
        if (ConcernsLevelLoads(note))
            book.Note(sheet, noteRow++, "Upozorenje: " + TypesetText(note.Text));
    book.FitColumns(sheet);
}

// "Zid": the 101 stations of the basement wall, from the top of the wall.
void AddWall(TWorkbook& book, const TResults& r)
{
    lxw_worksheet* sheet = book.AddSheet("Zid", {"z [m]", "eh,G [kPa]", "u [kPa]", "eh,Q [kPa]", "eh,AE [kPa]",
                                                 "M GSN [kNm/m]", "M potres [kNm/m]"});
    for (std::size_t i = 0; i < r.zWall.size(); ++i) {
        const double values[] = {r.zWall[i], r.ehG[i], r.uW[i], r.ehQ[i], r.ehAE[i], r.MWallULS[i], r.MWallAE[i]};
        for (std::size_t c = 0; c < std::size(values); ++c) book.Number(sheet, i + 1, c, values[c], 2);
    }
    book.FitColumns(sheet);
}

// "Projekt": the identification fields of the project and the program.
void AddProject(TWorkbook& book, const TInput& input)
{
    lxw_worksheet* sheet = book.AddSheet("Projekt", {"Podatak", "Vrijednost"});
    std::size_t row = 1;
    for (const TFieldDef& f : Fields()) {
        if (f.Kind != fkText) continue;
        std::string_view label = f.Label;  // "Građevina:" as the page labels it
        while (label.ends_with(':') || label.ends_with(' ')) label.remove_suffix(1);
        book.Text(sheet, row, 0, std::string(label));
        book.Text(sheet, row++, 1, input.*f.TextMember);
    }
    book.Text(sheet, row, 0, "Program");
    book.Text(sheet, row, 1, std::string(kProgramTitle));
    book.FitColumns(sheet);
}

// A temporary file, removed when this goes.
struct TTemporaryFile {
    std::string Path;
    TTemporaryFile()
    {
        Path = (std::filesystem::temp_directory_path() / "korvanta-xlsx-XXXXXX").string();
        const int fd = ::mkstemp(Path.data());
        if (fd < 0) throw TKvError("Radna knjiga ne može se izraditi: nema privremene datoteke u " + Path + ".");
        ::close(fd);
    }
    ~TTemporaryFile() { ::unlink(Path.c_str()); }
    TTemporaryFile(const TTemporaryFile&) = delete;
    TTemporaryFile& operator=(const TTemporaryFile&) = delete;
};

}  // namespace

std::string WorkbookBytes(const TReportLines& lines, const TInput& input, const TResults& results)
{
    // The library writes to a file by name: a temporary one, read back.
    TTemporaryFile file;
    {
        TWorkbook book(file.Path);
        AddReportTables(book, lines);
        AddLevels(book, input, results);
        if (results.Hb > 0) AddWall(book, results);
        AddProject(book, input);
        book.Close();
    }
    std::ifstream in(file.Path, std::ios::binary);
    std::string bytes{std::istreambuf_iterator<char>(in), {}};
    if (!in.good() && !in.eof()) throw TKvError("Radna knjiga ne može se izraditi: privremena datoteka nije čitljiva.");
    return bytes;
}

}  // namespace kv
