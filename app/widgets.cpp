#include "app/widgets.h"

#include <algorithm>

#include <QHeaderView>
#include <QLineEdit>

#include <QPainter>

namespace kv {
namespace {

// Writes every keystroke of the cell editor through to the cell.
class TCellDelegate : public QStyledItemDelegate {
public:
    explicit TCellDelegate(TLayerGrid* grid) : QStyledItemDelegate(grid), Grid(grid) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const override
    {
        auto* editor = new QLineEdit(parent);
        editor->setFrame(false);
        const QPersistentModelIndex cell(index);
        connect(editor, &QLineEdit::textEdited, Grid, [this, cell](const QString& text) {
            if (!cell.isValid()) return;
            if (QTableWidgetItem* item = Grid->item(cell.row(), cell.column())) item->setText(text);
            emit Grid->CellEdited(cell.row(), cell.column());
        });
        return editor;
    }

    // Keeps the caret where it is when the cell already holds the editor's text.
    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        auto* line = static_cast<QLineEdit*>(editor);
        const QString text = index.data(Qt::EditRole).toString();
        if (line->text() != text) line->setText(text);
    }

private:
    TLayerGrid* Grid;
};

}  // namespace

TLayerGrid::TLayerGrid(int kind, QWidget* parent) : QTableWidget(1, 4, parent), GridKind(kind)
{
    setItemDelegate(new TCellDelegate(this));
    setEditTriggers(QAbstractItemView::AllEditTriggers | QAbstractItemView::CurrentChanged);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setTabKeyNavigation(true);
    verticalHeader()->setVisible(false);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    horizontalHeader()->setHighlightSections(false);
    setShowGrid(true);
    EmptyRow(0);
}

QString TLayerGrid::Cell(int row, int column) const
{
    const QTableWidgetItem* it = item(row, column);
    return it ? it->text() : QString();
}

void TLayerGrid::SetCell(int row, int column, const QString& text)
{
    if (QTableWidgetItem* it = item(row, column))
        it->setText(text);
    else
        setItem(row, column, new QTableWidgetItem(text));
}

std::vector<std::array<QString, 4>> TLayerGrid::Rows() const
{
    std::vector<std::array<QString, 4>> rows(static_cast<std::size_t>(rowCount()));
    for (int r = 0; r < rowCount(); ++r)
        for (int c = 0; c < 4; ++c) rows[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] = Cell(r, c);
    return rows;
}

void TLayerGrid::SetRows(const std::vector<std::array<QString, 4>>& rows)
{
    const int count = std::max(1, static_cast<int>(rows.size()));
    setRowCount(count);
    for (int r = 0; r < count; ++r) {
        EmptyRow(r);
        if (r < static_cast<int>(rows.size()))
            for (int c = 0; c < 4; ++c) SetCell(r, c, rows[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)]);
    }
}

void TLayerGrid::EmptyRow(int row)
{
    for (int c = 0; c < 4; ++c) SetCell(row, c, QString());
}

void TLayerGrid::AppendRow()
{
    const int row = rowCount();
    insertRow(row);
    EmptyRow(row);
    setFocus(Qt::OtherFocusReason);
    setCurrentCell(row, 0);
}

bool TLayerGrid::RemoveCurrentRow()
{
    const int row = currentRow();
    if (row < 0 || row >= rowCount()) return false;
    if (rowCount() > 1) {
        removeRow(row);
    } else {
        EmptyRow(row);
    }
    return true;
}

TImageView::TImageView(QWidget* parent) : QWidget(parent)
{
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
}

void TImageView::SetImage(const QImage& image)
{
    Picture = image;
    update();
}

void TImageView::Clear()
{
    Picture = QImage();
    update();
}

void TImageView::paintEvent(QPaintEvent*)
{
    if (Picture.isNull()) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    QSize size = Picture.size();
    size.scale(this->size(), Qt::KeepAspectRatio);
    const QRect target((width() - size.width()) / 2, (height() - size.height()) / 2, size.width(), size.height());
    painter.drawImage(target, Picture);
}

}  // namespace kv
