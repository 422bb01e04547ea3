// Typical input of the three building types, the starting point of a new project.
#pragma once

#include "input.h"

namespace kv {

// Fills Input with the typical values and layer build-ups of building type
// Type: 0 family house, 1 multi-storey building, any other value a hall.
// BuildType receives Type itself; a non-empty ProjectName, the location and
// the identification fields (Investor ... IssueDate) are never touched.
void ApplyBuildingDefaults(TInput& Input, std::int32_t Type);

}  // namespace kv
