// The Word report: the report lines of a calculation as a formatted
// document with a title page, a table of contents, headings, formula lines,
// tables, the drawings and a signature block.
#pragma once

#include <QImage>
#include <QString>
#include <string_view>
#include <vector>

#include "calc/blocks.h"
#include "calc/input.h"
#include "calc/report.h"
#include "calc/results.h"
#include "print/layout.h"
#include "word/document.h"

namespace kv {

// Receives progress and warning texts (UTF-8) while the export runs.
using TWordProgress = TPrintProgress;

// Builds the Word document of the report and saves it as FileName (a
// ".docx" package; a ".doc" name gets the same content). With an empty
// FileName the document is built but not saved. The logo (may be null) is
// shown on the title page. Throws TKvError with a Croatian message when the
// document cannot be built or saved; no file is then left behind.
void ExportToWord(const TReportExport& report);

// The report logo of the title page, built into the program (800 x 210).
QImage ReportLogo();

// Report text as the document receives it: every symbol token (matched
// exactly, name at most 9 characters) replaced by its character, anything
// else unchanged.
QString ToWordText(std::string_view text);

// The report's blocks rendered into `doc` one after the other, as the body
// of a report without its title page, contents, page plan and signature:
// the rendering alone, for checks of it.
void RenderReportBlocks(TWordDocument& doc, const std::vector<TReportBlock>& blocks, const TInput& input,
                        const TResults& results, const TWordProgress& onProgress);

}  // namespace kv
