// korvanta: the desktop program. An optional first argument names a project
// file to open.
#include <cstdio>
#include <string>
#include <string_view>

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QSettings>
#include <QTranslator>

#include "app/dialogs.h"
#include "app/mainform.h"
#include "app/style.h"
#include "calc/report.h"
#include "calc/version.h"
#include "fileio/outputfile.h"
#include "fileio/utf8text.h"

namespace {

constexpr const char* kUsage =
    "Upotreba: korvanta [PROJEKT.kvr]\n"
    "Analiza opterećenja građevine prema HRN EN 1990/1991/1997/1998, u prozoru.\n"
    "PROJEKT.kvr se otvara pri pokretanju, kao naredbom Otvori.\n"
    "\n"
    "  --help     ova pomoć\n"
    "  --version  inačica programa\n"
    "\n"
    "Bez prozora (skripte, poslužitelji): korvanta-cli --help.\n";

// --help and --version print and end the program before any window (or
// display connection) is made. Returns the exit status, or -1 to go on.
int AnswerInformationOption(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        const std::string_view a = argv[i];
        if (a == "--") break;
        if (a != "--help" && a != "-h" && a != "--version") continue;
        const std::string text = a == "--version" ? std::string(kv::kProgramTitle) + "\n" : std::string(kUsage);
        const bool written = std::fwrite(text.data(), 1, text.size(), stdout) == text.size();
        return std::fflush(stdout) == 0 && written ? 0 : 2;
    }
    return -1;
}

}  // namespace

int main(int argc, char** argv)
{
    // Started with a standard descriptor closed, the toolkit's files or a
    // saved project could take its number and receive what is written there.
    kv::HoldClosedStandardDescriptors();
    if (const int status = AnswerInformationOption(argc, argv); status >= 0) return status;
    QApplication app(argc, argv);
    QApplication::setApplicationName(kv::FromUtf8(kv::kProgramName));
    QApplication::setApplicationVersion(kv::FromUtf8(kv::kProgramVersion));
    // The desktop entry installed beside the program (korvanta.desktop).
    QGuiApplication::setDesktopFileName(QStringLiteral("korvanta"));
    // The program speaks Croatian: so do the toolkit's own dialogs (file
    // dialogs, the overwrite prompt) when its translation is installed.
    QTranslator toolkit;
    if (toolkit.load(QStringLiteral("qtbase_hr"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&toolkit);
    // Numbers are shown with the decimal separator of the regional settings.
    kv::SetDecimalSeparator(QLocale::system().decimalPoint() == QStringLiteral(",") ? ',' : '.');

    // Unfocused fields keep a visible frame on a dark desktop theme too.
    kv::UseWindowStyle();
    // Every window of the program (dialogs, the drawing viewer, the print
    // preview) writes in the window font. Controls are then made in the font
    // they show rather than laid out in the desktop's first and again when
    // placed on a page (about 4 ms of the start, a second font loaded).
    QApplication::setFont(kv::WindowFont());

    kv::TQtDialogs dialogs;
    kv::TMainForm form(dialogs);
    // Recent projects, dialog folders, window geometry and splitters:
    // ~/.config/korvanta/korvanta.ini.
    QSettings settings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("korvanta"), QStringLiteral("korvanta"));
    form.UseSettings(settings);
    form.show();
    form.OpenCommandLineProject(QApplication::arguments().mid(1));
    return QApplication::exec();
}
