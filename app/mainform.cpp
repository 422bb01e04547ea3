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
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QScreen>
#include <QSettings>
#include <QStatusBar>
#include <QTimer>
#include <QToolButton>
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
    const QImage icon = RawRgbImage(QStringLiteral(":/app/ICON_RGB"), QSize(64, 64));
    setWindowIcon(icon.isNull() ? QIcon(QStringLiteral(":/app/ICON")) : QIcon(QPixmap::fromImage(icon)));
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
    ResultsPage->ViewerSettings = &Settings;

    StatusBar = new QLabel(Session->StatusText());
    statusBar()->addWidget(StatusBar, 1);
    // Long status texts are cut rather than widening the window.
    StatusBar->setMinimumWidth(1);
    StatusBar->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);

    BuildMenus();
    QStringList captions;
    for (const QAction* menu : menuBar()->actions()) captions << menu->text();
    QString taken;
    for (const QString& caption : captions) {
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
    // the Word library's (ReportLogo).
    Logo = RawRgbImage(QStringLiteral(":/app/LOGO_RGB"), QSize(480, 126));
    if (Logo.isNull())
        Logo = LoadLogo(QStringLiteral(":/app/LOGO"), QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("logo.bmp")));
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
    if (!Logo.isNull()) {
        QImage logo = Logo.scaled(QSize(Px(250), Px(64)), Qt::KeepAspectRatio, Qt::SmoothTransformation);
        // On a dark palette the logo's white ground gives way to the window's.
        if (IsDarkPalette(palette())) logo = WithoutWhiteGround(logo);
        LogoImage->setPixmap(QPixmap::fromImage(logo));
    }
    row->addWidget(LogoImage, 0, Qt::AlignTop);
    gap(26);

    auto button = [&](const QString& caption, int width, bool bold) {
        auto* b = new TToolbarButton(caption, Px(width));
        b->setFixedHeight(Px(28));
        // Tab walks the fields only: a key typed or a space pressed never
        // lands on a toolbar command. The mouse and the Alt letters reach them.
        b->setFocusPolicy(Qt::NoFocus);
        if (bold) {
            QFont font = b->font();
            font.setBold(true);
            b->setFont(font);
        }
        row->addWidget(b, 0, Qt::AlignVCenter);
        return b;
    };
    // The Alt letters belong to the menus, which hold every command of the
    // toolbar with its key; the buttons are for the mouse.
    NewButton = button(QStringLiteral("Novi"), 80, false);
    OpenButton = button(QStringLiteral("Otvori..."), 80, false);
    // The recent projects drop down from an arrow beside "Otvori...".
    RecentButton = new QToolButton;
    RecentButton->setArrowType(Qt::DownArrow);
    RecentButton->setPopupMode(QToolButton::InstantPopup);
    RecentButton->setFocusPolicy(Qt::NoFocus);
    RecentButton->setFixedSize(Px(20), Px(28));
    RecentButton->setAccessibleName(QStringLiteral("Nedavni projekti"));
    row->addWidget(RecentButton, 0, Qt::AlignVCenter);
    SaveButton = button(QStringLiteral("Spremi"), 80, false);
    gap(22);
    CalculateButton = button(QStringLiteral("Proračunaj (F9)"), 120, true);
    WordButton = button(QStringLiteral("Izvoz u Word"), 110, true);
    PdfButton = button(QStringLiteral("Izvoz u PDF"), 100, true);
    ExcelButton = button(QStringLiteral("Izvoz u Excel"), 110, true);
    PrintButton = button(QStringLiteral("Ispis..."), 80, false);
    gap(20);
    AboutButton = button(QStringLiteral("O programu"), 90, false);
    row->addStretch(1);
}

void TMainForm::BuildMenus()
{
    // One action per command: the menu shows it with its key, the toolbar
    // button triggers it.
    auto command = [this](QMenu* menu, const QString& text, const QKeySequence& key, QPushButton* b, auto&& run) {
        QAction* action = menu->addAction(text);
        action->setShortcut(key);
        connect(action, &QAction::triggered, this, [this, run] {
            if (!Exporting()) run();
        });
        if (b) {
            connect(b, &QPushButton::clicked, action, &QAction::trigger);
            if (!key.isEmpty()) b->setToolTip(key.toString(QKeySequence::NativeText));
        }
        return action;
    };
    QMenu* file = menuBar()->addMenu(QStringLiteral("&Datoteka"));
    NewAction = command(file, QStringLiteral("&Novi"), QKeySequence(Qt::CTRL | Qt::Key_N), NewButton, [this] { NewCommand(); });
    OpenAction = command(file, QStringLiteral("&Otvori..."), QKeySequence(Qt::CTRL | Qt::Key_O), OpenButton, [this] { OpenCommand(); });
    RecentMenu = file->addMenu(QStringLiteral("Ne&davni projekti"));
    RecentButton->setMenu(RecentMenu);
    RecentButton->setToolTip(QStringLiteral("Nedavni projekti: zadnjih %1 otvorenih ili spremljenih").arg(TUserSettings::kMaxRecent));
    file->addSeparator();
    SaveAction = command(file, QStringLiteral("&Spremi"), QKeySequence(Qt::CTRL | Qt::Key_S), SaveButton, [this] { SaveCommand(); });
    SaveAsAction = command(file, QStringLiteral("Spremi &kao..."), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S), nullptr,
                           [this] { SaveAsCommand(); });
    file->addSeparator();
    command(file, QStringLiteral("&Izlaz"), QKeySequence(Qt::CTRL | Qt::Key_Q), nullptr, [this] { close(); });

    QMenu* edit = menuBar()->addMenu(QStringLiteral("&Uredi"));
    edit->addAction(Pages->UndoAction);
    edit->addAction(Pages->RedoAction);

    QMenu* calculation = menuBar()->addMenu(QStringLiteral("&Proračun"));
    CalculateAction = command(calculation, QStringLiteral("&Proračunaj"), QKeySequence(Qt::Key_F9), CalculateButton,
                              [this] { CalculateCommand(); });
    CompareAction = command(calculation, QStringLiteral("&Usporedi s projektom..."), QKeySequence(), nullptr,
                            [this] { CompareCommand(); });
    CompareAction->setToolTip(QStringLiteral("Prilog E: izmjene u odnosu na projekt prethodne revizije"));

    QMenu* output = menuBar()->addMenu(QStringLiteral("&Izvoz"));
    WordAction = command(output, QStringLiteral("Izvoz u &Word..."), QKeySequence(), WordButton, [this] { ExportCommand(); });
    PdfAction = command(output, QStringLiteral("Izvoz u P&DF..."), QKeySequence(), PdfButton, [this] { PdfCommand(); });
    ExcelAction = command(output, QStringLiteral("Izvoz u E&xcel..."), QKeySequence(), ExcelButton, [this] { ExcelCommand(); });
    output->addSeparator();
    PrintAction = command(output, QStringLiteral("&Ispis..."), QKeySequence(Qt::CTRL | Qt::Key_P), PrintButton, [this] { PrintCommand(); });

    QMenu* help = menuBar()->addMenu(QStringLiteral("Po&moć"));
    HelpAction = command(help, QStringLiteral("&Pomoć"), QKeySequence(Qt::Key_F1), nullptr, [this] { HelpCommand(); });
    AboutAction = command(help, QStringLiteral("&O programu"), QKeySequence(), AboutButton, [this] { AboutCommand(); });
    ShowRecentProjects();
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
    const QWidget* window = watched->isWidgetType() ? static_cast<QWidget*>(watched)->window() : nullptr;
    // F9 in the drawing viewer calculates as in the window; the viewer follows.
    if (event->type() == QEvent::KeyPress && window && window != this && window == Viewer &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_F9) {
        CalculateCommand();
        return true;
    }
    if (event->type() == QEvent::KeyPress && window == this) {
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

void TMainForm::paintEvent(QPaintEvent* event)
{
    QMainWindow::paintEvent(event);
    // The window stands on the screen: the pages not shown yet are built
    // in the background after its first paint, the results page last.
    if (FirstPainted) return;
    FirstPainted = true;
    Pages->BuildPagesWhenIdle([page = QPointer<TResultsPage>(ResultsPage)] {
        if (page) page->EnsureBuilt();
    });
}

void TMainForm::closeEvent(QCloseEvent* event)
{
    if (ExportRunning || !ConfirmLeaveProject()) {
        event->ignore();
        return;
    }
    Settings.SetWindowGeometry(saveGeometry());
    Settings.SetSplitterState(QStringLiteral("Rezultati"), ResultsPage->SplitterState());
    QMainWindow::closeEvent(event);
}

void TMainForm::UseSettings(QSettings& store)
{
    Settings = TUserSettings(store);
    if (const QByteArray geometry = Settings.WindowGeometry(); !geometry.isEmpty()) restoreGeometry(geometry);
    ResultsPage->RestoreSplitter(Settings.SplitterState(QStringLiteral("Rezultati")));
    ShowRecentProjects();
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

QString TMainForm::ExportFolder() const { return Settings.LastFolder(TFolderKind::Export); }

void TMainForm::OpenProjectFile(const QString& path)
{
    try {
        LoadProjectFile(path);
        RememberProject(path);
    } catch (const std::exception& error) {
        Dialogs.ShowError(this, QString::fromUtf8(error.what()));
    }
}

void TMainForm::RememberProject(const QString& path)
{
    Settings.AddRecentProject(path);
    ShowRecentProjects();
}

void TMainForm::ShowRecentProjects()
{
    if (!RecentMenu) return;
    RecentMenu->clear();
    const QStringList recent = Settings.RecentProjects();
    for (int i = 0; i < recent.size(); ++i) {
        const QString path = recent[i];
        QAction* entry = RecentMenu->addAction(RecentProjectEntry(i, path));
        entry->setToolTip(path);
        connect(entry, &QAction::triggered, this, [this, path] { OpenRecentProject(path); });
    }
    if (recent.isEmpty()) RecentMenu->addAction(QStringLiteral("(nema nedavnih projekata)"))->setEnabled(false);
}

void TMainForm::OpenRecentProject(const QString& path)
{
    if (ExportRunning) return;
    if (!QFileInfo(path).isFile()) {
        Settings.RemoveRecentProject(path);
        ShowRecentProjects();
        Dialogs.ShowError(this, MissingRecentProjectMessage(path));
        return;
    }
    TFocusReturn focus(this, [this] { return FocusOnPage(); });
    if (!ConfirmLeaveProject()) return;
    OpenProjectFile(path);
}

void TMainForm::HelpCommand()
{
    QStringList lines{QStringLiteral("Tipke prozora:")};
    for (const QString& key : KeyList()) lines << QStringLiteral("   ") + QString(key).replace(QLatin1Char('\t'), QStringLiteral("  -  "));
    lines << QString() << QStringLiteral("Kratki vodič:")
          << QStringLiteral("1. Na stranici \"Opći podaci\" odaberite vrstu građevine: program nudi njezine tipične vrijednosti.")
          << QStringLiteral("2. Na ostalim stranicama upišite dimenzije, slojeve (d i γ, ili izravno g) i podatke lokacije.")
          << QStringLiteral("3. Proračunaj (F9) računa sva djelovanja; izvještaj i crteži su na stranici \"Rezultati\".")
          << QStringLiteral("4. Izvoz u Word, PDF i Excel te Ispis rade s izvještajem; Spremi (Ctrl+S) čuva ulazne podatke (.kvr).")
          << QStringLiteral("Decimalni znak je zarez ili točka; uz zarez se \"1.200\" odbija kao nejasno (upišite 1200 ili 1,2).");
    Dialogs.ShowInfo(this, lines.join(QStringLiteral("\r\n")));
}

QStringList TMainForm::KeyList() const
{
    QStringList keys;
    const std::function<void(const QMenu*)> walk = [&](const QMenu* menu) {
        for (const QAction* action : menu->actions()) {
            if (action->menu()) walk(action->menu());
            if (action->shortcut().isEmpty() || action->isSeparator()) continue;
            // An undo entry names its step: the help names the command.
            QString text = action == Pages->UndoAction   ? QStringLiteral("Poništi")
                           : action == Pages->RedoAction ? QStringLiteral("Ponovi")
                                                         : action->text();
            text.remove(QLatin1Char('&'));
            if (text.endsWith(QStringLiteral("..."))) text.chop(3);
            keys << action->shortcut().toString(QKeySequence::NativeText) + QLatin1Char('\t') + text;
        }
    };
    for (const QAction* title : menuBar()->actions())
        if (title->menu()) walk(title->menu());
    // The keys the window handles itself (eventFilter, the grids).
    keys << QStringLiteral("Ctrl+Y\tPonovi") << QStringLiteral("Ctrl+Tab, Ctrl+PgDown\tSljedeća stranica")
         << QStringLiteral("Ctrl+Shift+Tab, Ctrl+PgUp\tPrethodna stranica")
         << QStringLiteral("Tab, Shift+Tab\tSljedeće / prethodno polje (u tablici slojeva: ćelija)")
         << QStringLiteral("Ctrl+Insert\tUmetni sloj iznad (tablica slojeva)")
         << QStringLiteral("Esc\tVraća redak tablice slojeva kakav je bio")
         << QStringLiteral("Alt+podcrtano slovo\tStranica ili naredba");
    return keys;
}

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
    if (path.isEmpty()) {
        // A name that is no project: said, and the new project stands.
        if (const QString missing = TProjectSession::MissingCommandLineProject(arguments); !missing.isEmpty())
            Dialogs.ShowError(this, missing);
        return;
    }
    OpenProjectFile(path);
}

void TMainForm::NewCommand()
{
    if (ExportRunning) return;
    // Unsaved work is saved or given up first, as before Open and closing;
    // with nothing unsaved nothing is lost and nothing is asked.
    if (!ConfirmLeaveProject()) return;
    Session->NewProject(GetChoice("BuildType"));
    Pages->setCurrentIndex(0);
}

void TMainForm::OpenCommand()
{
    if (ExportRunning) return;
    TFocusReturn focus(this, [this] { return FocusOnPage(); });
    if (!ConfirmLeaveProject()) return;
    const QString path = Dialogs.AskOpenFileName(
        this, {QStringLiteral("Otvori projekt"), kOpenFilter, QStringLiteral("kvr"),
               ProjectPath.isEmpty() ? Settings.LastFolder(TFolderKind::Open) : ProjectPath});
    if (path.isEmpty()) return;
    Settings.RememberFolder(TFolderKind::Open, path);
    OpenProjectFile(path);
}

void TMainForm::CompareCommand()
{
    if (ExportRunning || Calculating) return;
    TFocusReturn focus(this, [this] { return FocusOnPage(); });
    const QString path = Dialogs.AskOpenFileName(
        this, {QStringLiteral("Usporedi s projektom"), kOpenFilter, QStringLiteral("kvr"), Settings.LastFolder(TFolderKind::Open)});
    if (path.isEmpty()) return;
    Settings.RememberFolder(TFolderKind::Open, path);
    try {
        Session->CompareWith(path);
    } catch (const std::exception& error) {
        Dialogs.ShowError(this, QString::fromUtf8(error.what()));
        return;
    }
    CalculateCommand();  // shows the report with its appendix E, or why it cannot be calculated
}

bool TMainForm::SaveCommand() { return SaveProject(false); }

bool TMainForm::SaveAsCommand() { return SaveProject(true); }

bool TMainForm::SaveProject(bool askName)
{
    if (ExportRunning) return false;
    // Pages the file would not give back as they stand: said, and the
    // field or cell to mend takes the focus; nothing is asked or written.
    if (const TCalculation blocked = Session->SaveBlocker(); !blocked.Message.isEmpty()) {
        if (blocked.Cell) Pages->FocusCell(*blocked.Cell);
        else Pages->FocusField(blocked.Field);
        Dialogs.ShowError(this, blocked.Message);
        return false;
    }
    TFocusReturn focus(this, [this] { return FocusOnPage(); });
    const bool saved = Session->Save(
        askName, Settings.LastFolder(TFolderKind::Save),
        [this](const QString& proposed) {
            const QString path =
                Dialogs.AskSaveFileName(this, {QStringLiteral("Spremi projekt"), kProjectFilter, QStringLiteral("kvr"), proposed});
            if (!path.isEmpty()) Settings.RememberFolder(TFolderKind::Save, path);
            return path;
        },
        [this](const QString& message) { Dialogs.ShowError(this, message); });
    if (saved) RememberProject(ProjectPath);
    return saved;
}

}  // namespace kv
