// The export module of the window (app/exportmodule.h): the document
// libraries behind the Word, PDF and Excel exports, printing and SVG
// drawings, loaded by the window on first use.
#include <QApplication>
#include <QPageSize>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QScreen>
#include <QStyle>
#include <QToolBar>

#include <algorithm>

#include "app/exportmodule.h"
#include "calc/report.h"
#include "draw/svg.h"
#include "word/export.h"
#include "xlsx/workbook.h"

namespace kv {
namespace {

class TModule final : public TExportModule {
public:
    void UseDecimalSeparator(char separator) override { SetDecimalSeparator(separator); }
    QImage ReportLogo() override { return kv::ReportLogo(); }
    void ExportToWord(const TReportExport& report) override { kv::ExportToWord(report); }
    void ExportToPdf(const TReportExport& report) override { kv::ExportToPdf(report); }
    std::string WorkbookBytes(const TInput& input, const std::string& path) override { return kv::WorkbookBytes(input, path); }

    void PrintReport(QPrinter& printer, const QString& jobName, const TReportExport& report) override
    {
        printer.setDocName(jobName);
        printer.setCreator(QString::fromUtf8(report.ProgramTitle.data(), static_cast<qsizetype>(report.ProgramTitle.size())));
        PaintReport(printer, report.Lines, report.Input, report.Results, report.Logo, report.ProgramTitle, report.OnProgress);
    }

    bool PrintPreview(QWidget* parent, const std::function<void(QPrinter&)>& paint) override
    {
        QPrinter printer(QPrinter::HighResolution);
        printer.setPageSize(QPageSize(QPageSize::A4));
        QPrintPreviewDialog dialog(&printer, parent);
        dialog.setWindowTitle(QStringLiteral("Pregled ispisa"));
        QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog, [&paint](QPrinter* target) { paint(*target); });
        // Tall enough for a whole A4 page to be read on the screen, and wide
        // enough for its whole toolbar: the print button must not hide behind
        // the toolbar's extension arrow.
        // On a narrow screen (a large scale factor) its icons get smaller
        // until the whole toolbar fits.
        if (const QScreen* screen = parent ? parent->screen() : QApplication::primaryScreen()) {
            const QRect space = screen->availableGeometry();
            int width = space.height() * 3 / 4;
            if (auto* toolbar = dialog.findChild<QToolBar*>()) {
                const int margins = 2 * dialog.style()->pixelMetric(QStyle::PM_LayoutLeftMargin);
                for (const int icon : {24, 20, 16}) {
                    if (toolbar->sizeHint().width() + margins <= space.width()) break;
                    toolbar->setIconSize(QSize(icon, icon));
                }
                width = std::max(width, toolbar->sizeHint().width() + margins);
            }
            dialog.resize(std::min(space.width(), width), space.height() * 9 / 10);
        }
        return dialog.exec() == QDialog::Accepted;
    }

    QByteArray PictureSvg(const std::function<void(QPainter&, const QRectF&)>& paint, const QString& title) override
    {
        return kv::PictureSvg(paint, title);
    }
};

}  // namespace
}  // namespace kv

extern "C" Q_DECL_EXPORT kv::TExportModule* KvExportModule()
{
    static kv::TModule module;
    return &module;
}
