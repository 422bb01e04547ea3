// The load calculation: one call validates the input, computes every load
// chapter into the results record and, when given a line list, writes the
// report.
#pragma once

#include <stdexcept>
#include <string>
#include <utility>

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

// A failed input check: the message, and the key of the first input field
// that breaks the rule (an input record member name, e.g. "hs"), so that the
// window can show that field.
class TInputError : public TKvError {
public:
    TInputError(const std::string& message, std::string field) : TKvError(message), FieldKey(std::move(field)) {}
    const std::string& Field() const { return FieldKey; }

private:
    std::string FieldKey;
};

// Resets Results (and clears *Lines), validates Input and computes. Invalid
// input throws TKvError (a failed input check TInputError) with its message; Results then stays all zero with
// Valid false and *Lines stays empty. Two calls with the same input give the
// same record and the same lines.
void Calculate(const TInput& Input, TResults& Results, TReportLines* Lines = nullptr);

// The roof angle every step uses: RoofAngle, or 0 for a flat roof [degrees].
double EffectiveRoofAngle(const TInput& Input);

}  // namespace kv
