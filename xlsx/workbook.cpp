#include "xlsx/workbook.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <map>
#include <optional>
#include <set>
#include <tuple>
#include <utility>
#include <vector>

#include <xlsxwriter.h>

#include "calc/appendix.h"
#include "calc/blocks.h"
#include "calc/calculate.h"
#include "calc/modelloads.h"
#include "calc/scope.h"
#include "calc/version.h"
#include "fileio/outputfile.h"
#include "fileio/utf8text.h"
#include "project/fields.h"
#include "project/listing.h"

namespace kv {
namespace {

// Excel's limit on the length of a sheet name, in characters.
constexpr std::size_t kMaxSheetName = 31;
// The most characters a cell holds.
constexpr std::size_t kMaxCellText = 32767;

// Between the numbers of a cell that holds several ("+36,5 / -5,0").
constexpr std::string_view kNumberJoint = " / ";

// A number exactly as FormatNum prints it (an optional minus, digits, the
// decimal separator and decimals), with its count of decimals; nothing for
// any other text.
std::optional<TNum> ReportNumber(std::string_view text, char separator)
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
    return TNum{decimals, value};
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

// The units of the field table, written plainly there ("kN/m2", "st.C"),
// as a typeset cell shows them.
constexpr std::array<std::pair<std::string_view, std::string_view>, 6> kPlainUnits{{
    {"kN/m2", "kN/m²"}, {"kN/m3", "kN/m³"}, {"m2", "m²"}, {"m3", "m³"}, {"st.C", "°C"}, {"st.", "°"}}};

// A text cell as a typeset rendering shows it: symbol tokens as characters,
// a plain unit as its typeset form.
std::string CellText(std::string_view text)
{
    for (const auto& [plain, typeset] : kPlainUnits)
        if (text == plain) return std::string(typeset);
    return TypesetText(text);
}

// One workbook being written: the library's workbook, its formats, and the
// names of its sheets.
class TWorkbook {
public:
    TWorkbook(const std::string& path, const std::string& workFolder)
    {
        lxw_workbook_options options{};
        options.tmpdir = const_cast<char*>(workFolder.c_str());  // read only
        Book = workbook_new_opt(path.c_str(), &options);
        if (!Book) throw TKvError("Radna knjiga ne može se izraditi.");
        Bold = workbook_add_format(Book);
        format_set_bold(Bold);
        BoldCentred = workbook_add_format(Book);
        format_set_bold(BoldCentred);
        format_set_align(BoldCentred, LXW_ALIGN_CENTER);
    }
    ~TWorkbook()
    {
        if (Book) workbook_close(Book);
    }
    TWorkbook(const TWorkbook&) = delete;
    TWorkbook& operator=(const TWorkbook&) = delete;

    // The title and the author of the file.
    void SetProperties(const std::string& title, const std::string& author)
    {
        lxw_doc_properties properties{};
        const std::string safeTitle = XmlSafe(title), safeAuthor = XmlSafe(author);
        properties.title = const_cast<char*>(safeTitle.c_str());  // copied by the library
        properties.author = const_cast<char*>(safeAuthor.c_str());
        if (workbook_set_properties(Book, &properties) != LXW_NO_ERROR)
            throw TKvError("Radna knjiga ne može se izraditi: svojstva datoteke nisu prihvaćena.");
    }

    // Writes the file and frees the workbook.
    void Close()
    {
        const lxw_error error = workbook_close(std::exchange(Book, nullptr));
        if (error != LXW_NO_ERROR) throw TKvError(std::string("Radna knjiga ne može se izraditi: ") + lxw_strerror(error));
    }

    // A new sheet with the header row, bold and frozen.
    lxw_worksheet* AddSheet(const std::string& name, const std::vector<std::string>& header)
    {
        lxw_worksheet* sheet = workbook_add_worksheet(Book, UniqueName(XmlSafe(name)).c_str());
        if (!sheet) throw TKvError("Radna knjiga ne može se izraditi: neispravan naziv lista.");
        Widths.assign(header.size(), 8);
        for (std::size_t c = 0; c < header.size(); ++c) Text(sheet, 0, c, header[c], Bold);
        worksheet_freeze_panes(sheet, 1, 0);
        return sheet;
    }
    // One header spanning the columns first .. last.
    void SpanHeader(lxw_worksheet* sheet, std::size_t first, std::size_t last, const std::string& text)
    {
        Written(worksheet_merge_range(sheet, 0, static_cast<lxw_col_t>(first), 0, static_cast<lxw_col_t>(last),
                                      CellString(text).c_str(), BoldCentred));
    }
    // Filter buttons on the header of the rows 0 .. lastRow.
    void Filter(lxw_worksheet* sheet, std::size_t lastRow, std::size_t columns)
    {
        if (columns == 0) return;
        worksheet_autofilter(sheet, 0, 0, static_cast<lxw_row_t>(lastRow), static_cast<lxw_col_t>(columns - 1));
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
        Written(worksheet_write_string(sheet, static_cast<lxw_row_t>(row), static_cast<lxw_col_t>(col),
                                       CellString(text).c_str(), format));
        Widen(col, Utf8Length(text) + (format ? 3 : 0));  // room for a filter button
    }
    // A text that runs over the empty cells to its right: it leaves the column's width alone.
    void Note(lxw_worksheet* sheet, std::size_t row, const std::string& text) { Note(sheet, row, 0, text); }
    void Note(lxw_worksheet* sheet, std::size_t row, std::size_t col, const std::string& text)
    {
        Written(worksheet_write_string(sheet, static_cast<lxw_row_t>(row), static_cast<lxw_col_t>(col),
                                       CellString(text).c_str(), nullptr));
    }
    void Number(lxw_worksheet* sheet, std::size_t row, std::size_t col, TNum number)
    {
        Written(worksheet_write_number(sheet, static_cast<lxw_row_t>(row), static_cast<lxw_col_t>(col), number.Value,
                                       NumberFormat(number.Decimals)));
        Widen(col, 12);
    }

private:
    // A cell's text as the workbook's XML can hold it; a text longer than a
    // cell holds is refused rather than left out.
    static std::string CellString(const std::string& text)
    {
        std::string safe = XmlSafe(text);
        if (Utf8Length(safe) > kMaxCellText)
            throw TKvError("Radna knjiga ne može se izraditi: tekst \"" + FirstCharacters(safe, 40) + "...\" ima " +
                           std::to_string(Utf8Length(safe)) + " znakova, a ćelija prima najviše " +
                           std::to_string(kMaxCellText) + ".");
        return safe;
    }
    // A cell the library did not take is an error, never a cell left empty.
    static void Written(lxw_error error)
    {
        if (error != LXW_NO_ERROR) throw TKvError(std::string("Radna knjiga ne može se izraditi: ") + lxw_strerror(error));
    }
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
    // The name unlike the names before it (letter case ignored): a number in
    // brackets added where it would not be, the name cut to leave it room.
    std::string UniqueName(const std::string& name)
    {
        std::string unique = name;
        for (int n = 2; Names.contains(ToUpperUtf8(unique)); ++n) {
            const std::string suffix = " (" + std::to_string(n) + ")";
            unique = FirstCharacters(name, kMaxSheetName - suffix.size()) + suffix;
        }
        Names.insert(ToUpperUtf8(unique));
        return unique;
    }

    lxw_workbook* Book = nullptr;
    lxw_format* Bold = nullptr;
    lxw_format* BoldCentred = nullptr;
    std::array<lxw_format*, 16> Formats{};
    std::set<std::string> Names;   // upper case
    std::vector<std::size_t> Widths;  // of the sheet being written, in characters
};

// The number of a heading and its title: "5.2" and "Smjer ..." of "5.2 Smjer
// ...", "A.3" of "A.3 Snijeg (S)", "B" of "Prilog B. Opterećenja po etažama".
std::pair<std::string, std::string> HeadingNumber(std::string_view heading)
{
    constexpr std::string_view kAppendixWord = "Prilog ";
    if (heading.starts_with(kAppendixWord)) heading.remove_prefix(kAppendixWord.size());
    auto digit = [](char c) { return c >= '0' && c <= '9'; };
    std::size_t end = 0;
    if (heading.size() > 1 && heading[0] >= 'A' && heading[0] <= 'Z' && heading[1] == '.') end = 1;  // appendix letter
    while (end < heading.size() && (digit(heading[end]) || heading[end] == '.')) ++end;
    std::string number(heading.substr(0, end));
    while (number.ends_with('.')) number.pop_back();
    std::size_t rest = end;
    while (rest < heading.size() && heading[rest] == ' ') ++rest;
    if (number.empty()) rest = 0;
    return {number, std::string(heading.substr(rest))};
}

// A report table laid out on a sheet: its cells, and for each of its columns
// the sheet columns it takes (one, or as many as its cells hold numbers).
struct TSheetTable {
    struct TSheetCell {
        std::string Text;
        std::vector<TNum> Numbers;  // a cell of numbers; Text unused
    };
    std::vector<std::string> Header;
    std::vector<std::vector<TSheetCell>> Rows;  // below the header
    std::vector<std::size_t> Spread, First;  // per report column: sheet columns, and the first of them
    bool Total = false;  // the last row is the table's total
};

TSheetTable LayOutTable(const TReportBlock& table, const TReportLines& lines, std::size_t firstLine,
                        const TTableNumbers& numbers, char separator)
{
    TSheetTable t;
    t.Total = table.Rows.back().Total;
    for (const std::string& cell : table.Rows.front().Cells) t.Header.push_back(CellText(cell));
    t.Spread.assign(table.Columns, 1);
    for (std::size_t r = 1; r < table.Rows.size(); ++r) {
        const std::size_t lineIndex = firstLine + r;
        const std::string_view line = lines[lineIndex];
        const auto [from, to] = std::equal_range(numbers.begin(), numbers.end(), TTableNumber{lineIndex},
                                                 [](const TTableNumber& a, const TTableNumber& b) { return a.Line < b.Line; });
        const std::span<const TTableNumber> noted(from, to);
        std::vector<TSheetTable::TSheetCell>& row = t.Rows.emplace_back();
        std::size_t begin = kTableRowPrefix.size();
        for (const std::string& text : table.Rows[r].Cells) {
            TSheetTable::TSheetCell& cell = row.emplace_back();
            cell.Numbers = CellNumbers(line, begin, begin + text.size(), noted, separator);
            if (cell.Numbers.empty()) cell.Text = CellText(text);
            std::size_t& spread = t.Spread[row.size() - 1];
            spread = std::max(spread, cell.Numbers.size());
            begin += text.size() + 1;
        }
    }
    t.First.resize(t.Spread.size());
    for (std::size_t c = 1; c < t.Spread.size(); ++c) t.First[c] = t.First[c - 1] + t.Spread[c - 1];
    return t;
}

void WriteTable(TWorkbook& book, const std::string& name, const TSheetTable& t)
{
    // The header of a spread column: its parts over the columns when it has
    // one a column ("ψ0 / ψ1 / ψ2"), else the whole across them.
    std::vector<std::string> header(t.First.empty() ? 0 : t.First.back() + t.Spread.back());
    std::vector<std::pair<std::size_t, std::size_t>> spans;
    for (std::size_t c = 0; c < t.Header.size() && c < t.Spread.size(); ++c) {
        std::vector<std::string> parts{t.Header[c]};
        if (t.Spread[c] > 1) {
            std::vector<std::string> split;
            std::string_view rest = t.Header[c];
            for (std::size_t at; (at = rest.find(kNumberJoint)) != std::string_view::npos; rest.remove_prefix(at + kNumberJoint.size()))
                split.emplace_back(rest.substr(0, at));
            split.emplace_back(rest);
            if (split.size() == t.Spread[c])
                parts = split;
            else
                spans.emplace_back(c, t.First[c]);
        }
        for (std::size_t i = 0; i < parts.size(); ++i) header[t.First[c] + i] = parts[i];
    }
    lxw_worksheet* sheet = book.AddSheet(name, header);
    for (const auto& [c, first] : spans) book.SpanHeader(sheet, first, first + t.Spread[c] - 1, t.Header[c]);
    for (std::size_t r = 0; r < t.Rows.size(); ++r)
        for (std::size_t c = 0; c < t.Rows[r].size(); ++c) {
            const TSheetTable::TSheetCell& cell = t.Rows[r][c];
            for (std::size_t i = 0; i < cell.Numbers.size(); ++i) book.Number(sheet, r + 1, t.First[c] + i, cell.Numbers[i]);
            if (cell.Numbers.empty()) book.Text(sheet, r + 1, t.First[c], cell.Text);
        }
    // The filter takes the rows, not the total below them.
    book.Filter(sheet, t.Rows.size() - (t.Total && t.Rows.size() > 1 ? 1 : 0), header.size());
    book.FitColumns(sheet);
}

// Every table of the report on a sheet of its own, named after the heading
// it stands under, with its count there when the heading has several.
void AddReportTables(TWorkbook& book, const TReportLines& lines, const TTableNumbers& numbers)
{
    const std::vector<TReportBlock> blocks = ParseReport(lines);
    std::vector<int> tablesUnder(blocks.size(), 0);  // for each heading
    for (std::size_t i = 0, heading = 0; i < blocks.size(); ++i) {
        if (blocks[i].Kind == TBlockKind::Heading) heading = i;
        if (blocks[i].Kind == TBlockKind::Table) ++tablesUnder[heading];
    }
    const char separator = DecimalSeparator();
    std::string number, title = "Izvještaj";
    int tables = 0, count = 0;
    std::size_t line = 0;  // the first line of the block
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        const TReportBlock& block = blocks[i];
        const std::size_t blockLine = std::exchange(line, line + (block.Kind == TBlockKind::Table ? block.Rows.size() : 1));
        if (block.Kind == TBlockKind::Heading) {
            std::tie(number, title) = HeadingNumber(TypesetText(block.Text));
            tables = tablesUnder[i];
            count = 0;
            continue;
        }
        if (block.Kind != TBlockKind::Table || block.Rows.empty()) continue;
        ++count;
        const std::string numbered =
            tables > 1 ? (number.empty() ? "" : number + "-") + std::to_string(count) : number;
        WriteTable(book, SheetTitle(numbered, title), LayOutTable(block, lines, blockLine, numbers, separator));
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
        book.Number(sheet, at, 1, Num(2, l.z));
        book.Number(sheet, at, 2, Num(1, l.W));
        book.Number(sheet, at, 3, Num(2, l.F));
        book.Number(sheet, at, 4, Num(2, l.V));
        for (int d = 0; d < directions; ++d)
            book.Number(sheet, at, 5 + static_cast<std::size_t>(d),
                        Num(2, r.Wind[static_cast<std::size_t>(d)].FwLevel[static_cast<std::size_t>(i) + 1]));
    }
    book.Filter(sheet, static_cast<std::size_t>(levels), header.size());
    auto noteRow = static_cast<std::size_t>(levels) + 2;  // after a blank row
    for (const TScopeNote& note : ScopeNotes(input, r))
        if (ConcernsLevelLoads(note))
            book.Note(sheet, noteRow++, "Upozorenje: " + TypesetText(note.Text));
    book.FitColumns(sheet);
}

// "Zid": the 101 stations of the basement wall, from the top of the wall.
void AddWall(TWorkbook& book, const TResults& r)
{
    const std::vector<std::string> header{"z [m]", "eh,G [kPa]", "u [kPa]", "eh,Q [kPa]", "eh,AE [kPa]",
                                          "M GSN [kNm/m]", "M potres [kNm/m]"};
    lxw_worksheet* sheet = book.AddSheet("Zid", header);
    for (std::size_t i = 0; i < r.zWall.size(); ++i) {
        const double values[] = {r.zWall[i], r.ehG[i], r.uW[i], r.ehQ[i], r.ehAE[i], r.MWallULS[i], r.MWallAE[i]};
        for (std::size_t c = 0; c < std::size(values); ++c) book.Number(sheet, i + 1, c, Num(2, values[c]));
    }
    book.Filter(sheet, r.zWall.size(), header.size());
    book.FitColumns(sheet);
}

// "Slučajevi": the load cases for the model, a row per case and level (from
// the base, level 0, up); a case not given per level in one row.
void AddLoadCases(TWorkbook& book, const TModelLoads& m)
{
    const std::vector<std::string> header{"Slučaj", "Naziv", "Vrsta", "Razina", "z [m]", "Fx [kN]", "Fy [kN]",
                                          "Fz [kN]", "Mz [kNm]", "Sadržaj"};
    lxw_worksheet* sheet = book.AddSheet("Slučajevi", header);
    std::size_t row = 1;
    for (const TLoadCase& c : m.Cases) {
        const std::size_t levels = std::max<std::size_t>(c.Levels.size(), 1);
        for (std::size_t j = 0; j < levels; ++j, ++row) {
            book.Text(sheet, row, 0, c.Code);
            book.Text(sheet, row, 1, TypesetText(c.Name));
            book.Text(sheet, row, 2, std::string(CaseKindText(c.Kind)));
            if (!c.Levels.empty()) {
                const TCaseLevel& l = c.Levels[j];
                const double z = j == 0 || j > m.Storeys.size() ? 0.0 : m.Storeys[j - 1].z;
                book.Number(sheet, row, 3, Num(0, static_cast<double>(j)));
                book.Number(sheet, row, 4, Num(2, z));
                book.Number(sheet, row, 5, Num(2, l.Fx));
                book.Number(sheet, row, 6, Num(2, l.Fy));
                book.Number(sheet, row, 7, Num(2, l.Fz));
                book.Number(sheet, row, 8, Num(2, l.Mz));
            }
            if (j == 0) book.Note(sheet, row, 9, TypesetText(c.Holds));
        }
    }
    book.Filter(sheet, row - 1, header.size());
    book.FitColumns(sheet);
}

// "Kombinacije": the factor of every load case in every combination.
void AddCombinations(TWorkbook& book, const TModelLoads& m)
{
    std::vector<std::string> header{"Oznaka", "Vrsta", "Vodeće"};
    for (const TLoadCase& c : m.Cases) header.push_back(c.Code);
    lxw_worksheet* sheet = book.AddSheet("Kombinacije", header);
    std::size_t row = 1;
    for (const TCombination& k : m.Combinations) {
        book.Text(sheet, row, 0, k.Code);
        book.Text(sheet, row, 1, k.Kind);
        book.Text(sheet, row, 2, k.Leading);
        for (std::size_t c = 0; c < k.Factors.size(); ++c) book.Number(sheet, row, 3 + c, Num(2, k.Factors[c]));
        ++row;
    }
    book.Filter(sheet, row - 1, header.size());
    book.FitColumns(sheet);
}

// "Rezultati": every scalar result of the report with its symbol, value,
// unit and chapter.
void AddScalarResults(TWorkbook& book, const TModelLoads& m)
{
    const std::vector<std::string> header{"Poglavlje", "Oznaka", "Opis", "Vrijednost", "Jedinica"};
    lxw_worksheet* sheet = book.AddSheet("Rezultati", header);
    std::size_t row = 1;
    for (const TScalarResult& r : m.Scalars) {
        book.Text(sheet, row, 0, r.Chapter);
        book.Text(sheet, row, 1, TypesetText(r.Symbol));
        book.Text(sheet, row, 2, r.Name);
        book.Number(sheet, row, 3, Num(r.Decimals, r.Value));
        book.Text(sheet, row, 4, TypesetText(r.Unit));
        ++row;
    }
    book.Filter(sheet, row - 1, header.size());
    book.FitColumns(sheet);
}

// The program with its full version, "Korvanta Analyzer 1.0.0".
std::string ProgramAndVersion() { return std::string(kProgramName) + " " + std::string(kProgramVersion); }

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
    book.Text(sheet, row, 1, ProgramAndVersion());
    book.Filter(sheet, row, 2);
    book.FitColumns(sheet);
}

}  // namespace

std::vector<TNum> CellNumbers(std::string_view line, std::size_t begin, std::size_t end,
                              std::span<const TTableNumber> numbers, char separator)
{
    std::vector<TNum> values;
    end = std::min(end, line.size());
    for (std::size_t at = std::min(begin, end);;) {
        std::size_t stop = line.substr(0, end).find(kNumberJoint, at);
        if (stop == std::string_view::npos) stop = end;
        const std::size_t from = at < stop && line[at] == '+' ? at + 1 : at;
        const auto noted = std::find_if(numbers.begin(), numbers.end(),
                                        [&](const TTableNumber& n) { return n.Begin == from && n.End == stop; });
        if (noted != numbers.end()) {
            values.push_back(noted->Number);
        } else if (const std::optional<TNum> n = ReportNumber(line.substr(from, stop - from), separator)) {
            values.push_back(*n);
        } else {
            return {};
        }
        if (stop == end) return values;
        at = stop + kNumberJoint.size();
    }
}

std::string SheetTitle(std::string_view number, std::string_view title)
{
    std::string name(number);
    if (!name.empty() && !title.empty()) name += ' ';
    name += title;
    for (char& c : name)
        if (std::string_view("[]:*?/\\").find(c) != std::string_view::npos) c = '-';
    while (!name.empty() && (name.front() == '\'' || name.front() == ' ')) name.erase(0, 1);
    if (Utf8Length(name) > kMaxSheetName) {
        std::string cut = FirstCharacters(name, kMaxSheetName);
        // Back to the last whole word when the cut fell inside one, the number
        // kept; a single word longer than the room stays cut.
        const bool inWord = name.size() > cut.size() && name[cut.size()] != ' ';
        const std::size_t space = cut.rfind(' ');
        if (inWord && space != std::string::npos && space > number.size()) cut.resize(space);
        // Nothing left open: an unclosed parenthesis goes with what follows it.
        const std::size_t open = cut.rfind('(');
        if (open != std::string::npos && cut.find(')', open) == std::string::npos && open > number.size())
            cut.resize(open);
        while (!cut.empty() && std::string_view(" -,;=(").find(cut.back()) != std::string_view::npos) cut.pop_back();
        name = cut;
    }
    while (name.ends_with('\'')) name.pop_back();
    return name.empty() ? std::string("List") : name;
}

std::string WorkbookBytes(const TWorkbookSource& source, const std::string& target)
{
    // The library writes to a file by name: a scratch file beside the
    // target, read back.
    const TScratchFile file(target);
    {
        TWorkbook book(file.Path(), file.Folder());
        book.SetProperties(source.Input.ProjectName, ProgramAndVersion());
        AddReportTables(book, source.Lines, source.Numbers);
        AddLevels(book, source.Input, source.Results);
        if (source.Results.Hb > 0) AddWall(book, source.Results);
        const TModelLoads model = ModelLoads(source.Input, source.Results);
        AddLoadCases(book, model);
        AddCombinations(book, model);
        AddScalarResults(book, model);
        AddProject(book, source.Input);
        book.Close();
    }
    return file.Read();
}

std::string WorkbookBytes(const TInput& input, const std::string& target)
{
    TResults results;
    TReportLines lines;
    TTableNumbers numbers;
    const TInputListing listing = InputListing(input);
    Calculate(input, results, &lines, &listing, &numbers);
    return WorkbookBytes({lines, numbers, input, results}, target);
}

}  // namespace kv
