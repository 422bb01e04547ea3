// Two small widgets of the main window: the layer grid (an always-editable
// string grid with a per-keystroke change signal) and the picture view.
#pragma once

#include <QImage>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QWidget>

#include <array>
#include <vector>

namespace kv {

// A string grid of four columns under a fixed header row. Every data row
// always has four cells. The editor opens on the current cell as soon as it
// becomes current, and every keystroke in it is written to the cell at once
// and reported through CellEdited (programmatic changes are not reported).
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
    // Shows these rows; an empty list shows one empty row.
    void SetRows(const std::vector<std::array<QString, 4>>& rows);
    // "+ sloj": one empty row at the end, made current in column 0, with focus.
    void AppendRow();
    // "- sloj": removes the current row; the only row is emptied instead.
    // False when no row is current (nothing changed).
    bool RemoveCurrentRow();

signals:
    void CellEdited(int row, int column);

private:
    void EmptyRow(int row);
    int GridKind;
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
