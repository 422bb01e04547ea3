// korvanta: the desktop program. An optional first argument names a project
// file to open.
#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include "app/dialogs.h"
#include "app/mainform.h"
#include "calc/report.h"
#include "calc/version.h"

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QString::fromUtf8(kv::kProgramName.data(), kv::kProgramName.size()));
    QApplication::setApplicationVersion(QString::fromUtf8(kv::kProgramVersion.data(), kv::kProgramVersion.size()));
    // The desktop entry installed beside the program (korvanta.desktop).
    QGuiApplication::setDesktopFileName(QStringLiteral("korvanta"));
    // The program speaks Croatian: so do the toolkit's own dialogs (file
    // dialogs, the overwrite prompt) when its translation is installed.
    QTranslator toolkit;
    if (toolkit.load(QStringLiteral("qtbase_hr"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&toolkit);
    // Numbers are shown with the decimal separator of the regional settings.
    kv::SetDecimalSeparator(QLocale::system().decimalPoint() == QStringLiteral(",") ? ',' : '.');

    kv::TQtDialogs dialogs;
    kv::TMainForm form(dialogs);
    form.show();
    form.OpenCommandLineProject(QApplication::arguments().mid(1));
    return QApplication::exec();
}
