#include "cli/loadscsv.h"

#include "cli/json.h"

namespace kv {

std::string LoadCasesCsv(const TModelLoads& loads)
{
    std::string csv = "level,z [m],case,Fx [kN],Fy [kN],Fz [kN],Mz [kNm]\n";
    for (const TLoadCase& c : loads.Cases)
        for (std::size_t j = 0; j < c.Levels.size(); ++j) {
            const TCaseLevel& l = c.Levels[j];
            const double z = j == 0 || j > loads.Storeys.size() ? 0.0 : loads.Storeys[j - 1].z;
            csv += std::to_string(j) + "," + JsonNumber(z) + "," + c.Code + "," + JsonNumber(l.Fx) + "," +
                   JsonNumber(l.Fy) + "," + JsonNumber(l.Fz) + "," + JsonNumber(l.Mz) + "\n";
        }
    return csv;
}

}  // namespace kv
