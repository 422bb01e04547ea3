#include "project/binding.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "calc/defaults.h"
#include "calc/report.h"
#include "calc/reportframe.h"
#include "project/projectformat.h"
#include "project/text.h"

namespace kv {
namespace {

std::string ToUtf8(const QString& text) { return text.toStdString(); }

// A grid cell read for the calculation: text that is not a number reads as
// 0, but a number too large for a double is an error rather than a silent 0.
double GridCellForCalculation(std::string_view cell, int grid, std::size_t row)
{
    double value = 0;
    switch (ReadDecimal(cell, value)) {
    case nrNumber:
        return value;
    case nrNotANumber:
        return 0;
    case nrTooLarge:
        break;
    }
    throw TKvError("Prevelik broj u tablici slojeva \"" + std::string(OptionText(static_cast<TLayerSetKind>(grid))) +
                   "\", redak " + std::to_string(row + 1) + ": " + std::string(TrimBlanks(cell)));
}
double GridCellForCalculation(const QString& cell, int grid, std::size_t row)
{
    return GridCellForCalculation(ToUtf8(cell), grid, row);
}

// The label an error names a field by: without the colon of a list's label.
std::string FieldName(const TFieldDef& field)
{
    std::string_view label = field.Label;
    if (label.ends_with(':')) label.remove_suffix(1);
    return std::string(label);
}

// "501 znak", "502 znaka", "505 znakova": the count with its noun in the
// form Croatian gives it.
std::string Characters(std::size_t n)
{
    const std::size_t last = n % 10, lastTwo = n % 100;
    const char* noun = last == 1 && lastTwo != 11                          ? " znak"
                       : last >= 2 && last <= 4 && (lastTwo < 12 || lastTwo > 14) ? " znaka"
                                                                          : " znakova";
    return std::to_string(n) + noun;
}

// A text longer than its field holds, refused naming the field; `before`
// leads the message.
void CheckTextLength(const TFieldDef& field, std::string_view text, std::string_view before)
{
    const std::size_t n = Utf8Length(text);
    if (n > static_cast<std::size_t>(field.MaxLength))
        throw TFieldError(std::string(field.Key), std::string(before) + "polje \"" + FieldName(field) + "\" ima " +
                                                      Characters(n) + ", a prima najviše " +
                                                      std::to_string(field.MaxLength) + ".");
}

// The same of a layer's name, naming its table and row.
void CheckLayerNameLength(std::string_view name, int grid, std::size_t row, std::string_view before)
{
    const std::size_t n = Utf8Length(name);
    if (n > static_cast<std::size_t>(kMaxTextLength))
        throw TFieldError(TLayerCell{grid, static_cast<int>(row), 0},
                          std::string(before) + "naziv sloja u tablici slojeva \"" +
                              std::string(OptionText(static_cast<TLayerSetKind>(grid))) + "\", redak " +
                              std::to_string(row + 1) + ", ima " + Characters(n) + ", a prima najviše " +
                              std::to_string(kMaxTextLength) + ".");
}

// The same of the revision record's cells, naming the row and the column.
void CheckRevisionLengths(const std::vector<TRevision>& revisions, std::string_view before)
{
    for (std::size_t j = 0; j < revisions.size(); ++j) {
        const TRevision& r = revisions[j];
        const std::array<const std::string*, 3> cells{&r.Mark, &r.Date, &r.Change};
        for (std::size_t c = 0; c < cells.size(); ++c)
            if (const std::size_t n = Utf8Length(*cells[c]); n > static_cast<std::size_t>(kMaxTextLength))
                throw TKvError(std::string(before) + "evidencija revizija, redak " + std::to_string(j + 1) + ", stupac \"" +
                               std::string(kRevisionColumns[c]) + "\", ima " + Characters(n) + ", a prima najviše " +
                               std::to_string(kMaxTextLength) + ".");
    }
}

// The leading words of a message about the pages' text.
constexpr std::string_view kTooLongOnPage = "Predug tekst: ";

[[noreturn]] void ThrowNotANumber(const TFieldDef& field, const QString& text = QString())
{
    const QString hint = AmbiguousNumberHint(text);
    throw TFieldError(std::string(field.Key), "Neispravan broj u polju: " + std::string(field.Label) +
                                                  (hint.isEmpty() ? std::string() : " (" + ToUtf8(hint) + ")"));
}

// A choice whose value is none of its options: `kept` is the value a project
// file gave it, named when it is short enough to read in a message.
[[noreturn]] void ThrowNotAnOption(const TFieldDef& field, std::string_view kept)
{
    const std::string_view value = TrimBlanks(kept);
    const std::string why = value.empty()      ? std::string("nije odabrana nijedna ponuđena mogućnost")
                            : value.size() > 16 ? std::string("vrijednost nije među ponuđenima")
                                                : "vrijednost \"" + std::string(value) + "\" nije među ponuđenima";
    throw TFieldError(std::string(field.Key), "Neispravan odabir u polju: " + FieldName(field) + " (" + why + ")");
}

// An integer field's number as its whole number: a fraction is refused, not
// rounded ("2,6" storeys are no building); a whole number beyond the 32-bit
// range gives the nearest 32-bit limit (1e12 must not wrap into a plausible
// storey count: it becomes the largest int, which the calculation rejects).
std::int32_t WholeNumber(const TFieldDef& field, double x)
{
    if (x != std::floor(x))
        throw TFieldError(std::string(field.Key), "Potreban je cijeli broj u polju: " + std::string(field.Label));
    constexpr double lo = std::numeric_limits<std::int32_t>::min();
    constexpr double hi = std::numeric_limits<std::int32_t>::max();
    if (x < lo) return std::numeric_limits<std::int32_t>::min();
    if (x > hi) return std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(x);
}

// A grid row that holds a layer: one whose name, d or g is not blank (gamma
// alone does not make a layer).
bool IsLayerRow(const TGridRow& row)
{
    return !TrimBlanks(row[0]).isEmpty() || !TrimBlanks(row[3]).isEmpty() || !TrimBlanks(row[1]).isEmpty();
}

TLayerSet ReadGrid(const TGridRows& rows, int grid, bool strict)
{
    TLayerSet set;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const TGridRow& row = rows[r];
        if (!IsLayerRow(row)) continue;
        if (set.Count >= kMaxLayers) break;
        TLayer& layer = set.Items[static_cast<std::size_t>(set.Count++)];
        layer.Name = ToUtf8(TrimBlanks(row[0]));
        if (strict) {
            CheckLayerNameLength(layer.Name, grid, r, kTooLongOnPage);
            layer.d = GridCellForCalculation(row[1], grid, r);
            layer.gamma = GridCellForCalculation(row[2], grid, r);
            layer.g = GridCellForCalculation(row[3], grid, r);
        } else {
            layer.d = ParseNumberOr(row[1], 0);
            layer.gamma = ParseNumberOr(row[2], 0);
            layer.g = ParseNumberOr(row[3], 0);
        }
    }
    return set;
}

// What a grid shows of a number, FormatNumber, read back for the
// calculation: the number rounded to the ten significant digits shown.
double ShownCellForCalculation(double x, int grid, std::size_t row)
{
    if (x == 0) return 0;
    // The digits FormatNumber shows, in the scientific form: the same number.
    char digits[40];
    const char* end = std::to_chars(digits, digits + sizeof digits, x, std::chars_format::scientific, 9).ptr;
    double value = 0;  // stays 0 for a text that is not a number
    if (ReadDecimal(std::string_view(digits, static_cast<std::size_t>(end - digits)), value) != nrTooLarge) return value;
    return GridCellForCalculation(FormatNumber(x), grid, row);  // throws, naming the cell as shown
}

// One layer section of a project file read into a layer set as the file
// reading, the grid showing it and the reading of the grid do together.
void ReadFileLayers(const TProjectEntries::TLayerSection& section, int grid, TLayerSet& set)
{
    const int n = std::max(0, std::min(kMaxLayers, ReadInteger(section.Count.value_or(std::string_view()), 0)));
    for (int j = n; j < set.Count; ++j) set.Items[static_cast<std::size_t>(j)] = TLayer{};
    set.Count = n;
    for (int j = 0; j < n; ++j) {
        const std::string_view value = section.Items[static_cast<std::size_t>(j)].value_or(std::string_view());
        // name|d|gamma|g; missing parts read "0"
        std::array<std::string_view, 4> parts{"0", "0", "0", "0"};
        if (!value.empty()) {
            std::size_t from = 0;
            for (std::size_t p = 0; p < parts.size() && from != std::string_view::npos; ++p) {
                const std::size_t bar = value.find('|', from);
                parts[p] = value.substr(from, bar == std::string_view::npos ? bar : bar - from);
                from = bar == std::string_view::npos ? bar : bar + 1;
            }
        }
        double d = 0, gamma = 0, g = 0;
        if (ReadDecimal(parts[1], d) != nrNumber) d = 0;
        if (ReadDecimal(parts[2], gamma) != nrNumber) gamma = 0;
        if (ReadDecimal(parts[3], g) != nrNumber) g = 0;

        TLayer& layer = set.Items[static_cast<std::size_t>(j)];
        layer.Name.assign(TrimBlanks(parts[0]));
        const auto row = static_cast<std::size_t>(j);
        if (d > 0 && gamma > 0) {  // the grid shows d, gamma and g = d * gamma
            char weight[kMaxNumLength];
            const char* end = WriteNum(weight, 3, d * gamma);
            layer.d = ShownCellForCalculation(d, grid, row);
            layer.gamma = ShownCellForCalculation(gamma, grid, row);
            layer.g = GridCellForCalculation(std::string_view(weight, static_cast<std::size_t>(end - weight)), grid, row);
        } else {  // the grid shows g alone
            layer.d = layer.gamma = 0;
            layer.g = ShownCellForCalculation(g, grid, row);
        }
    }
}

// The one walk over the pages in page order: `field` for each field row,
// `grids` where the three layer grids stand.
template <class TOnField, class TOnGrids>
void WalkPages(TOnField&& field, TOnGrids&& grids)
{
    for (const TPageDef& page : Pages()) {
        for (const TPageRow& row : page.Rows) {
            if (row.Kind == rkLayerGrids) grids();
            else if (row.Kind == rkField) field(Fields()[row.Field]);
        }
    }
}

}  // namespace

std::optional<double> ParseNumber(const QString& text)
{
    double value = 0;
    if (ReadDecimal(text, value) != nrNumber || IsAmbiguousNumber(text)) return std::nullopt;
    return value;
}

bool IsAmbiguousNumber(const QString& text)
{
    if (DecimalSeparator() != ',') return false;
    const QString s = TrimBlanks(text);
    const qsizetype dot = s.indexOf(QLatin1Char('.'));
    if (dot < 0 || s.size() - dot - 1 != 3) return false;
    const qsizetype first = s.startsWith(QLatin1Char('+')) || s.startsWith(QLatin1Char('-')) ? 1 : 0;
    // Digit grouping leads with one to three digits, never with a 0:
    // ".200", "0.015" and "1234.500" group nothing.
    if (dot == first || dot - first > 3 || s[first] == QLatin1Char('0')) return false;
    for (qsizetype i = first; i < s.size(); ++i)
        if (i != dot && !(s[i] >= QLatin1Char('0') && s[i] <= QLatin1Char('9'))) return false;
    return true;
}

QString AmbiguousNumberHint(const QString& text)
{
    if (!IsAmbiguousNumber(text)) return {};
    const QString s = TrimBlanks(text);
    double decimal = 0;
    ReadDecimal(s, decimal);
    QString grouped = QString(s).remove(QLatin1Char('.'));
    if (grouped.startsWith(QLatin1Char('+'))) grouped.remove(0, 1);
    return QStringLiteral("\"%1\" je nejasno: upišite %2 ili %3").arg(s, grouped, FormatNumber(decimal));
}

double ParseNumberOr(const QString& text, double fallback) { return ParseNumber(text).value_or(fallback); }

QString FormatNumber(double value)
{
    return QString::fromStdString(GeneralFormat(value, 10, 10, DecimalSeparator(), 4));
}

double GetNumber(const TPageValues& pages, std::string_view key)
{
    const TFieldDef& field = FieldByKey(key);
    const QString& text = pages.Fields[field.Index].Text;
    if (const std::optional<double> x = ParseNumber(text)) return *x;
    ThrowNotANumber(field, text);
}

std::int32_t GetInteger(const TPageValues& pages, std::string_view key)
{
    return WholeNumber(FieldByKey(key), GetNumber(pages, key));
}

bool FieldTextReads(const TFieldDef& field, const QString& text)
{
    const std::optional<double> x = ParseNumber(text);
    return x && (field.Kind != fkInteger || *x == std::floor(*x));
}

void ReadInput(const TPageValues& pages, TInput& input)
{
    WalkPages(
        [&](const TFieldDef& f) {
            switch (f.Kind) {
            case fkText:
                input.*f.TextMember = ToUtf8(GetText(pages, f.Key));
                CheckTextLength(f, input.*f.TextMember, kTooLongOnPage);
                break;
            case fkChoice: {
                const TFieldValue& value = pages.Fields[f.Index];
                if (!value.Choice) ThrowNotAnOption(f, ToUtf8(value.Text));
                input.*f.IntMember = *value.Choice;
                break;
            }
            case fkNumber:
                input.*f.NumberMember = GetNumber(pages, f.Key);
                break;
            case fkInteger:
                input.*f.IntMember = GetInteger(pages, f.Key);
                break;
            case fkSwitch:
                input.*f.SwitchMember = GetSwitch(pages, f.Key);
                break;
            }
        },
        [&] {
            for (int k = 0; k < 3; ++k) input.Layers[k] = ReadGrid(pages.Grids[k], k, true);
        });
    input.Revisions = ReadRevisionGrid(pages.Revisions);
    CheckRevisionLengths(input.Revisions, kTooLongOnPage);
}

void CheckTextLengths(const TProjectEntries& entries, std::string_view before)
{
    CheckRevisionLengths(RevisionEntries(entries.Revisions), before);
    for (const TFieldDef& f : Fields())
        if (f.Kind == fkText && entries.Fields[f.Index]) {
            // Counted as the calculation reads it: without the quotes that
            // keep blanks at its ends, and without those blanks.
            std::string_view text = *entries.Fields[f.Index];
            if (text.size() >= 2 && text.front() == '"' && text.back() == '"') text = text.substr(1, text.size() - 2);
            CheckTextLength(f, TrimBlanks(text), before);
        }
    for (int k = 0; k < 3; ++k) {
        const TProjectEntries::TLayerSection& section = entries.Layers[static_cast<std::size_t>(k)];
        const int n = std::max(0, std::min(kMaxLayers, ReadInteger(section.Count.value_or(std::string_view()), 0)));
        for (int j = 0; j < n; ++j) {
            const std::string_view value = section.Items[static_cast<std::size_t>(j)].value_or(std::string_view());
            CheckLayerNameLength(TrimBlanks(value.substr(0, value.find('|'))), k, static_cast<std::size_t>(j), before);
        }
    }
}

void ReadInput(const TProjectEntries& entries, TInput& input)
{
    const char separator = DecimalSeparator();
    // The number of the text the page shows for the entry; "." and "," read
    // alike, so only another separator needs that text made.
    auto number = [&](const TFieldDef& f, std::string_view entry) {
        double x = 0;
        const TNumberRead read = separator == '.' || separator == ',' || entry.find('.') == std::string_view::npos
                                     ? ReadDecimal(entry, x)
                                     : ReadDecimal(std::string_view(PageTextOfEntry(f, entry)), x);
        if (read != nrNumber) ThrowNotANumber(f);
        return x;
    };
    WalkPages(
        [&](const TFieldDef& f) {
            const std::optional<std::string_view>& entry = entries.Fields[f.Index];
            if (!entry) {
                if (IsIdentificationKey(f.Key)) (input.*f.TextMember).clear();  // as LoadProjectFile does
                return;
            }
            switch (f.Kind) {
            case fkText:
                input.*f.TextMember = PageTextOfEntry(f, *entry);
                break;
            case fkChoice: {
                const int index = ReadInteger(*entry, -1);
                if (index < 0 || static_cast<std::size_t>(index) >= f.Options.size()) ThrowNotAnOption(f, *entry);
                input.*f.IntMember = index;
                break;
            }
            case fkNumber:
                input.*f.NumberMember = number(f, *entry);
                break;
            case fkInteger:
                input.*f.IntMember = WholeNumber(f, number(f, *entry));
                break;
            case fkSwitch:
                input.*f.SwitchMember = ReadInteger(*entry, 0) != 0;
                break;
            }
        },
        [&] {
            for (int k = 0; k < 3; ++k) ReadFileLayers(entries.Layers[k], k, input.Layers[k]);
        });
    input.Revisions = ReadRevisionGrid(ShowRevisions(RevisionEntries(entries.Revisions)));
}

void WriteInput(const TInput& input, TPageValues& pages)
{
    WalkPages(
        [&](const TFieldDef& f) {
            switch (f.Kind) {
            case fkText:
                SetText(pages, f.Key, FromUtf8(input.*f.TextMember));
                break;
            case fkChoice:
                SetChoice(pages, f.Key, input.*f.IntMember);
                break;
            case fkNumber:
                SetNumber(pages, f.Key, input.*f.NumberMember);
                break;
            case fkInteger:
                SetNumber(pages, f.Key, input.*f.IntMember);
                break;
            case fkSwitch:
                SetSwitch(pages, f.Key, input.*f.SwitchMember);
                break;
            }
        },
        [&] {
            for (int k = 0; k < 3; ++k) pages.Grids[k] = ShowLayerSet(input.Layers[k]);
        });
    pages.Revisions = ShowRevisions(input.Revisions);
}

std::vector<TRevision> ReadRevisionGrid(const TRevisionRows& rows)
{
    std::vector<TRevision> revisions;
    for (const TRevisionRow& row : rows) {
        TRevision r{ToUtf8(row[0].trimmed()), ToUtf8(row[1].trimmed()), ToUtf8(row[2].trimmed())};
        if (r.Mark.empty() && r.Date.empty() && r.Change.empty()) continue;
        if (static_cast<int>(revisions.size()) == kMaxRevisions) break;
        revisions.push_back(std::move(r));
    }
    return revisions;
}

TRevisionRows ShowRevisions(const std::vector<TRevision>& revisions)
{
    TRevisionRows rows;
    for (const TRevision& r : revisions) rows.push_back({FromUtf8(r.Mark), FromUtf8(r.Date), FromUtf8(r.Change)});
    return rows;
}

TLayerSet ReadLayerGrid(const TGridRows& rows) { return ReadGrid(rows, 0, false); }

int LayerRow(const TGridRows& rows, int layer)
{
    int found = -1;
    for (std::size_t r = 0; r < rows.size(); ++r)
        if (IsLayerRow(rows[r]) && ++found == layer) return static_cast<int>(r);
    return static_cast<int>(rows.size());
}

namespace {
// A weight per m2 in the g column, with the decimals the report gives it.
constexpr int kWeightDecimals = 3;
QString WeightText(double g) { return QString::fromStdString(FormatNum(kWeightDecimals, g)); }
}  // namespace

TGridRows ShowLayerSet(const TLayerSet& set)
{
    const int count = std::clamp<std::int32_t>(set.Count, 0, kMaxLayers);
    TGridRows rows(static_cast<std::size_t>(std::max(1, count)));
    for (int j = 0; j < count; ++j) {
        const TLayer& layer = set.Items[static_cast<std::size_t>(j)];
        TGridRow& row = rows[static_cast<std::size_t>(j)];
        row[0] = FromUtf8(layer.Name);
        if (layer.d > 0 && layer.gamma > 0) {
            row[1] = FormatNumber(layer.d);
            row[2] = FormatNumber(layer.gamma);
            row[3] = WeightText(LayerWeight(layer));
        } else {
            row[3] = FormatNumber(layer.g);
        }
    }
    return rows;
}

std::optional<QString> ComputedWeightCell(const QString& d, const QString& gamma)
{
    const std::optional<double> dv = ParseNumber(d), gv = ParseNumber(gamma);
    if (!dv || !gv || !(*dv > 0) || !(*gv > 0) || !std::isfinite(*dv * *gv)) return std::nullopt;
    return WeightText(*dv * *gv);
}

QString ShownWeightCell(const QString& cell)
{
    const std::optional<double> g = ParseNumber(cell);
    return g ? WeightText(*g) : cell;
}

QString LayerTotalText(const TGridRows& rows)
{
    return QStringLiteral("g = ") + WeightText(LayerSetTotal(ReadLayerGrid(rows))) +
           QStringLiteral(" kN/m2");
}

TPageValues NewProjectPages(int type)
{
    TInput input;
    input.ProjectName = "Novi projekt";
    input.Discipline = kDefaultDiscipline;
    ApplyBuildingDefaults(input, type);
    TPageValues pages;
    WriteInput(input, pages);
    return pages;
}

QString BuildingTypeQuestion(int type)
{
    return QStringLiteral("Učitati tipične zadane vrijednosti za \"") +
           FromUtf8(OptionText(static_cast<TBuildingType>(type))) +
           QStringLiteral("\"?\r\n(Postojeći unos slojeva i dimenzija bit će zamijenjen.)");
}

void ApplyBuildingTypeDefaults(TPageValues& pages, int type)
{
    TInput input;
    input.ProjectName = ToUtf8(GetText(pages, "ProjectName"));
    input.Location = ToUtf8(GetText(pages, "Location"));
    for (const TIdentificationField& f : kIdentificationFields) input.*f.Member = ToUtf8(GetText(pages, f.Key));
    ApplyBuildingDefaults(input, type);
    WriteInput(input, pages);
}

void ApplyFloorCategoryLoad(TPageValues& pages)
{
    SetNumber(pages, "qkFloor", DefaultFloorLoad(GetChoice(pages, "FloorCat")));
}

}  // namespace kv
