// The results of a calculation as an Excel workbook (.xlsx):
//   - one sheet per table of the report, named after the heading it stands
//     under and its place there ("5.2-1 Smjer θ = 0°"), at most 31
//     characters and unique; its header row bold and frozen, every number
//     a numeric cell shown with the decimals the report prints, texts as
//     texts, symbols typeset;
//   - "Etaže": one row per storey level, from the top as in the report's
//     table: height, seismic weight, lateral force, storey shear and the
//     wind force of each computed direction;
//   - "Zid": the 101 stations of the basement wall, when there is one;
//   - "Projekt": the identification of the project and the program.
// Units stand in the header cells.
#pragma once

#include <string>

#include "calc/input.h"
#include "calc/report.h"
#include "calc/results.h"

namespace kv {

// The bytes of the workbook, for a file written whole or not at all. The
// numbers of the report tables are read with the decimal separator set when
// the report was written (DecimalSeparator()). Throws TKvError when the
// workbook cannot be made.
std::string WorkbookBytes(const TReportLines& lines, const TInput& input, const TResults& results);

}  // namespace kv
