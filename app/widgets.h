// Two small widgets of the main window: the layer grid (an always-editable
// string grid with a per-keystroke change signal) and the picture view.
#pragma once

#include <QImage>
#include <QKeyEvent>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QWidget>

#include <array>
#include <functional>
#include <vector>

namespace kv {

// A string grid of four columns under a fixed header row. Every data row
// always has four cells. While the grid has the focus the editor stands on
// the current cell (it opens as soon as the grid gets the focus or a cell
// becomes current, so no key typed after a click is lost); every keystroke in
// it is written to the cell at once and reported through CellEdited
// (programmatic changes are not reported). Escape gives the row back the
// texts it had when the row was entered. Tab and Shift+Tab walk the cells and
// leave the grid past its last or before its first cell. Text that is not a
// number in a number column is shown in red. The grid is as high as its rows
// (up to 30 rows; beyond that it scrolls).
class TLayerGrid : public QTableWidget {
    Q_OBJECT
public:
    TLayerGrid(int kind, QWidget* parent = nullptr);

    int Kind() const { return GridKind; }
    // Data rows (0-based; the header row is not counted).
    int RowCount() const { return rowCount(); }
    QString Cell(int row, int column) const;
    void SetCell(int row, int column, const QString& text);
    std::vector<std::array<QString, 4>> Rows() const;
    // Shows these rows, the first one current; an empty list shows one empty row.
    void SetRows(const std::vector<std::array<QString, 4>>& rows);
    // What allows a new row (the grid's capacity); without one, any row.
    void SetRowGuard(std::function<bool()> guard) { RowGuard = std::move(guard); }
    // "+ sloj": one empty row at the end, made current in column 0, with
    // focus. False when the guard refuses it (nothing changed).
    bool AppendRow();
    // Ctrl+Insert: one empty row above the current one, made current, unless
    // the guard refuses it.
    void InsertRowAbove();
    static bool IsInsertKey(const QKeyEvent& key);
    // "- sloj": removes the current row; the only row is emptied instead.
    // False when no row is current (nothing changed).
    bool RemoveCurrentRow();
    // The height of every row; the grid's height follows.
    void SetRowHeight(int height);
    // The tooltip of a column: its header and every cell.
    void SetColumnToolTip(int column, const QString& tip);
    // Some number cell holds text that is not a number (it counts as 0).
    bool HasInvalidNumber() const;
    static bool IsInvalidNumber(int column, const QString& text);

    // Called by the cell editor: it opened on (row, column); Escape in it.
    void EditorOpened(int row);
    void EditorEscaped(QWidget* editor);

signals:
    void CellEdited(int row, int column);
    // Escape gave the row back its texts from when the row was entered.
    void RowRestored(int row);
    void RowInserted(int row);

protected:
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;

private:
    void EmptyRow(int row);
    void FitHeight();
    void EditCurrent();
    // Scrolls the page holding the grid so that the current cell is seen.
    void RevealCurrent();
    bool AtEnd(bool forward) const;
    void Leave(bool forward);
    int GridKind;
    // The row being edited as it was when the row was entered.
    int EditRow = -1;
    bool Closing = false;
    std::array<QString, 4> EditStart;
    std::function<bool()> RowGuard;
    std::array<QString, 4> ColumnTips;
};

// Shows one picture scaled to its area, proportions kept, centred, on white.
class TImageView : public QWidget {
    Q_OBJECT
public:
    explicit TImageView(QWidget* parent = nullptr);
    const QImage& Image() const { return Picture; }
    void SetImage(const QImage& image);
    void Clear();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage Picture;
};

}  // namespace kv
