// The load calculation: one call validates the input, computes every load
// chapter into the results record and, when given a line list, writes the
// report.
#pragma once

#include <stdexcept>
#include <string>

#include "input.h"
#include "report.h"
#include "results.h"

namespace kv {

// The one error type of the program's libraries: its message is the exact
// Croatian text shown to the engineer.
class TKvError : public std::runtime_error {
public:
    explicit TKvError(const std::string& message) : std::runtime_error(message) {}
};

// Resets Results (and clears *Lines), validates Input and computes. Invalid
// input throws TKvError with its message; Results then stays all zero with
// Valid false and *Lines stays empty. Two calls with the same input give the
// same record and the same lines.
void Calculate(const TInput& Input, TResults& Results, TReportLines* Lines = nullptr);

// The roof angle every step uses: RoofAngle, or 0 for a flat roof [degrees].
double EffectiveRoofAngle(const TInput& Input);

}  // namespace kv
