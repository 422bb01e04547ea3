#include "project/projectformat.h"

#include <algorithm>
#include <span>
#include <utility>
#include <vector>

#include "calc/report.h"
#include "project/binding.h"
#include "project/text.h"

namespace kv {
namespace {

constexpr int kLayerSets = 3;

// A value placed on one line of the file: a line break would start a new
// entry and a NUL would make the file unreadable, so control characters
// other than the tab become blanks.
QString OneLine(QString value)
{
    for (QChar& c : value)
        if (c.unicode() < 0x20 && c != QLatin1Char('\t')) c = QLatin1Char(' ');
    return value;
}

// A text field's value in double quotes when a reading would lose its ends
// (a leading or trailing blank, tab or byte-order mark) or would take its
// quotes off (it stands in a pair already): the reading takes one pair off.
QString QuotedText(const QString& value)
{
    auto trimmed = [](QChar c) { return c == u' ' || c == u'\t' || c == QChar(0xFEFF); };
    const bool quoted = value.size() >= 2 && value.front() == u'"' && value.back() == u'"';
    if (value.isEmpty() || (!quoted && !trimmed(value.front()) && !trimmed(value.back()))) return value;
    return u'"' + value + u'"';
}

// The text in lower case at `out` (ASCII only), when it fits.
std::optional<std::string_view> LowerCase(std::string_view text, std::span<char> out)
{
    if (text.size() > out.size()) return std::nullopt;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        out[i] = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    }
    return std::string_view(out.data(), text.size());
}

// The field of a lower-case "Input" key, -1 when none. The program writes
// the fields in the order of Fields(), so the field after `previous` is
// tried first, then a sorted table of the keys.
int FieldOfLowerKey(std::string_view key, int previous)
{
    using TKey = std::pair<std::string, int>;
    static const auto tables = [] {
        std::pair<std::vector<std::string>, std::vector<TKey>> lower;  // by index, sorted
        for (const TFieldDef& f : Fields()) {
            std::string k(f.Key);
            LowerCase(f.Key, k);
            lower.first.push_back(k);
            lower.second.emplace_back(std::move(k), f.Index);
        }
        std::sort(lower.second.begin(), lower.second.end());
        return lower;
    }();
    const auto& [byIndex, sorted] = tables;
    if (const auto next = static_cast<std::size_t>(previous + 1); next < byIndex.size() && byIndex[next] == key)
        return static_cast<int>(next);
    const auto at = std::lower_bound(sorted.begin(), sorted.end(), key,
                                     [](const TKey& entry, std::string_view k) { return entry.first < k; });
    return at != sorted.end() && at->first == key ? at->second : -1;
}

// The row number of a lower-case key "l0" .. "l29" (a layer) or "r0" ..
// "r29" (a revision: letter 'r'), written as "L%1" writes it; -1 for any
// other key.
int LayerOfLowerKey(std::string_view key, char letter = 'l')
{
    if (key.size() < 2 || key.size() > 3 || key[0] != letter || (key.size() == 3 && key[1] == '0')) return -1;
    int j = 0;
    for (const char c : key.substr(1)) {
        if (c < '0' || c > '9') return -1;
        j = j * 10 + (c - '0');
    }
    return j < kMaxLayers ? j : -1;
}

// A name in lower case, in `out` when ASCII; nothing when it cannot be one
// of the format's names (too long, or beyond ASCII even in lower case).
class TLowerName {
public:
    explicit TLowerName(bool asciiOnly) : AsciiOnly(asciiOnly) {}
    // False for a name beyond ASCII when only ASCII is taken; `lower` is
    // empty when the name cannot be one of the format's.
    bool Lower(std::string_view name, std::string_view& lower)
    {
        lower = {};
        if (IsAscii(name)) {
            lower = LowerCase(name, Buffer).value_or(std::string_view());
            return true;
        }
        if (AsciiOnly) return false;
        // Lowering by Unicode's rules shortens a character at most to a third.
        if (name.size() > 3 * Buffer.size()) return true;
        const QByteArray folded = FromUtf8(name).toLower().toUtf8();
        const std::string_view text(folded.constData(), static_cast<std::size_t>(folded.size()));
        if (IsAscii(text)) lower = LowerCase(text, Buffer).value_or(std::string_view());
        return true;
    }

private:
    bool AsciiOnly;
    std::array<char, 64> Buffer{};  // longer than any name of the format
};

}  // namespace

bool IsAscii(std::string_view text)
{
    unsigned char any = 0;
    for (const char c : text) any |= static_cast<unsigned char>(c);
    return any < 0x80;
}

QString FormatFileNumber(double value) { return QString::fromStdString(GeneralFormat(value, 12, 12, '.', 1)); }

bool IsTextKey(std::string_view key)
{
    const int i = FindField(key);
    return i >= 0 && Fields()[i].Key == key && Fields()[i].Kind == fkText;
}

std::string PageTextOfEntry(const TFieldDef& field, std::string_view entry)
{
    if (IsTextKey(field.Key)) {
        if (entry.size() >= 2 && entry.front() == '"' && entry.back() == '"') entry = entry.substr(1, entry.size() - 2);
        return std::string(entry);
    }
    std::string text(entry);
    std::replace(text.begin(), text.end(), '.', DecimalSeparator());
    return text;
}

QString ProjectFileText(const TPageValues& pages)
{
    QString out;
    auto line = [&](const QString& text) { out += text + QStringLiteral("\r\n"); };
    auto entry = [&](const QString& key, const QString& value) { line(key + QLatin1Char('=') + OneLine(value)); };

    line(QStringLiteral("[Korvanta]"));
    entry(QStringLiteral("Version"), QStringLiteral("1.0"));
    line({});

    line(QStringLiteral("[Input]"));
    for (const TFieldDef& f : Fields()) {
        const TFieldValue& v = pages.Fields[f.Index];
        QString value;
        if (f.Kind == fkChoice) {
            value = v.Choice ? QString::number(*v.Choice) : v.Text;
        } else if (f.Kind == fkSwitch) {
            value = v.Switch ? QStringLiteral("1") : QStringLiteral("0");
        } else {
            value = IsTextKey(f.Key) ? QuotedText(OneLine(v.Text)) : v.Text;
            if (!IsTextKey(f.Key)) value.replace(QLatin1Char(','), QLatin1Char('.'));
        }
        entry(FromUtf8(f.Key), value);
    }
    line({});

    for (int k = 0; k < kLayerSets; ++k) {
        line(QStringLiteral("[Layers%1]").arg(k));
        const TLayerSet set = ReadLayerGrid(pages.Grids[k]);
        entry(QStringLiteral("Count"), QString::number(set.Count));
        for (int j = 0; j < set.Count; ++j) {
            const TLayer& layer = set.Items[static_cast<std::size_t>(j)];
            QString name = QString::fromStdString(layer.Name);
            name.replace(QLatin1Char('|'), QLatin1Char('/'));
            entry(QStringLiteral("L%1").arg(j), name + QLatin1Char('|') + FormatFileNumber(layer.d) +
                                                    QLatin1Char('|') + FormatFileNumber(layer.gamma) +
                                                    QLatin1Char('|') + FormatFileNumber(layer.g));
        }
        line({});
    }

    const std::vector<TRevision> revisions = ReadRevisionGrid(pages.Revisions);
    if (!revisions.empty()) {
        line(QStringLiteral("[Revisions]"));
        entry(QStringLiteral("Count"), QString::number(revisions.size()));
        auto part = [](const std::string& text) { return FromUtf8(text).replace(QLatin1Char('|'), QLatin1Char('/')); };
        for (std::size_t j = 0; j < revisions.size(); ++j)
            entry(QStringLiteral("R%1").arg(j), part(revisions[j].Mark) + QLatin1Char('|') + part(revisions[j].Date) +
                                                    QLatin1Char('|') + FromUtf8(revisions[j].Change));
        line({});
    }
    return out;
}

std::vector<TRevision> RevisionEntries(const TProjectEntries::TRevisionSection& section)
{
    const int n = std::clamp(ReadInteger(section.Count.value_or(std::string_view()), 0), 0, kMaxRevisions);
    std::vector<TRevision> rows;
    for (int j = 0; j < n; ++j) {
        std::string_view value = section.Items[static_cast<std::size_t>(j)].value_or(std::string_view());
        TRevision& r = rows.emplace_back();
        for (std::string* part : {&r.Mark, &r.Date}) {
            const std::size_t bar = value.find('|');
            *part = TrimBlanks(value.substr(0, bar));
            value = bar == std::string_view::npos ? std::string_view() : value.substr(bar + 1);
        }
        r.Change = TrimBlanks(value);
    }
    return rows;
}

int OverfullLayerSection(const TProjectEntries& entries)
{
    for (int k = 0; k < kLayerSets; ++k)
        if (ReadInteger(entries.Layers[static_cast<std::size_t>(k)].Count.value_or(std::string_view()), 0) > kMaxLayers)
            return k;
    return -1;
}

const std::vector<TWrittenSection>& WrittenSections()
{
    static const std::vector<TWrittenSection> sections = [] {
        // The sections of a new project are always written; a project with a
        // revision record also writes the sections only such a record needs.
        auto read = [](const TPageValues& pages) {
            std::vector<TWrittenSection> written;
            const std::string text = ProjectFileText(pages).toStdString();
            TProjectTokenizer tokens(text);
            TProjectLine line;
            while (tokens.Next(line)) {
                if (line.Section) written.push_back({std::string(line.Name), {}, false, false});
                else if (!written.empty()) written.back().Keys.emplace_back(line.Name);
            }
            return written;
        };
        const std::vector<TWrittenSection> always = read(TPageValues{});
        TPageValues recorded;
        recorded.Revisions = ShowRevisions({TRevision{"A", "1. 1. 2026.", "x"}});
        std::vector<TWrittenSection> written = read(recorded);
        for (TWrittenSection& section : written) {
            section.Table = std::find(section.Keys.begin(), section.Keys.end(), "Count") != section.Keys.end();
            // A table's rows are counted, not listed as its keys.
            if (section.Table) section.Keys = {"Count"};
            section.Optional = std::none_of(always.begin(), always.end(),
                                            [&](const TWrittenSection& a) { return a.Name == section.Name; });
        }
        return written;
    }();
    return sections;
}

namespace {

// The row number of a lower-case key of a table section: letters, then a
// decimal number without leading zeros ("l0", "l29"); -1 for any other key.
int RowOfLowerKey(std::string_view key)
{
    std::size_t digits = 0;
    while (digits < key.size() && key[digits] >= 'a' && key[digits] <= 'z') ++digits;
    const std::string_view number = key.substr(digits);
    if (digits == 0 || number.empty() || number.size() > 9 || (number.size() > 1 && number[0] == '0')) return -1;
    int row = 0;
    for (const char c : number) {
        if (c < '0' || c > '9') return -1;
        row = row * 10 + (c - '0');
    }
    return row;
}

// "[Name]".
std::string Bracketed(const std::string& name) { return "[" + name + "]"; }

// "a, b, c".
std::string Listed(const std::vector<std::string>& names)
{
    std::string text;
    for (const std::string& name : names) text += (text.empty() ? "" : ", ") + name;
    return text;
}

}  // namespace

TFileCheck CheckProjectText(std::string_view text)
{
    const std::vector<TWrittenSection>& written = WrittenSections();
    // What the file holds of each written section.
    struct TFound {
        bool Present = false;
        std::vector<bool> Keys;
        std::optional<std::string_view> Count;
        std::vector<int> Rows;
    };
    std::vector<TFound> found(written.size());
    // The written names in lower case, section by section: the name, then its keys.
    static const std::vector<std::vector<std::string>> lowerNames = [&] {
        auto lowered = [](std::string name) {
            for (char& c : name) c = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
            return name;
        };
        std::vector<std::vector<std::string>> all;
        for (const TWrittenSection& w : written) {
            all.push_back({lowered(w.Name)});
            for (const std::string& key : w.Keys) all.back().push_back(lowered(key));
        }
        return all;
    }();
    for (std::size_t s = 0; s < written.size(); ++s) found[s].Keys.assign(written[s].Keys.size(), false);

    TLowerName names(false);
    TProjectTokenizer tokens(text);
    TProjectLine line;
    std::string_view lower;
    int section = -1;             // the written section the lines belong to, -1 for another
    std::string lastSection;      // the name of the section of the last line, as written
    while (tokens.Next(line)) {
        names.Lower(line.Name, lower);
        if (line.Section) {
            section = -1;
            for (std::size_t s = 0; s < written.size(); ++s)
                if (!lower.empty() && lowerNames[s][0] == lower) section = static_cast<int>(s);
            lastSection = section >= 0 ? written[static_cast<std::size_t>(section)].Name : std::string(line.Name);
            if (section >= 0) found[static_cast<std::size_t>(section)].Present = true;
            continue;
        }
        if (section < 0 || lower.empty()) continue;
        const TWrittenSection& w = written[static_cast<std::size_t>(section)];
        TFound& f = found[static_cast<std::size_t>(section)];
        for (std::size_t k = 0; k < w.Keys.size(); ++k)
            if (!f.Keys[k] && lowerNames[static_cast<std::size_t>(section)][k + 1] == lower) {
                f.Keys[k] = true;
                if (w.Table && w.Keys[k] == "Count") f.Count = line.Value;
            }
        if (w.Table)
            if (const int row = RowOfLowerKey(lower); row >= 0) f.Rows.push_back(row);
    }

    TFileCheck check;
    const std::string damaged = "Projektna datoteka je oštećena: ";
    // A line cut short: the last one holds something, but no line end
    // follows it (a comment aside, whose end changes nothing).
    const std::size_t last = text.find_last_not_of(" \t\r\n");
    if (last != std::string_view::npos && text.find_first_of("\r\n", last) == std::string_view::npos) {
        const std::size_t start = text.find_last_of("\r\n", last);
        const std::string_view tail = TrimBlanks(text.substr(start == std::string_view::npos ? 0 : start + 1));
        if (!tail.starts_with(';')) {
            check.Damage = damaged + (lastSection.empty() ? std::string("završava usred retka.")
                                                          : "odjeljak " + Bracketed(lastSection) + " završava usred retka.");
            return check;
        }
    }
    // The sections whose entries are read, in the order written; the first,
    // [Korvanta], holds only the format's version, which nothing reads.
    // Every section a new project writes is always there: a file that lacks
    // one ended before it (without its layer sections a building would be
    // computed without its self-weight). A section only some projects write
    // (the revision record) may be missing.
    std::vector<std::string> missingSections, missingKeys;
    for (std::size_t s = 1; s < written.size(); ++s) {
        const TWrittenSection& w = written[s];
        const TFound& f = found[s];
        if (!f.Present) {
            if (!w.Optional) missingSections.push_back(Bracketed(w.Name));
            continue;
        }
        if (!missingSections.empty()) {
            check.Damage = damaged + "nema " + (missingSections.size() == 1 ? "odjeljka " : "odjeljaka ") +
                           Listed(missingSections) + ", a ima odjeljak " + Bracketed(w.Name) +
                           " koji se piše iza " + (missingSections.size() == 1 ? "njega." : "njih.");
            return check;
        }
        if (w.Table && !f.Count) {  // its rows cannot be told
            check.Damage = damaged + "odjeljak " + Bracketed(w.Name) + " nema ključa Count.";
            return check;
        }
        if (w.Table) {
            const int count = ReadInteger(*f.Count, 0);
            if (w.Name == "Revisions" && count > kMaxRevisions) {
                check.Damage = damaged + "odjeljak " + Bracketed(w.Name) + " ima više od " +
                               std::to_string(kMaxRevisions) + " redaka.";
                return check;
            }
            std::vector<int> rows = f.Rows;
            std::erase_if(rows, [&](int row) { return row >= count; });
            std::sort(rows.begin(), rows.end());
            rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
            if (count > 0 && static_cast<int>(rows.size()) < count) {
                check.Damage = damaged + "odjeljak " + Bracketed(w.Name) + " ima " + std::to_string(rows.size()) +
                               " od " + std::to_string(count) + (w.Name.starts_with("Layers") ? " slojeva." : " redaka.");
                return check;
            }
        }
        std::vector<std::string> keys;
        for (std::size_t k = 0; k < w.Keys.size(); ++k)
            if (!f.Keys[k]) keys.push_back(w.Keys[k]);
        if (!keys.empty())
            missingKeys.push_back((keys.size() == 1 ? "ključa " : "ključeva ") + Listed(keys) + " u odjeljku " +
                                  Bracketed(w.Name));
    }
    if (!missingSections.empty()) {
        check.Damage = damaged + (lastSection.empty() ? std::string() : "završava u odjeljku " + Bracketed(lastSection) + ": ") +
                       "nema " + (missingSections.size() == 1 ? "odjeljka " : "odjeljaka ") + Listed(missingSections) + ".";
        return check;
    }
    if (!missingKeys.empty()) {
        check.Missing = "Projektna datoteka nema ";
        for (std::size_t i = 0; i < missingKeys.size(); ++i) check.Missing += (i ? " ni " : "") + missingKeys[i];
        check.Missing += ".";
    }
    return check;
}

bool TProjectTokenizer::Next(TProjectLine& line)
{
    const std::size_t size = Text.size();
    while (!Ended) {
        std::size_t end = At;
        while (end < size && Text[end] != '\r' && Text[end] != '\n') ++end;
        const std::string_view text = TrimBlanks(Text.substr(At, end - At));
        if (end < size && Text[end] == '\r' && end + 1 < size && Text[end + 1] == '\n') ++end;
        At = end + 1;
        Ended = end >= size;

        if (text.empty() || text.front() == ';') continue;
        if (text.size() >= 2 && text.front() == '[' && text.back() == ']') {
            InSection = true;
            line = {true, TrimBlanks(text.substr(1, text.size() - 2)), {}};
            return true;
        }
        if (!InSection) continue;
        const std::size_t eq = text.find('=');
        if (eq == std::string_view::npos) continue;
        line = {false, TrimBlanks(text.substr(0, eq)), TrimBlanks(text.substr(eq + 1))};
        return true;
    }
    return false;
}

TCollected CollectEntries(std::string& text, TProjectEntries& entries, bool asciiNames)
{
    entries = {};
    enum { sOther, sInput, sLayers, sRevisions };
    int section = sOther, layers = 0, field = -1;
    bool known = false;
    TLowerName names(asciiNames);
    TProjectTokenizer tokens(text);
    TProjectLine line;
    std::string_view lower;
    while (tokens.Next(line)) {
        if (!line.Section && section == sOther) continue;  // keys of other sections are not looked at
        if (!names.Lower(line.Name, lower)) return cdNameBeyondAscii;
        if (line.Section) {
            section = sOther;
            if (lower == "input") section = sInput;
            if (lower == "revisions") section = sRevisions;
            for (int k = 0; k < kLayerSets; ++k)
                if (lower.size() == 7 && lower.starts_with("layers") && lower[6] == '0' + k)
                    section = sLayers, layers = k;
            known = known || section != sOther || lower == "korvanta";
            continue;
        }
        if (lower.empty()) continue;
        std::optional<std::string_view>* slot = nullptr;
        if (section == sInput) {
            if (const int f = FieldOfLowerKey(lower, field); f >= 0) {
                field = f;
                slot = &entries.Fields[static_cast<std::size_t>(f)];
            }
        } else if (section == sRevisions) {
            if (lower == "count") slot = &entries.Revisions.Count;
            else if (const int j = LayerOfLowerKey(lower, 'r'); j >= 0) slot = &entries.Revisions.Items[static_cast<std::size_t>(j)];
        } else if (lower == "count") {
            slot = &entries.Layers[static_cast<std::size_t>(layers)].Count;
        } else if (const int j = LayerOfLowerKey(lower); j >= 0) {
            slot = &entries.Layers[static_cast<std::size_t>(layers)].Items[static_cast<std::size_t>(j)];
        }
        if (!slot || slot->has_value()) continue;  // the first entry of a key wins
        // Control characters other than the tab become blanks, as the writer
        // writes them: what a file shows is what saving it again keeps.
        char* const value = text.data() + (line.Value.data() - text.data());
        for (std::size_t i = 0; i < line.Value.size(); ++i)
            if (static_cast<unsigned char>(value[i]) < 0x20 && value[i] != '\t') value[i] = ' ';
        *slot = line.Value;
    }
    return known ? cdProject : cdNoProject;
}

}  // namespace kv
