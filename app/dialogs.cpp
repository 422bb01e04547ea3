#include "app/dialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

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

void ShowBox(QWidget* parent, QMessageBox::Icon icon, const QString& text)
{
    QMessageBox box(icon, Caption(), Shown(text), QMessageBox::Ok, parent);
    box.exec();
}

}  // namespace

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
    QMessageBox box(QMessageBox::Question, Caption(), Shown(text), QMessageBox::NoButton, parent);
    QPushButton* yes = box.addButton(QStringLiteral("Da"), QMessageBox::YesRole);
    QPushButton* no = box.addButton(QStringLiteral("Ne"), QMessageBox::NoRole);
    box.setDefaultButton(yes);
    box.setEscapeButton(no);
    box.exec();
    return box.clickedButton() == yes;
}

QString TQtDialogs::AskOpenFileName(QWidget* parent, const QString& title, const QString& filter)
{
    return QFileDialog::getOpenFileName(parent, title, QString(), filter);
}

QString TQtDialogs::AskSaveFileName(QWidget* parent, const QString& title, const QString& suggested,
                                    const QString& filter)
{
    return QFileDialog::getSaveFileName(parent, title, suggested, filter);
}

}  // namespace kv
