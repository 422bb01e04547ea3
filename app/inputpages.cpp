#include "app/inputpages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QMenu>
#include <QUndoStack>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QSignalBlocker>
#include <QStyledItemDelegate>
#include <QTabBar>
#include <QTableWidget>
#include <QTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScopedValueRollback>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>
#include <memory>

#include "app/style.h"
#include "app/widgets.h"
#include "project/binding.h"
#include "project/fields.h"
#include "project/text.h"

namespace kv {
namespace {

// A pick-only list that the mouse wheel changes only while it has the focus:
// a wheel turned over it while the page scrolls goes on to the page.
class TChoiceList : public QComboBox {
public:
    TChoiceList() { setFocusPolicy(Qt::StrongFocus); }

protected:
    void wheelEvent(QWheelEvent* event) override
    {
        if (hasFocus())
            QComboBox::wheelEvent(event);
        else
            event->ignore();
    }
};

// The edit of a field. Whenever it gets the focus by other means than a
// click (a page turned by key, start-up, back from a message box, a field
// shown after an error) its whole text is selected, as Tab does: what is
// typed next replaces the value instead of being appended to it.
class TFieldEdit : public QLineEdit {
public:
    explicit TFieldEdit(const TInputPages& pages) : Pages(pages) {}

protected:
    // The edit's own undo steps would bypass the project's history: the menu
    // offers the project's instead.
    void contextMenuEvent(QContextMenuEvent* event) override
    {
        std::unique_ptr<QMenu> menu(createStandardContextMenu());
        RemoveEditHistoryEntries(menu.get());
        Pages.AddHistoryEntries(menu.get());
        menu->exec(event->globalPos());
    }

    void focusInEvent(QFocusEvent* event) override
    {
        QLineEdit::focusInEvent(event);
        if (event->reason() != Qt::MouseFocusReason && event->reason() != Qt::PopupFocusReason) selectAll();
    }

private:
    const TInputPages& Pages;
};

}  // namespace

void RemoveEditHistoryEntries(QMenu* menu)
{
    // Qt names its entries in the language of its translation, but writes
    // their keys after a tab ("&Poništi\tCtrl+Z"): the keys tell them apart.
    QStringList keys;
    for (const QKeySequence::StandardKey key : {QKeySequence::Undo, QKeySequence::Redo})
        for (const QKeySequence& sequence : QKeySequence::keyBindings(key)) keys << sequence.toString(QKeySequence::NativeText);
    keys << QKeySequence(Qt::CTRL | Qt::Key_Y).toString(QKeySequence::NativeText);
    const QList<QAction*> actions = menu->actions();
    for (QAction* action : actions) {
        const QString accelerator = action->text().section(QLatin1Char('\t'), 1);
        if ((!accelerator.isEmpty() && keys.contains(accelerator)) || keys.contains(action->shortcut().toString(QKeySequence::NativeText)))
            menu->removeAction(action);
    }
    // A separator left first goes too.
    if (!menu->actions().isEmpty() && menu->actions().first()->isSeparator()) menu->removeAction(menu->actions().first());
}

namespace {

// Grids of no rows show one empty row.
TGridRows Shown(const TGridRows& rows) { return rows.empty() ? TGridRows(1) : rows; }

// The revision record's cells hold as much text as a text field.
class TRevisionCellDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
        if (auto* line = qobject_cast<QLineEdit*>(editor)) line->setMaxLength(kMaxTextLength);
        return editor;
    }
};

}  // namespace

TInputPages::TInputPages(TProjectSession& session, QWidget* parent) : QTabWidget(parent), Session(session)
{
    setFont(WindowFont());
    // A page is built before it is shown, by whatever turns to it: its
    // controls then take part in the turn (the focus goes to its first field).
    auto* bar = new QTabBar;
    connect(bar, &QTabBar::currentChanged, this, [this](int page) { BuildPage(page); });
    setTabBar(bar);
    for (const TFieldDef& field : Fields()) {
        FieldKeys.emplace_back(FromUtf8(field.Key), nullptr);
        FieldLabels.append(FromUtf8(field.Label));
    }
    MeasureColumns();
    for (const TPageDef& page : kv::Pages()) NewPage(FromUtf8(page.Caption));
    Built.assign(static_cast<std::size_t>(count()), false);
    BuildPage(0);
    UndoAction = Session.History()->createUndoAction(this, QStringLiteral("Poništi"));
    RedoAction = Session.History()->createRedoAction(this, QStringLiteral("Ponovi"));
    UndoAction->setShortcut(QKeySequence::Undo);  // shown in menus; the window handles the key
    RedoAction->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z));
    UndoAction->setShortcutContext(Qt::WidgetShortcut);
    RedoAction->setShortcutContext(Qt::WidgetShortcut);
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        QMenu menu;
        AddHistoryEntries(&menu);
        menu.exec(mapToGlobal(at));
    });
    connect(&Session, &TProjectSession::PagesShown, this, [this](bool refill) { ShowValues(refill); });
    connect(&Session, &TProjectSession::LayerTotalsChanged, this, [this] { UpdateLayerTotals(); });
    connect(&Session, &TProjectSession::GridCellShown, this, [this](int k, int row, int column, const QString& text) {
        if (TLayerGrid* grid = LayerGrids[static_cast<std::size_t>(k)]) grid->SetCell(row, column, text);
    });
}

bool TInputPages::PageBuilt(int page) const
{
    return page >= 0 && page < static_cast<int>(Built.size()) && Built[static_cast<std::size_t>(page)];
}

void TInputPages::BuildAllPages()
{
    for (int page = 0; page < static_cast<int>(Built.size()); ++page) BuildPage(page);
}

void TInputPages::BuildPagesWhenIdle(std::function<void()> then)
{
    constexpr int kPauseMs = 150;
    QTimer::singleShot(kPauseMs, this, [this, then = std::move(then)]() mutable { BuildNextPage(std::move(then)); });
}

void TInputPages::BuildNextPage(std::function<void()> then)
{
    const auto next = std::find(Built.begin(), Built.end(), false);
    if (next == Built.end()) {
        if (then) then();
        return;
    }
    BuildPage(static_cast<int>(next - Built.begin()));
    QTimer::singleShot(0, this, [this, then = std::move(then)]() mutable { BuildNextPage(std::move(then)); });
}

void TInputPages::BuildPage(int page)
{
    if (page < 0 || page >= static_cast<int>(Built.size()) || Built[static_cast<std::size_t>(page)]) return;
    Built[static_cast<std::size_t>(page)] = true;
    // The page's scrolling area in the place the tab holds for it.
    QWidget* place = widget(page);
    CurrentArea = new QScrollArea;
    CurrentArea->setFrameShape(QFrame::NoFrame);
    CurrentArea->setFocusPolicy(Qt::NoFocus);  // Tab goes to the fields only
    CurrentArea->setWidgetResizable(true);
    place->layout()->addWidget(CurrentArea);
    // In the page's area from the start, so that its controls are measured
    // in the pages' font; shown once complete.
    CurrentContent = new QWidget(CurrentArea);
    CurrentContent->setBackgroundRole(QPalette::Base);
    CurrentContent->setAutoFillBackground(true);
    auto* columns = new QHBoxLayout(CurrentContent);
    columns->setContentsMargins(Px(16), Px(14), Px(16), Px(14));
    columns->setSpacing(Px(48));
    columns->addStretch(1);
    FieldColumns.clear();
    LabelColumn.clear();
    PageLists.clear();
    CurrentColumn = nullptr;
    NextColumn();
    std::vector<int> grids;
    bool revisions = false;
    for (const TPageRow& row : kv::Pages()[static_cast<std::size_t>(page)].Rows) {
        switch (row.Kind) {
        case rkHeading: AddHeading(FromUtf8(row.Text)); break;
        case rkHint: AddHint(FromUtf8(row.Text)); break;
        case rkNextColumn: NextColumn(); break;
        case rkLayerGrids: AddLayerGrids(); grids = {0, 1, 2}; break;
        case rkRevisions: AddRevisionGrid(); revisions = true; break;
        case rkField: AddField(Fields()[static_cast<std::size_t>(row.Field)]); break;
        }
    }
    AlignPage();

    // The page shows the values the session holds (no edit of the user).
    QScopedValueRollback loading(Session.Loading, true);
    const TPageValues& values = Session.PageValues();
    for (const TFieldDef& field : Fields())
        if (field.Page == page) ShowField(static_cast<std::size_t>(field.Index), values.Fields[static_cast<std::size_t>(field.Index)]);
    for (int k : grids) LayerGrids[static_cast<std::size_t>(k)]->SetRows(values.Grids[static_cast<std::size_t>(k)]);
    if (revisions) ShowRevisionRows(values.Revisions);
    if (!grids.empty()) UpdateLayerTotals();
    // Shown (when its page is) with every control in place.
    CurrentArea->setWidget(CurrentContent);
    if (place->isVisible()) CurrentArea->show();
}

// --- Construction ------------------------------------------------------------------

void TInputPages::NewPage(const QString& caption)
{
    // The tab holds a place; the page's scrolling area and controls come
    // when it is built.
    auto* place = new QWidget;
    auto* stack = new QVBoxLayout(place);
    stack->setContentsMargins(0, 0, 0, 0);
    addTab(place, caption);
}

QScrollArea* TInputPages::PageArea(int page) const
{
    const QWidget* place = widget(page);
    return place ? place->findChild<QScrollArea*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

void TInputPages::MeasureColumns()
{
    // The widest label and the widest list of all pages, measured on one
    // label and one list of the pages' font and style.
    QLabel label(this);
    // Before it is first shown a list's size hint fits its widest option;
    // asking for AdjustToContents would make its popup as well.
    TChoiceList list;
    list.setParent(this);
    // A label's size hint lays its text out: only the few widest by the
    // font's advance are laid out (the window's start waits for this).
    std::vector<std::pair<int, QString>> labels;
    const QFontMetrics metrics(label.font());
    for (const TFieldDef& field : Fields()) {
        if (field.Kind == fkSwitch) continue;
        const QString text = FromUtf8(field.Label);
        labels.emplace_back(metrics.horizontalAdvance(text), text);
        if (field.Kind == fkChoice)
            for (std::string_view option : field.Options) list.addItem(QString::fromStdString(PlainText(option)));
    }
    const auto widest = labels.begin() + std::min<std::ptrdiff_t>(3, std::ssize(labels));
    std::partial_sort(labels.begin(), widest, labels.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    for (auto l = labels.begin(); l != widest; ++l) {
        label.setText(l->second);
        LabelWidth = std::max(LabelWidth, label.sizeHint().width());
    }
    ListWidth = list.sizeHint().width();
}

void TInputPages::NextColumn()
{
    auto* columns = static_cast<QHBoxLayout*>(CurrentContent->layout());
    auto* holder = new QWidget;
    CurrentColumn = new QGridLayout(holder);
    CurrentColumn->setContentsMargins(0, 0, 0, 0);
    CurrentColumn->setHorizontalSpacing(Px(8));
    CurrentColumn->setVerticalSpacing(Px(5));
    CurrentColumn->setColumnStretch(3, 1);
    FieldColumns.push_back(CurrentColumn);
    CurrentRow = 0;
    // Columns stand side by side, top-aligned, before the closing stretch.
    columns->insertWidget(columns->count() - 1, holder, 0, Qt::AlignTop);
}

void TInputPages::AddHeading(const QString& text)
{
    QLabel* label = HeadingLabel(text, 9);
    label->setContentsMargins(0, CurrentRow == 0 ? 0 : Px(6), 0, Px(2));
    CurrentColumn->addWidget(label, CurrentRow++, 0, 1, 4);
}

void TInputPages::AddHint(const QString& text)
{
    QLabel* label = GreyLabel(text);
    label->setWordWrap(true);
    label->setMinimumWidth(Px(420));
    label->setMaximumWidth(Px(520));
    label->setContentsMargins(0, Px(4), 0, 0);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    CurrentColumn->addWidget(label, CurrentRow++, 0, 1, 4);
}

void TInputPages::AddField(const TFieldDef& field)
{
    const QString label = FromUtf8(field.Label);
    const int index = field.Index;
    QWidget* control = nullptr;
    switch (field.Kind) {
    case fkText: {
        auto* edit = new TFieldEdit(*this);
        edit->setMaxLength(field.MaxLength);
        edit->setMinimumWidth(Px(300));
        CurrentColumn->addWidget(FieldLabel(label), CurrentRow, 0);
        CurrentColumn->addWidget(edit, CurrentRow, 1, 1, 3);
        connect(edit, &QLineEdit::textChanged, this, [this, index] { ControlEdited(index); });
        control = edit;
        break;
    }
    case fkNumber:
    case fkInteger: {
        auto* edit = new TFieldEdit(*this);
        edit->setFixedWidth(Px(100));
        CurrentColumn->addWidget(FieldLabel(label), CurrentRow, 0);
        CurrentColumn->addWidget(edit, CurrentRow, 1);
        CurrentColumn->addWidget(new QLabel(FromUtf8(field.Unit)), CurrentRow, 2);
        // A text that is no number (or no whole one for a count) shows red
        // at once, not only at F9.
        connect(edit, &QLineEdit::textChanged, this, [this, index, edit, f = &field](const QString& text) {
            MarkInvalid(edit, !TrimBlanks(text).isEmpty() && !FieldTextReads(*f, text));
            ControlEdited(index);
        });
        control = edit;
        break;
    }
    case fkChoice: {
        auto* list = new TChoiceList;
        for (std::string_view option : field.Options) list->addItem(QString::fromStdString(PlainText(option)));
        list->setCurrentIndex(0);
        CurrentColumn->addWidget(FieldLabel(label), CurrentRow, 0);
        CurrentColumn->addWidget(list, CurrentRow, 1, 1, 3);
        const bool buildingType = field.Key == "BuildType";
        PageLists.push_back(list);
        connect(list, &QComboBox::currentIndexChanged, this, [this, index, buildingType, list](int choice) {
            const bool byUser = !Session.Loading;
            if (choice >= 0) MarkInvalid(list, false);
            ControlEdited(index);
            if (buildingType && byUser) emit BuildingTypePicked(choice);
        });
        control = list;
        break;
    }
    case fkSwitch: {
        auto* box = new QCheckBox(label);
        CurrentColumn->addWidget(box, CurrentRow, 0, 1, 4);
        connect(box, &QCheckBox::toggled, this, [this, index] { ControlEdited(index); });
        control = box;
        break;
    }
    }
    ++CurrentRow;
    control->setObjectName(FromUtf8(field.Key));
    control->setToolTip(FromUtf8(FieldToolTip(field)));
    FieldKeys[static_cast<std::size_t>(index)].second = control;
}

QLabel* TInputPages::FieldLabel(const QString& text)
{
    auto* label = new QLabel(text);
    LabelColumn.push_back(label);
    return label;
}

void TInputPages::AlignPage()
{
    // One label column for every page, as wide as the widest label, so that
    // the edits and lists of all pages start at the same x; one width for
    // all lists, that of the widest.
    int labels = LabelWidth;
    for (QLabel* label : LabelColumn) labels = std::max(labels, label->sizeHint().width());
    for (QGridLayout* column : FieldColumns) column->setColumnMinimumWidth(0, labels);
    for (QWidget* list : PageLists) list->setFixedWidth(std::max(ListWidth, list->sizeHint().width()));
}

void TInputPages::AddPageMnemonics(const QString& taken)
{
    QStringList captions;
    for (int i = 0; i < count(); ++i) captions << tabText(i);
    const std::vector<qsizetype> letters = PageMnemonics(taken, captions);
    for (int i = 0; i < count(); ++i) {
        const qsizetype at = letters[static_cast<std::size_t>(i)];
        if (at >= 0) setTabText(i, captions[i].left(at) + QLatin1Char('&') + captions[i].mid(at));
    }
}

void TInputPages::AddLayerGrids()
{
    auto* block = new QWidget;
    auto* rows = new QVBoxLayout(block);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(Px(4));
    for (int k = 0; k < 3; ++k) AddLayerGrid(k, rows);
    QLabel* hint = GreyLabel(FromUtf8(kLayerGridHint));
    hint->setContentsMargins(0, Px(10), 0, 0);
    rows->addWidget(hint);
    CurrentColumn->addWidget(block, CurrentRow++, 0, 1, 4);
}

void TInputPages::AddRevisionGrid()
{
    auto* block = new QWidget;
    auto* line = new QHBoxLayout(block);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(Px(10));
    auto* grid = new QTableWidget(0, 3);
    QStringList headers;
    for (std::string_view header : kRevisionColumns) headers << FromUtf8(header);
    grid->setHorizontalHeaderLabels(headers);
    grid->setItemDelegate(new TRevisionCellDelegate(grid));
    grid->setColumnWidth(0, Px(60));
    grid->setColumnWidth(1, Px(90));
    grid->horizontalHeader()->setStretchLastSection(true);
    grid->verticalHeader()->setVisible(false);
    grid->setFixedSize(Px(420), Px(110));
    line->addWidget(grid, 0, Qt::AlignTop);
    auto* side = new QVBoxLayout;
    auto* add = new QPushButton(QStringLiteral("+ revizija"));
    auto* remove = new QPushButton(QStringLiteral("- revizija"));
    for (QPushButton* b : {add, remove}) {
        b->setFixedSize(Px(90), Px(28));
        side->addWidget(b);
    }
    side->addStretch(1);
    line->addLayout(side);
    line->addStretch(1);
    CurrentColumn->addWidget(block, CurrentRow++, 0, 1, 4);
    RevisionGrid = grid;
    connect(grid, &QTableWidget::itemChanged, this, [this] {
        if (!Session.Loading) Session.SetRevisionRows(RevisionRows());
    });
    connect(add, &QPushButton::clicked, this, [this, grid] {
        if (grid->rowCount() >= kMaxRevisions) return;
        TRevisionRows rows = RevisionRows();
        rows.emplace_back();
        Session.SetRevisionRows(rows);
        ShowRevisionRows(rows);
        grid->setCurrentCell(grid->rowCount() - 1, 0);
        grid->setFocus();
    });
    connect(remove, &QPushButton::clicked, this, [this, grid] {
        const int row = grid->currentRow();
        TRevisionRows rows = RevisionRows();
        if (row < 0 || row >= static_cast<int>(rows.size())) return;
        rows.erase(rows.begin() + row);
        Session.SetRevisionRows(rows);
        ShowRevisionRows(rows);
    });
}

TRevisionRows TInputPages::RevisionRows() const
{
    TRevisionRows rows(static_cast<std::size_t>(RevisionGrid->rowCount()));
    for (int r = 0; r < RevisionGrid->rowCount(); ++r)
        for (int c = 0; c < 3; ++c)
            if (const QTableWidgetItem* it = RevisionGrid->item(r, c)) rows[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] = it->text();
    return rows;
}

void TInputPages::ShowRevisionRows(const TRevisionRows& rows)
{
    if (RevisionRows() == rows) return;
    const QSignalBlocker quiet(RevisionGrid);
    RevisionGrid->setRowCount(static_cast<int>(rows.size()));
    for (int r = 0; r < static_cast<int>(rows.size()); ++r)
        for (int c = 0; c < 3; ++c)
            RevisionGrid->setItem(r, c, new QTableWidgetItem(rows[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)]));
}

void TInputPages::AddLayerGrid(int k, QVBoxLayout* rows)
{
    QLabel* caption = HeadingLabel(QString::fromStdString(LayerGridCaption(k)), 8);
    if (k > 0) caption->setContentsMargins(0, Px(12), 0, 0);
    rows->addWidget(caption);

    auto* line = new QHBoxLayout;
    line->setSpacing(Px(14));
    auto* grid = new TLayerGrid(k);
    QStringList headers;
    for (const TLayerGridColumn& column : kLayerGridColumns) headers << FromUtf8(column.Header);
    grid->setHorizontalHeaderLabels(headers);
    for (int c = 0; c < 4; ++c) grid->setColumnWidth(c, Px(kLayerGridColumns[static_cast<std::size_t>(c)].Width));
    grid->horizontalHeader()->setStretchLastSection(true);
    grid->SetColumnToolTip(3, WeightCellRule());
    grid->setFixedWidth(Px(760));
    grid->SetRowHeight(std::max(Px(19), QFontMetrics(WindowFont()).height() + 6));  // the height follows the rows
    line->addWidget(grid, 0, Qt::AlignTop);

    auto* side = new QVBoxLayout;
    side->setSpacing(Px(6));
    auto* add = new QPushButton(QStringLiteral("+ sloj"));
    auto* remove = new QPushButton(QStringLiteral("- sloj"));
    for (QPushButton* b : {add, remove}) b->setFixedSize(Px(90), Px(28));
    add->setToolTip(QStringLiteral("Novi sloj na kraju (Ctrl+Insert: iznad tekućeg reda)"));
    remove->setToolTip(QStringLiteral("Uklanja tekući sloj (Ctrl+Z ga vraća)"));
    auto* total = new QLabel;
    QFont bold = total->font();
    bold.setBold(true);
    bold.setPointSize(10);
    total->setFont(bold);
    total->setMinimumWidth(Px(150));
    side->addWidget(add);
    side->addWidget(remove);
    side->addSpacing(Px(8));
    side->addWidget(total);
    side->addStretch(1);
    line->addLayout(side);
    line->addStretch(1);
    rows->addLayout(line);

    const auto i = static_cast<std::size_t>(k);
    LayerGrids[i] = grid;
    LayerTotals[i] = total;
    AddLayerButtons[i] = add;
    RemoveLayerButtons[i] = remove;
    connect(grid, &TLayerGrid::CellEdited, this,
            [this, k, grid](int r, int c) { Session.EditGridCell(k, r, c, grid->Cell(r, c)); });
    connect(grid, &TLayerGrid::RowRestored, this,
            [this, k, grid] { Session.SetGridRows(k, grid->Rows(), QStringLiteral("Esc u sloju")); });
    connect(grid, &TLayerGrid::RowInserted, this,
            [this, k, grid] { Session.SetGridRows(k, grid->Rows(), QStringLiteral("umetanje sloja")); });
    grid->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(grid, &QWidget::customContextMenuRequested, this, [this, k](const QPoint& at) { ShowGridMenu(k, at); });
    grid->SetRowGuard([this, k] { return Session.MayAddLayerRow(k); });
    connect(add, &QPushButton::clicked, this, [this, k, grid] {
        if (grid->AppendRow()) Session.SetGridRows(k, grid->Rows(), QStringLiteral("+ sloj"));
    });
    connect(remove, &QPushButton::clicked, this, [this, k] { RemoveLayerRow(k); });
}

void TInputPages::AddHistoryEntries(QMenu* menu) const
{
    QAction* first = menu->actions().isEmpty() ? nullptr : menu->actions().first();
    menu->insertAction(first, UndoAction);
    menu->insertAction(first, RedoAction);
    if (first) menu->insertSeparator(first);
}

void TInputPages::ShowGridMenu(int k, const QPoint& at)
{
    TLayerGrid* grid = LayerGrids[static_cast<std::size_t>(k)];
    QMenu menu;
    AddHistoryEntries(&menu);
    menu.addSeparator();
    menu.addAction(QStringLiteral("Umetni sloj iznad"), QKeySequence(Qt::CTRL | Qt::Key_Insert), grid, &TLayerGrid::InsertRowAbove);
    menu.addAction(QStringLiteral("Dodaj sloj na kraj"), AddLayerButtons[static_cast<std::size_t>(k)], &QPushButton::click);
    menu.addAction(QStringLiteral("Ukloni sloj"), RemoveLayerButtons[static_cast<std::size_t>(k)], &QPushButton::click);
    menu.exec(grid->viewport()->mapToGlobal(at));
}

void TInputPages::RemoveLayerRow(int k)
{
    TLayerGrid* grid = LayerGrids[static_cast<std::size_t>(k)];
    const int row = grid->currentRow();
    const QString name = row >= 0 ? TrimBlanks(grid->Cell(row, 0)) : QString();
    if (!grid->RemoveCurrentRow()) return;
    Session.SetGridRows(k, grid->Rows(), QStringLiteral("- sloj"));
    const QString set = FromUtf8(OptionText(static_cast<TLayerSetKind>(k)));
    Session.SetStatusText(QStringLiteral("Uklonjen sloj %1 (%2, red %3) - Ctrl+Z ga vraća.")
                              .arg(name.isEmpty() ? QStringLiteral("bez naziva") : QStringLiteral("\"") + name + QStringLiteral("\""),
                                   set)
                              .arg(row + 1));
}

// --- Values -----------------------------------------------------------------------

void TInputPages::ControlEdited(int field)
{
    if (Session.Loading) return;
    QWidget* control = FieldKeys[static_cast<std::size_t>(field)].second;
    TFieldValue value;
    if (auto* edit = qobject_cast<QLineEdit*>(control)) {
        value.Text = edit->text();
    } else if (auto* list = qobject_cast<QComboBox*>(control)) {
        if (list->currentIndex() >= 0) value.Choice = list->currentIndex();
    } else if (auto* box = qobject_cast<QCheckBox*>(control)) {
        value.Switch = box->isChecked();
    }
    Session.EditField(field, value);
}

void TInputPages::ShowValues(bool refill)
{
    const TPageValues& values = Session.PageValues();
    for (std::size_t i = 0; i < FieldKeys.size() && i < values.Fields.size(); ++i) ShowField(i, values.Fields[i]);
    for (std::size_t k = 0; k < 3; ++k)
        if (LayerGrids[k] && (refill || LayerGrids[k]->Rows() != Shown(values.Grids[k]))) LayerGrids[k]->SetRows(values.Grids[k]);
    if (RevisionGrid) ShowRevisionRows(values.Revisions);
    UpdateLayerTotals();
}

void TInputPages::ShowField(std::size_t i, const TFieldValue& value)
{
    QWidget* control = FieldKeys[i].second;
    if (auto* edit = qobject_cast<QLineEdit*>(control)) {
        if (edit->text() != value.Text) edit->setText(value.Text);
    } else if (auto* list = qobject_cast<QComboBox*>(control)) {
        const int index = value.Choice.value_or(-1);
        list->setCurrentIndex(index >= 0 && index < list->count() ? index : -1);
        // A value none of the options (from a file) stays as it is, marked.
        list->setPlaceholderText(value.Choice ? QString() : value.Text);
        MarkInvalid(list, !value.Choice);
    } else if (auto* box = qobject_cast<QCheckBox*>(control)) {
        box->setChecked(value.Switch);
    }
}

void TInputPages::UpdateLayerTotals()
{
    for (int k = 0; k < 3; ++k)
        if (QLabel* total = LayerTotals[static_cast<std::size_t>(k)]) total->setText(Session.LayerTotal(k));
}

QWidget* TInputPages::FieldControl(std::string_view key)
{
    const int field = FindField(key);
    if (field < 0) throw TKvError("Interna greška: nepoznato polje " + std::string(key));
    BuildPage(Fields()[static_cast<std::size_t>(field)].Page);
    return FieldKeys[static_cast<std::size_t>(field)].second;
}

void TInputPages::FocusField(int field)
{
    if (field < 0 || field >= static_cast<int>(FieldKeys.size())) return;
    BuildPage(Fields()[static_cast<std::size_t>(field)].Page);
    setCurrentIndex(Fields()[static_cast<std::size_t>(field)].Page);
    QWidget* control = FieldKeys[static_cast<std::size_t>(field)].second;
    control->setFocus(Qt::OtherFocusReason);
    if (QScrollArea* area = PageArea(currentIndex())) area->ensureWidgetVisible(control);
}

void TInputPages::FocusCell(const TGridCell& cell)
{
    for (std::size_t page = 0; page < kv::Pages().size(); ++page)
        for (const TPageRow& row : kv::Pages()[page].Rows)
            if (row.Kind == rkLayerGrids) BuildPage(static_cast<int>(page));
    TLayerGrid* grid = LayerGrids[static_cast<std::size_t>(cell.Kind)];
    for (int i = 0; i < count(); ++i)
        if (widget(i)->isAncestorOf(grid)) setCurrentIndex(i);
    grid->setFocus(Qt::OtherFocusReason);
    grid->setCurrentCell(cell.Row, cell.Column);
    if (QScrollArea* area = PageArea(currentIndex())) area->ensureWidgetVisible(grid);
}

}  // namespace kv
