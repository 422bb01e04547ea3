#include "app/widgets.h"

#include <algorithm>

#include <QApplication>
#include <QFocusEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>

#include "app/style.h"
#include "project/binding.h"
#include "shell/session.h"

namespace kv {
namespace {

// Rows a grid shows without scrolling: the layers of one build-up.
constexpr int kShownRows = 30;
// The column of the weight per m2, g.
constexpr int kWeightColumn = 3;

// Writes every keystroke of the cell editor through to the cell.
class TCellDelegate : public QStyledItemDelegate {
public:
    explicit TCellDelegate(TLayerGrid* grid) : QStyledItemDelegate(grid), Grid(grid) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const override
    {
        auto* editor = new QLineEdit(parent);
        editor->setFrame(false);
        if (index.column() == 0) editor->setMaxLength(kMaxTextLength);  // a layer's name
        const QPersistentModelIndex cell(index);
        connect(editor, &QLineEdit::textEdited, Grid, [this, cell](const QString& text) {
            if (!cell.isValid()) return;
            Grid->SetCell(cell.row(), cell.column(), text);
            emit Grid->CellEdited(cell.row(), cell.column());
        });
        Grid->EditorOpened(index.row());
        return editor;
    }

    // Keeps the caret where it is when the cell already holds the editor's
    // text; the editor shows an invalid number as the cell does.
    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        auto* line = static_cast<QLineEdit*>(editor);
        const QString text = index.data(Qt::EditRole).toString();
        if (line->text() != text) line->setText(text);
        QPalette colours = Grid->palette();
        if (TLayerGrid::IsInvalidNumber(index.column(), text)) {
            const TInvalidColours red = InvalidColours(colours);
            colours.setColor(QPalette::Text, red.Text);
            colours.setColor(QPalette::Base, red.Back);
        }
        line->setPalette(colours);
    }

    // Escape reverts the row and keeps the editor open; Ctrl+Insert inserts
    // a row above the current one.
    bool eventFilter(QObject* object, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->matches(QKeySequence::Cancel)) {
            Grid->EditorEscaped(static_cast<QWidget*>(object));
            return true;
        }
        if (event->type() == QEvent::KeyPress && TLayerGrid::IsInsertKey(*static_cast<QKeyEvent*>(event))) {
            Grid->InsertRowAbove();
            return true;
        }
        return QStyledItemDelegate::eventFilter(object, event);
    }

    // The g column shows every number with the same decimals, computed or
    // typed; the cell keeps what was typed.
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        if (index.column() == kWeightColumn) option->text = ShownWeightCell(option->text);
    }

    // Without the focus the current cell gets a light frame, not a block.
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::paint(painter, option, index);
        if (index != Grid->currentIndex() || (option.state & QStyle::State_HasFocus)) return;
        QColor frame = option.palette.color(QPalette::Highlight);
        frame.setAlpha(150);
        painter->save();
        painter->setPen(frame);
        painter->drawRect(option.rect.adjusted(0, 0, -1, -1));
        painter->restore();
    }

private:
    TLayerGrid* Grid;
};

}  // namespace

TLayerGrid::TLayerGrid(int kind, QWidget* parent) : QTableWidget(1, 4, parent), GridKind(kind)
{
    setItemDelegate(new TCellDelegate(this));
    // The grid opens its editor itself (EditCurrent); a trigger on a click
    // would open it late and swallow the keys typed meanwhile.
    setEditTriggers(QAbstractItemView::AnyKeyPressed);
    // The editor marks the current cell; no selection block beside it.
    setSelectionMode(QAbstractItemView::NoSelection);
    setTabKeyNavigation(true);
    verticalHeader()->setVisible(false);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    horizontalHeader()->setHighlightSections(false);
    setShowGrid(true);
    EmptyRow(0);
    setCurrentCell(0, 0);
    connect(model(), &QAbstractItemModel::rowsInserted, this, [this] { FitHeight(); });
    connect(model(), &QAbstractItemModel::rowsRemoved, this, [this] { FitHeight(); });
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this] { FitHeight(); });
}

QString TLayerGrid::Cell(int row, int column) const
{
    const QTableWidgetItem* it = item(row, column);
    return it ? it->text() : QString();
}

void TLayerGrid::SetCell(int row, int column, const QString& text)
{
    QTableWidgetItem* it = item(row, column);
    if (!it) {
        it = new QTableWidgetItem;
        it->setToolTip(ColumnTips[static_cast<std::size_t>(column)]);
        setItem(row, column, it);
    }
    it->setText(text);
    const bool invalid = IsInvalidNumber(column, text);
    if (it->data(Qt::ForegroundRole).isValid() != invalid) {
        const TInvalidColours red = InvalidColours(palette());
        it->setForeground(invalid ? QBrush(red.Text) : QBrush());
        it->setBackground(invalid ? QBrush(red.Back) : QBrush());
    }
}

bool TLayerGrid::IsInvalidNumber(int column, const QString& text) { return IsInvalidLayerCell(column, text); }

bool TLayerGrid::IsInsertKey(const QKeyEvent& key)
{
    return key.key() == Qt::Key_Insert && (key.modifiers() & ~Qt::KeypadModifier) == Qt::ControlModifier;
}

void TLayerGrid::keyPressEvent(QKeyEvent* event)
{
    if (IsInsertKey(*event)) {
        InsertRowAbove();
        return;
    }
    QTableWidget::keyPressEvent(event);
}

bool TLayerGrid::HasInvalidNumber() const
{
    for (int r = 0; r < rowCount(); ++r)
        for (int c = 1; c < 4; ++c)
            if (IsInvalidNumber(c, Cell(r, c))) return true;
    return false;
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
    EditRow = -1;
    setCurrentCell(0, 0);
    // An editor left open on the first cell now edits the new rows.
    if (indexWidget(currentIndex())) EditorOpened(0);
}

void TLayerGrid::SetColumnToolTip(int column, const QString& tip)
{
    ColumnTips[static_cast<std::size_t>(column)] = tip;
    if (QTableWidgetItem* header = horizontalHeaderItem(column)) header->setToolTip(tip);
    for (int r = 0; r < rowCount(); ++r)
        if (QTableWidgetItem* it = item(r, column)) it->setToolTip(tip);
}

void TLayerGrid::EmptyRow(int row)
{
    for (int c = 0; c < 4; ++c) SetCell(row, c, QString());
}

bool TLayerGrid::AppendRow()
{
    if (RowGuard && !RowGuard()) return false;
    const int row = rowCount();
    insertRow(row);
    EmptyRow(row);
    setFocus(Qt::OtherFocusReason);
    setCurrentCell(row, 0);
    return true;
}

void TLayerGrid::InsertRowAbove()
{
    if (RowGuard && !RowGuard()) return;
    const int row = std::max(0, currentRow());
    if (QWidget* editor = indexWidget(currentIndex())) closeEditor(editor, QAbstractItemDelegate::NoHint);
    insertRow(row);
    EmptyRow(row);
    EditRow = -1;
    setFocus(Qt::OtherFocusReason);
    setCurrentCell(row, 0);
    emit RowInserted(row);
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

void TLayerGrid::SetRowHeight(int height)
{
    verticalHeader()->setDefaultSectionSize(height);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    FitHeight();
}

void TLayerGrid::FitHeight()
{
    const int rows = std::min(rowCount(), kShownRows);
    int height = 2 * frameWidth() + horizontalHeader()->sizeHint().height() +
                 rows * verticalHeader()->defaultSectionSize();
    // Columns dragged wider than the grid bring a horizontal scroll bar.
    if (horizontalHeader()->length() > width() - 2 * frameWidth())
        height += horizontalScrollBar()->sizeHint().height();
    setFixedHeight(height);
}

void TLayerGrid::EditorOpened(int row)
{
    // Escape gives back the row as it was when the row was entered.
    if (row == EditRow) return;
    EditRow = row;
    for (int c = 0; c < 4; ++c) EditStart[static_cast<std::size_t>(c)] = Cell(row, c);
}

void TLayerGrid::EditorEscaped(QWidget* editor)
{
    const int row = currentRow();
    if (row != EditRow || row < 0) return;
    bool changed = false;
    for (int c = 0; c < 4; ++c) {
        if (Cell(row, c) == EditStart[static_cast<std::size_t>(c)]) continue;
        SetCell(row, c, EditStart[static_cast<std::size_t>(c)]);  // the editor follows its cell
        changed = true;
    }
    if (auto* line = qobject_cast<QLineEdit*>(editor)) line->selectAll();
    if (changed) emit RowRestored(row);
}

void TLayerGrid::EditCurrent()
{
    const QModelIndex index = currentIndex();
    if (!index.isValid()) return;
    if (state() != EditingState && !indexWidget(index)) edit(index);
    // The page scrolls to the cell once the layout has taken a new row in.
    QMetaObject::invokeMethod(this, [this] { RevealCurrent(); }, Qt::QueuedConnection);
}

void TLayerGrid::RevealCurrent()
{
    QScrollArea* page = nullptr;
    for (QWidget* w = parentWidget(); w && !page; w = w->parentWidget()) page = qobject_cast<QScrollArea*>(w);
    const QModelIndex index = currentIndex();
    if (!page || !page->widget() || !page->widget()->isAncestorOf(this) || !index.isValid()) return;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);  // the page as high as the grids now
    const QRect cell = visualRect(index).translated(viewport()->pos());
    const QPoint centre = mapTo(page->widget(), cell.center());
    page->ensureVisible(centre.x(), centre.y(), cell.width() / 2 + 8, cell.height() / 2 + 8);
}

bool TLayerGrid::AtEnd(bool forward) const
{
    const QModelIndex index = currentIndex();
    if (!index.isValid()) return true;
    return forward ? index.row() == rowCount() - 1 && index.column() == columnCount() - 1
                   : index.row() == 0 && index.column() == 0;
}

void TLayerGrid::Leave(bool forward)
{
    // The window's focus chain from this grid, past its own cells.
    QWidget::focusNextPrevChild(forward);
}

void TLayerGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    QTableWidget::currentChanged(current, previous);
    if (current.row() != previous.row()) EditRow = -1;
    const QWidget* focus = QApplication::focusWidget();
    if (focus && (focus == this || isAncestorOf(focus))) EditCurrent();
}

void TLayerGrid::focusInEvent(QFocusEvent* event)
{
    QTableWidget::focusInEvent(event);
    // A click opens the editor on the cell it hits (mousePressEvent).
    if (!Closing && event->reason() != Qt::MouseFocusReason) EditCurrent();
}

void TLayerGrid::focusOutEvent(QFocusEvent* event)
{
    QTableWidget::focusOutEvent(event);
    viewport()->update();
}

void TLayerGrid::mousePressEvent(QMouseEvent* event)
{
    QTableWidget::mousePressEvent(event);
    if (hasFocus()) EditCurrent();
}

bool TLayerGrid::focusNextPrevChild(bool next)
{
    if (AtEnd(next)) {
        Leave(next);
        return true;
    }
    return QTableWidget::focusNextPrevChild(next);
}

void TLayerGrid::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint)
{
    // Tab and Shift+Tab in the editor: the walk is done here, so that it can
    // leave the grid at its ends instead of wrapping round.
    const bool walk = hint == QAbstractItemDelegate::EditNextItem || hint == QAbstractItemDelegate::EditPreviousItem;
    const bool forward = hint == QAbstractItemDelegate::EditNextItem;
    {
        const bool wasClosing = Closing;
        Closing = true;
        QTableWidget::closeEditor(editor, walk ? QAbstractItemDelegate::NoHint : hint);
        Closing = wasClosing;
    }
    if (walk && AtEnd(forward))
        Leave(forward);
    else if (walk)
        setCurrentIndex(moveCursor(forward ? MoveNext : MovePrevious, Qt::NoModifier));
    else if (hasFocus())
        EditCurrent();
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
