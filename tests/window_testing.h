// The main window in a Qt test as a person meets it: shown, raised and
// active, so that focus and key events behave as on a desktop, with dialogs
// that answer from a script and record what they were asked.
#pragma once

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPrinter>
#include <QSize>
#include <QStringList>
#include <QTabWidget>
#include <QTest>
#include <QWidget>

#include <functional>
#include <memory>

#include "app/dialogs.h"
#include "app/mainform.h"
#include "app/widgets.h"
#include "project/pagevalues.h"

namespace kv::test {

// Shows `window`, makes it the active window and waits until it is; false
// when it does not become active. The main window builds the pages it does
// not show first once it is painted: it is waited for with all of them.
inline bool ShowActive(QWidget& window)
{
    window.show();
    window.activateWindow();
    if (!QTest::qWaitForWindowActive(&window)) return false;
    auto* form = qobject_cast<TMainForm*>(&window);
    return !form || QTest::qWaitFor([form] { return form->Pages->PageBuilt(form->Pages->count() - 2); });
}

// Answers the window's questions and file dialogs from a script and records
// everything it was asked.
struct TScriptedDialogs : TDialogs {
    QStringList Errors, Infos, Questions, Documents;
    QStringList NoByDefault;            // the questions asked with "Ne" as the default button
    QList<bool> Answers;                // AskYesNo; YesWhenEmpty when empty
    bool YesWhenEmpty = false;
    QList<TAnswer> Answers3;            // AskYesNoCancel; Answer3WhenEmpty when empty
    TAnswer Answer3WhenEmpty = TAnswer::Cancel;
    QStringList OpenNames, SaveNames;  // the files chosen; cancel when empty
    QList<TFileDialog> OpenAsked, SaveAsked;
    QStringList StatusAtSave;  // the status text when a save dialog opened
    bool SaveDialogTakesFocus = false;  // as a real file dialog takes it from the window
    bool DocumentOpens = true;
    QString OpenerMessage;  // the reason given when the document does not open
    // With PreviewFolder set, the print preview paints into PDF files
    // PreviewFolder/preview-N.pdf; it answers PreviewPrints. Each time,
    // WhilePainting runs before the paint.
    QString PreviewFolder;
    QStringList Previews;
    bool PreviewPrints = false;
    std::function<void()> WhilePainting;

    void ShowError(QWidget*, const QString& text) override { Errors << text; }
    void ShowInfo(QWidget*, const QString& text) override { Infos << text; }
    bool AskYesNo(QWidget*, const QString& text) override
    {
        Questions << text;
        return Answers.isEmpty() ? YesWhenEmpty : Answers.takeFirst();
    }
    bool AskYesNoDefaultNo(QWidget* parent, const QString& text) override
    {
        NoByDefault << text;
        return AskYesNo(parent, text);
    }
    TAnswer AskYesNoCancel(QWidget*, const QString& text) override
    {
        Questions << text;
        return Answers3.isEmpty() ? Answer3WhenEmpty : Answers3.takeFirst();
    }
    QString AskOpenFileName(QWidget*, const TFileDialog& dialog) override
    {
        OpenAsked << dialog;
        return OpenNames.isEmpty() ? QString() : OpenNames.takeFirst();
    }
    QString AskSaveFileName(QWidget* parent, const TFileDialog& dialog) override
    {
        SaveAsked << dialog;
        if (auto* form = qobject_cast<TMainForm*>(parent)) StatusAtSave << form->StatusText();
        if (QWidget* focus = QApplication::focusWidget(); focus && SaveDialogTakesFocus) focus->clearFocus();
        return SaveNames.isEmpty() ? QString() : SaveNames.takeFirst();
    }
    bool OpenDocument(const QString& path, QString& message) override
    {
        Documents << path;
        if (!DocumentOpens) message = OpenerMessage;
        return DocumentOpens;
    }
    bool PrintPreview(QWidget*, const std::function<void(QPrinter&)>& paint) override
    {
        if (PreviewFolder.isEmpty()) return PreviewPrints;
        Previews << QDir(PreviewFolder).filePath(QStringLiteral("preview-%1.pdf").arg(Previews.size() + 1));
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(Previews.last());
        if (WhilePainting) WhilePainting();
        paint(printer);
        return PreviewPrints;
    }
};

// The window of a test function with its scripted dialogs.
struct TWindowFixture {
    std::unique_ptr<TScriptedDialogs> Dialogs;
    std::unique_ptr<TMainForm> Form;

    // Makes the window (of `size`, if given) and shows it active; false when
    // it does not become active.
    bool OpenWindow(QSize size = {})
    {
        Dialogs = std::make_unique<TScriptedDialogs>();
        Form = std::make_unique<TMainForm>(*Dialogs);
        Form->ResultsPage->EnsureBuilt();  // as the window does after its first paint
        if (size.isValid()) Form->resize(size);
        return ShowActive(*Form);
    }
    void CloseWindow()
    {
        Form.reset();
        Dialogs.reset();
    }

    QLineEdit* Edit(const char* key) const { return qobject_cast<QLineEdit*>(Form->FieldControl(key)); }
    // Shows rows in a grid as a file or the defaults do: through the session.
    void ShowRows(TLayerGrid* grid, const TGridRows& rows)
    {
        TPageValues pages = Form->PageValues();
        pages.Grids[static_cast<std::size_t>(grid->Kind())] = rows;
        Form->ShowPageValues(pages);
    }
    // The cell editor of `grid` when it has the focus.
    static QLineEdit* FocusedEditor(TLayerGrid* grid)
    {
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        return editor && grid->isAncestorOf(editor) ? editor : nullptr;
    }
    // The grid's page shown and the editor of grid k opened on (row, column).
    QLineEdit* CellEditor(int k, int row, int column)
    {
        TLayerGrid* grid = Form->LayerGrids[static_cast<std::size_t>(k)];
        Form->Pages->setCurrentIndex(1);
        grid->setFocus();
        grid->setCurrentCell(row, column);
        return FocusedEditor(grid);
    }
};

}  // namespace kv::test
