// The output commands of the main window: the export helper that every
// document export goes through (Word, PDF, Excel), printing with its preview, and
// About.
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPointer>
#include <QResource>
#include <QScopedValueRollback>

#include <exception>

#include "app/dialogs.h"
#include "app/exportmodule.h"
#include "app/mainform.h"
#include "app/style.h"
#include "calc/calculate.h"
#include "calc/version.h"
#include "fileio/outputfile.h"
#include "project/text.h"

namespace kv {
namespace {

const QString kWordFilter = QStringLiteral("Word dokument (*.docx)|*.docx");
const QString kPdfFilter = QStringLiteral("PDF dokument (*.pdf)|*.pdf");
const QString kExcelFilter = QStringLiteral("Radna knjiga Excel (*.xlsx)|*.xlsx");


}  // namespace

QString AboutText()
{
    return QStringList{FromUtf8(kProgramTitle),
                       QString(),
                       QStringLiteral("Globalna analiza opterećenja građevina:"),
                       QStringLiteral("obiteljske kuće, višekatne zgrade i hale."),
                       QString(),
                       QStringLiteral("Stalno, uporabno, snijeg, vjetar, temperatura, potres,"),
                       QStringLiteral("tlak tla i uporabno opterećenje na podrumski zid."),
                       QString(),
                       QStringLiteral("HRN EN 1990, HRN EN 1991-1-1/-3/-4/-5, HRN EN 1997-1, HRN EN 1998-1/-5"),
                       QString(),
                       QStringLiteral("Rezultati su pomoć pri izradi projekta i potrebno ih je provjeriti.")}
        .join(QStringLiteral("\r\n"));
}

QImage RawRgbImage(const QString& resource, QSize size)
{
    const qsizetype line = 3 * qsizetype(size.width());
    if (size.isEmpty()) return QImage();
    // Stored uncompressed, the pixels are used where the program holds
    // them (read-only; a change would copy them first).
    if (const QResource stored(resource); stored.isValid() && stored.compressionAlgorithm() == QResource::NoCompression)
        return stored.size() == line * size.height()
                   ? QImage(stored.data(), size.width(), size.height(), line, QImage::Format_RGB888)
                   : QImage();
    QFile file(resource);
    if (!file.open(QIODevice::ReadOnly)) return QImage();
    const QByteArray pixels = file.readAll();
    if (pixels.size() != line * size.height()) return QImage();
    return QImage(reinterpret_cast<const uchar*>(pixels.constData()), size.width(), size.height(), line,
                  QImage::Format_RGB888)
        .copy();
}

QImage LoadLogo(const QString& resource, const QString& fallbackFile)
{
    QImage image;
    if (image.load(resource)) return image.convertToFormat(QImage::Format_RGB888);
    if (!fallbackFile.isEmpty() && QFileInfo::exists(fallbackFile) && image.load(fallbackFile))
        return image.convertToFormat(QImage::Format_RGB888);
    return QImage();
}

// --- Exports, printing and About ----------------------------------------------

QImage TMainForm::ReportLogo() const
{
    const QImage logo = ExportModule().ReportLogo();
    return logo.isNull() ? Logo : logo;
}

void TMainForm::ShowProgress(const std::string& text)
{
    SetStatusText(QString::fromStdString(text));
    QCoreApplication::processEvents();
}

bool TMainForm::MakeResultsCurrent()
{
    if (!ResultsValid) CalculateCommand();
    return ResultsValid;
}

std::optional<QString> TMainForm::RunLocked(const std::function<void()>& work)
{
    // The report is read from ReportLines, Input and Results until work
    // returns, while the window repaints: nothing may change them meanwhile.
    QScopedValueRollback running(ExportRunning, true);
    TFocusReturn focus(this, [this] { return FocusOnPage(); });
    Toolbar->setEnabled(false);
    Pages->setEnabled(false);
    std::optional<QString> failure;
    try {
        work();
    } catch (const std::exception& error) {
        failure = QString::fromUtf8(error.what());
    }
    Toolbar->setEnabled(true);
    Pages->setEnabled(true);
    return failure;
}

void TMainForm::RunExport(const TExportKind& kind)
{
    if (ExportRunning || Calculating) return;
    TFocusReturn focus(this, [this] { return FocusOnPage(); });
    if (!MakeResultsCurrent()) {
        // The calculation showed the field or cell its message names.
        focus.Keep();
        return;
    }

    QString proposed = Session->ProposedExportName(QLatin1Char('.') + kind.Extension);
    if (ProjectPath.isEmpty() && !ExportFolder().isEmpty()) proposed = QDir(ExportFolder()).filePath(proposed);
    const QString path = Dialogs.AskSaveFileName(this, {kind.Title, kind.Filter, kind.Extension, proposed});
    if (path.isEmpty()) return;
    Settings.RememberFolder(TFolderKind::Export, path);

    const std::optional<QString> failure = RunLocked([&] {
        TBusyCursor busy;
        kind.Write(path.toStdString(), [this](const std::string& text) { ShowProgress(text); });
        SetStatusText(Session->WithTitlePageWarning(QStringLiteral("Izvještaj spremljen: ") + path, kind.TitlePage));
    });
    if (failure) {
        Dialogs.ShowError(this, kind.Failure + QStringLiteral("\r\n") + *failure);
        return;
    }
    QString reason;
    if (!Dialogs.OpenDocument(path, reason)) {
        const QString why = reason.isEmpty() ? kind.NoViewer : reason;
        SetStatusText(QStringLiteral("Izvještaj spremljen: ") + path + QStringLiteral(" (nije otvoren: ") + why + QLatin1Char(')'));
        Dialogs.ShowError(this, QStringLiteral("Izvještaj je spremljen, ali ga sustav ne može otvoriti: ") + why +
                                    QStringLiteral("\r\n") + path);
    }
}

void TMainForm::ExportCommand()
{
    RunExport({QStringLiteral("Izvoz u Word"), kWordFilter, QStringLiteral("docx"),
               QStringLiteral("Greška pri izvozu u Word:"), QStringLiteral("nije pronađen program za Word dokumente."),
               [this](const std::string& path, const std::function<void(const std::string&)>& progress) {
                   ExportModule().ExportToWord({ReportLines, Input, Results, ReportLogo(), path, kProgramTitle, progress});
               },
               true});
}

void TMainForm::PdfCommand()
{
    RunExport({QStringLiteral("Izvoz u PDF"), kPdfFilter, QStringLiteral("pdf"),
               QStringLiteral("Greška pri izvozu u PDF:"), QStringLiteral("nije pronađen preglednik PDF dokumenata."),
               [this](const std::string& path, const std::function<void(const std::string&)>& progress) {
                   ExportModule().ExportToPdf({ReportLines, Input, Results, ReportLogo(), path, kProgramTitle, progress});
               },
               true});
}

void TMainForm::ExcelCommand()
{
    RunExport({QStringLiteral("Izvoz u Excel"), kExcelFilter, QStringLiteral("xlsx"),
               QStringLiteral("Greška pri izvozu u Excel:"), QStringLiteral("nije pronađen program za radne knjige Excel."),
               [this](const std::string& path, const std::function<void(const std::string&)>& progress) {
                   progress("Izvoz u Excel...");
                   WriteOutputFile(path, ExportModule().WorkbookBytes(Input, path));
               }});
}

void TMainForm::PrintCommand()
{
    if (ExportRunning || Calculating) return;
    TFocusReturn focus(this, [this] { return FocusOnPage(); });
    if (!MakeResultsCurrent()) return;
    const QString status = StatusText();
    std::optional<QString> failure;
    bool printed = false;
    const std::optional<QString> previewFailure = RunLocked([&] {
        printed = Dialogs.PrintPreview(this, [&](QPrinter& printer) {
            // Called from the preview's own event handling: no error may
            // leave it, and no events are processed while the pages are
            // painted (the preview would show pages being replaced).
            try {
                TBusyCursor busy;
                ExportModule().PrintReport(printer, Session->PrintJobName(),
                                           {ReportLines, Input, Results, ReportLogo(), {}, kProgramTitle,
                                            [this](const std::string& text) {
                                                SetStatusText(QString::fromStdString(text));
                                                StatusBar->repaint();
                                            }});
            } catch (const std::exception& error) {
                if (!failure) failure = QString::fromUtf8(error.what());
            }
        });
    });
    if (!failure) failure = previewFailure;
    SetStatusText(printed && !failure ? Session->WithTitlePageWarning(QStringLiteral("Izvještaj je poslan na ispis."), true) : status);
    if (failure) Dialogs.ShowError(this, QStringLiteral("Greška pri ispisu:\r\n") + *failure);
}

void TMainForm::AboutCommand()
{
    TFocusReturn focus(this, [this] { return FocusOnPage(); });
    Dialogs.ShowInfo(this, AboutText());
}

}  // namespace kv
