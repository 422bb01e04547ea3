// The main window: toolbar, status bar, the eight input pages built from the
// field table of project/, the layer grids, the results page and the
// commands: New, Open, Save, Calculate, the Word and PDF exports, printing
// and About.
//
// The window only turns the field table into widgets and moves values
// between the widgets and the page-values model (project/pagevalues.h); the
// numbers, the binding rules and the calculation live in project/ and calc/.
#pragma once

#include <QImage>
#include <QMainWindow>
#include <QRect>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "calc/input.h"
#include "calc/report.h"
#include "calc/results.h"
#include "app/figureviewer.h"
#include "project/pagevalues.h"

class QCheckBox;
class QCloseEvent;
class QComboBox;
class QFrame;
class QGridLayout;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QScrollArea;
class QSplitter;
class QTabWidget;

namespace kv {

class TDialogs;
class TImageView;
class TLayerGrid;
struct TFieldDef;

// The eleven lines of the About box, joined by CR LF.
QString AboutText();

// The picture of a built-in image, else of fallbackFile when that exists and
// reads, else an empty image; always 24-bit RGB when not empty.
QImage LoadLogo(const QString& resource, const QString& fallbackFile);

class TMainForm : public QMainWindow {
    Q_OBJECT
public:
    // dialogs answers every message box and question; it must outlive the window.
    explicit TMainForm(TDialogs& dialogs, QWidget* parent = nullptr);
    ~TMainForm() override;

    // --- State --------------------------------------------------------------
    TInput Input;
    TResults Results;
    TReportLines ReportLines;
    bool ResultsValid = false;
    bool Loading = false;
    QString ProjectPath;
    QImage Logo;
    QImage ReportLogo;
    // The field registry: key and input control, in registration order, and
    // the label of each (for a check box its caption).
    std::vector<std::pair<QString, QWidget*>> FieldKeys;
    QStringList FieldLabels;

    // --- Controls -----------------------------------------------------------
    QWidget* Toolbar = nullptr;
    QLabel* LogoImage = nullptr;
    QLabel* StatusBar = nullptr;  // the one text of the status bar
    QTabWidget* Pages = nullptr;
    std::array<TLayerGrid*, 3> LayerGrids{};
    std::array<QLabel*, 3> LayerTotals{};
    std::array<QPushButton*, 3> AddLayerButtons{};
    std::array<QPushButton*, 3> RemoveLayerButtons{};
    QWidget* ResultsPage = nullptr;
    // The amber band above the report with the scope notes of the last
    // calculation (the limits the building passes); hidden when there are
    // none and whenever the report is cleared.
    QFrame* ScopeBand = nullptr;
    QLabel* ScopeText = nullptr;
    QPlainTextEdit* ReportView = nullptr;
    QSplitter* ResultsSplitter = nullptr;
    QListWidget* DrawingList = nullptr;
    TFigureView* DrawingView = nullptr;
    QPushButton* ZoomButton = nullptr;  // "Povećaj": the drawing in the viewer
    TFigureViewer* Viewer = nullptr;    // made on first use
    QPushButton* NewButton = nullptr;
    QPushButton* OpenButton = nullptr;
    QPushButton* SaveButton = nullptr;
    QPushButton* CalculateButton = nullptr;
    QPushButton* WordButton = nullptr;
    QPushButton* PdfButton = nullptr;
    QPushButton* PrintButton = nullptr;
    QPushButton* AboutButton = nullptr;

    // The band above the report while it no longer matches the pages.
    QFrame* StaleBand = nullptr;

    QString StatusText() const;
    // Sizes and places the window in the available area of a screen: its
    // designed size or the area, whichever is smaller, frame included (not
    // below the smallest size its contents take).
    void FitToScreen(const QRect& available);
    void SetStatusText(const QString& text);

    // --- Field binding --------------------------------------------------------
    // The control of a key (letter case ignored); an unknown key throws
    // TKvError "Interna greška: nepoznato polje " + key.
    QWidget* FieldControl(std::string_view key) const;
    // Throws "Neispravan broj u polju: " + label after activating the field's
    // page and focusing the field.
    double GetNumber(std::string_view key);
    std::int32_t GetInteger(std::string_view key);
    QString GetText(std::string_view key) const;
    int GetChoice(std::string_view key) const;
    bool GetSwitch(std::string_view key) const;
    void SetNumber(std::string_view key, double value);
    void SetText(std::string_view key, const QString& text);
    void SetChoice(std::string_view key, int index);
    void SetSwitch(std::string_view key, bool state);

    // What the pages hold, and showing page values on them (under Loading).
    TPageValues PageValues() const;
    void ShowPageValues(const TPageValues& values);
    // Fills input (fresh) from the pages; a bad number activates its field.
    void ReadInput(TInput& input);
    void WriteInput(const TInput& input);
    void MarkChanged();
    void UpdateLayerTotals();

    // --- Commands -------------------------------------------------------------
    void CalculateCommand();
    void RenderReport();
    void ShowDrawing();
    // "Povećaj" or a double-click on the drawing: the selected figure in the
    // viewer at 100 %, which then follows the selection and the results.
    void OpenViewer();

    // "Novi": asks first, then the typical values of the selected building
    // type under the name "Novi projekt"; no file, no results.
    void NewCommand();
    // "Otvori...": asks to save unsaved changes, then the file dialog and
    // LoadProjectFile; an error is shown and changes nothing.
    void OpenCommand();
    // "Spremi...": the file dialog, then SaveProjectFile. True when saved.
    bool SaveCommand();
    // "Izvoz u Word": calculates when the results are stale, asks for the
    // document's name, writes it with the progress in the status bar and
    // opens it in the desktop's application for Word documents.
    void ExportCommand();
    // "Izvoz u PDF": as the Word export, for the paginated report as a PDF
    // document, opened in the desktop's PDF viewer.
    void PdfCommand();
    // "Ispis..." (Ctrl+P): calculates when the results are stale, then the
    // print preview of the paginated report, from which it is printed.
    void PrintCommand();
    // "O programu".
    void AboutCommand();

    // Lays the project file over the pages. Throws TKvError (naming the file
    // and the system's reason) and then changes nothing.
    void LoadProjectFile(const QString& path);
    // Writes the pages to the file (atomically). Throws TKvError and then
    // changes nothing.
    void SaveProjectFile(const QString& path);
    // Start-up: opens the first argument as a project when it names an
    // existing file; anything else is ignored silently. An unreadable file
    // is reported.
    void OpenCommandLineProject(const QStringList& arguments);
    // True when saving the pages now would write other content than the last
    // New, Open or Save left (the start-up counts as New).
    bool HasUnsavedChanges() const;
    // The export's progress: the text in the status bar, then the window
    // repaints.
    void ShowProgress(const std::string& text);
    // True while an export or the print preview runs: no command starts, the
    // toolbar and the pages are disabled, the window does not close.
    bool Exporting() const { return ExportRunning; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // Construction steps of the input pages.
    int Px(int pixels) const;
    void BuildToolbar();
    void BuildInputPages();
    void NewPage(const QString& caption);
    void NextColumn();
    void AddHeading(const QString& text);
    void AddHint(const QString& text);
    void AddField(const TFieldDef& field);
    void AddLayerGrids();
    void RegisterField(const TFieldDef& field, QWidget* control);
    // The label of a field in the shared label column.
    QLabel* FieldLabel(const QString& text);
    // Lines up the edits and lists of all pages; run once all pages stand.
    void AlignPages();
    void AddPageMnemonics();
    std::array<QPushButton*, 8> ToolbarButtons() const;
    void BuildResultsPage();
    QWidget* BuildScopeBand();
    QWidget* BuildStaleBand();
    // Shows the notes in the band (hides it without notes); returns the
    // status text's addition, " Napomene: N." or nothing.
    QString ShowScopeNotes();
    void LoadLogos();

    void BuildingTypeChanged();
    void FloorCategoryChanged();
    void LayerCellEdited(int kind, int row, int column);
    void AddLayerRow(int kind);
    void RemoveLayerRow(int kind);
    void DrawingSelected();
    // The viewer shows the selected figure of the results, or its "no
    // results" picture while there are none.
    void FollowDrawing();
    void FocusField(int field);
    // Before the current project is left: "Spremiti promjene u projektu?"
    // when there are unsaved changes. True to go on (saved, or No).
    bool ConfirmLeaveProject();
    void MarkSaved();
    // The caption: the file's name (or the new project's caption) with "*"
    // before it while there are unsaved changes.
    void UpdateCaption();
    // Empties the report and the drawing (New, Open).
    void ClearResults();
    // The results no longer match the pages: the stale band and the viewer follow.
    void InvalidateResults();
    // Shows the band over the report while a report of other input is shown.
    void UpdateStaleBand();

    // What tells one export of the report from another.
    struct TExportKind {
        QString Title;       // of the save dialog
        QString Filter;      // of the save dialog
        QString Extension;   // without the dot
        QString Failure;     // the first line of the error box
        QString NoViewer;    // when the desktop cannot open the document
        // Writes the report to the file (UTF-8 path) with the progress.
        std::function<void(const std::string& path, const std::function<void(const std::string&)>& progress)> Write;
    };
    // An export command: results made current, the file name asked, the
    // document written with the window locked and the busy cursor, the
    // outcome in the status bar or an error box, then the document opened.
    void RunExport(const TExportKind& kind);
    // True when the results belong to the pages, calculating first when they
    // do not (a failed calculation has shown its error).
    bool MakeResultsCurrent();
    // Runs work with the window locked: no command starts, the toolbar and
    // the pages are disabled and the window does not close; afterwards the
    // focus returns. The message of an exception from work, if any.
    std::optional<QString> RunLocked(const std::function<void()>& work);

    TDialogs& Dialogs;
    bool Calculating = false;
    bool ExportRunning = false;
    // The project file text of the pages after the last New, Open or Save.
    QString SavedText;
    // Layout cursor of the page under construction.
    QScrollArea* CurrentArea = nullptr;
    QWidget* CurrentContent = nullptr;
    QGridLayout* CurrentColumn = nullptr;
    int CurrentRow = 0;
    std::vector<QGridLayout*> FieldColumns;  // every column of every page
    std::vector<QLabel*> LabelColumn;        // the labels beside edits and lists
};

}  // namespace kv
