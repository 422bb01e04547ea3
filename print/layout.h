// The report as a paginated document: title page, contents with page
// numbers, the report body with its tables and drawings, and the signature,
// painted onto any paged device (a PDF writer or a printer).
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <QImage>
#include <QPagedPaintDevice>

#include "calc/input.h"
#include "calc/report.h"
#include "calc/results.h"

namespace kv {

// Receives progress texts (UTF-8) while the report is laid out and painted.
using TPrintProgress = std::function<void(const std::string&)>;

// What an export of the report to a file takes (ExportToPdf here,
// ExportToWord in word/export.h): the report of a calculation, the logo of
// the title page (may be null), the file (UTF-8), the program's title as the
// document shows it, and a receiver of progress texts (may be empty).
struct TReportExport {
    const TReportLines& Lines;
    const TInput& Input;
    const TResults& Results;
    QImage Logo;
    std::string FileName;
    std::string_view ProgramTitle;
    TPrintProgress OnProgress = {};
};

// Sets the device to A4 with the report's margins and paints the whole
// report onto it, page after page: the title page (page 1), the contents with
// the page numbers of the chapters and sections, the report and the
// signature; every page after the title carries the running header and
// "N / M". `logo` (may be null) is shown on the title page. On a QPdfWriter
// the document title (project name + " – Analiza opterećenja") and the
// creator (`programTitle`) are set too. Returns the number of pages. Throws
// TKvError with a Croatian message when the device cannot be painted on.
int PaintReport(QPagedPaintDevice& device, const TReportLines& lines, const TInput& input, const TResults& results,
                const QImage& logo, std::string_view programTitle, const TPrintProgress& onProgress);

// Today's date as the report writes it ("17. 12. 2026."): the date of issue
// when none is typed.
std::string TodayReportDate();

// Where the layout puts the report's pieces (pages 0-based): the one
// pagination the Word document follows too.
struct TReportPages {
    int Count = 0;                 // pages of the whole document, the title page included
    int ContentsFirst = 1;         // the first page of the contents
    int BodyFirst = 2;             // the page the report's first block starts
    std::vector<int> EntryPages;   // each contents entry: the page it is listed on
    std::vector<int> HeadingPages; // each contents entry: the page of its heading
    std::vector<int> BlockPages;   // each block of ParseReport: the page it starts on, -1 none (an empty line)
    std::vector<std::vector<int>> RowPages;         // each table block: the page of each row
    std::vector<std::vector<double>> ColumnWidths;  // each table block: its column widths in points
    int SignaturePage = -1;
    std::vector<int> Order;            // the blocks in the order they are set (a figure may follow the text after it)
    std::vector<double> FigureScales;  // each block: the scale of its figure (1 unless shrunk to fit a page)
};

// The report laid out as PaintReport lays it out on a PDF writer, without
// painting. Needs a QGuiApplication (the fonts).
TReportPages LayOutReport(const TReportLines& lines, const TInput& input, const QImage& logo,
                          std::string_view programTitle);

// Writes the report as a PDF file FileName, whole or not at all,
// through TOutputFile (fileio/outputfile.h). The PDF has bookmarks for the
// chapters and sections, the contents entries link to their pages, and the
// author (the design firm), the subject and the language ("hr") are set.
// Throws TKvError ("Datoteka \"...\" ne može se spremiti: ...") with the
// cause when it cannot be written; the target is then as it was.
void ExportToPdf(const TReportExport& report);

}  // namespace kv
