#include "calc/reportframe.h"

namespace kv {

std::vector<std::pair<std::string, std::string>> ReportTitleRows(const TInput& input, std::string_view date,
                                                                  std::string_view programTitle)
{
    return {
        {"Podatak", "Vrijednost"},
        {"Građevina", input.ProjectName},
        {"Lokacija", input.Location},
        {"Datum", std::string(date)},
        {"Norme", "HRN EN 1990, HRN EN 1991-1-1/-1-3/-1-4/-1-5, HRN EN 1997-1, HRN EN 1998-1/-5"},
        {"Program", std::string(programTitle)},
    };
}

std::string ReportHeaderText(std::string_view projectName, std::string_view programTitle)
{
    std::string text(projectName);
    text.append("  |  Analiza opterećenja  |  ").append(programTitle);
    return text;
}

}  // namespace kv
