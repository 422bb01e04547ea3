// What frames the report lines in a finished document (the Word report and
// the paginated page layout alike): the title page as the Croatian
// regulation on the content of projects asks for it, the revision record,
// the running header and the signature block.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "calc/input.h"

namespace kv {

// The big title of the title page.
inline constexpr std::string_view kReportTitle = "ANALIZA OPTEREĆENJA";
// The heading of the contents page.
inline constexpr std::string_view kContentsTitle = "Sadržaj";
// The heading of the page of the revision record after the title page.
inline constexpr std::string_view kRevisionsTitle = "Evidencija revizija";
// The discipline a new project starts with.
inline constexpr std::string_view kDefaultDiscipline = "Građevinski projekt";

// Who, what and which version: the identification a submitted report
// carries, each with its input field key and label (the page "Opći podaci"
// shows these fields with these labels, in this order) and its member of
// TInput.
struct TIdentificationField {
    std::string_view Key;
    std::string_view Label;
    std::string TInput::*Member;
};
inline constexpr std::array<TIdentificationField, 13> kIdentificationFields{{
    {"Investor", "Investitor", &TInput::Investor},
    {"Designer", "Projektant (tvrtka)", &TInput::Designer},
    {"FirmSeat", "Sjedište i OIB tvrtke", &TInput::FirmSeat},
    {"Director", "Direktor (odgovorna osoba tvrtke)", &TInput::Director},
    {"Engineer", "Projektant (ime, prezime, broj ovlaštenja)", &TInput::Engineer},
    {"Zop", "ZOP (zajednička oznaka projekta)", &TInput::Zop},
    {"ProjectNo", "Broj projekta (T.D.)", &TInput::ProjectNo},
    {"Folder", "Broj i naziv mape", &TInput::Folder},
    {"Discipline", "Strukovna odrednica", &TInput::Discipline},
    {"Phase", "Razina razrade", &TInput::Phase},
    {"Revision", "Revizija", &TInput::Revision},
    {"IssuePlace", "Mjesto izdavanja", &TInput::IssuePlace},
    {"IssueDate", "Datum izdavanja", &TInput::IssueDate},
}};

// Whether the key is one of kIdentificationFields. A project file without
// such an entry (written before the field existed) leaves it empty rather
// than another project's or a new project's value.
constexpr bool IsIdentificationKey(std::string_view key)
{
    for (const TIdentificationField& f : kIdentificationFields)
        if (f.Key == key) return true;
    return false;
}

// A date as the report writes it: "17. 12. 2026.".
std::string ReportDate(int day, int month, int year);

// The date the document is issued on: the typed "Datum izdavanja" (a date
// typed as "17.12.2026" or "17. 12. 2026." written as ReportDate, anything
// else as typed), or `today` (ReportDate) when none is typed.
std::string IssueDateText(const TInput& input, std::string_view today);

// The data table of the title page, header row first: pairs of label and
// value in the order the regulation lists them (investor, building,
// location, ZOP, firm with its seat and OIB, discipline, phase, project and
// folder numbers, revision, designer, director, place and date), then the
// standards and the program. A field left empty is left out, except the
// required ones (MissingTitleFields), which keep their row with an empty
// value to be filled in by hand.
std::vector<std::pair<std::string, std::string>> ReportTitleRows(const TInput& input, std::string_view today,
                                                                  std::string_view programTitle);

// The labels of the required title page fields left empty: "ZOP",
// "projektant", "broj projekta", "datum izdavanja".
std::vector<std::string> MissingTitleFields(const TInput& input);
// The one warning that lists them ("Naslovna stranica: nisu upisani ZOP,
// projektant. ..."), empty when none is missing.
std::string MissingTitleFieldsWarning(const TInput& input);

// The two signatures under the title page's table, side by side: the
// designer's and the director's, each as its lines (role, name, room for
// the signature and the stamp, the signature line, what signs there).
std::array<std::vector<std::string>, 2> TitleSignatureColumns(const TInput& input);

// The revision record's table, header row first ("Oznaka;Datum;Opis
// izmjene"), one row a revision; empty when the project has none.
std::vector<std::array<std::string, 3>> RevisionRows(const TInput& input);

// The running header of every page after the title page: the project name,
// "T.D. " and the project number when entered (a number that already starts
// with "T.D." gets no second one), the report and the program, joined by
// "  |  ". With a measure, a name too long for `maxWidth` is shortened with
// "…", the separators and the rest kept whole; a number wider than half of
// `maxWidth` is shortened so too.
std::string ReportHeaderText(std::string_view projectName, std::string_view programTitle,
                             std::string_view projectNo = {});
std::string ReportHeaderText(std::string_view projectName, std::string_view programTitle, std::string_view projectNo,
                             const std::function<double(std::string_view)>& width, double maxWidth);

// The signature block that ends the report, right-aligned, line by line:
// "Projektant:" with the designer (name and licence number), the signature
// line, "Direktor:" with the director, the signature line, and "Mjesto i
// datum: " with the place and the date of issue.
std::vector<std::string> ReportSignatureLines(const TInput& input, std::string_view today);

}  // namespace kv
