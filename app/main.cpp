// korvanta: the desktop program.
#include <QApplication>
#include <QLocale>

#include "app/dialogs.h"
#include "app/mainform.h"
#include "calc/report.h"

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Korvanta Analyzer"));
    // Numbers are shown with the decimal separator of the regional settings.
    kv::SetDecimalSeparator(QLocale::system().decimalPoint() == QStringLiteral(",") ? ',' : '.');

    kv::TQtDialogs dialogs;
    kv::TMainForm form(dialogs);
    form.show();
    return QApplication::exec();
}
