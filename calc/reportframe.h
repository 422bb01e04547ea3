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

// The data table of the title page, header row first: pairs of label and
// value ("Građevina", the project name). `date` is the day of the export as
// it prints ("16.12.2026.").
std::vector<std::pair<std::string, std::string>> ReportTitleRows(const TInput& input, std::string_view date,
                                                                  std::string_view programTitle);

// The running header of every page after the title page.
std::string ReportHeaderText(std::string_view projectName, std::string_view programTitle);

// The signature block that ends the report, right-aligned, line by line.
inline constexpr std::array<std::string_view, 3> kSignatureLines{"Izradio:", "", "______________________________"};

}  // namespace kv
