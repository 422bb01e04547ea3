// The results page: the report of the last calculation as monospaced text,
// with the band that says when it no longer matches the pages and the band of
// scope notes above it, and the drawings panel (list, picture, "Povećaj" and
// the drawing viewer).
#pragma once

#include <QByteArray>
#include <QStringList>
#include <QWidget>

#include "calc/input.h"
#include "calc/report.h"
#include "calc/results.h"
#include "app/figureviewer.h"

class QFrame;
class QLabel;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QSplitter;
class QToolButton;

namespace kv {

class TDialogs;

class TResultsPage : public QWidget {
    Q_OBJECT
public:
    // The page's controls are made when it is first shown or asked to show
    // something (EnsureBuilt), not with the window: until then the pointers
    // below are null.
    TResultsPage(TDialogs& dialogs, QWidget* parent = nullptr);
    void EnsureBuilt();
    bool IsBuilt() const { return ResultsSplitter != nullptr; }

    QFrame* ScopeBand = nullptr;
    QLabel* ScopeText = nullptr;
    QToolButton* ScopeToggle = nullptr;  // collapses the notes to one line
    QFrame* StaleBand = nullptr;
    QPlainTextEdit* ReportView = nullptr;
    QSplitter* ResultsSplitter = nullptr;
    QListWidget* DrawingList = nullptr;
    TFigureView* DrawingView = nullptr;
    QPushButton* ZoomButton = nullptr;  // "Povećaj": the drawing in the viewer
    TFigureViewer* Viewer = nullptr;    // made on first use
    TUserSettings* ViewerSettings = nullptr;  // where the viewer keeps its save folder

    // The report lines as text, from the first line.
    void ShowReport(const TReportLines& lines, const std::string& projectName);
    // The notes in the band (hidden without notes).
    void ShowNotes(const QStringList& notes);
    // Shows the stale band while a report of other input is shown.
    void UpdateStaleBand(bool resultsValid);
    // Draws the selected figure of these results (none: only the viewer follows).
    void ShowDrawing(const TInput* input, const TResults* results);
    // Empties the report and the drawing.
    void Clear();
    // The viewer shows the selected figure, or its "no results" picture.
    void FollowDrawing(const TInput* input, const TResults* results);
    void OpenViewer(const TInput* input, const TResults* results);
    // The report keeps the width its longest line needs (within limits) before
    // the drawings take the rest of `width`; not once the user has placed
    // the splitter (or a kept position was restored).
    void FitSplitter(int width);
    // The splitter's position as QSplitter::saveState keeps it, and back.
    QByteArray SplitterState() const;
    void RestoreSplitter(const QByteArray& state);

signals:
    // The user picked another drawing, or asked for the viewer.
    void DrawingPicked();
    void ViewerRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QWidget* BuildScopeBand();
    QWidget* BuildStaleBand();
    QWidget* BuildDrawingPanel();
    TDialogs& Dialogs;
    int ReportWidth = 0;  // of the longest report line, in pixels
    bool SplitterPlaced = false;  // by the user, or restored
    QByteArray KeptSplitter;  // a position restored before the page was built
};

}  // namespace kv
