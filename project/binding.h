// Numbers in the edits, and the binding between the pages and TInput.
//
// Errors are TKvError (calc/error.h) carrying the Croatian message; a number
// field that does not hold a number throws TFieldError naming its key, as a
// failed input check of the calculation does, which tells the window which
// field to show and focus (FieldByKey(Field()).Page is its page).
//
// Two paths lead from a project file to a record, and they must agree bit
// for bit: the careful one (LoadProjectFile over the pages, then
// ReadInput(pages)) and the batch one (TProjectFileReader, then
// ReadInput(entries)), which skips the pages. For every file the batch
// reader accepts, the batch path gives the careful path's record, every
// number to the last bit, or the same error (the same message, the same
// field). fuzz/project_reader_check.h holds this contract as a check.
#pragma once

#include <QString>

#include <optional>
#include <string_view>

#include "calc/error.h"
#include "calc/input.h"
#include "project/pagevalues.h"

namespace kv {

// --- Numbers -------------------------------------------------------------

// Reads a number as the engineer types it: blanks (spaces and control
// characters) around it are ignored, "." and "," both stand for the decimal
// separator; optional sign, digits, optional separator and fraction, optional
// exponent ("E" or "e", optional sign, digits). No digit grouping, no "nan",
// "inf" or hexadecimal; a number too large for a double (1e400) fails too.
// With "," as the program's decimal separator, a text whose "." is followed
// by exactly three digits and nothing else, after one to three digits that
// do not start with 0 ("1.200", "-12.500"), is refused as ambiguous: a
// Croatian reader takes the "." for digit grouping ("0.015" is read as it is).
// Returns no value when the text is not such a number.
std::optional<double> ParseNumber(const QString& text);
// Whether ParseNumber refuses the text as ambiguous (see above).
bool IsAmbiguousNumber(const QString& text);
// What to type instead of an ambiguous number: "upišite 1200 ili 1,2" for
// "1.200"; empty for any other text.
QString AmbiguousNumberHint(const QString& text);
// ParseNumber, or fallback when the text is not a number.
double ParseNumberOr(const QString& text, double fallback);

// The number as an edit shows it: at most 10 significant digits, the program's
// decimal separator (DecimalSeparator(), calc/report.h), no trailing zeros, no
// grouping; fixed notation for magnitudes 0.0001 up to below 1e10, otherwise
// "5E-0005" (exponent of at least four digits). 0 is "0".
QString FormatNumber(double value);

// The number of a number field; throws TFieldError when its text is not a
// number. GetInteger takes only a whole number ("3", "3,0", "3e0"): a
// fraction throws TFieldError "Potreban je cijeli broj u polju: " + label
// rather than being rounded; a whole number beyond the 32-bit range gives the
// nearest 32-bit limit, a count the calculation rejects.
double GetNumber(const TPageValues& pages, std::string_view key);
std::int32_t GetInteger(const TPageValues& pages, std::string_view key);
// Whether the text of a number or integer field reads as its kind: a number,
// and a whole one for an integer field.
bool FieldTextReads(const TFieldDef& field, const QString& text);

// --- The whole record ------------------------------------------------------

// Fills `input` (expected in the fresh state, TInput{}) from the pages in page
// order: page 1 fields, the three layer grids, then pages 3 to 8. Stops with
// TFieldError at the first field that holds no value of its kind: a number
// field that is not a number, an integer field that is not whole, a choice
// without a selected option ("Neispravan odabir u polju: " + label and why),
// a text or a layer's name longer than kMaxTextLength characters;
// the fields before it are already stored. Investor and Designer are left as
// they are. No range checks: those are Calculate's.
void ReadInput(const TPageValues& pages, TInput& input);

struct TProjectEntries;
// Refuses a text field or a layer's name of the entries longer than it holds
// (kMaxTextLength characters) with TFieldError naming the field or the layer,
// `before` leading the message.
void CheckTextLengths(const TProjectEntries& entries, std::string_view before);
// Lays the entries of a project file (projectfile.h) over `input`, which
// holds what ReadInput read from the pages the file is laid over: the record
// and the error are those of LoadProjectFile on these pages followed by
// ReadInput, the layer sets passing through the grids as the window shows
// them.
void ReadInput(const TProjectEntries& entries, TInput& input);

// Shows `input` on the pages: every field by its kind (nFloors as a number,
// a choice outside its list as no selection, its value kept, SetChoice) and
// the three layer sets in their grids. Investor and Designer have no field
// and are ignored.
void WriteInput(const TInput& input, TPageValues& pages);

// --- Layer grids -----------------------------------------------------------

// Reads grid rows into a layer set: rows whose name, d and g cells are all
// blank are skipped (gamma alone does not make a layer), at most 30 layers,
// names trimmed, cells that are not numbers read as 0.
TLayerSet ReadLayerGrid(const TGridRows& rows);
// The row that shows layer `layer` (from 0) of the set ReadLayerGrid reads
// from the rows, blank rows counted; rows.size() when there is none.
int LayerRow(const TGridRows& rows, int layer);

// The rows that show a layer set: max(1, Count) rows. A layer with d > 0 and
// gamma > 0 shows d, gamma and d * gamma with three decimals; any other shows
// its name and g alone.
TGridRows ShowLayerSet(const TLayerSet& set);

// The revision record of the grid: the rows with anything typed, each
// text trimmed, at most kMaxRevisions.
std::vector<TRevision> ReadRevisionGrid(const TRevisionRows& rows);
// The grid that shows the revision record.
TRevisionRows ShowRevisions(const std::vector<TRevision>& revisions);

// The g cell for a row whose d and gamma cells hold these texts: d * gamma
// with three decimals when both are numbers greater than 0, otherwise none
// (the cell keeps its text). The window calls it on each keystroke in a d or
// gamma cell.
std::optional<QString> ComputedWeightCell(const QString& d, const QString& gamma);

// A g cell as the grid shows it: a number with three decimals, as a computed
// g and the report show it, whether it was computed or typed; any other text
// as it is. The cell itself keeps the text typed, to the last digit.
QString ShownWeightCell(const QString& cell);

// "g = " + LayerSetTotal with three decimals + " kN/m2", for the set the grid
// rows read into.
QString LayerTotalText(const TGridRows& rows);

// --- What the page commands do to the pages ----------------------------------

// The pages of a new project (start-up, New): a fresh record with the name
// "Novi projekt" and the typical values of building type `type`, shown with
// WriteInput. The location is empty.
TPageValues NewProjectPages(int type);

// The question asked when the user picks building type `type` in BuildType:
// "Učitati tipične zadane vrijednosti za "<option text>"?" CR LF
// "(Postojeći unos slojeva i dimenzija bit će zamijenjen.)"
QString BuildingTypeQuestion(int type);

// The answer Yes to that question: the typical values and layers of `type`
// replace every field and grid; the project name and the location (both
// trimmed) survive, an empty name becoming "Novi projekt".
void ApplyBuildingTypeDefaults(TPageValues& pages, int type);

// The floor-category handler: qkFloor shows the default imposed load of the
// selected FloorCat (2, 3, 4, 5 or 7,5 kN/m2), overwriting what was typed.
void ApplyFloorCategoryLoad(TPageValues& pages);

}  // namespace kv
