// The input as appendix A of the report lists it, and the report with its
// appendices: what the window, korvanta-cli and every other caller that
// writes a report calls.
#pragma once

#include "calc/appendix.h"
#include "calc/calculate.h"

namespace kv {

// The input pages as appendix A lists them, from the field table: each field
// with its label, its key as symbol (number fields), its value as the
// calculation uses it (numbers as the pages show them, the option text of a
// choice, "da" / "ne" for a switch) and its unit.
TInputListing InputListing(const TInput& input);

// Calculate with the input appendix: the whole report of `input`.
void CalculateReport(const TInput& input, TResults& results, TReportLines& lines);

}  // namespace kv
