// The results record as JSON: every field under its own name, in storage
// order; numbers in their shortest form that reads back as the same double.
// After the record's fields, "Warnings": the scope notes of the calculation
// as objects {"code", "text"}, the text with its symbols as characters
// ("4·TC", "h ≥ 100 m"); an empty array when there are none.
#pragma once

#include <string>
#include <vector>

#include "calc/results.h"
#include "calc/scope.h"

namespace kv {

std::string ResultsToJson(const TResults& results, const std::vector<TScopeNote>& warnings = {});
// The same JSON on one line, without a line end, appended to out: every line
// break of ResultsToJson with the indentation after it left out.
void AppendResultsJsonLine(std::string& out, const TResults& results, const std::vector<TScopeNote>& warnings = {});

// A number as the JSON holds it: its shortest form, "null" when not finite.
std::string JsonNumber(double x);

// A text as a JSON string, quotes and escapes included.
std::string JsonString(const std::string& text);

}  // namespace kv
