#include "calc/reportframe.h"

#include <cctype>
#include <charconv>

namespace kv {
namespace {

constexpr std::string_view kStandards =
    "HRN EN 1990, HRN EN 1991-1-1/-1-3/-1-4/-1-5, HRN EN 1997-1, HRN EN 1998-1/-5";
constexpr std::string_view kSignatureRule = "______________________________";
constexpr std::string_view kHeaderSeparator = "  |  ";

std::string_view Trimmed(std::string_view s)
{
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

// "17.12.2026", "17. 12. 2026." and the like as day, month and year.
bool ReadDate(std::string_view text, int& day, int& month, int& year)
{
    int parts[3] = {0, 0, 0};
    for (int i = 0; i < 3; ++i) {
        text = Trimmed(text);
        const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), parts[i]);
        if (ec != std::errc() || end == text.data()) return false;
        text.remove_prefix(static_cast<std::size_t>(end - text.data()));
        text = Trimmed(text);
        if (i < 2 && !text.starts_with('.')) return false;
        if (!text.empty() && text.front() == '.') text.remove_prefix(1);
    }
    day = parts[0], month = parts[1], year = parts[2];
    return Trimmed(text).empty() && day >= 1 && day <= 31 && month >= 1 && month <= 12 && year >= 1000 && year <= 9999;
}

// "T.D. 27/2024", "TD 27/2024" and "T. D. 27/2024" as "27/2024".
std::string_view WithoutTdPrefix(std::string_view number)
{
    std::string_view rest = Trimmed(number);
    bool dotted = false;  // a dot after the D ends the prefix ("T.D.12/2026")
    for (char letter : {'t', 'd'}) {
        rest = Trimmed(rest);
        if (rest.empty() || std::tolower(static_cast<unsigned char>(rest.front())) != letter) return Trimmed(number);
        rest.remove_prefix(1);
        dotted = !rest.empty() && rest.front() == '.';
        if (dotted) rest.remove_prefix(1);
    }
    // "TDK-12" and "TD12" are numbers of their own, not prefixed ones.
    if (!dotted && !rest.empty() && std::isalnum(static_cast<unsigned char>(rest.front()))) return Trimmed(number);
    return Trimmed(rest);
}

// The text without its last UTF-8 character.
void DropLastCharacter(std::string& text)
{
    while (!text.empty() && (static_cast<unsigned char>(text.back()) & 0xC0) == 0x80) text.pop_back();
    if (!text.empty()) text.pop_back();
}

}  // namespace

std::string ReportDate(int day, int month, int year)
{
    return std::to_string(day) + ". " + std::to_string(month) + ". " + std::to_string(year) + ".";
}

std::string IssueDateText(const TInput& input, std::string_view today)
{
    const std::string_view typed = Trimmed(input.IssueDate);
    if (typed.empty()) return std::string(today);
    int day = 0, month = 0, year = 0;
    return ReadDate(typed, day, month, year) ? ReportDate(day, month, year) : std::string(typed);
}

std::vector<std::pair<std::string, std::string>> ReportTitleRows(const TInput& input, std::string_view today,
                                                                  std::string_view programTitle)
{
    std::vector<std::pair<std::string, std::string>> rows{{"Podatak", "Vrijednost"}};
    auto row = [&](std::string_view label, const std::string& value, bool required = false) {
        if (required || !Trimmed(value).empty()) rows.emplace_back(std::string(label), value);
    };
    row("Investitor", input.Investor);
    row("Građevina", input.ProjectName, true);
    row("Lokacija", input.Location);
    row("Zajednička oznaka projekta (ZOP)", input.Zop, true);
    row("Projektant (tvrtka)", input.Designer);
    row("Sjedište i OIB tvrtke", input.FirmSeat);
    row("Strukovna odrednica", input.Discipline);
    row("Razina razrade", input.Phase);
    row("Broj projekta (T.D.)", input.ProjectNo, true);
    row("Broj i naziv mape", input.Folder);
    row("Revizija", input.Revision);
    row("Projektant (ime, prezime, broj ovlaštenja)", input.Engineer, true);
    row("Direktor (odgovorna osoba tvrtke)", input.Director);
    std::string issued = std::string(Trimmed(input.IssuePlace));
    if (!issued.empty()) issued += ", ";
    row("Mjesto i datum izdavanja", issued + IssueDateText(input, today), true);
    row("Norme", std::string(kStandards));
    row("Program", std::string(programTitle));
    return rows;
}

std::vector<std::string> MissingTitleFields(const TInput& input)
{
    std::vector<std::string> missing;
    if (Trimmed(input.Zop).empty()) missing.emplace_back("ZOP");
    if (Trimmed(input.Engineer).empty()) missing.emplace_back("projektant");
    if (Trimmed(input.ProjectNo).empty()) missing.emplace_back("broj projekta");
    if (Trimmed(input.IssueDate).empty()) missing.emplace_back("datum izdavanja");
    return missing;
}

std::string MissingTitleFieldsWarning(const TInput& input)
{
    const std::vector<std::string> missing = MissingTitleFields(input);
    if (missing.empty()) return {};
    std::string text = "Naslovna stranica: ";
    text += missing.size() == 1 ? "nije upisan " : "nisu upisani ";
    for (std::size_t i = 0; i < missing.size(); ++i) text += (i > 0 ? ", " : "") + missing[i];
    if (Trimmed(input.IssueDate).empty()) text += " (ispisan je današnji datum)";
    return text + ".";
}

std::array<std::vector<std::string>, 2> TitleSignatureColumns(const TInput& input)
{
    auto column = [](std::string_view role, std::string_view name, std::string_view what) {
        return std::vector<std::string>{std::string(role), std::string(Trimmed(name)), "", "", "",
                                        std::string(kSignatureRule), std::string(what)};
    };
    return {column("Projektant:", input.Engineer, "(potpis i pečat)"),
            column("Direktor:", input.Director, "(potpis i pečat tvrtke)")};
}

std::vector<std::array<std::string, 3>> RevisionRows(const TInput& input)
{
    if (input.Revisions.empty()) return {};
    std::vector<std::array<std::string, 3>> rows{{"Oznaka", "Datum", "Opis izmjene"}};
    for (const TRevision& r : input.Revisions) rows.push_back({r.Mark, r.Date, r.Change});
    return rows;
}

std::string ReportHeaderText(std::string_view projectName, std::string_view programTitle, std::string_view projectNo)
{
    return ReportHeaderText(projectName, programTitle, projectNo, {}, 0);
}

std::string ReportHeaderText(std::string_view projectName, std::string_view programTitle, std::string_view projectNo,
                             const std::function<double(std::string_view)>& width, double maxWidth)
{
    std::string number(WithoutTdPrefix(projectNo));
    // A number too long for half the header is shortened as a name is, so
    // that the name keeps its place.
    if (width && !number.empty() && width("T.D. " + number) > maxWidth / 2) {
        while (!number.empty() && width("T.D. " + number + "…") > maxWidth / 2) DropLastCharacter(number);
        number = std::string(Trimmed(number)) + "…";
    }
    std::string rest;
    if (!number.empty()) rest.append(kHeaderSeparator).append("T.D. ").append(number);
    rest.append(kHeaderSeparator).append("Analiza opterećenja").append(kHeaderSeparator).append(programTitle);
    std::string name(Trimmed(projectName));
    if (!width || width(name + rest) <= maxWidth) return name + rest;
    while (!name.empty() && width(name + "…" + rest) > maxWidth) DropLastCharacter(name);
    name = std::string(Trimmed(name));
    return name.empty() ? rest.substr(kHeaderSeparator.size()) : name + "…" + rest;
}

std::vector<std::string> ReportSignatureLines(const TInput& input, std::string_view today)
{
    std::vector<std::string> lines{"Projektant:"};
    if (!Trimmed(input.Engineer).empty()) lines.emplace_back(Trimmed(input.Engineer));
    lines.emplace_back();
    lines.emplace_back(kSignatureRule);
    lines.emplace_back();
    lines.emplace_back("Direktor:");
    if (!Trimmed(input.Director).empty()) lines.emplace_back(Trimmed(input.Director));
    lines.emplace_back();
    lines.emplace_back(kSignatureRule);
    lines.emplace_back();
    std::string place = "Mjesto i datum: ";
    if (!Trimmed(input.IssuePlace).empty()) place.append(Trimmed(input.IssuePlace)).append(", ");
    lines.push_back(place.append(IssueDateText(input, today)));
    return lines;
}

}  // namespace kv
