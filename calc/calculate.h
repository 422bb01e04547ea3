// The load calculation: one call validates the input, computes every load
// chapter into the results record and, when given a line list, writes the
// report.
#pragma once

#include "appendix.h"
#include "error.h"
#include "input.h"
#include "report.h"
#include "results.h"

namespace kv {

// Resets Results (and clears *Lines), validates Input and computes. The
// report ends with the appendices: A when the caller lists the input pages
// (Listing), B always. Invalid input throws TKvError (a failed input check
// TFieldError, naming the field) with its message; Results then stays all
// zero with Valid false and *Lines stays empty. Two calls with the same input give the
// same record and the same lines.
void Calculate(const TInput& Input, TResults& Results, TReportLines* Lines = nullptr,
               const TInputListing* Listing = nullptr);

// The roof angle every step uses: RoofAngle, or 0 for a flat roof [degrees].
double EffectiveRoofAngle(const TInput& Input);

}  // namespace kv
