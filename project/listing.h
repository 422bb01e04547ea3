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

// Appends "Prilog E. Izmjene u odnosu na prethodnu reviziju" to the report
// of `input`: every input whose value differs from the previous revision's
// (label, old, new; the layers of the build-ups row by row), and the main
// results that changed (qp, Fw of each wind direction, T1, Fb, the design
// loads of the combinations, NEd, the basement wall's resultants) with old,
// new and the change in %. Values compare as the report prints them.
void AppendChangesAppendix(const TInput& previous, const TResults& previousResults, const TInput& input,
                           const TResults& results, TReportLines& lines);

}  // namespace kv
