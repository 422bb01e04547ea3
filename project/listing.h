// The input as appendix A of the report lists it, and the report with its
// appendices: what the window, korvanta-cli and every other caller that
// writes a report calls.
#pragma once

#include "calc/appendix.h"
#include "calc/calculate.h"

namespace kv {

// The input pages as appendix A lists them, from the field table: each field
// with its label and unit typeset as the report writes them (Greek letters,
// degrees, powers), the report's symbol of a number, its value as the
// calculation uses it (a number with the report's decimals, the option text
// of a choice, "da" / "ne" for a switch).
TInputListing InputListing(const TInput& input);

// Calculate with the input appendix: the whole report of `input`.
void CalculateReport(const TInput& input, TResults& results, TReportLines& lines);

// Appends "Prilog E. Izmjene u odnosu na prethodnu reviziju" to the report
// of `input`: every input whose value differs from the previous revision's
// (label, old, new; the layers of the build-ups row by row), and the main
// results that changed (qp, Fw of each wind direction, T1, Fb, the design
// loads of the combinations, NEd, the basement wall's resultants) with old,
// new and the change in %. Inputs compare to the last digit typed, results
// as the report prints them.
void AppendChangesAppendix(const TInput& previous, const TResults& previousResults, const TInput& input,
                           const TResults& results, TReportLines& lines);

}  // namespace kv
