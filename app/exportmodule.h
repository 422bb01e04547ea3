// The outputs that need the document libraries (the Word, PDF and Excel
// exports, printing with its preview, drawings as SVG) live in a module of
// their own (app/export), which the window loads when one of them is first
// used: the window starts without those libraries and their dependencies.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

#include <functional>
#include <string>

#include "calc/input.h"
#include "print/layout.h"

class QPainter;
class QPrinter;
class QRectF;
class QWidget;

namespace kv {

class TExportModule {
public:
    virtual ~TExportModule() = default;
    // The decimal separator the window shows numbers with, for the
    // documents too.
    virtual void UseDecimalSeparator(char separator) = 0;
    // The logo of the report's title page (ReportLogo, word/export.h).
    virtual QImage ReportLogo() = 0;
    virtual void ExportToWord(const TReportExport& report) = 0;
    virtual void ExportToPdf(const TReportExport& report) = 0;
    // The Excel workbook of the input (WorkbookBytes, xlsx/workbook.h).
    virtual std::string WorkbookBytes(const TInput& input, const std::string& path) = 0;
    // Paints the report onto a printer whose job is named `jobName`;
    // report.FileName is not used.
    virtual void PrintReport(QPrinter& printer, const QString& jobName, const TReportExport& report) = 0;
    // The print preview dialog (TDialogs::PrintPreview).
    virtual bool PrintPreview(QWidget* parent, const std::function<void(QPrinter&)>& paint) = 0;
    // A figure as an SVG document (PictureSvg, draw/svg.h).
    virtual QByteArray PictureSvg(const std::function<void(QPainter&, const QRectF&)>& paint, const QString& title) = 0;
};

// The name of the function the module exports: it returns the module's one
// TExportModule, which lives as long as the program.
inline constexpr char kExportModuleEntry[] = "KvExportModule";

// The module, loaded on the first call (from the folder it is installed in,
// relative to the program's), with the window's decimal separator. Throws
// TKvError with a Croatian message when it cannot be loaded.
TExportModule& ExportModule();

}  // namespace kv
