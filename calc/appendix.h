// The two appendices after the closing note: the input as the calculation
// used it (appendix A) and the loads of each storey level as a structural
// model takes them (appendix B).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "calc/blocks.h"
#include "calc/report.h"
#include "calc/results.h"
#include "calc/scope.h"

namespace kv {

// Appendix A is listed from the input pages, which the calculation does not
// know: the caller describes them (page by page, each field's label, symbol,
// value as used and unit; "-" where a field has no symbol or unit).
struct TListedField {
    std::string Label, Symbol, Value, Unit;
    bool EnteredText = false;  // Value is text the user typed, printed as entered
};
struct TListedPage {
    std::string Caption;
    std::vector<TListedField> Fields;
};
using TInputListing = std::vector<TListedPage>;

// "Prilog A. Ulazni podaci": a table of each page that has fields.
void WriteInputAppendix(const TInputListing& listing, TReport& w);

// "Prilog B. Opterećenja po etažama": per storey level from the top down its
// height, seismic weight, seismic force, storey shear and the wind force of
// each computed direction, and a UKUPNO row of the column sums; under its
// heading the warnings of the scope notes that concern the seismic or the
// wind values.
void WriteLevelAppendix(const TResults& r, const TScopeNotes& notes, TReport& w);

// Whether a scope note concerns the values of "Prilog B" (and of the
// workbook's sheet of storey loads): the seismic or the wind values.
bool ConcernsLevelLoads(const TScopeNote& note);

// Where the appendices begin among the report's blocks: the first chapter
// heading "Prilog ...". The report proper, which the signature block closes,
// ends before it. The number of blocks when the report has no appendix.
std::size_t AppendicesFrom(const std::vector<TReportBlock>& blocks);

}  // namespace kv
