// The message boxes, questions and file dialogs of the main window.
//
// The window asks every question and shows every message through this
// interface, so that tests can answer them; TQtDialogs is the real one.
#pragma once

#include <QString>

class QWidget;

namespace kv {

class TDialogs {
public:
    virtual ~TDialogs() = default;
    // A modal error box (error icon, one OK button).
    virtual void ShowError(QWidget* parent, const QString& text) = 0;
    // A modal information box (information icon, one OK button).
    virtual void ShowInfo(QWidget* parent, const QString& text) = 0;
    // A modal Yes/No question; true only for Yes (closing the box is No).
    virtual bool AskYesNo(QWidget* parent, const QString& text) = 0;
    // The file chosen in an open or save dialog, or an empty text on cancel.
    virtual QString AskOpenFileName(QWidget* parent, const QString& title, const QString& filter) = 0;
    virtual QString AskSaveFileName(QWidget* parent, const QString& title, const QString& suggested,
                                    const QString& filter) = 0;
};

// QMessageBox and QFileDialog, with Croatian "Da"/"Ne" buttons.
class TQtDialogs : public TDialogs {
public:
    void ShowError(QWidget* parent, const QString& text) override;
    void ShowInfo(QWidget* parent, const QString& text) override;
    bool AskYesNo(QWidget* parent, const QString& text) override;
    QString AskOpenFileName(QWidget* parent, const QString& title, const QString& filter) override;
    QString AskSaveFileName(QWidget* parent, const QString& title, const QString& suggested,
                            const QString& filter) override;
};

}  // namespace kv
