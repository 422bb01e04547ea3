// The main window: the toolbar, the status bar, the input pages and the
// results page, wired to the project session (shell/session.h) that holds
// the state and carries out the commands. The form asks the questions and
// shows the dialogs (through TDialogs), and runs the outputs: the Word and
// PDF exports and printing.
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

#include "app/figureviewer.h"
#include "app/inputpages.h"
#include "app/resultspage.h"
#include "shell/session.h"
#include "shell/usersettings.h"

// The widget classes of the controls below are declared by resultspage.h.
class QAction;
class QCloseEvent;
class QMenu;
class QSettings;
class QToolButton;

namespace kv {

class TDialogs;
class TLayerGrid;

// The eleven lines of the About box, joined by CR LF.
QString AboutText();

// A picture stored as raw 8-bit RGB pixels of the given size (the window's
// logo and icon: decoding a PNG before the window shows would first read the
// metadata of every image-format plugin); a null image when the resource is
// missing or of another size.
QImage RawRgbImage(const QString& resource, QSize size);
// The picture of a built-in image, else of fallbackFile when that exists and
// reads, else an empty image; always 24-bit RGB when not empty.
QImage LoadLogo(const QString& resource, const QString& fallbackFile);

// What tells one export of the report from another.
struct TExportKind {
    QString Title;       // of the save dialog
    QString Filter;      // of the save dialog
    QString Extension;   // without the dot
    QString Failure;     // the first line of the error box
    QString NoViewer;    // when the desktop cannot open the document
    // Writes the report to the file (UTF-8 path) with the progress.
    std::function<void(const std::string& path, const std::function<void(const std::string&)>& progress)> Write;
    bool TitlePage = false;  // the document has a title page (its missing fields are named)
};

class TMainForm : public QMainWindow {
    Q_OBJECT
public:
    // dialogs answers every message box and question; it must outlive the window.
    explicit TMainForm(TDialogs& dialogs, QWidget* parent = nullptr);
    ~TMainForm() override;

    // The project: state and commands without widgets.
    TProjectSession* const Session;

    // --- The window's state, held by the session ------------------------------
    TInput& Input;
    TResults& Results;
    TReportLines& ReportLines;
    bool& ResultsValid;
    bool& Loading;
    QString& ProjectPath;
    QImage Logo;
    // The logo of the report's title page (the window's when the report's
    // is missing); from the export module, so it throws as ExportModule.
    QImage ReportLogo() const;

    // --- Controls -------------------------------------------------------------
    TInputPages* Pages = nullptr;  // the eight input pages and the results page
    TResultsPage* ResultsPage = nullptr;
    QWidget* Toolbar = nullptr;
    QLabel* LogoImage = nullptr;
    QLabel* StatusBar = nullptr;  // the one text of the status bar
    QPushButton* NewButton = nullptr;
    QPushButton* OpenButton = nullptr;
    QToolButton* RecentButton = nullptr;  // its menu: the recent projects
    QPushButton* SaveButton = nullptr;
    QPushButton* CalculateButton = nullptr;
    QPushButton* WordButton = nullptr;
    QPushButton* PdfButton = nullptr;
    QPushButton* ExcelButton = nullptr;
    QPushButton* PrintButton = nullptr;
    QPushButton* AboutButton = nullptr;
    // "Usporedi s projektom...": the previous revision's project file, whose
    // differences the report lists as its appendix E (for the menu bar).
    QAction* CompareAction = nullptr;

    // The commands of the menu bar (Datoteka, Uredi, Proračun, Izvoz,
    // Pomoć) with their keys; the toolbar buttons trigger the same.
    QAction* NewAction = nullptr;
    QAction* OpenAction = nullptr;
    QAction* SaveAction = nullptr;
    QAction* SaveAsAction = nullptr;
    QAction* CalculateAction = nullptr;
    QAction* WordAction = nullptr;
    QAction* PdfAction = nullptr;
    QAction* ExcelAction = nullptr;
    QAction* PrintAction = nullptr;
    QAction* HelpAction = nullptr;
    QAction* AboutAction = nullptr;
    QMenu* RecentMenu = nullptr;

    // The registry and the controls of the pages, under the names the rest of the program knows them by.
    std::vector<std::pair<QString, QWidget*>>& FieldKeys;
    QStringList& FieldLabels;
    std::array<TLayerGrid*, 3>& LayerGrids;
    std::array<QLabel*, 3>& LayerTotals;
    std::array<QPushButton*, 3>& AddLayerButtons;
    std::array<QPushButton*, 3>& RemoveLayerButtons;
    QFrame*& ScopeBand;
    QLabel*& ScopeText;
    QFrame*& StaleBand;
    QPlainTextEdit*& ReportView;
    QSplitter*& ResultsSplitter;
    QListWidget*& DrawingList;
    TFigureView*& DrawingView;
    QPushButton*& ZoomButton;
    TFigureViewer*& Viewer;

    QString StatusText() const;
    void SetStatusText(const QString& text);
    // Sizes and places the window in the available area of a screen: its
    // designed size or the area, whichever is smaller, frame included (not
    // below the smallest size its contents take).
    void FitToScreen(const QRect& available);

    // --- Field binding (the pages as the user changes them) ---------------------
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
    TPageValues PageValues() const;
    void ShowPageValues(const TPageValues& values);
    // Fills input (fresh) from the pages; a bad number activates its field.
    void ReadInput(TInput& input);
    void WriteInput(const TInput& input);
    void MarkChanged();
    void UpdateLayerTotals();

    // --- Commands -----------------------------------------------------------------
    void CalculateCommand();
    void RenderReport();
    void ShowDrawing();
    void OpenViewer();
    // "Novi": asks first, then the typical values of the selected building type.
    void NewCommand();
    // "Otvori...": asks to save unsaved changes, then the file dialog.
    void OpenCommand();
    void CompareCommand();
    // "Spremi" (Ctrl+S): the project's own file without a question, else
    // (and after a failed write) the file dialog. True when saved.
    bool SaveCommand();
    // "Spremi kao..." (Ctrl+Shift+S): the file dialog, then the file.
    bool SaveAsCommand();
    // An entry of "Nedavni projekti": asks to save unsaved changes, then
    // opens it; one that no longer exists leaves the list, with a message.
    void OpenRecentProject(const QString& path);
    // "Pomoć" (F1): the keys of the window and a short guide.
    void HelpCommand();
    // The keys of the window as the help lists them, one "key<TAB>command"
    // line each, from the menu bar's commands and the keys the window
    // itself handles.
    QStringList KeyList() const;
    // Keeps the recent projects, dialog folders, geometry and splitter
    // positions in `store` from now on, and shows what it holds. Without
    // it (tests) they live only as long as the window.
    void UseSettings(QSettings& store);
    // "Izvoz u Word" / "Izvoz u PDF" / "Izvoz u Excel": RunExport with their
    // kinds (the Excel workbook holds the report's tables and the results).
    void ExportCommand();
    void PdfCommand();
    void ExcelCommand();
    // An export of the report: results made current (calculating when stale),
    // the file name asked (proposed beside the project), the document written
    // with the window locked and the busy cursor, the outcome in the status
    // bar or an error box, then the document opened (or why not, said).
    void RunExport(const TExportKind& kind);
    // "Ispis..." (Ctrl+P): the print preview of the paginated report.
    void PrintCommand();
    void AboutCommand();
    void LoadProjectFile(const QString& path);
    void SaveProjectFile(const QString& path);
    void OpenCommandLineProject(const QStringList& arguments);
    bool HasUnsavedChanges() const;
    void ShowProgress(const std::string& text);
    // True while an export or the print preview runs.
    bool Exporting() const { return ExportRunning; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildToolbar();
    void BuildMenus();
    void ShowRecentProjects();
    void RememberProject(const QString& path);
    // Opens the file as the project (the error said when it cannot).
    void OpenProjectFile(const QString& path);
    std::array<QPushButton*, 9> ToolbarButtons() const;
    bool SaveProject(bool askName);
    void ConnectSession();
    void LoadLogos();
    void BuildingTypePicked(int type);
    void ResultsChanged(bool cleared);
    // Before the current project is left: "Spremiti promjene u projektu?".
    bool ConfirmLeaveProject();
    bool MakeResultsCurrent();
    // Runs work with the window locked; afterwards the focus returns to
    // where it was. The message of an exception from work, if any.
    std::optional<QString> RunLocked(const std::function<void()>& work);
    // The control that takes the focus on the page shown: the report on the
    // results page, else the page's first field.
    QWidget* FocusOnPage() const;
    // The folder the save dialog of an export proposes, else empty.
    QString ExportFolder() const;

    TDialogs& Dialogs;
    bool Calculating = false;
    bool ExportRunning = false;
    bool FirstPainted = false;
    TUserSettings Settings;
};

}  // namespace kv
