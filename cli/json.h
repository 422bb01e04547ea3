// The results record as JSON: every field under its own name, in storage
// order; numbers in their shortest form that reads back as the same double.
#pragma once

#include <string>

#include "calc/results.h"

namespace kv {

std::string ResultsToJson(const TResults& results);

// A text as a JSON string, quotes and escapes included.
std::string JsonString(const std::string& text);

}  // namespace kv
