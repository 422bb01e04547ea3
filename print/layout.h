// The report as a paginated document: title page, contents with page
// numbers, the report body with its tables and drawings, and the signature,
// painted onto any paged device (a PDF writer or a printer).
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include <QImage>
#include <QPagedPaintDevice>

#include "calc/input.h"
#include "calc/report.h"
#include "calc/results.h"

namespace kv {

// Receives progress texts (UTF-8) while the report is laid out and painted.
using TPrintProgress = std::function<void(const std::string&)>;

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

// Writes the report as a PDF file `fileName` (UTF-8), whole or not at all,
// through TOutputFile (fileio/outputfile.h), page by page as it is painted.
// Throws TKvError ("Datoteka \"...\" ne može se spremiti: ...") with the
// cause when it cannot be written; the target is then as it was.
void ExportToPdf(const TReportLines& lines, const TInput& input, const TResults& results, const QImage& logo,
                 const std::string& fileName, std::string_view programTitle, const TPrintProgress& onProgress);

}  // namespace kv
