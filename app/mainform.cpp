#include "app/mainform.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QScreen>
#include <QShortcut>
#include <QStatusBar>
#include <QUndoStack>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>

#include "app/dialogs.h"
#include "app/style.h"
#include "app/widgets.h"
#include "project/binding.h"
#include "project/fields.h"
#include "project/text.h"
#include "word/export.h"

// The logo pictures live in a static library: register them explicitly.
static void InitAppResources() { Q_INIT_RESOURCE(app); }

namespace kv {
namespace {

const QString kProjectFilter = QStringLiteral("Korvanta projekt (*.kvr)|*.kvr");
const QString kOpenFilter = QStringLiteral("Korvanta projekt (*.kvr)|*.kvr|Sve datoteke (*.*)|*.*");

// A toolbar button of its designed width where there is room, narrowing to
// its caption on a small screen.
class TToolbarButton : public QPushButton {
public:
    TToolbarButton(const QString& caption, int designedWidth) : QPushButton(caption), Designed(designedWidth)
    {
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    }
    QSize sizeHint() const override
    {
        const QSize hint = QPushButton::sizeHint();
        return {std::max(hint.width(), Designed), hint.height()};
    }
    QSize minimumSizeHint() const override
    {
        const QSize hint = QPushButton::minimumSizeHint();
        const int caption = fontMetrics().horizontalAdvance(QString(text()).remove(QLatin1Char('&')));
        return {std::min(hint.width(), caption + fontMetrics().averageCharWidth() * 2), hint.height()};
    }

private:
    int Designed;
};

// Ctrl+Tab / Ctrl+PgDn and Ctrl+Shift+Tab / Ctrl+PgUp turn the pages from
// any control, a layer-grid cell included (a grid would walk its cells).
bool TurnPageByKey(QTabWidget* pages, const QKeyEvent& key)
{
    if (!(key.modifiers() & Qt::ControlModifier) || pages->count() < 2) return false;
    int step = 0;
    if (key.key() == Qt::Key_PageDown || (key.key() == Qt::Key_Tab && !(key.modifiers() & Qt::ShiftModifier)))
        step = 1;
    else if (key.key() == Qt::Key_PageUp || key.key() == Qt::Key_Backtab || key.key() == Qt::Key_Tab)
        step = -1;
    if (step == 0) return false;
    pages->setCurrentIndex((pages->currentIndex() + step + pages->count()) % pages->count());
    return true;
}

bool IsUndoKey(const QKeyEvent& key) { return key.matches(QKeySequence::Undo); }
bool IsRedoKey(const QKeyEvent& key)
{
    return key.matches(QKeySequence::Redo) || key.keyCombination() == QKeyCombination(Qt::CTRL | Qt::Key_Y) ||
           key.keyCombination() == QKeyCombination(Qt::CTRL | Qt::SHIFT | Qt::Key_Z);
}

}  // namespace

// --- Construction --------------------------------------------------------------

TMainForm::TMainForm(TDialogs& dialogs, QWidget* parent)
    : QMainWindow(parent), Session(new TProjectSession(this)), Input(Session->Input), Results(Session->Results),
      ReportLines(Session->ReportLines), ResultsValid(Session->ResultsValid), Loading(Session->Loading),
      ProjectPath(Session->ProjectPath), Pages(new TInputPages(*Session)), ResultsPage(new TResultsPage(dialogs)),
      FieldKeys(Pages->FieldKeys), FieldLabels(Pages->FieldLabels), LayerGrids(Pages->LayerGrids),
      LayerTotals(Pages->LayerTotals), AddLayerButtons(Pages->AddLayerButtons),
      RemoveLayerButtons(Pages->RemoveLayerButtons), ScopeBand(ResultsPage->ScopeBand), ScopeText(ResultsPage->ScopeText),
      StaleBand(ResultsPage->StaleBand), ReportView(ResultsPage->ReportView), ResultsSplitter(ResultsPage->ResultsSplitter),
      DrawingList(ResultsPage->DrawingList), DrawingView(ResultsPage->DrawingView), ZoomButton(ResultsPage->ZoomButton),
      Viewer(ResultsPage->Viewer), Dialogs(dialogs)
{
    LoadLogos();
    setWindowIcon(QIcon(QStringLiteral(":/app/ICON")));
    setWindowTitle(Session->Caption());
    setFont(WindowFont());

    auto* central = new QWidget(this);
    auto* column = new QVBoxLayout(central);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    BuildToolbar();
    column->addWidget(Toolbar);
    column->addWidget(Pages, 1);
    setCentralWidget(central);
    Pages->addTab(ResultsPage, QStringLiteral("Rezultati"));

    StatusBar = new QLabel(Session->StatusText());
    statusBar()->addWidget(StatusBar, 1);
    // Long status texts are cut rather than widening the window.
    StatusBar->setMinimumWidth(1);
    StatusBar->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);

    QString taken;
    for (const QPushButton* b : ToolbarButtons()) {
        const QString caption = b->text();
        const qsizetype at = caption.indexOf(QLatin1Char('&'));
        if (at >= 0 && at + 1 < caption.size()) taken += caption[at + 1];
    }
    Pages->AddPageMnemonics(taken);
    Pages->setCurrentIndex(0);
    ConnectSession();

    if (const QScreen* screen = QGuiApplication::primaryScreen()) FitToScreen(screen->availableGeometry());

    // F9, the page keys and undo from anywhere in the window: the window sees
    // each key first.
    qApp->installEventFilter(this);
    // Keystrokes merge into one step per field: a step ends when the focus moves.
    connect(qApp, &QApplication::focusChanged, Session, [this] { Session->SealEdit(); });

    // A new project: the typical values of building type 0.
    {
        QScopedValueRollback loading(Session->Loading, true);
        Pages->ShowValues();
    }
    // The keyboard starts in the first field of the first page.
    FieldKeys.front().second->setFocus(Qt::OtherFocusReason);
}

TMainForm::~TMainForm()
{
    qApp->removeEventFilter(this);
    disconnect(qApp, nullptr, Session, nullptr);
}

void TMainForm::ConnectSession()
{
    connect(Session, &TProjectSession::CaptionChanged, this, &QWidget::setWindowTitle);
    connect(Session, &TProjectSession::StatusTextChanged, StatusBar, &QLabel::setText);
    connect(Session, &TProjectSession::ResultsChanged, this, &TMainForm::ResultsChanged);
    connect(Pages, &TInputPages::BuildingTypePicked, this, &TMainForm::BuildingTypePicked);
    connect(ResultsPage, &TResultsPage::ViewerRequested, this, [this] { OpenViewer(); });
    connect(ResultsPage, &TResultsPage::DrawingPicked, this, [this] {
        try {
            ShowDrawing();
        } catch (const std::exception& error) {
            Dialogs.ShowError(this, QString::fromUtf8(error.what()));
        }
    });
}

void TMainForm::LoadLogos()
{
    InitAppResources();
    // The window's pictures live under /app; the report's title-page logo is
    // the Word library's.
    Logo = LoadLogo(QStringLiteral(":/app/LOGO"), QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("logo.bmp")));
    ReportLogo = kv::ReportLogo();
    if (ReportLogo.isNull()) ReportLogo = Logo;
}

void TMainForm::BuildToolbar()
{
    Toolbar = new QWidget;
    Toolbar->setFixedHeight(Px(76));
    // The toolbar follows the palette (Base: white on a light desktop).
    Toolbar->setAutoFillBackground(true);
    Toolbar->setBackgroundRole(QPalette::Base);

    auto* row = new QHBoxLayout(Toolbar);
    row->setContentsMargins(Px(8), Px(6), Px(8), Px(6));
    row->setSpacing(Px(6));

    // Gaps that give way on a small screen.
    auto gap = [&](int width) {
        row->addItem(new QSpacerItem(Px(width), 0, QSizePolicy::Preferred, QSizePolicy::Minimum));
    };

    LogoImage = new QLabel;
    LogoImage->setFixedHeight(Px(64));
    // The logo's full width where there is room; on a narrow screen it gives
    // way (cut off on the right) so that every button stays whole.
    LogoImage->setMinimumWidth(1);
    LogoImage->setMaximumWidth(Px(250));
    LogoImage->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    LogoImage->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    if (!Logo.isNull())
        LogoImage->setPixmap(QPixmap::fromImage(
            Logo.scaled(QSize(Px(250), Px(64)), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    row->addWidget(LogoImage, 0, Qt::AlignTop);
    gap(26);

    auto button = [&](const QString& caption, int width, bool bold) {
        auto* b = new TToolbarButton(caption, Px(width));
        b->setFixedHeight(Px(28));
        b->setFocusPolicy(Qt::TabFocus);
        if (bold) {
            QFont font = b->font();
            font.setBold(true);
            b->setFont(font);
        }
        row->addWidget(b, 0, Qt::AlignVCenter);
        return b;
    };
    // Each caption with its own Alt letter.
    NewButton = button(QStringLiteral("&Novi"), 80, false);
    OpenButton = button(QStringLiteral("&Otvori..."), 80, false);
    SaveButton = button(QStringLiteral("&Spremi..."), 80, false);
    gap(22);
    CalculateButton = button(QStringLiteral("&Proračunaj (F9)"), 120, true);
    WordButton = button(QStringLiteral("Izvoz u &Word"), 110, true);
    PdfButton = button(QStringLiteral("Izvoz u P&DF"), 100, true);
    ExcelButton = button(QStringLiteral("Izvoz u E&xcel"), 110, true);
    PrintButton = button(QStringLiteral("&Ispis..."), 80, false);
    gap(20);
    AboutButton = button(QStringLiteral("O pro&gramu"), 90, false);
    row->addStretch(1);

    connect(NewButton, &QPushButton::clicked, this, [this] { NewCommand(); });
    connect(OpenButton, &QPushButton::clicked, this, [this] { OpenCommand(); });
    connect(SaveButton, &QPushButton::clicked, this, [this] { SaveCommand(); });
    connect(CalculateButton, &QPushButton::clicked, this, [this] { CalculateCommand(); });
    connect(WordButton, &QPushButton::clicked, this, [this] { ExportCommand(); });
    connect(PdfButton, &QPushButton::clicked, this, [this] { PdfCommand(); });
    connect(ExcelButton, &QPushButton::clicked, this, [this] { ExcelCommand(); });
    connect(PrintButton, &QPushButton::clicked, this, [this] { PrintCommand(); });
    connect(AboutButton, &QPushButton::clicked, this, [this] { AboutCommand(); });

    // The desktop's keys for New, Open, Save and Print, beside F9.
    const std::pair<QPushButton*, QKeyCombination> keys[] = {{NewButton, Qt::CTRL | Qt::Key_N},
                                                             {OpenButton, Qt::CTRL | Qt::Key_O},
                                                             {SaveButton, Qt::CTRL | Qt::Key_S},
                                                             {PrintButton, Qt::CTRL | Qt::Key_P}};
    for (const auto& [b, key] : keys) {
        const QKeySequence sequence(key);
        auto* shortcut = new QShortcut(sequence, this);
        connect(shortcut, &QShortcut::activated, b, &QPushButton::click);
        b->setToolTip(sequence.toString(QKeySequence::NativeText));
    }
    CalculateButton->setToolTip(QStringLiteral("F9"));

    CompareAction = new QAction(QStringLiteral("Usporedi s projektom..."), this);
    CompareAction->setToolTip(QStringLiteral("Prilog E: izmjene u odnosu na projekt prethodne revizije"));
    addAction(CompareAction);
    connect(CompareAction, &QAction::triggered, this, [this] { CompareCommand(); });
}

std::array<QPushButton*, 9> TMainForm::ToolbarButtons() const
{
    return {NewButton,  OpenButton,  SaveButton,  CalculateButton, WordButton,
            PdfButton, ExcelButton, PrintButton, AboutButton};
}

void TMainForm::FitToScreen(const QRect& available)
{
    // The frame the window manager puts around the window: known once it is
    // shown, before that an allowance for a title bar and borders.
    QMargins frame(Px(8), Px(32), Px(8), Px(8));
    const QRect outer = frameGeometry(), inner = geometry();
    if (isVisible() && outer != inner)
        frame = QMargins(inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                         outer.bottom() - inner.bottom());
    const QSize room = available.size().shrunkBy(frame);
    const QSize size = QSize(Px(1180), Px(800)).boundedTo(room).expandedTo(minimumSizeHint());
    resize(size);
    // move() places the frame: centred in the available area, never off it
    // to the left or the top.
    const QSize whole = size.grownBy(frame);
    move(available.left() + std::max(0, (available.width() - whole.width()) / 2),
         available.top() + std::max(0, (available.height() - whole.height()) / 2));
}

// --- Events ------------------------------------------------------------------

bool TMainForm::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && watched->isWidgetType() && static_cast<QWidget*>(watched)->window() == this) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_F9) {
            CalculateCommand();
            return true;  // the focused control never sees F9
        }
        if (TurnPageByKey(Pages, *key)) return true;
        // The project's undo, not an edit's own: a step is a whole field edit.
        if (!ExportRunning && (IsUndoKey(*key) || IsRedoKey(*key))) {
            Session->SealEdit();
            if (IsUndoKey(*key))
                Session->History()->undo();
            else
                Session->History()->redo();
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void TMainForm::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    if (ResultsPage) ResultsPage->FitSplitter(width());
}

void TMainForm::closeEvent(QCloseEvent* event)
{
    if (ExportRunning || !ConfirmLeaveProject()) {
        event->ignore();
        return;
    }
    QMainWindow::closeEvent(event);
}

// --- Status bar and field binding -----------------------------------------------

QString TMainForm::StatusText() const { return StatusBar->text(); }

void TMainForm::SetStatusText(const QString& text) { Session->SetStatusText(text); }

QWidget* TMainForm::FieldControl(std::string_view key) const { return Pages->FieldControl(key); }

TPageValues TMainForm::PageValues() const { return Session->PageValues(); }

void TMainForm::ShowPageValues(const TPageValues& values) { Session->ShowPageValues(values); }

double TMainForm::GetNumber(std::string_view key)
{
    FieldControl(key);
    try {
        return kv::GetNumber(PageValues(), key);
    } catch (const TFieldError& error) {
        Pages->FocusField(FindField(error.Field()));
        throw;
    }
}

std::int32_t TMainForm::GetInteger(std::string_view key)
{
    FieldControl(key);
    try {
        return kv::GetInteger(PageValues(), key);
    } catch (const TFieldError& error) {
        Pages->FocusField(FindField(error.Field()));
        throw;
    }
}

QString TMainForm::GetText(std::string_view key) const
{
    FieldControl(key);
    return kv::GetText(PageValues(), key);
}

int TMainForm::GetChoice(std::string_view key) const
{
    FieldControl(key);
    return kv::GetChoice(PageValues(), key);
}

bool TMainForm::GetSwitch(std::string_view key) const
{
    FieldControl(key);
    return kv::GetSwitch(PageValues(), key);
}

void TMainForm::SetNumber(std::string_view key, double value)
{
    if (auto* edit = qobject_cast<QLineEdit*>(FieldControl(key))) edit->setText(FormatNumber(value));
}

void TMainForm::SetText(std::string_view key, const QString& text)
{
    if (auto* edit = qobject_cast<QLineEdit*>(FieldControl(key))) edit->setText(text);
}

void TMainForm::SetChoice(std::string_view key, int index)
{
    if (auto* list = qobject_cast<QComboBox*>(FieldControl(key)))
        list->setCurrentIndex(index >= 0 && index < list->count() ? index : -1);
}

void TMainForm::SetSwitch(std::string_view key, bool state)
{
    if (auto* box = qobject_cast<QCheckBox*>(FieldControl(key))) box->setChecked(state);
}

void TMainForm::ReadInput(TInput& input)
{
    try {
        kv::ReadInput(PageValues(), input);
    } catch (const TFieldError& error) {
        Pages->FocusField(FindField(error.Field()));
        throw;
    }
}

void TMainForm::WriteInput(const TInput& input)
{
    TPageValues values = PageValues();
    kv::WriteInput(input, values);
    Session->ShowPageValues(values);
}

void TMainForm::MarkChanged() { Session->MarkChanged(); }

void TMainForm::UpdateLayerTotals() { Pages->UpdateLayerTotals(); }

void TMainForm::BuildingTypePicked(int type)
{
    // Yes replaces every value: Enter must not do that.
    if (Dialogs.AskYesNoDefaultNo(this, BuildingTypeQuestion(type))) Session->ApplyBuildingType(type);
}

// --- Calculate, report and drawings -----------------------------------------------

void TMainForm::CalculateCommand()
{
    if (Calculating || ExportRunning) return;
    QScopedValueRollback busy(Calculating, true);
    const TCalculation outcome = Session->Calculate();
    QString failure = outcome.Message;
    if (outcome.Done) {
        try {
            RenderReport();
            ResultsPage->UpdateStaleBand(true);
            ResultsPage->ShowNotes(Session->ScopeNotes());
            Pages->setCurrentWidget(ResultsPage);
            // The control that had the focus is on a page no longer shown:
            // the report takes it, so that no key goes to the toolbar.
            const QWidget* focus = QApplication::focusWidget();
            if (!focus || !focus->isVisible() || !isAncestorOf(focus)) ReportView->setFocus(Qt::OtherFocusReason);
            ShowDrawing();
        } catch (const std::exception& error) {
            Session->InvalidateResults();
            failure = QString::fromUtf8(error.what());
        }
    } else if (outcome.Cell) {
        Pages->FocusCell(*outcome.Cell);
    } else if (outcome.Field >= 0) {
        Pages->FocusField(outcome.Field);
    }
    if (!failure.isEmpty()) Dialogs.ShowError(this, failure);
}

QWidget* TMainForm::FocusOnPage() const
{
    if (Pages->currentWidget() == ResultsPage) return ReportView;
    for (const TFieldDef& field : Fields())
        if (field.Page == Pages->currentIndex()) return FieldKeys[static_cast<std::size_t>(field.Index)].second;
    return Pages->currentWidget();
}

void TMainForm::RenderReport() { ResultsPage->ShowReport(ReportLines, Input.ProjectName); }

void TMainForm::ShowDrawing()
{
    ResultsPage->ShowDrawing(ResultsValid ? &Input : nullptr, ResultsValid ? &Results : nullptr);
}

void TMainForm::OpenViewer()
{
    ResultsPage->OpenViewer(ResultsValid ? &Input : nullptr, ResultsValid ? &Results : nullptr);
}

void TMainForm::ResultsChanged(bool cleared)
{
    if (cleared) ResultsPage->Clear();
    ResultsPage->UpdateStaleBand(ResultsValid);
    ResultsPage->FollowDrawing(ResultsValid ? &Input : nullptr, ResultsValid ? &Results : nullptr);
}

// --- Project file commands ----------------------------------------------------

bool TMainForm::HasUnsavedChanges() const { return Session->HasUnsavedChanges(); }

QString TMainForm::DialogFolder() const
{
    return ProjectPath.isEmpty() ? LastFolder : QFileInfo(ProjectPath).absolutePath();
}

void TMainForm::RememberFolder(const QString& path) { LastFolder = QFileInfo(path).absolutePath(); }

bool TMainForm::ConfirmLeaveProject()
{
    if (!HasUnsavedChanges()) return true;
    switch (Dialogs.AskYesNoCancel(this, QStringLiteral("Spremiti promjene u projektu?"))) {
    case TAnswer::Yes: return SaveCommand();
    case TAnswer::No: return true;
    case TAnswer::Cancel: break;
    }
    return false;
}

void TMainForm::LoadProjectFile(const QString& path) { Session->LoadProjectFile(path); }

void TMainForm::SaveProjectFile(const QString& path) { Session->SaveProjectFile(path); }

void TMainForm::OpenCommandLineProject(const QStringList& arguments)
{
    const QString path = TProjectSession::CommandLineProject(arguments);
    if (path.isEmpty()) return;
    try {
        LoadProjectFile(path);
    } catch (const std::exception& error) {
        Dialogs.ShowError(this, QString::fromUtf8(error.what()));
    }
}

void TMainForm::NewCommand()
{
    if (ExportRunning) return;
    // Unsaved work is saved or given up first, as before Open and closing;
    // with nothing unsaved the usual confirmation stands, Enter answering No.
    if (HasUnsavedChanges()
            ? !ConfirmLeaveProject()
            : !Dialogs.AskYesNoDefaultNo(this, QStringLiteral("Započeti novi projekt? Nespremljene promjene bit će izgubljene.")))
        return;
    Session->NewProject(GetChoice("BuildType"));
    Pages->setCurrentIndex(0);
}

void TMainForm::OpenCommand()
{
    if (ExportRunning) return;
    TFocusReturn focus(this, [this] { return FocusOnPage(); });
    if (!ConfirmLeaveProject()) return;
    const QString path = Dialogs.AskOpenFileName(
        this, {QStringLiteral("Otvori projekt"), kOpenFilter, QStringLiteral("kvr"), ProjectPath.isEmpty() ? LastFolder : ProjectPath});
    if (path.isEmpty()) return;
    RememberFolder(path);
    try {
        LoadProjectFile(path);
    } catch (const std::exception& error) {
        Dialogs.ShowError(this, QString::fromUtf8(error.what()));
    }
}

void TMainForm::CompareCommand()
{
    if (ExportRunning || Calculating) return;
    TFocusReturn focus(this, [this] { return FocusOnPage(); });
    const QString path = Dialogs.AskOpenFileName(
        this, {QStringLiteral("Usporedi s projektom"), kOpenFilter, QStringLiteral("kvr"), LastFolder});
    if (path.isEmpty()) return;
    RememberFolder(path);
    try {
        Session->CompareWith(path);
    } catch (const std::exception& error) {
        Dialogs.ShowError(this, QString::fromUtf8(error.what()));
        return;
    }
    CalculateCommand();  // shows the report with its appendix E, or why it cannot be calculated
}

bool TMainForm::SaveCommand()
{
    if (ExportRunning) return false;
    TFocusReturn focus(this, [this] { return FocusOnPage(); });
    const QString proposed = ProjectPath.isEmpty() ? QDir(LastFolder).filePath(QStringLiteral("Projekt.kvr")) : ProjectPath;
    const QString path = Dialogs.AskSaveFileName(
        this, {QStringLiteral("Spremi projekt"), kProjectFilter, QStringLiteral("kvr"),
               LastFolder.isEmpty() && ProjectPath.isEmpty() ? QStringLiteral("Projekt.kvr") : proposed});
    if (path.isEmpty()) return false;
    RememberFolder(path);
    try {
        SaveProjectFile(path);
    } catch (const std::exception& error) {
        Dialogs.ShowError(this, QString::fromUtf8(error.what()));
        return false;
    }
    return true;
}

}  // namespace kv
