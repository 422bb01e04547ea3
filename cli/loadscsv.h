// The storey load cases as one CSV table, for import into frame programs.
#pragma once

#include <string>

#include "calc/modelloads.h"

namespace kv {

// A header row with units, then one row per load case given per level and
// per level of it, from the base (level 0, z = 0) up: level, z, case, Fx,
// Fy, Fz, Mz. Numbers with "." as the decimal point, whatever the report's
// separator, in the shortest form that reads back as the same value.
std::string LoadCasesCsv(const TModelLoads& loads);

}  // namespace kv
