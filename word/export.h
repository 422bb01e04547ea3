// The Word report: the report lines of a calculation as a formatted
// document with a title page, a table of contents, headings, formula lines,
// tables, the drawings and a signature block.
#pragma once

#include <QImage>
#include <QString>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "calc/blocks.h"
#include "calc/input.h"
#include "calc/report.h"
#include "calc/results.h"
#include "word/document.h"

namespace kv {
struct TReportPages;
}

namespace kv {

// Receives progress and warning texts (UTF-8) while the export runs.
using TWordProgress = std::function<void(const std::string&)>;

// Builds the Word document of the report and saves it as `fileName` (a
// ".docx" package; a ".doc" name gets the same content). With an empty
// fileName the document is built but not saved. `logo` (may be null) is
// shown on the title page. Throws TKvError with a Croatian message when the
// document cannot be built or saved; no file is then left behind.
void ExportToWord(const TReportLines& lines, const TInput& input, const TResults& results, const QImage& logo,
                  const std::string& fileName, const std::string& programTitle, const TWordProgress& onProgress);

// The report logo of the title page, built into the program (800 x 210).
QImage ReportLogo();

// Report text as the document receives it: every symbol token (matched
// exactly, name at most 9 characters) replaced by its character, anything
// else unchanged.
QString ToWordText(std::string_view text);

// The rendering of the report's blocks into a document: the working state of
// one export and the paragraph operations over the document's selection.
class TWordReportWriter {
public:
    TWordReportWriter(TWordDocument& doc, const TInput& input, const TResults& results, const TWordProgress& onProgress)
        : Doc(doc), Sel(doc.Selection()), Input(input), Results(results), OnProgress(onProgress)
    {
    }

    // Renders one block of the report by its kind (a blank block writes
    // nothing). With a page plan, `index` is the block's index in it.
    void RenderBlock(const TReportBlock& block, int index = -1);
    // The pages of the report's own layout: the document starts a page
    // where it does, and the contents show its page numbers.
    void SetPagePlan(const TReportPages* pages) { Pages = pages; }
    // Body paragraphs from here on: exact lines and the body's spacing.
    void StartBody() { Body = true; }
    // Whether the plan's page is later than the one being written (and
    // moves on to it).
    bool StartsPageAt(int page) { return StartsPage(page); }
    // The next paragraph typed starts a new page.
    void BreakBeforeNext() { PendingBreak = true; }
    // The next block's last paragraph stays on the page of what follows it
    // (it introduces a table or a figure).
    void LeadInNext() { LeadIn = true; }
    // Makes the paragraph at the insertion point a clean paragraph of the
    // built-in style.
    void ResetParagraph(int style);
    // Types the text (converted, exponents raised) and ends the paragraph.
    void TypeLine(std::string_view text);
    // Writes the rows as a table of `columns` columns: the first row bold,
    // shaded and repeated on every page, a total row bold, no row split
    // across pages. `rowPages` (may be empty) gives each row's page: the
    // table continues on a new page, its header row first, where they change.
    void WriteTable(const std::vector<TTableRow>& rows, std::size_t columns, const std::vector<int>& rowPages = {},
                    const std::vector<double>& widths = {});
    // Draws the figure, inserts it as a centred picture (at `scale` of its
    // full width) and types its caption.
    void InsertFigure(std::string_view name, std::string_view caption, double scale = 1);
    void ReportProgress(const std::string& text) const;
    // While on, every paragraph written stays on the page of the one after
    // it, and so do the last rows of a table.
    void SetKeepWithNext(bool on);

private:
    TWordDocument& Doc;
    TWordSelection& Sel;
    const TInput& Input;
    const TResults& Results;
    const TWordProgress& OnProgress;
    bool KeepWithNext = false;
    const TReportPages* Pages = nullptr;
    int Page = 0;           // the page being written, as the plan counts them
    int HeadingCount = 0;   // headings written so far
    bool Body = false;
    bool PendingBreak = false;
    bool LeadIn = false;
    // Applies a pending page break to the paragraph at the insertion point.
    void StartParagraph();
    // Whether the block at the index starts a later page than the one being
    // written (and moves on to it).
    bool StartsPage(int page);
};

}  // namespace kv
