// The eight input pages: built from the field table of project/, with the
// field registry (key and control of every field) and the three layer grids.
// The pages show the session's page values and hand every user change to
// it; they hold no state of the project themselves.
//
// Only the first page is built with the window; every other page gets its
// controls when it is first shown or one of its fields is asked for
// (FieldControl, FocusField, FocusCell), or by BuildAllPages. Until then its
// entries in the registry and the grids are null.
#pragma once

#include <QString>
#include <QStringList>
#include <QTabWidget>

#include <array>
#include <functional>
#include <string_view>
#include <utility>
#include <vector>

#include "shell/session.h"

class QAction;
class QGridLayout;
class QMenu;
class QLabel;
class QPushButton;
class QScrollArea;
class QTableWidget;
class QVBoxLayout;

namespace kv {

class TLayerGrid;
struct TFieldDef;

// Takes Qt's own undo and redo entries out of an edit's context menu, in
// whatever language Qt speaks: the project's history takes their place.
void RemoveEditHistoryEntries(QMenu* menu);

class TInputPages : public QTabWidget {
    Q_OBJECT
public:
    explicit TInputPages(TProjectSession& session, QWidget* parent = nullptr);

    // The field registry: key and input control of every field, in the
    // order of Fields() (the control null while its page is not built), and
    // the label of each (for a check box its caption).
    std::vector<std::pair<QString, QWidget*>> FieldKeys;
    QStringList FieldLabels;
    std::array<TLayerGrid*, 3> LayerGrids{};
    std::array<QLabel*, 3> LayerTotals{};
    std::array<QPushButton*, 3> AddLayerButtons{};
    std::array<QPushButton*, 3> RemoveLayerButtons{};
    QTableWidget* RevisionGrid = nullptr;  // the revision record: mark, date, change

    // The control of a key (letter case ignored), its page built first; an
    // unknown key throws TKvError "Interna greška: nepoznato polje " + key.
    QWidget* FieldControl(std::string_view key);
    // Builds the controls of a page (index as in Pages()) unless built; they
    // show the session's values.
    void BuildPage(int page);
    void BuildAllPages();
    // Builds the pages not built yet in the background: after a pause (the
    // window manager and the screen finish showing the window first), then
    // one page per turn of the event loop, so that a key or a click in
    // between waits for one page at most; `then` runs after the last.
    void BuildPagesWhenIdle(std::function<void()> then = {});
    bool PageBuilt(int page) const;
    // The scrolling area of an input page once it is built, else null.
    QScrollArea* PageArea(int page) const;
    // Shows the session's page values in every control that shows other ones;
    // refill: every grid anew, its first row current.
    void ShowValues(bool refill = true);
    void UpdateLayerTotals();
    // Activates the page of the field and gives the field the focus, its
    // text selected.
    void FocusField(int field);
    // Activates the layer page and makes this cell current, with focus.
    void FocusCell(const TGridCell& cell);
    // Puts the Alt letters on the page captions; `taken` holds the letters
    // the toolbar uses.
    void AddPageMnemonics(const QString& taken);

    // "Poništi" / "Ponovi" with the name of the step, for context menus.
    QAction* UndoAction = nullptr;
    QAction* RedoAction = nullptr;
    // The history's entries put first in a context menu.
    void AddHistoryEntries(QMenu* menu) const;

signals:
    // The user picked another building type.
    void BuildingTypePicked(int type);

private:
    void BuildNextPage(std::function<void()> then);
    void NewPage(const QString& caption);
    // The widths every page's label column and lists take, from the field table.
    void MeasureColumns();
    // The value of field i in its control.
    void ShowField(std::size_t i, const TFieldValue& value);
    void NextColumn();
    void AddHeading(const QString& text);
    void AddHint(const QString& text);
    void AddField(const TFieldDef& field);
    void AddLayerGrids();
    void AddLayerGrid(int k, QVBoxLayout* rows);
    void AddRevisionGrid();
    // The rows the revision grid shows.
    TRevisionRows RevisionRows() const;
    void ShowRevisionRows(const TRevisionRows& rows);
    QLabel* FieldLabel(const QString& text);
    // Lines up the edits and lists of the page under construction with
    // those of every other page.
    void AlignPage();
    // A field's control changed by the user: its value to the session.
    void ControlEdited(int field);
    void RemoveLayerRow(int k);
    void ShowGridMenu(int k, const QPoint& at);

    TProjectSession& Session;
    // Layout cursor of the page under construction.
    QScrollArea* CurrentArea = nullptr;
    QWidget* CurrentContent = nullptr;
    QGridLayout* CurrentColumn = nullptr;
    int CurrentRow = 0;
    std::vector<QGridLayout*> FieldColumns;  // every column of the page under construction
    std::vector<QLabel*> LabelColumn;        // its labels beside edits and lists
    std::vector<QWidget*> PageLists;         // its lists
    std::vector<bool> Built;                 // each page
    int LabelWidth = 0;                      // of the widest label of all pages
    int ListWidth = 0;                       // of the widest list of all pages
};

}  // namespace kv
