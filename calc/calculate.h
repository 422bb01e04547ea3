// The load calculation: one call validates the input, computes every load
// chapter into the results record and, when given a line list, writes the
// report.
#pragma once

#include <string>

#include "appendix.h"
#include "error.h"
#include "input.h"
#include "report.h"
#include "results.h"

namespace kv {

// Resets Results (and clears *Lines), validates Input and computes. The
// report ends with the appendices: A when the caller lists the input pages
// (Listing), B always. Invalid input throws TKvError (a failed input check
// TFieldError, naming the field or the layer cell) with its message; Results then stays all
// zero with Valid false and *Lines stays empty. Two calls with the same input give the
// same record and the same lines. With Numbers, the report notes there the
// exact value of each number of its tables (TReport).
void Calculate(const TInput& Input, TResults& Results, TReportLines* Lines = nullptr,
               const TInputListing* Listing = nullptr, TTableNumbers* Numbers = nullptr);

// The message of the layer check that failed at `cell` (a negative d, gamma
// or g: columns 1 to 3), naming the build-up's table and row `row` from 1.
// Calculate gives the layer's place in its set as the row; a table that
// shows blank rows between the layers names the row it shows.
std::string LayerCheckMessage(const TLayerCell& cell, int row);

// The roof angle every step uses: RoofAngle, or 0 for a flat roof [degrees].
double EffectiveRoofAngle(const TInput& Input);

// The depth to which the cross-section of the building (figure 1) draws the
// basement wall: its height Hb, or 7 % of the height to the top of the roof
// where Hb is less (under a tower the basement would shrink to a line); the
// figure is then not to scale below ground and its caption says so [m].
// 0 without a basement.
double ShownBasementDepth(const TInput& in, const TResults& r);

}  // namespace kv
