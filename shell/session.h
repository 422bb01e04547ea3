// The state and the commands of one open project, without any widget: what
// the pages hold, the input record, the results and report lines of the last
// calculation, the project file, the caption and status texts, and the
// history of changes for undo and redo.
//
// The window shows this state and hands every user change to it; the session
// tells the window through its signals what to show again. Everything here
// runs under a QCoreApplication, so the window's behaviour is tested without
// building it.
//
// Contract:
// - PageValues() is the truth of the pages. A user edit arrives through
//   EditField / EditGridCell / SetGridRows; a change the session makes
//   itself (New, Open, undo, defaults) is announced by PagesShown, during
//   which Loading is set so that the widgets' change handlers do nothing.
// - ResultsValid is true while Results and ReportLines belong to the pages;
//   any change of the pages clears it (ResultsChanged follows).
// - Commands that read or write files throw TKvError and then change nothing.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "calc/input.h"
#include "calc/report.h"
#include "calc/results.h"
#include "project/pagevalues.h"

class QUndoStack;

namespace kv {

// A layer-grid cell: its grid, row and column.
struct TGridCell {
    int Kind = 0;
    int Row = 0;
    int Column = 0;
};

// What a calculation came to.
struct TCalculation {
    bool Done = false;
    QString Message;                 // the error's message when not done
    int Field = -1;                  // the field to show after a failure, else -1
    // The grid cell to show after a failure: one that is not a number, or a
    // layer an input check refuses.
    std::optional<TGridCell> Cell;
};

// A number column (d, gamma, g) holding text that is not a number. Blank
// cells are not invalid: they read as 0.
bool IsInvalidLayerCell(int column, const QString& text);
// The first such cell of the grids, in grid, row, column order.
std::optional<TGridCell> FirstInvalidLayerCell(const TPageValues& pages);

// The rule of a layer row's g cell, for its tooltip.
QString WeightCellRule();

// The Alt letters of the pages: for each caption the position of the letter
// that takes the "&", or -1. A page takes the first free initial of a word,
// else the first free letter, a letter whose underline would be lost in its
// descender (g, j, p, q, y) only when no other is free (ASCII letters only);
// `taken` holds the letters already used (by the menus and the toolbar), in
// any case.
std::vector<qsizetype> PageMnemonics(const QString& taken, const QStringList& captions);

class TProjectSession : public QObject {
    Q_OBJECT
public:
    explicit TProjectSession(QObject* parent = nullptr);
    ~TProjectSession() override;

    // --- The state ------------------------------------------------------------
    TInput Input;              // read from the pages by the last calculation
    TResults Results;          // of the last calculation
    TReportLines ReportLines;  // of the last calculation
    bool ResultsValid = false;
    bool Loading = false;      // set while the session itself shows values
    QString ProjectPath;       // empty for a project never saved or opened

    const TPageValues& PageValues() const { return Pages; }
    // The project's texts: caption of the window, the status bar's text, the
    // layer total line under grid `kind` (" (neispravan unos)" added while a
    // number cell holds no number), the notes of the last calculation: what
    // the project file opened lacks (named with each calculation until the
    // project is saved or another opened), then the scope notes.
    QString Caption() const;
    QString StatusText() const { return Status; }
    void SetStatusText(const QString& text);
    QString LayerTotal(int kind) const;
    const QStringList& ScopeNotes() const { return Notes; }

    // --- Edits by the user (each one step of the history) ---------------------
    void EditField(int field, const TFieldValue& value);
    void EditGridCell(int kind, int row, int column, const QString& text);
    // Rows added, removed or given back by the grid; `step` names the change
    // in the history ("+ sloj").
    void SetGridRows(int kind, const TGridRows& rows, const QString& step);
    // The revision record as its grid holds it now (a cell typed, a row
    // added or taken away): one step of the history; rows past
    // kMaxRevisions are dropped.
    void SetRevisionRows(const TRevisionRows& rows);
    // Whether grid `kind` takes one more row ("+ sloj", inserting a row): it
    // holds at most 30, the layers of a set and of the project file; at 30
    // the status text says so and the grid stays as it is.
    bool MayAddLayerRow(int kind);
    // Ends the merging of keystrokes into the current step: the next edit,
    // even of the same field, is a step of its own.
    void SealEdit();
    // The typical values of building type `type` (the answer Yes to
    // BuildingTypeQuestion).
    void ApplyBuildingType(int type);
    // Shows these values on the pages (under Loading), no history step.
    void ShowPageValues(const TPageValues& values, bool refill = true);
    // Any change of the pages: caption, and results no longer valid.
    void MarkChanged();

    // The history: Ctrl+Z / Ctrl+Shift+Z. New and Open start a fresh one.
    QUndoStack* History() const { return Steps; }

    // --- Project commands ------------------------------------------------------
    // The pages differ from the file last opened or saved, or hold what a
    // file cannot (SaveBlocker).
    bool HasUnsavedChanges() const;
    void MarkSaved();
    // New (after the question): the typical values of `type`, no file, no results.
    void NewProject(int type);
    // Lays the file over the pages; throws TKvError and then changes nothing.
    void LoadProjectFile(const QString& path);
    // Writes the pages and says so in the status text; throws TKvError and
    // then changes nothing.
    void SaveProjectFile(const QString& path);
    // The project a command line names: the first argument's absolute path
    // when it is an existing file that is no folder, else empty.
    static QString CommandLineProject(const QStringList& arguments);
    // The message for a command line whose first argument names no project
    // (a file that does not exist, a folder), after which a new project
    // stands; empty when it names one or there is none.
    static QString MissingCommandLineProject(const QStringList& arguments);

    // The name a save dialog proposes: the project's own file, else
    // "Projekt.kvr" in `folder` (none: the dialog's own folder).
    QString ProposedProjectName(const QString& folder) const;
    // What keeps the pages from being saved as they stand (Message empty:
    // nothing): a number field holding an ambiguous number ("1.200" under a
    // decimal comma), which the file would read back as another, or a layer
    // cell that is no number, which it would hold as 0. Field or Cell names
    // it. Save refuses such pages, before any question, writing nothing.
    TCalculation SaveBlocker() const;
    // Save (Ctrl+S, askName false) writes a project that has its own file
    // there without a question; Save As (askName), a project never saved
    // and a plain save that failed ask nameAsked for the file, proposing
    // ProposedProjectName(folder); an empty answer cancels. Every failed
    // write is told through `failed` and changes nothing. True when saved.
    bool Save(bool askName, const QString& folder, const std::function<QString(const QString& proposed)>& nameAsked,
              const std::function<void(const QString& message)>& failed);

    // --- Calculation and outputs --------------------------------------------------
    // Reads the pages into Input and calculates. Refuses, before reading, a
    // layer cell that is not a number. On success the results are valid and
    // the status text holds the summary; on failure the results are invalid.
    TCalculation Calculate();
    // "Usporedi s projektom...": the project file of the previous revision,
    // read over this project's pages as Open would and calculated, becomes
    // the comparison of every calculation from now on (its report ends with
    // "Prilog E. Izmjene u odnosu na prethodnu reviziju"); this project is
    // calculated again at once. Throws TKvError, naming the file, when it
    // cannot be read or calculated; nothing changes then. New and Open end
    // the comparison.
    TCalculation CompareWith(const QString& path);
    // The previous revision's file compared with, empty when none.
    QString ComparedPath() const { return PreviousPath; }
    // The name proposed for an exported document: the project file's name
    // with this extension in its folder, else "Analiza_opterecenja" + extension
    // (extension with its dot).
    QString ProposedExportName(const QString& extension) const;
    // The status text after writing a document: `done`, and when the
    // document has a title page whose required fields (ZOP, designer,
    // project number, date of issue) are empty in Input, the one warning
    // that lists them after it.
    QString WithTitlePageWarning(const QString& done, bool titlePage) const;
    // The name of a print job in the printer's queue.
    QString PrintJobName() const;
    // The results no longer match the pages.
    void InvalidateResults();
    // Empties the results (New, Open).
    void ClearResults();

signals:
    // Every field and grid may show other values. refill: a new set of pages
    // (New, Open, defaults), whose grids start again at their first row;
    // otherwise only what changed is shown again (undo, a floor category).
    void PagesShown(bool refill);
    // One grid cell got a text from the session (the computed g).
    void GridCellShown(int kind, int row, int column, const QString& text);
    void LayerTotalsChanged();
    void CaptionChanged(const QString& caption);
    void StatusTextChanged(const QString& text);
    // ResultsValid, Results or ReportLines changed; cleared: the report is gone.
    void ResultsChanged(bool cleared);

private:
    friend class TPagesStep;
    // "Neispravan broj u slojevima ..." for a layer cell that is no number.
    QString InvalidCellMessage(const TGridCell& cell) const;
    // Applies values from the history: shown, and a change of the project;
    // `status` replaces the status text unless the results went stale.
    void RestorePages(const TPageValues& values, const QString& status);
    void PushStep(const TPageValues& before, const QString& name, int mergeKey);
    void UpdateCaption();
    void FreshHistory();

    TPageValues Pages;
    // The previous revision compared with (CompareWith): its input and results.
    std::optional<std::pair<TInput, TResults>> Previous;
    QString PreviousPath;
    QString Status;
    QStringList Notes;
    QString FileNote;  // what the project file opened lacks, empty when nothing
    QString CompareNote;  // what the previous revision's file lacks, empty when nothing
    QString SavedText;  // the project file text after the last New, Open or Save
    QString ShownCaption;
    QUndoStack* Steps = nullptr;
    int Generation = 0;  // raised by SealEdit: steps of different generations never merge
};

}  // namespace kv
