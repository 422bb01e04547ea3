// The message boxes, questions and file dialogs of the main window, the
// print preview, and the hand-over of a finished document to the desktop.
//
// The window asks every question and shows every message through this
// interface, so that tests can answer them; TQtDialogs is the real one.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class QPrinter;
class QWidget;

namespace kv {

// A file dialog as the window describes it.
struct TFileDialog {
    QString Title;
    // Pairs of description and pattern, separated by "|":
    // "Korvanta projekt (*.kvr)|*.kvr|Sve datoteke (*.*)|*.*".
    QString Filter;
    // Added (after a ".") to a name typed without an extension, as long as
    // the first filter is chosen; another filter adds its own extension.
    QString DefaultExt;
    // The proposed file name, possibly with its folder (save dialogs).
    QString FileName;
};

// The answer to a Yes/No/Cancel question.
enum class TAnswer { Yes, No, Cancel };

class TDialogs {
public:
    virtual ~TDialogs() = default;
    // A modal error box (error icon, one OK button).
    virtual void ShowError(QWidget* parent, const QString& text) = 0;
    // A modal information box (information icon, one OK button).
    virtual void ShowInfo(QWidget* parent, const QString& text) = 0;
    // A modal Yes/No question; true only for Yes (closing the box is No).
    // Enter answers Yes.
    virtual bool AskYesNo(QWidget* parent, const QString& text) = 0;
    // The same question for a step that replaces work: Enter answers No.
    virtual bool AskYesNoDefaultNo(QWidget* parent, const QString& text) = 0;
    // A modal Yes/No/Cancel question; closing the box is Cancel.
    virtual TAnswer AskYesNoCancel(QWidget* parent, const QString& text) = 0;
    // The full path of the file chosen, or an empty text on cancel. The open
    // dialog accepts only existing files; the save dialog asks before
    // overwriting a file and refuses, with SaveNameProblem's message and
    // without closing, a blank name and a folder that does not exist.
    virtual QString AskOpenFileName(QWidget* parent, const TFileDialog& dialog) = 0;
    virtual QString AskSaveFileName(QWidget* parent, const TFileDialog& dialog) = 0;
    // Opens the file in the desktop's default application for its type.
    // False when the desktop could not open it, with the reason in message.
    virtual bool OpenDocument(const QString& path, QString& message) = 0;
    // A modal preview of a document on A4 pages, from which the user prints
    // it. paint draws the whole document onto the printer it receives, each
    // time the preview needs it and once more for the printer chosen. True
    // when the document was printed, false when the preview was closed.
    virtual bool PrintPreview(QWidget* parent, const std::function<void(QPrinter&)>& paint) = 0;
};

// "description|pattern|..." as the name filters of a Qt file dialog
// ("Korvanta projekt (*.kvr)", "Sve datoteke (*.*)"): each description,
// followed by its pattern in parentheses unless the description ends with it.
QStringList QtNameFilters(const QString& filter);

// The extension a Qt name filter stands for: "svg" for "SVG crtež (*.svg)";
// empty for a filter of several patterns or of any file ("(*.*)"). A save
// dialog adds the chosen filter's extension to a name typed without one.
QString FilterExtension(const QString& nameFilter);

// Why a save dialog cannot take this full path: "" when it can, else the
// message (a name that is empty or all blanks apart from its extension, a
// folder that does not exist).
QString SaveNameProblem(const QString& path);

// The reason a desktop opener (xdg-open) gives by its exit code, for the
// message after an export.
QString OpenerFailure(int exitCode);

// QMessageBox and QFileDialog with Croatian buttons ("Da", "Ne", "Odustani"),
// QPrintPreviewDialog, and QDesktopServices for opening documents.
class TQtDialogs : public TDialogs {
public:
    void ShowError(QWidget* parent, const QString& text) override;
    void ShowInfo(QWidget* parent, const QString& text) override;
    bool AskYesNo(QWidget* parent, const QString& text) override;
    bool AskYesNoDefaultNo(QWidget* parent, const QString& text) override;
    TAnswer AskYesNoCancel(QWidget* parent, const QString& text) override;
    QString AskOpenFileName(QWidget* parent, const TFileDialog& dialog) override;
    QString AskSaveFileName(QWidget* parent, const TFileDialog& dialog) override;
    bool OpenDocument(const QString& path, QString& message) override;
    bool PrintPreview(QWidget* parent, const std::function<void(QPrinter&)>& paint) override;
};

}  // namespace kv
