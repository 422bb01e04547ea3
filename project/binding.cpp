#include "project/binding.h"

#include <cmath>
#include <limits>

#include "calc/defaults.h"
#include "calc/report.h"
#include "project/text.h"

namespace kv {
namespace {

std::string ToUtf8(const QString& text) { return text.toStdString(); }

// A grid cell read for the calculation: text that is not a number reads as
// 0, but a number too large for a double is an error rather than a silent 0.
double GridCellForCalculation(const QString& cell, int grid, std::size_t row)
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
                   "\", redak " + std::to_string(row + 1) + ": " + ToUtf8(TrimBlanks(cell)));
}

TLayerSet ReadGrid(const TGridRows& rows, int grid, bool strict)
{
    TLayerSet set;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const TGridRow& row = rows[r];
        if (TrimBlanks(row[0]).isEmpty() && TrimBlanks(row[3]).isEmpty() && TrimBlanks(row[1]).isEmpty()) continue;
        if (set.Count >= kMaxLayers) break;
        TLayer& layer = set.Items[static_cast<std::size_t>(set.Count++)];
        layer.Name = ToUtf8(TrimBlanks(row[0]));
        if (strict) {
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

// Round half to even, then into the 32-bit range (1e12 must not wrap into a
// plausible storey count: it becomes the largest int, which the calculation
// rejects).
std::int32_t RoundToInt32(double x)
{
    const double f = std::floor(x);
    const double diff = x - f;
    double r = f;
    if (diff > 0.5 || (diff == 0.5 && std::fmod(f, 2.0) != 0)) r = f + 1;
    constexpr double lo = std::numeric_limits<std::int32_t>::min();
    constexpr double hi = std::numeric_limits<std::int32_t>::max();
    if (!(r >= lo)) return std::numeric_limits<std::int32_t>::min();
    if (r > hi) return std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(r);
}

}  // namespace

std::optional<double> ParseNumber(const QString& text)
{
    double value = 0;
    if (ReadDecimal(text, value) != nrNumber) return std::nullopt;
    return value;
}

double ParseNumberOr(const QString& text, double fallback) { return ParseNumber(text).value_or(fallback); }

QString FormatNumber(double value)
{
    return QString::fromStdString(GeneralFormat(value, 10, 10, DecimalSeparator(), 4));
}

double GetNumber(const TPageValues& pages, std::string_view key)
{
    const TFieldDef& field = FieldByKey(key);
    if (const std::optional<double> x = ParseNumber(pages.Fields[field.Index].Text)) return *x;
    throw TFieldError(field.Index, "Neispravan broj u polju: " + std::string(field.Label));
}

std::int32_t GetInteger(const TPageValues& pages, std::string_view key) { return RoundToInt32(GetNumber(pages, key)); }

void ReadInput(const TPageValues& pages, TInput& input)
{
    for (const TPageDef& page : Pages()) {
        for (const TPageRow& row : page.Rows) {
            if (row.Kind == rkLayerGrids) {
                for (int k = 0; k < 3; ++k) input.Layers[k] = ReadGrid(pages.Grids[k], k, true);
                continue;
            }
            if (row.Kind != rkField) continue;
            const TFieldDef& f = Fields()[row.Field];
            switch (f.Kind) {
            case fkText:
                input.*f.TextMember = ToUtf8(GetText(pages, f.Key));
                break;
            case fkChoice:
                input.*f.IntMember = GetChoice(pages, f.Key);
                break;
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
        }
    }
}

void WriteInput(const TInput& input, TPageValues& pages)
{
    for (const TPageDef& page : Pages()) {
        for (const TPageRow& row : page.Rows) {
            if (row.Kind == rkLayerGrids) {
                for (int k = 0; k < 3; ++k) pages.Grids[k] = ShowLayerSet(input.Layers[k]);
                continue;
            }
            if (row.Kind != rkField) continue;
            const TFieldDef& f = Fields()[row.Field];
            switch (f.Kind) {
            case fkText:
                SetText(pages, f.Key, QString::fromStdString(input.*f.TextMember));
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
        }
    }
}

TLayerSet ReadLayerGrid(const TGridRows& rows) { return ReadGrid(rows, 0, false); }

TGridRows ShowLayerSet(const TLayerSet& set)
{
    const int count = std::clamp<std::int32_t>(set.Count, 0, kMaxLayers);
    TGridRows rows(static_cast<std::size_t>(std::max(1, count)));
    for (int j = 0; j < count; ++j) {
        const TLayer& layer = set.Items[static_cast<std::size_t>(j)];
        TGridRow& row = rows[static_cast<std::size_t>(j)];
        row[0] = QString::fromStdString(layer.Name);
        if (layer.d > 0 && layer.gamma > 0) {
            row[1] = FormatNumber(layer.d);
            row[2] = FormatNumber(layer.gamma);
            row[3] = QString::fromStdString(FormatNum(3, LayerWeight(layer)));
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
    return QString::fromStdString(FormatNum(3, *dv * *gv));
}

QString LayerTotalText(const TGridRows& rows)
{
    return QStringLiteral("g = ") + QString::fromStdString(FormatNum(3, LayerSetTotal(ReadLayerGrid(rows)))) +
           QStringLiteral(" kN/m2");
}

TPageValues NewProjectPages(int type)
{
    TInput input;
    input.ProjectName = "Novi projekt";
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
    ApplyBuildingDefaults(input, type);
    WriteInput(input, pages);
}

void ApplyFloorCategoryLoad(TPageValues& pages)
{
    SetNumber(pages, "qkFloor", DefaultFloorLoad(GetChoice(pages, "FloorCat")));
}

}  // namespace kv
