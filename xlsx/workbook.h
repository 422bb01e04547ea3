// The results of a calculation as an Excel workbook (.xlsx):
//   - one sheet per table of the report, named after the heading it stands
//     under ("5.2-1 Smjer θ = 0°", "A.3 Snijeg (S)": the heading's number,
//     the table's count under it when it has several, the title cut at a
//     word boundary), at most 31 characters and unique; the header row bold,
//     frozen and filtered, the texts typeset ("kN/m²", "°C"), every number a
//     numeric cell holding the value the report rounded, shown with the
//     decimals the report prints; a cell of several numbers ("+36,5 / -5,0")
//     spread over as many columns;
//   - "Etaže": one row per storey level, from the top as in the report's
//     table: height, seismic weight, lateral force, storey shear and the
//     wind force of each computed direction;
//   - "Zid": the 101 stations of the basement wall, when there is one;
//   - "Slučajevi", "Kombinacije", "Rezultati": the load cases for the model
//     per level, the combinations as factors of the cases, and every scalar
//     result of the report with its symbol, unit and chapter;
//   - "Projekt": the identification of the project and the program.
// Units stand in the header cells. The file's properties give the project
// name as its title and the program with its version as its author.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "calc/input.h"
#include "calc/report.h"
#include "calc/results.h"

namespace kv {

// What a workbook is made of: the report with the exact values of its table
// numbers (Calculate with Numbers), and the record it was written from.
struct TWorkbookSource {
    const TReportLines& Lines;
    const TTableNumbers& Numbers;
    const TInput& Input;
    const TResults& Results;
};

// The bytes of the workbook, for a file written whole or not at all to
// `target`; the library's working files go beside it (TScratchFile). Numbers
// that the record does not hold are read from the report's text with the
// decimal separator in force (DecimalSeparator()). Throws TKvError when the
// workbook cannot be made.
std::string WorkbookBytes(const TWorkbookSource& source, const std::string& target);

// The same for `input`: calculated again with its whole report (the input
// appendix included), which gives the lines and the record of any earlier
// calculation of the same input. Throws TKvError also when the input is rejected.
std::string WorkbookBytes(const TInput& input, const std::string& target);

// --- Parts, open to tests --------------------------------------------------

// The numbers of the cell [begin, end) of a table row `line`: one number or
// several joined by " / ", each optionally led by "+"; the value noted in
// `numbers` (those of this line) where one covers it exactly, else the
// number as FormatNum prints it with `separator`. Empty for a cell that
// holds anything else, and for an empty cell.
std::vector<TNum> CellNumbers(std::string_view line, std::size_t begin, std::size_t end,
                              std::span<const TTableNumber> numbers, char separator);

// A sheet name of at most 31 characters for `number` and `title` (UTF-8):
// "number title" with the characters Excel forbids in sheet names replaced
// by "-", and when too long the title cut at a word boundary, without a
// parenthesis it leaves open or a dangling separator.
std::string SheetTitle(std::string_view number, std::string_view title);

}  // namespace kv
