#include "calc/reportframe.h"

namespace kv {

std::vector<std::pair<std::string, std::string>> ReportTitleRows(const TInput& input, std::string_view date,
                                                                  std::string_view programTitle)
{
    std::vector<std::pair<std::string, std::string>> rows{
        {"Podatak", "Vrijednost"},
        {"Građevina", input.ProjectName},
    };
    if (!input.Location.empty()) rows.emplace_back("Lokacija", input.Location);
    for (const TIdentificationField& f : kIdentificationFields)
        if (!(input.*f.Member).empty()) rows.emplace_back(std::string(f.Label), input.*f.Member);
    rows.emplace_back("Datum", std::string(date));
    rows.emplace_back("Norme", "HRN EN 1990, HRN EN 1991-1-1/-1-3/-1-4/-1-5, HRN EN 1997-1, HRN EN 1998-1/-5");
    rows.emplace_back("Program", std::string(programTitle));
    return rows;
}

std::string ReportHeaderText(std::string_view projectName, std::string_view programTitle, std::string_view projectNo)
{
    std::string text(projectName);
    if (!projectNo.empty()) text.append("  |  T.D. ").append(projectNo);
    text.append("  |  Analiza opterećenja  |  ").append(programTitle);
    return text;
}

std::vector<std::string> ReportSignatureLines(const TInput& input, std::string_view date)
{
    std::vector<std::string> lines{"Izradio:"};
    if (!input.Engineer.empty()) lines.push_back(input.Engineer);
    lines.emplace_back();
    lines.emplace_back("______________________________");
    lines.emplace_back();
    std::string place = "Mjesto i datum: ";
    if (!input.Location.empty()) place.append(input.Location).append(", ");
    lines.push_back(place.append(date));
    return lines;
}

}  // namespace kv
