// The eight input pages: built from the field table of project/, with the
// field registry (key and control of every field) and the three layer grids.
// The pages show the session's page values and hand every user change to
// it; they hold no state of the project themselves.
#pragma once

#include <QString>
#include <QStringList>
#include <QTabWidget>

#include <array>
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

    // The field registry: key and input control, in registration order, and
    // the label of each (for a check box its caption).
    std::vector<std::pair<QString, QWidget*>> FieldKeys;
    QStringList FieldLabels;
    std::array<TLayerGrid*, 3> LayerGrids{};
    std::array<QLabel*, 3> LayerTotals{};
    std::array<QPushButton*, 3> AddLayerButtons{};
    std::array<QPushButton*, 3> RemoveLayerButtons{};
    QTableWidget* RevisionGrid = nullptr;  // the revision record: mark, date, change

    // The control of a key (letter case ignored); an unknown key throws
    // TKvError "Interna greška: nepoznato polje " + key.
    QWidget* FieldControl(std::string_view key) const;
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
    void NewPage(const QString& caption);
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
    // Lines up the edits and lists of all pages.
    void AlignPages();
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
    std::vector<QGridLayout*> FieldColumns;  // every column of every page
    std::vector<QLabel*> LabelColumn;        // the labels beside edits and lists
};

}  // namespace kv
