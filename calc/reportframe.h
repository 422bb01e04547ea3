// What frames the report lines in a finished document (the Word report and
// the paginated page layout alike): the title page, the running header and
// the signature block.
#pragma once

#include <array>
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

// Who, what and which version: the identification a submitted report
// carries, each with its input field key and label (the page "Opći podaci"
// shows these fields with these labels) and its member of TInput.
struct TIdentificationField {
    std::string_view Key;
    std::string_view Label;
    std::string TInput::*Member;
};
inline constexpr std::array<TIdentificationField, 6> kIdentificationFields{{
    {"Investor", "Investitor", &TInput::Investor},
    {"Designer", "Projektant (tvrtka)", &TInput::Designer},
    {"Engineer", "Odgovorna osoba i broj ovlaštenja", &TInput::Engineer},
    {"ProjectNo", "Broj projekta (T.D.)", &TInput::ProjectNo},
    {"Phase", "Razina razrade", &TInput::Phase},
    {"Revision", "Revizija", &TInput::Revision},
}};

// The data table of the title page, header row first: pairs of label and
// value ("Građevina", the project name); the location and each
// identification field only when entered. `date` is the day of the export as
// it prints ("16.12.2026.").
std::vector<std::pair<std::string, std::string>> ReportTitleRows(const TInput& input, std::string_view date,
                                                                  std::string_view programTitle);

// The running header of every page after the title page; the project number
// joins it when entered.
std::string ReportHeaderText(std::string_view projectName, std::string_view programTitle,
                             std::string_view projectNo = {});

// The signature block that ends the report, right-aligned, line by line:
// "Izradio:" with the responsible engineer when entered, the signature line,
// and the place and date.
std::vector<std::string> ReportSignatureLines(const TInput& input, std::string_view date);

}  // namespace kv
