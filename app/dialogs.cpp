#include "app/dialogs.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QUrl>

#include <algorithm>

#include "app/exportmodule.h"

namespace kv {
namespace {

// Texts may break lines the Windows way (CR LF); a label wants LF alone.
QString Shown(QString text)
{
    return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

QString Caption()
{
    const QString name = QApplication::applicationDisplayName();
    return name.isEmpty() ? QStringLiteral("Korvanta Analyzer") : name;
}

// A message box keeps each line of its text on one line of the screen up to
// a width of 800 pixels (it would otherwise wrap past about 500).
void KeepLines(QMessageBox& box)
{
    auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    if (!label) return;
    box.ensurePolished();
    const QFontMetrics metrics(label->font());
    int widest = 0;
    for (const QString& line : label->text().split(QLatin1Char('\n')))
        widest = std::max(widest, metrics.horizontalAdvance(line));
    label->setMinimumWidth(std::min(widest + 4, 800));
}

void ShowBox(QWidget* parent, QMessageBox::Icon icon, const QString& text)
{
    QMessageBox box(icon, Caption(), Shown(text), QMessageBox::Ok, parent);
    box.setTextFormat(Qt::PlainText);
    KeepLines(box);
    box.exec();
}

// "Da" and "Ne"; Enter answers the default, Escape and closing answer No; the
// letters D and N (with or without Alt) answer as their buttons.
bool AskDaNe(QWidget* parent, const QString& text, bool yesByDefault)
{
    QMessageBox box(QMessageBox::Question, Caption(), Shown(text), QMessageBox::NoButton, parent);
    QPushButton* yes = box.addButton(QStringLiteral("&Da"), QMessageBox::YesRole);
    QPushButton* no = box.addButton(QStringLiteral("&Ne"), QMessageBox::NoRole);
    box.setDefaultButton(yesByDefault ? yes : no);
    box.setEscapeButton(no);
    box.exec();
    return box.clickedButton() == yes;
}

// A save dialog that stays open, saying why, on a name SaveNameProblem refuses.
class TSaveDialog : public QFileDialog {
public:
    using QFileDialog::QFileDialog;

    void accept() override
    {
        const QStringList files = selectedFiles();
        QString path = files.isEmpty() ? QString() : QFileInfo(files.first()).absoluteFilePath();
        // The default extension goes onto a name typed without one.
        if (!files.isEmpty() && !defaultSuffix().isEmpty() && QFileInfo(path).suffix().isEmpty() &&
            !QFileInfo(path).isDir())
            path += QLatin1Char('.') + defaultSuffix();
        if (files.isEmpty() || QFileInfo(path).isDir()) {
            QFileDialog::accept();  // a folder name opens the folder
            return;
        }
        const QString problem = SaveNameProblem(path);
        if (problem.isEmpty()) {
            QFileDialog::accept();
            return;
        }
        QMessageBox box(QMessageBox::Warning, Caption(), problem, QMessageBox::Ok, this);
        box.setTextFormat(Qt::PlainText);
        box.exec();
    }
};

void Prepare(QFileDialog& dialog, const TFileDialog& d)
{
    dialog.setWindowTitle(d.Title);
    dialog.setNameFilters(QtNameFilters(d.Filter));
    dialog.setDefaultSuffix(d.DefaultExt);
    // The filter chosen decides the extension of a name typed without one.
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog, d](const QString& filter) {
        const QString extension = FilterExtension(filter);
        dialog.setDefaultSuffix(extension.isEmpty() ? d.DefaultExt : extension);
    });
    if (!d.FileName.isEmpty()) dialog.selectFile(d.FileName);
}

QString Chosen(QFileDialog& dialog)
{
    if (dialog.exec() != QDialog::Accepted) return {};
    const QStringList files = dialog.selectedFiles();
    return files.isEmpty() ? QString() : QFileInfo(files.first()).absoluteFilePath();
}

}  // namespace

QStringList QtNameFilters(const QString& filter)
{
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString& description = parts[i];
        const QString pattern = QString(parts[i + 1]).replace(QLatin1Char(';'), QLatin1Char(' '));
        const QString tail = QLatin1Char('(') + pattern + QLatin1Char(')');
        filters << (description.endsWith(tail) ? description : description + QLatin1Char(' ') + tail);
    }
    return filters;
}

void TQtDialogs::ShowError(QWidget* parent, const QString& text)
{
    ShowBox(parent, QMessageBox::Critical, text);
}

void TQtDialogs::ShowInfo(QWidget* parent, const QString& text)
{
    ShowBox(parent, QMessageBox::Information, text);
}

bool TQtDialogs::AskYesNo(QWidget* parent, const QString& text)
{
    return AskDaNe(parent, text, true);
}

bool TQtDialogs::AskYesNoDefaultNo(QWidget* parent, const QString& text)
{
    return AskDaNe(parent, text, false);
}

TAnswer TQtDialogs::AskYesNoCancel(QWidget* parent, const QString& text)
{
    QMessageBox box(QMessageBox::Question, Caption(), Shown(text), QMessageBox::NoButton, parent);
    QPushButton* yes = box.addButton(QStringLiteral("&Da"), QMessageBox::YesRole);
    QPushButton* no = box.addButton(QStringLiteral("&Ne"), QMessageBox::NoRole);
    QPushButton* cancel = box.addButton(QStringLiteral("&Odustani"), QMessageBox::RejectRole);
    box.setDefaultButton(yes);
    box.setEscapeButton(cancel);
    box.exec();
    if (box.clickedButton() == yes) return TAnswer::Yes;
    if (box.clickedButton() == no) return TAnswer::No;
    return TAnswer::Cancel;
}

QString TQtDialogs::AskOpenFileName(QWidget* parent, const TFileDialog& d)
{
    QFileDialog dialog(parent);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    Prepare(dialog, d);
    return Chosen(dialog);
}

QString TQtDialogs::AskSaveFileName(QWidget* parent, const TFileDialog& d)
{
    TSaveDialog dialog(parent);
    // The dialog checks the name itself, before it closes.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    Prepare(dialog, d);
    QString path = Chosen(dialog);
    const QString extension = dialog.defaultSuffix();
    if (path.isEmpty() || extension.isEmpty() || !QFileInfo(path).suffix().isEmpty()) return path;
    // A desktop's own dialog may return the name without the default
    // extension: add it, and ask before replacing a file of that name.
    path += QLatin1Char('.') + extension;
    if (QFileInfo::exists(path) &&
        !AskYesNoDefaultNo(parent, QStringLiteral("Datoteka ") + QFileInfo(path).fileName() +
                                       QStringLiteral(" već postoji.\r\nŽelite li je zamijeniti?")))
        return {};
    return path;
}

QString FilterExtension(const QString& nameFilter)
{
    const qsizetype open = nameFilter.lastIndexOf(QLatin1Char('('));
    const QString patterns = open < 0 ? nameFilter : nameFilter.mid(open + 1).chopped(nameFilter.endsWith(QLatin1Char(')')) ? 1 : 0);
    const QStringList each = patterns.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (each.size() != 1 || !each.first().startsWith(QStringLiteral("*."))) return {};
    const QString extension = each.first().mid(2);
    if (extension.isEmpty() || extension.contains(QLatin1Char('*')) || extension.contains(QLatin1Char('?'))) return {};
    return extension;
}

QString SaveNameProblem(const QString& path)
{
    const QFileInfo file(path);
    if (file.completeBaseName().trimmed().isEmpty())
        return QStringLiteral("Upišite naziv datoteke: prazan naziv ili naziv od samih razmaka ne može se spremiti.");
    if (!file.absoluteDir().exists())
        return QStringLiteral("Mapa ne postoji: ") + QDir::toNativeSeparators(file.absolutePath());
    return {};
}

QString OpenerFailure(int exitCode)
{
    switch (exitCode) {
    case 2: return QStringLiteral("datoteka nije pronađena.");
    case 3: return QStringLiteral("nije pronađen program za ovu vrstu datoteke.");
    case 4: return QStringLiteral("program za ovu vrstu datoteke nije se mogao pokrenuti.");
    default: return QStringLiteral("otvaranje nije uspjelo (izlazni kod %1).").arg(exitCode);
    }
}

bool TQtDialogs::OpenDocument(const QString& path, QString& message)
{
    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (opener.isEmpty()) {
        if (QDesktopServices::openUrl(QUrl::fromLocalFile(path))) return true;
        message = QStringLiteral("nije pronađen program za ovu vrstu datoteke.");
        return false;
    }
    // The opener reports a missing or failing program by its exit code
    // within moments; one still running after that is the started program
    // itself (desktops without their own opener), which is left to run.
    auto* process = new QProcess;
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    process->start(opener, {path});
    if (!process->waitForStarted(5000)) {
        message = QStringLiteral("program xdg-open nije se mogao pokrenuti: ") + process->errorString();
        delete process;
        return false;
    }
    if (!process->waitForFinished(1500)) {
        QObject::connect(process, &QProcess::finished, process, &QObject::deleteLater);
        return true;
    }
    const bool opened = process->exitStatus() == QProcess::NormalExit && process->exitCode() == 0;
    if (!opened) message = OpenerFailure(process->exitStatus() == QProcess::NormalExit ? process->exitCode() : -1);
    delete process;
    return opened;
}

bool TQtDialogs::PrintPreview(QWidget* parent, const std::function<void(QPrinter&)>& paint)
{
    return ExportModule().PrintPreview(parent, paint);
}

}  // namespace kv
