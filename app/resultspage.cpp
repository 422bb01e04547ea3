#include "app/resultspage.h"

#include <QEvent>
#include <QFontMetrics>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSplitter>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

#include "app/dialogs.h"
#include "app/style.h"
#include "draw/draw.h"
#include "project/text.h"

namespace kv {

TResultsPage::TResultsPage(TDialogs& dialogs, QWidget* parent) : QWidget(parent), Dialogs(dialogs)
{
    setFont(WindowFont());
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
}

void TResultsPage::showEvent(QShowEvent* event)
{
    EnsureBuilt();
    QWidget::showEvent(event);
}

void TResultsPage::EnsureBuilt()
{
    if (IsBuilt()) return;
    ResultsSplitter = new QSplitter(Qt::Horizontal);
    connect(ResultsSplitter, &QSplitter::splitterMoved, this, [this] { SplitterPlaced = true; });
    ResultsSplitter->setChildrenCollapsible(false);

    ReportView = new QPlainTextEdit;
    ReportView->setReadOnly(true);
    ReportView->setLineWrapMode(QPlainTextEdit::NoWrap);
    ReportView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    ReportView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    ReportView->setFont(ReportFont());
    ReportView->setMinimumWidth(Px(200));
    auto* reportPane = new QWidget;
    auto* reportStack = new QVBoxLayout(reportPane);
    reportStack->setContentsMargins(0, 0, 0, 0);
    reportStack->setSpacing(0);
    reportStack->addWidget(BuildStaleBand());
    reportStack->addWidget(BuildScopeBand());
    reportStack->addWidget(ReportView, 1);
    ResultsSplitter->addWidget(reportPane);
    connect(ReportView, &QPlainTextEdit::textChanged, this, [this] {
        if (ReportView->document()->isEmpty()) ScopeBand->hide();
    });
    ResultsSplitter->addWidget(BuildDrawingPanel());
    ResultsSplitter->setStretchFactor(1, 1);
    // A splitter sized while its page was hidden lays its panes out anew
    // when first shown: the report's width is fitted again then.
    ResultsSplitter->installEventFilter(this);
    layout()->addWidget(ResultsSplitter);
    if (!KeptSplitter.isEmpty()) RestoreSplitter(std::exchange(KeptSplitter, QByteArray()));
    // Built while the page shows: at once, not at the layout's next turn.
    if (isVisible()) ResultsSplitter->show();
}

QWidget* TResultsPage::BuildDrawingPanel()
{
    auto* panel = new QWidget;
    auto* stack = new QVBoxLayout(panel);
    stack->setContentsMargins(0, Px(2), 0, 0);
    stack->setSpacing(Px(2));
    // The panel and its caption follow the palette (a dark one included).
    stack->addWidget(BoldLabel(QStringLiteral(" Crteži:")));

    DrawingList = new QListWidget;
    DrawingList->setFlow(QListView::LeftToRight);
    DrawingList->setWrapping(true);
    DrawingList->setResizeMode(QListView::Adjust);
    DrawingList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    DrawingList->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    DrawingList->setFixedHeight(Px(54));  // two rows; refitted to the captions when shown
    DrawingList->setTextElideMode(Qt::ElideRight);
    for (std::string_view caption : FigureCaptions) {
        auto* item = new QListWidgetItem(FromUtf8(caption), DrawingList);
        item->setToolTip(item->text());
    }
    DrawingList->setCurrentRow(0);
    DrawingList->viewport()->installEventFilter(this);
    ZoomButton = new QPushButton(QStringLiteral("Povećaj"));
    ZoomButton->setToolTip(QStringLiteral("Odabrani crtež u vlastitom prozoru, u punoj veličini"));
    connect(ZoomButton, &QPushButton::clicked, this, &TResultsPage::ViewerRequested);
    auto* listRow = new QHBoxLayout;
    listRow->setContentsMargins(0, 0, Px(2), 0);
    listRow->addWidget(DrawingList, 1);
    listRow->addWidget(ZoomButton, 0, Qt::AlignTop);
    stack->addLayout(listRow);
    connect(DrawingList, &QListWidget::currentRowChanged, this, [this] {
        DrawingView->SetFigure(DrawingList->currentRow());
        emit DrawingPicked();
    });

    DrawingView = new TFigureView;
    connect(DrawingView, &TFigureView::OpenRequested, this, &TResultsPage::ViewerRequested);
    stack->addWidget(DrawingView, 1);
    return panel;
}

QWidget* TResultsPage::BuildStaleBand()
{
    StaleBand = new QFrame;
    StaleBand->setObjectName(QStringLiteral("StaleBand"));
    const TBandColours stale = StaleBandColours(palette());
    StaleBand->setStyleSheet(QStringLiteral("QFrame#StaleBand { background: %1; border: 1px solid %2; }"
                                            "QLabel { color: %3; }")
                                 .arg(stale.Back.name(), stale.Border.name(), stale.Text.name()));
    auto* row = new QVBoxLayout(StaleBand);
    row->setContentsMargins(Px(8), Px(4), Px(6), Px(4));
    QLabel* text = BoldLabel(QStringLiteral("Rezultati ne odgovaraju unesenim podacima - pritisnite Proračunaj (F9)."));
    text->setWordWrap(true);
    row->addWidget(text);
    StaleBand->hide();
    return StaleBand;
}

QWidget* TResultsPage::BuildScopeBand()
{
    ScopeBand = new QFrame;
    ScopeBand->setObjectName(QStringLiteral("ScopeBand"));
    const TBandColours notes = NotesBandColours(palette());
    ScopeBand->setStyleSheet(QStringLiteral("QFrame#ScopeBand { background: %1; border: 1px solid %2; "
                                            "border-left: %3px solid %4; }"
                                            "QLabel, QToolButton { color: %5; }")
                                 .arg(notes.Back.name(), notes.Border.name(), QString::number(Px(6)), notes.Edge.name(),
                                      notes.Text.name()));
    auto* stack = new QVBoxLayout(ScopeBand);
    stack->setContentsMargins(Px(8), Px(4), Px(6), Px(5));
    stack->setSpacing(Px(2));
    auto* title = new QHBoxLayout;
    title->addWidget(BoldLabel(QStringLiteral("Napomene o području primjene")), 1);
    ScopeToggle = new QToolButton;
    ScopeToggle->setAutoRaise(true);
    ScopeToggle->setCheckable(true);
    ScopeToggle->setText(QStringLiteral("Sažmi"));
    ScopeToggle->setToolTip(QStringLiteral("Napomene u jednom retku, ili cijele"));
    title->addWidget(ScopeToggle, 0, Qt::AlignRight);
    stack->addLayout(title);
    ScopeText = new QLabel;
    ScopeText->setTextFormat(Qt::PlainText);
    ScopeText->setWordWrap(true);
    ScopeText->setTextInteractionFlags(Qt::TextSelectableByMouse);
    stack->addWidget(ScopeText);
    connect(ScopeToggle, &QToolButton::toggled, this, [this](bool collapsed) {
        ScopeText->setVisible(!collapsed);
        ScopeToggle->setText(collapsed ? QStringLiteral("Prikaži") : QStringLiteral("Sažmi"));
    });
    ScopeBand->hide();
    return ScopeBand;
}

void TResultsPage::ShowReport(const TReportLines& lines, const std::string& projectName)
{
    EnsureBuilt();
    const std::vector<std::string> rendered = kv::RenderReport(lines, projectName);
    std::string text;
    std::size_t size = 0;
    for (const std::string& line : rendered) size += line.size() + 1;
    text.reserve(size);
    for (std::size_t i = 0; i < rendered.size(); ++i) {
        if (i) text += '\n';
        text += rendered[i];
    }
    ReportView->setUpdatesEnabled(false);
    ReportView->setPlainText(QString::fromStdString(text));
    ReportView->moveCursor(QTextCursor::Start);
    ReportView->setUpdatesEnabled(true);
    // The width the longest line takes: the report pane asks for it first.
    std::size_t longest = 0;
    for (const std::string& line : rendered) longest = std::max<std::size_t>(longest, QString::fromStdString(line).size());
    ReportWidth = QFontMetrics(ReportView->font()).horizontalAdvance(QLatin1Char('0')) * static_cast<int>(longest) +
                  ReportView->verticalScrollBar()->sizeHint().width() + 2 * ReportView->frameWidth() + Px(12);
    FitSplitter(width());
}

void TResultsPage::ShowNotes(const QStringList& notes)
{
    EnsureBuilt();
    QStringList items;
    for (const QString& note : notes) items << QStringLiteral("\u2022 ") + note;
    ScopeText->setText(items.join(u'\n'));
    ScopeBand->setVisible(!notes.isEmpty());
}

void TResultsPage::UpdateStaleBand(bool resultsValid)
{
    if (!IsBuilt()) return;  // no report shown yet
    StaleBand->setVisible(!resultsValid && !ReportView->document()->isEmpty());
}

void TResultsPage::Clear()
{
    if (!IsBuilt()) return;
    ReportView->clear();
    DrawingView->Clear();
}

void TResultsPage::ShowDrawing(const TInput* input, const TResults* results)
{
    EnsureBuilt();
    FollowDrawing(input, results);
    if (!input || !results) return;
    const int i = DrawingList->currentRow();
    if (i < 0 || i >= static_cast<int>(FigureNames.size())) return;
    QImage bitmap;
    DrawFigure(FigureNames[static_cast<std::size_t>(i)], bitmap, *input, *results);
    DrawingView->SetImage(bitmap);
}

void TResultsPage::FollowDrawing(const TInput* input, const TResults* results)
{
    if (!Viewer || !Viewer->isVisible() || !IsBuilt()) return;
    Viewer->ShowFigure(DrawingList->currentRow(), input, results);
}

void TResultsPage::OpenViewer(const TInput* input, const TResults* results)
{
    EnsureBuilt();
    if (!Viewer) {
        Viewer = new TFigureViewer(Dialogs, window());
        if (ViewerSettings) Viewer->UseSettings(*ViewerSettings);
    }
    const bool opening = !Viewer->isVisible();
    Viewer->show();
    if (opening) Viewer->ShowActualSize();
    FollowDrawing(input, results);
    Viewer->raise();
    Viewer->activateWindow();
}

QByteArray TResultsPage::SplitterState() const { return IsBuilt() ? ResultsSplitter->saveState() : KeptSplitter; }

void TResultsPage::RestoreSplitter(const QByteArray& state)
{
    if (!IsBuilt()) {
        KeptSplitter = state;
        return;
    }
    if (!state.isEmpty() && ResultsSplitter->restoreState(state)) SplitterPlaced = true;
}

void TResultsPage::FitSplitter(int total)
{
    if (SplitterPlaced || !IsBuilt()) return;
    // The report keeps about half the width, never less than 380, and more
    // when its longest line needs it, leaving the drawings at least 300.
    int report = std::max(Px(380), total / 2 - Px(40));
    if (ReportWidth > report) report = std::min(ReportWidth, total - Px(300));
    total = std::max(ResultsSplitter->width(), total);
    ResultsSplitter->setSizes({report, std::max(1, total - report)});
}

bool TResultsPage::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Show && watched == ResultsSplitter) FitSplitter(width());
    if (event->type() == QEvent::Resize && watched == DrawingList->viewport()) {
        // As many columns of captions (two to four) as the longest caption
        // lets stand whole, and the rows they need. Narrower still, each
        // caption keeps to its cell, cut short with "..." (the whole caption
        // in its tooltip), rather than running over the next one.
        const QFontMetrics metrics(DrawingList->font());
        int widest = 0;
        for (int i = 0; i < DrawingList->count(); ++i)
            widest = std::max(widest, metrics.horizontalAdvance(DrawingList->item(i)->text()));
        const int width = DrawingList->viewport()->width();
        const int columns = std::clamp(width / (widest + Px(16)), 2, 4);
        const int rows = (DrawingList->count() + columns - 1) / columns;
        const QSize cell(std::max(1, width / columns - 1), metrics.height() + Px(8));
        DrawingList->setGridSize(cell);
        for (int i = 0; i < DrawingList->count(); ++i) DrawingList->item(i)->setSizeHint(cell - QSize(2, 2));
        // A height change comes back here with the same width: nothing changes then.
        DrawingList->setFixedHeight(rows * cell.height() + 2 * DrawingList->frameWidth() + 2);
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace kv
