#include "app/mainform.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFrame>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QShortcut>
#include <QSplitter>
#include <QStatusBar>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>
#include <exception>

#include "calc/version.h"
#include "app/dialogs.h"
#include "app/widgets.h"
#include "calc/calculate.h"
#include "calc/blocks.h"
#include "calc/defaults.h"
#include "calc/scope.h"
#include "draw/draw.h"
#include "print/layout.h"
#include "project/binding.h"
#include "project/fields.h"
#include "project/listing.h"
#include "project/projectfile.h"
#include "project/text.h"
#include "word/export.h"

// The logo pictures live in a static library: register them explicitly.
static void InitAppResources() { Q_INIT_RESOURCE(app); }

namespace kv {
namespace {

const QString kStartStatus = QStringLiteral("Unesite podatke i pritisnite Proračunaj (F9).");
const QString kChangedStatus = QStringLiteral("Podaci su promijenjeni - ponovite proračun (F9).");
const QString kNewCaption = FromUtf8(kProgramTitle) + QStringLiteral(" - analiza opterećenja građevina");
const QString kProjectFilter = QStringLiteral("Korvanta projekt (*.kvr)|*.kvr");
const QString kOpenFilter = QStringLiteral("Korvanta projekt (*.kvr)|*.kvr|Sve datoteke (*.*)|*.*");
const QString kWordFilter = QStringLiteral("Word dokument (*.docx)|*.docx|Word 97-2003 (*.doc)|*.doc");
const QString kPdfFilter = QStringLiteral("PDF dokument (*.pdf)|*.pdf");
const QColor kHeadingColour(18, 38, 74);

// The window font and the report font; the first family present is used.
QFont WindowFont()
{
    QFont font(QStringLiteral("Tahoma"), 8);
    font.setFamilies({QStringLiteral("Tahoma"), QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
    return font;
}

QFont ReportFont()
{
    QFont font(QStringLiteral("Courier New"), 9);
    font.setFamilies({QStringLiteral("Courier New"), QStringLiteral("Liberation Mono"),
                      QStringLiteral("DejaVu Sans Mono")});
    font.setStyleHint(QFont::Monospace);
    font.setFixedPitch(true);
    return font;
}

QLabel* HeadingLabel(const QString& text, int pointSize)
{
    auto* label = new QLabel(text);
    QFont font = label->font();
    font.setBold(true);
    font.setPointSize(pointSize);
    label->setFont(font);
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, kHeadingColour);
    label->setPalette(pal);
    return label;
}

QLabel* BoldLabel(const QString& text)
{
    auto* label = new QLabel(text);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}

// Hints are written in the grey of disabled text.
QLabel* GreyLabel(const QString& text)
{
    auto* label = new QLabel(text);
    QPalette pal = label->palette();
    QColor grey = pal.color(QPalette::Disabled, QPalette::WindowText);
    // Too light to read at this size, or no grey at all: the usual grey text.
    if (grey == pal.color(QPalette::Active, QPalette::WindowText) || grey.lightness() > 150) grey = QColor(109, 109, 109);
    pal.setColor(QPalette::WindowText, grey);
    pal.setColor(QPalette::Text, grey);  // what a selectable label draws with
    label->setPalette(pal);
    return label;
}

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

// Restores a flag when a scope ends, also through an exception.
class TFlagGuard {
public:
    TFlagGuard(bool& flag, bool value) : Flag(flag), Saved(flag) { Flag = value; }
    ~TFlagGuard() { Flag = Saved; }
    TFlagGuard(const TFlagGuard&) = delete;
    TFlagGuard& operator=(const TFlagGuard&) = delete;

private:
    bool& Flag;
    bool Saved;
};

// The busy cursor for the life of a scope, also when it ends by an exception.
class TBusyCursor {
public:
    TBusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~TBusyCursor() { QApplication::restoreOverrideCursor(); }
    TBusyCursor(const TBusyCursor&) = delete;
    TBusyCursor& operator=(const TBusyCursor&) = delete;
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

}  // namespace

QString AboutText()
{
    return QStringList{FromUtf8(kProgramTitle),
                       QString(),
                       QStringLiteral("Globalna analiza opterećenja građevina:"),
                       QStringLiteral("obiteljske kuće, višekatne zgrade i hale."),
                       QString(),
                       QStringLiteral("Stalno, uporabno, snijeg, vjetar, temperatura, potres,"),
                       QStringLiteral("tlak tla i uporabno opterećenje na podrumski zid."),
                       QString(),
                       QStringLiteral("HRN EN 1990, HRN EN 1991-1-1/-3/-4/-5, HRN EN 1997-1, HRN EN 1998-1/-5"),
                       QString(),
                       QStringLiteral("Rezultati su pomoć pri izradi projekta i potrebno ih je provjeriti.")}
        .join(QStringLiteral("\r\n"));
}

QImage LoadLogo(const QString& resource, const QString& fallbackFile)
{
    QImage image;
    if (image.load(resource)) return image.convertToFormat(QImage::Format_RGB888);
    if (!fallbackFile.isEmpty() && QFileInfo::exists(fallbackFile) && image.load(fallbackFile))
        return image.convertToFormat(QImage::Format_RGB888);
    return QImage();
}

// --- Construction --------------------------------------------------------------

TMainForm::TMainForm(TDialogs& dialogs, QWidget* parent) : QMainWindow(parent), Dialogs(dialogs)
{
    LoadLogos();
    setWindowIcon(QIcon(QStringLiteral(":/app/ICON")));

    setWindowTitle(kNewCaption);
    setFont(WindowFont());

    auto* central = new QWidget(this);
    auto* column = new QVBoxLayout(central);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    BuildToolbar();
    column->addWidget(Toolbar);
    Pages = new QTabWidget(central);
    column->addWidget(Pages, 1);
    setCentralWidget(central);

    StatusBar = new QLabel(kStartStatus);
    statusBar()->addWidget(StatusBar, 1);

    // Long status texts are cut rather than widening the window.
    StatusBar->setMinimumWidth(1);
    StatusBar->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);

    BuildInputPages();
    BuildResultsPage();
    AlignPages();
    AddPageMnemonics();
    Pages->setCurrentIndex(0);

    if (const QScreen* screen = QGuiApplication::primaryScreen()) FitToScreen(screen->availableGeometry());

    // F9 from anywhere in the window: the window sees each key first.
    qApp->installEventFilter(this);

    // A new project: the typical values of building type 0.
    {
        TFlagGuard loading(Loading, true);
        Input = TInput{};
        Input.ProjectName = "Novi projekt";
        ApplyBuildingDefaults(Input, 0);
        WriteInput(Input);
    }
    MarkSaved();
    // The keyboard starts in the first field of the first page.
    FieldKeys.front().second->setFocus(Qt::OtherFocusReason);
}

TMainForm::~TMainForm()
{
    qApp->removeEventFilter(this);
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

int TMainForm::Px(int pixels) const
{
    // Sizes are those of the layout at the window font; they grow with it.
    const int height = QFontMetrics(WindowFont()).height();
    return std::max(pixels, pixels * height / 13);
}

void TMainForm::BuildToolbar()
{
    Toolbar = new QWidget;
    Toolbar->setFixedHeight(Px(76));
    Toolbar->setAutoFillBackground(true);
    QPalette pal = Toolbar->palette();
    pal.setColor(QPalette::Window, Qt::white);
    Toolbar->setPalette(pal);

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
}

void TMainForm::BuildInputPages()
{
    for (const TPageDef& page : kv::Pages()) {
        NewPage(FromUtf8(page.Caption));
        for (const TPageRow& row : page.Rows) {
            switch (row.Kind) {
            case rkHeading: AddHeading(FromUtf8(row.Text)); break;
            case rkHint: AddHint(FromUtf8(row.Text)); break;
            case rkNextColumn: NextColumn(); break;
            case rkLayerGrids: AddLayerGrids(); break;
            case rkField: AddField(Fields()[static_cast<std::size_t>(row.Field)]); break;
            }
        }
    }
}

void TMainForm::NewPage(const QString& caption)
{
    CurrentArea = new QScrollArea;
    CurrentArea->setFrameShape(QFrame::NoFrame);
    CurrentArea->setFocusPolicy(Qt::NoFocus);  // Tab goes to the fields only
    CurrentArea->setWidgetResizable(true);
    CurrentContent = new QWidget;
    CurrentContent->setBackgroundRole(QPalette::Base);
    CurrentContent->setAutoFillBackground(true);
    auto* columns = new QHBoxLayout(CurrentContent);
    columns->setContentsMargins(Px(16), Px(14), Px(16), Px(14));
    columns->setSpacing(Px(48));
    columns->addStretch(1);
    CurrentArea->setWidget(CurrentContent);
    Pages->addTab(CurrentArea, caption);
    CurrentColumn = nullptr;
    NextColumn();
}

void TMainForm::NextColumn()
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

void TMainForm::AddHeading(const QString& text)
{
    QLabel* label = HeadingLabel(text, 9);
    label->setContentsMargins(0, CurrentRow == 0 ? 0 : Px(6), 0, Px(2));
    CurrentColumn->addWidget(label, CurrentRow++, 0, 1, 4);
}

void TMainForm::AddHint(const QString& text)
{
    QLabel* label = GreyLabel(text);
    label->setWordWrap(true);
    label->setMinimumWidth(Px(420));
    label->setMaximumWidth(Px(520));
    label->setContentsMargins(0, Px(4), 0, 0);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    CurrentColumn->addWidget(label, CurrentRow++, 0, 1, 4);
}

void TMainForm::AddField(const TFieldDef& field)
{
    const QString label = FromUtf8(field.Label);
    QWidget* control = nullptr;
    switch (field.Kind) {
    case fkText: {
        auto* edit = new QLineEdit;
        edit->setMinimumWidth(Px(300));
        CurrentColumn->addWidget(FieldLabel(label), CurrentRow, 0);
        CurrentColumn->addWidget(edit, CurrentRow, 1, 1, 3);
        connect(edit, &QLineEdit::textChanged, this, [this] { MarkChanged(); });
        control = edit;
        break;
    }
    case fkNumber:
    case fkInteger: {
        auto* edit = new QLineEdit;
        edit->setFixedWidth(Px(100));
        CurrentColumn->addWidget(FieldLabel(label), CurrentRow, 0);
        CurrentColumn->addWidget(edit, CurrentRow, 1);
        CurrentColumn->addWidget(new QLabel(FromUtf8(field.Unit)), CurrentRow, 2);
        connect(edit, &QLineEdit::textChanged, this, [this] { MarkChanged(); });
        control = edit;
        break;
    }
    case fkChoice: {
        auto* list = new TChoiceList;
        for (std::string_view option : field.Options) list->addItem(QString::fromStdString(PlainText(option)));
        list->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        list->setCurrentIndex(0);
        CurrentColumn->addWidget(FieldLabel(label), CurrentRow, 0);
        CurrentColumn->addWidget(list, CurrentRow, 1, 1, 3);
        if (field.Key == "BuildType")
            connect(list, &QComboBox::currentIndexChanged, this, [this] { BuildingTypeChanged(); });
        else if (field.Key == "FloorCat")
            connect(list, &QComboBox::currentIndexChanged, this, [this] { FloorCategoryChanged(); });
        else
            connect(list, &QComboBox::currentIndexChanged, this, [this] { MarkChanged(); });
        control = list;
        break;
    }
    case fkSwitch: {
        auto* box = new QCheckBox(label);
        CurrentColumn->addWidget(box, CurrentRow, 0, 1, 4);
        connect(box, &QCheckBox::toggled, this, [this] { MarkChanged(); });
        control = box;
        break;
    }
    }
    ++CurrentRow;
    RegisterField(field, control);
}

QLabel* TMainForm::FieldLabel(const QString& text)
{
    auto* label = new QLabel(text);
    LabelColumn.push_back(label);
    return label;
}

void TMainForm::AlignPages()
{
    // One label column for every page, as wide as the widest label, so that
    // the edits and lists of all pages start at the same x; one width for
    // all lists, that of the widest.
    int labels = 0, lists = 0;
    for (QLabel* label : LabelColumn) labels = std::max(labels, label->sizeHint().width());
    for (QGridLayout* column : FieldColumns) column->setColumnMinimumWidth(0, labels);
    for (const auto& [key, control] : FieldKeys)
        if (auto* list = qobject_cast<QComboBox*>(control)) lists = std::max(lists, list->sizeHint().width());
    for (const auto& [key, control] : FieldKeys)
        if (auto* list = qobject_cast<QComboBox*>(control)) list->setFixedWidth(lists);
}

std::array<QPushButton*, 8> TMainForm::ToolbarButtons() const
{
    return {NewButton, OpenButton, SaveButton, CalculateButton, WordButton, PdfButton, PrintButton, AboutButton};
}

void TMainForm::AddPageMnemonics()
{
    // Each page gets an Alt letter that no toolbar button and no earlier page
    // has: the first free initial of a word, else the first free letter.
    QString used;
    for (const QPushButton* b : ToolbarButtons()) {
        const QString caption = b->text();
        const qsizetype at = caption.indexOf(QLatin1Char('&'));
        if (at >= 0 && at + 1 < caption.size()) used += caption[at + 1].toUpper();
    }
    for (int i = 0; i < Pages->count(); ++i) {
        const QString caption = Pages->tabText(i);
        qsizetype chosen = -1;
        for (const bool initialsOnly : {true, false})
            for (qsizetype j = 0; j < caption.size() && chosen < 0; ++j) {
                const QChar c = caption[j];
                const bool initial = j == 0 || !caption[j - 1].isLetter();
                if (c.isLetter() && c.unicode() < 128 && (initial || !initialsOnly) && !used.contains(c.toUpper()))
                    chosen = j;
            }
        if (chosen < 0) continue;
        used += caption[chosen].toUpper();
        Pages->setTabText(i, caption.left(chosen) + QLatin1Char('&') + caption.mid(chosen));
    }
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

void TMainForm::RegisterField(const TFieldDef& field, QWidget* control)
{
    control->setObjectName(FromUtf8(field.Key));
    control->setToolTip(FromUtf8(FieldToolTip(field)));
    FieldKeys.emplace_back(FromUtf8(field.Key), control);
    FieldLabels.append(FromUtf8(field.Label));
}

void TMainForm::AddLayerGrids()
{
    auto* block = new QWidget;
    auto* rows = new QVBoxLayout(block);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(Px(4));
    const QFontMetrics metrics(WindowFont());
    for (int k = 0; k < 3; ++k) {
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
        grid->setFixedWidth(Px(760));
        grid->SetRowHeight(std::max(Px(19), metrics.height() + 6));  // the height follows the rows
        line->addWidget(grid, 0, Qt::AlignTop);

        auto* side = new QVBoxLayout;
        side->setSpacing(Px(6));
        auto* add = new QPushButton(QStringLiteral("+ sloj"));
        auto* remove = new QPushButton(QStringLiteral("- sloj"));
        for (QPushButton* b : {add, remove}) b->setFixedSize(Px(90), Px(28));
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

        LayerGrids[static_cast<std::size_t>(k)] = grid;
        LayerTotals[static_cast<std::size_t>(k)] = total;
        AddLayerButtons[static_cast<std::size_t>(k)] = add;
        RemoveLayerButtons[static_cast<std::size_t>(k)] = remove;
        connect(grid, &TLayerGrid::CellEdited, this, [this, k](int r, int c) { LayerCellEdited(k, r, c); });
        connect(grid, &TLayerGrid::RowRestored, this, [this] { UpdateLayerTotals(); });
        connect(add, &QPushButton::clicked, this, [this, k] { AddLayerRow(k); });
        connect(remove, &QPushButton::clicked, this, [this, k] { RemoveLayerRow(k); });
    }
    QLabel* hint = GreyLabel(FromUtf8(kLayerGridHint));
    hint->setContentsMargins(0, Px(10), 0, 0);
    rows->addWidget(hint);
    CurrentColumn->addWidget(block, CurrentRow++, 0, 1, 4);
}

void TMainForm::BuildResultsPage()
{
    ResultsPage = new QWidget;
    auto* layout = new QHBoxLayout(ResultsPage);
    layout->setContentsMargins(0, 0, 0, 0);
    ResultsSplitter = new QSplitter(Qt::Horizontal);
    ResultsSplitter->setChildrenCollapsible(false);
    layout->addWidget(ResultsSplitter);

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

    auto* panel = new QWidget;
    panel->setAutoFillBackground(true);
    QPalette pal = panel->palette();
    pal.setColor(QPalette::Window, Qt::white);
    panel->setPalette(pal);
    auto* stack = new QVBoxLayout(panel);
    stack->setContentsMargins(0, Px(2), 0, 0);
    stack->setSpacing(Px(2));
    stack->addWidget(BoldLabel(QStringLiteral(" Crteži:")));

    DrawingList = new QListWidget;
    DrawingList->setFlow(QListView::LeftToRight);
    DrawingList->setWrapping(true);
    DrawingList->setResizeMode(QListView::Adjust);
    DrawingList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    DrawingList->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    DrawingList->setFixedHeight(Px(54));
    for (std::string_view caption : FigureCaptions) DrawingList->addItem(FromUtf8(caption));
    DrawingList->setCurrentRow(0);
    ZoomButton = new QPushButton(QStringLiteral("Povećaj"));
    ZoomButton->setToolTip(QStringLiteral("Odabrani crtež u vlastitom prozoru, u punoj veličini"));
    connect(ZoomButton, &QPushButton::clicked, this, [this] { OpenViewer(); });
    auto* listRow = new QHBoxLayout;
    listRow->setContentsMargins(0, 0, Px(2), 0);
    listRow->addWidget(DrawingList, 1);
    listRow->addWidget(ZoomButton, 0, Qt::AlignTop);
    stack->addLayout(listRow);
    connect(DrawingList, &QListWidget::currentRowChanged, this, [this] { DrawingSelected(); });

    DrawingView = new TFigureView;
    connect(DrawingView, &TFigureView::OpenRequested, this, [this] { OpenViewer(); });
    stack->addWidget(DrawingView, 1);
    ResultsSplitter->addWidget(panel);
    ResultsSplitter->setStretchFactor(1, 1);

    Pages->addTab(ResultsPage, QStringLiteral("Rezultati"));
}

QWidget* TMainForm::BuildStaleBand()
{
    StaleBand = new QFrame;
    StaleBand->setObjectName(QStringLiteral("StaleBand"));
    StaleBand->setStyleSheet(QStringLiteral("QFrame#StaleBand { background: #fbd5d0; border: 1px solid #c0392b; }"
                                            "QLabel { color: #5c1208; }"));
    auto* row = new QVBoxLayout(StaleBand);
    row->setContentsMargins(Px(8), Px(4), Px(6), Px(4));
    QLabel* text = BoldLabel(QStringLiteral("Rezultati ne odgovaraju unesenim podacima - pritisnite Proračunaj (F9)."));
    text->setWordWrap(true);
    row->addWidget(text);
    StaleBand->hide();
    return StaleBand;
}

void TMainForm::UpdateStaleBand()
{
    StaleBand->setVisible(!ResultsValid && !ReportView->document()->isEmpty());
}

QWidget* TMainForm::BuildScopeBand()
{
    ScopeBand = new QFrame;
    ScopeBand->setObjectName(QStringLiteral("ScopeBand"));
    ScopeBand->setStyleSheet(QStringLiteral("QFrame#ScopeBand { background: #ffe8a3; border: 1px solid #d99a00; "
                                            "border-left: %1px solid #e69500; }"
                                            "QLabel { color: #3d2a00; }")
                                 .arg(Px(6)));
    auto* stack = new QVBoxLayout(ScopeBand);
    stack->setContentsMargins(Px(8), Px(4), Px(6), Px(5));
    stack->setSpacing(Px(2));
    stack->addWidget(BoldLabel(QStringLiteral("Napomene o području primjene")));
    ScopeText = new QLabel;
    ScopeText->setTextFormat(Qt::PlainText);
    ScopeText->setWordWrap(true);
    ScopeText->setTextInteractionFlags(Qt::TextSelectableByMouse);
    stack->addWidget(ScopeText);
    ScopeBand->hide();
    return ScopeBand;
}

QString TMainForm::ShowScopeNotes()
{
    const std::vector<TScopeNote> notes = ScopeNotes(Input, Results);
    QStringList items;
    for (const TScopeNote& note : notes) items << QStringLiteral("\u2022 ") + FromUtf8(TypesetText(note.Text));
    ScopeText->setText(items.join(u'\n'));
    ScopeBand->setVisible(!notes.empty());
    return notes.empty() ? QString() : QStringLiteral(" Napomene: %1.").arg(notes.size());
}

// --- Events ------------------------------------------------------------------

bool TMainForm::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && watched->isWidgetType()) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_F9 && static_cast<QWidget*>(watched)->window() == this) {
            CalculateCommand();
            return true;  // the focused control never sees F9
        }
        if (static_cast<QWidget*>(watched)->window() == this && TurnPageByKey(Pages, *key)) return true;
    } else if (event->type() == QEvent::Resize && DrawingList && watched == DrawingList->viewport()) {
        // Four columns of captions.
        const int width = std::max(1, DrawingList->viewport()->width() / 4 - 1);
        DrawingList->setGridSize(QSize(width, (DrawingList->viewport()->height() - 2) / 2));
    }
    return QMainWindow::eventFilter(watched, event);
}

void TMainForm::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    if (!ResultsSplitter) return;
    // The report keeps about half the width, never less than 380.
    const int report = std::max(Px(380), width() / 2 - Px(40));
    const int total = std::max(ResultsSplitter->width(), width());
    ResultsSplitter->setSizes({report, std::max(1, total - report)});
}

// --- Status bar ---------------------------------------------------------------

QString TMainForm::StatusText() const { return StatusBar->text(); }

void TMainForm::SetStatusText(const QString& text) { StatusBar->setText(text); }

// --- Field binding ------------------------------------------------------------

QWidget* TMainForm::FieldControl(std::string_view key) const
{
    const QString wanted = FromUtf8(key);
    for (const auto& [k, control] : FieldKeys)
        if (k.compare(wanted, Qt::CaseInsensitive) == 0) return control;
    throw TKvError("Interna greška: nepoznato polje " + std::string(key));
}

TPageValues TMainForm::PageValues() const
{
    TPageValues values;
    for (std::size_t i = 0; i < FieldKeys.size() && i < values.Fields.size(); ++i) {
        QWidget* control = FieldKeys[i].second;
        TFieldValue& value = values.Fields[i];
        if (auto* edit = qobject_cast<QLineEdit*>(control)) {
            value.Text = edit->text();
        } else if (auto* list = qobject_cast<QComboBox*>(control)) {
            if (list->currentIndex() >= 0) value.Choice = list->currentIndex();
        } else if (auto* box = qobject_cast<QCheckBox*>(control)) {
            value.Switch = box->isChecked();
        }
    }
    for (std::size_t k = 0; k < 3; ++k)
        if (LayerGrids[k]) values.Grids[k] = LayerGrids[k]->Rows();
    return values;
}

void TMainForm::ShowPageValues(const TPageValues& values)
{
    {
        TFlagGuard loading(Loading, true);
        for (std::size_t i = 0; i < FieldKeys.size() && i < values.Fields.size(); ++i) {
            QWidget* control = FieldKeys[i].second;
            const TFieldValue& value = values.Fields[i];
            if (auto* edit = qobject_cast<QLineEdit*>(control)) {
                if (edit->text() != value.Text) edit->setText(value.Text);
            } else if (auto* list = qobject_cast<QComboBox*>(control)) {
                const int index = value.Choice.value_or(-1);
                list->setCurrentIndex(index >= 0 && index < list->count() ? index : -1);
            } else if (auto* box = qobject_cast<QCheckBox*>(control)) {
                box->setChecked(value.Switch);
            }
        }
        for (std::size_t k = 0; k < 3; ++k)
            if (LayerGrids[k]) LayerGrids[k]->SetRows(values.Grids[k]);
    }
    UpdateLayerTotals();
}

double TMainForm::GetNumber(std::string_view key)
{
    FieldControl(key);
    try {
        return kv::GetNumber(PageValues(), key);
    } catch (const TFieldError& error) {
        FocusField(FindField(error.Field()));
        throw;
    }
}

std::int32_t TMainForm::GetInteger(std::string_view key)
{
    FieldControl(key);
    try {
        return kv::GetInteger(PageValues(), key);
    } catch (const TFieldError& error) {
        FocusField(FindField(error.Field()));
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
    if (auto* box = qobject_cast<QCheckBox*>(FieldControl(key))) return box->isChecked();
    return false;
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

void TMainForm::FocusField(int field)
{
    if (field < 0 || field >= static_cast<int>(FieldKeys.size())) return;
    Pages->setCurrentIndex(Fields()[static_cast<std::size_t>(field)].Page);
    QWidget* control = FieldKeys[static_cast<std::size_t>(field)].second;
    control->setFocus(Qt::OtherFocusReason);
    if (auto* area = qobject_cast<QScrollArea*>(Pages->currentWidget())) area->ensureWidgetVisible(control);
}

void TMainForm::ReadInput(TInput& input)
{
    try {
        kv::ReadInput(PageValues(), input);
    } catch (const TFieldError& error) {
        FocusField(FindField(error.Field()));
        throw;
    }
}

void TMainForm::WriteInput(const TInput& input)
{
    {
        TFlagGuard loading(Loading, true);
        TPageValues values = PageValues();
        kv::WriteInput(input, values);
        ShowPageValues(values);
    }
    UpdateLayerTotals();
}

void TMainForm::MarkChanged()
{
    if (Loading) return;
    UpdateCaption();
    if (!ResultsValid) return;
    SetStatusText(kChangedStatus);
    InvalidateResults();
}

void TMainForm::BuildingTypeChanged()
{
    MarkChanged();
    if (Loading) return;
    const int type = GetChoice("BuildType");
    // Yes replaces every value: Enter must not do that.
    if (!Dialogs.AskYesNoDefaultNo(this, BuildingTypeQuestion(type))) return;
    TPageValues pages = PageValues();
    ApplyBuildingTypeDefaults(pages, type);
    ShowPageValues(pages);
    UpdateCaption();
}

void TMainForm::FloorCategoryChanged()
{
    MarkChanged();
    if (Loading) return;
    TPageValues pages = PageValues();
    ApplyFloorCategoryLoad(pages);
    SetText("qkFloor", pages["qkFloor"].Text);
}

// --- Layer grids ----------------------------------------------------------------

void TMainForm::UpdateLayerTotals()
{
    for (std::size_t k = 0; k < 3; ++k)
        if (LayerGrids[k])
            LayerTotals[k]->setText(LayerTotalText(LayerGrids[k]->Rows()) +
                                    (LayerGrids[k]->HasInvalidNumber() ? QStringLiteral(" (neispravan unos)") : QString()));
}

void TMainForm::LayerCellEdited(int kind, int row, int column)
{
    TLayerGrid* grid = LayerGrids[static_cast<std::size_t>(kind)];
    if (column == 1 || column == 2) {
        if (const auto g = ComputedWeightCell(grid->Cell(row, 1), grid->Cell(row, 2))) grid->SetCell(row, 3, *g);
    }
    UpdateLayerTotals();
    MarkChanged();
}

void TMainForm::AddLayerRow(int kind)
{
    LayerGrids[static_cast<std::size_t>(kind)]->AppendRow();
}

void TMainForm::RemoveLayerRow(int kind)
{
    if (!LayerGrids[static_cast<std::size_t>(kind)]->RemoveCurrentRow()) return;
    UpdateLayerTotals();
    MarkChanged();
}

// --- Calculate, report and drawings -----------------------------------------------

void TMainForm::CalculateCommand()
{
    if (Calculating || ExportRunning) return;
    TFlagGuard busy(Calculating, true);
    try {
        Input = TInput{};
        ReadInput(Input);
        CalculateReport(Input, Results, ReportLines);
        ResultsValid = true;
        RenderReport();
        UpdateStaleBand();
        const QString notes = ShowScopeNotes();
        Pages->setCurrentWidget(ResultsPage);
        ShowDrawing();
        SetStatusText(QStringLiteral("Proračun završen.  qp = %1 kN/m2,  s = %2 kN/m2,  Fb = %3 kN,  T1 = %4 s")
                          .arg(QString::fromStdString(FormatNum(3, Results.qp)),
                               QString::fromStdString(FormatNum(3, Results.s)),
                               QString::fromStdString(FormatNum(1, Results.Fb)),
                               QString::fromStdString(FormatNum(3, Results.T1))) +
                      notes);
    } catch (const std::exception& error) {
        InvalidateResults();
        // A failed input check shows the first field it names, on its page.
        if (const auto* input = dynamic_cast<const TFieldError*>(&error)) FocusField(FindField(input->Field()));
        Dialogs.ShowError(this, QString::fromUtf8(error.what()));
    }
}

void TMainForm::RenderReport()
{
    const std::vector<std::string> lines = kv::RenderReport(ReportLines, Input.ProjectName);
    std::string text;
    std::size_t size = 0;
    for (const std::string& line : lines) size += line.size() + 1;
    text.reserve(size);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i) text += '\n';
        text += lines[i];
    }
    ReportView->setUpdatesEnabled(false);
    ReportView->setPlainText(QString::fromStdString(text));
    ReportView->moveCursor(QTextCursor::Start);
    ReportView->setUpdatesEnabled(true);
}

void TMainForm::ShowDrawing()
{
    FollowDrawing();
    if (!ResultsValid) return;
    const int i = DrawingList->currentRow();
    if (i < 0 || i >= static_cast<int>(FigureNames.size())) return;
    QImage bitmap;
    DrawFigure(FigureNames[static_cast<std::size_t>(i)], bitmap, Input, Results);
    DrawingView->SetImage(bitmap);
}

void TMainForm::FollowDrawing()
{
    if (!Viewer || !Viewer->isVisible()) return;
    const int i = DrawingList->currentRow();
    Viewer->ShowFigure(i, ResultsValid ? &Input : nullptr, ResultsValid ? &Results : nullptr);
}

void TMainForm::OpenViewer()
{
    if (!Viewer) Viewer = new TFigureViewer(Dialogs, this);
    const bool opening = !Viewer->isVisible();
    Viewer->show();
    if (opening) Viewer->ShowActualSize();
    FollowDrawing();
    Viewer->raise();
    Viewer->activateWindow();
}

void TMainForm::DrawingSelected()
{
    DrawingView->SetFigure(DrawingList->currentRow());
    try {
        ShowDrawing();
    } catch (const std::exception& error) {
        Dialogs.ShowError(this, QString::fromUtf8(error.what()));
    }
}

// --- Project file commands ----------------------------------------------------

bool TMainForm::HasUnsavedChanges() const { return ProjectFileText(PageValues()) != SavedText; }

void TMainForm::MarkSaved()
{
    SavedText = ProjectFileText(PageValues());
    UpdateCaption();
}

void TMainForm::UpdateCaption()
{
    const QString mark = HasUnsavedChanges() ? QStringLiteral("*") : QString();
    if (ProjectPath.isEmpty())
        setWindowTitle(mark + kNewCaption);
    else
        setWindowTitle(QStringLiteral("Korvanta Analyzer - ") + mark + QFileInfo(ProjectPath).fileName());
}

void TMainForm::ClearResults()
{
    ReportView->clear();
    DrawingView->Clear();
    InvalidateResults();
}

void TMainForm::InvalidateResults()
{
    ResultsValid = false;
    UpdateStaleBand();
    FollowDrawing();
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

void TMainForm::LoadProjectFile(const QString& path)
{
    TPageValues pages = PageValues();
    kv::LoadProjectFile(path, pages);  // the whole file is read and checked before anything changes
    ShowPageValues(pages);
    ProjectPath = path;
    // The report and drawing of the project left behind go with it.
    ClearResults();
    SetStatusText(QStringLiteral("Učitan projekt ") + path);
    MarkSaved();
}

void TMainForm::SaveProjectFile(const QString& path)
{
    kv::SaveProjectFile(path, PageValues());
    ProjectPath = path;
    MarkSaved();
}

void TMainForm::OpenCommandLineProject(const QStringList& arguments)
{
    if (arguments.isEmpty()) return;
    const QFileInfo file(arguments.first());
    if (!file.exists() || file.isDir()) return;
    try {
        LoadProjectFile(file.absoluteFilePath());
    } catch (const std::exception& error) {
        Dialogs.ShowError(this, QString::fromUtf8(error.what()));
    }
}

void TMainForm::NewCommand()
{
    if (ExportRunning) return;
    // Unsaved work is saved or given up first, as before Open and closing;
    // with nothing unsaved the usual confirmation stands.
    if (HasUnsavedChanges() ? !ConfirmLeaveProject()
                            : !Dialogs.AskYesNo(this, QStringLiteral("Započeti novi projekt? Nespremljene promjene bit će izgubljene.")))
        return;
    ShowPageValues(NewProjectPages(GetChoice("BuildType")));
    ProjectPath.clear();
    ClearResults();
    Pages->setCurrentIndex(0);
    MarkSaved();
}

void TMainForm::OpenCommand()
{
    if (ExportRunning || !ConfirmLeaveProject()) return;
    const QString path = Dialogs.AskOpenFileName(
        this, {QStringLiteral("Otvori projekt"), kOpenFilter, QStringLiteral("kvr"), ProjectPath});
    if (path.isEmpty()) return;
    try {
        LoadProjectFile(path);
    } catch (const std::exception& error) {
        Dialogs.ShowError(this, QString::fromUtf8(error.what()));
    }
}

bool TMainForm::SaveCommand()
{
    if (ExportRunning) return false;
    const QString path = Dialogs.AskSaveFileName(
        this, {QStringLiteral("Spremi projekt"), kProjectFilter, QStringLiteral("kvr"),
               ProjectPath.isEmpty() ? QStringLiteral("Projekt.kvr") : ProjectPath});
    if (path.isEmpty()) return false;
    try {
        SaveProjectFile(path);
    } catch (const std::exception& error) {
        Dialogs.ShowError(this, QString::fromUtf8(error.what()));
        return false;
    }
    SetStatusText(QStringLiteral("Projekt spremljen: ") + path);
    return true;
}

void TMainForm::closeEvent(QCloseEvent* event)
{
    if (ExportRunning || !ConfirmLeaveProject()) {
        event->ignore();
        return;
    }
    QMainWindow::closeEvent(event);
}

// --- Exports, printing and About ----------------------------------------------

void TMainForm::ShowProgress(const std::string& text)
{
    SetStatusText(QString::fromStdString(text));
    QCoreApplication::processEvents();
}

bool TMainForm::MakeResultsCurrent()
{
    if (!ResultsValid) CalculateCommand();
    return ResultsValid;
}

std::optional<QString> TMainForm::RunLocked(const std::function<void()>& work)
{
    // The report is read from ReportLines, Input and Results until work
    // returns, while the window repaints: nothing may change them meanwhile.
    TFlagGuard running(ExportRunning, true);
    QWidget* focus = QApplication::focusWidget();
    Toolbar->setEnabled(false);
    Pages->setEnabled(false);
    std::optional<QString> failure;
    try {
        work();
    } catch (const std::exception& error) {
        failure = QString::fromUtf8(error.what());
    }
    Toolbar->setEnabled(true);
    Pages->setEnabled(true);
    if (focus && isAncestorOf(focus)) focus->setFocus(Qt::OtherFocusReason);
    return failure;
}

void TMainForm::RunExport(const TExportKind& kind)
{
    if (ExportRunning || Calculating || !MakeResultsCurrent()) return;

    const QString extension = QLatin1Char('.') + kind.Extension;
    QString proposed = QStringLiteral("Analiza_opterecenja") + extension;
    if (!ProjectPath.isEmpty()) {
        const QFileInfo project(ProjectPath);
        proposed = project.dir().filePath(project.completeBaseName() + extension);
    }
    const QString path = Dialogs.AskSaveFileName(this, {kind.Title, kind.Filter, kind.Extension, proposed});
    if (path.isEmpty()) return;

    const std::optional<QString> failure = RunLocked([&] {
        TBusyCursor busy;
        kind.Write(path.toStdString(), [this](const std::string& text) { ShowProgress(text); });
        SetStatusText(QStringLiteral("Izvještaj spremljen: ") + path);
    });
    if (failure) {
        Dialogs.ShowError(this, kind.Failure + QStringLiteral("\r\n") + *failure);
        return;
    }
    QString reason;
    if (!Dialogs.OpenDocument(path, reason))
        Dialogs.ShowError(this, QStringLiteral("Izvještaj je spremljen, ali ga sustav ne može otvoriti: ") +
                                    (reason.isEmpty() ? kind.NoViewer : reason) + QStringLiteral("\r\n") + path);
}

void TMainForm::ExportCommand()
{
    RunExport({QStringLiteral("Izvoz u Word"), kWordFilter, QStringLiteral("docx"),
               QStringLiteral("Greška pri izvozu u Word:"), QStringLiteral("nije pronađen program za Word dokumente."),
               [this](const std::string& path, const std::function<void(const std::string&)>& progress) {
                   ExportToWord(ReportLines, Input, Results, ReportLogo, path, std::string(kProgramTitle), progress);
               }});
}

void TMainForm::PdfCommand()
{
    RunExport({QStringLiteral("Izvoz u PDF"), kPdfFilter, QStringLiteral("pdf"),
               QStringLiteral("Greška pri izvozu u PDF:"), QStringLiteral("nije pronađen preglednik PDF dokumenata."),
               [this](const std::string& path, const std::function<void(const std::string&)>& progress) {
                   ExportToPdf(ReportLines, Input, Results, ReportLogo, path, kProgramTitle, progress);
               }});
}

void TMainForm::PrintCommand()
{
    if (ExportRunning || Calculating || !MakeResultsCurrent()) return;
    const QString status = StatusText();
    std::optional<QString> failure;
    bool printed = false;
    const std::optional<QString> previewFailure = RunLocked([&] {
        printed = Dialogs.PrintPreview(this, [&](QPrinter& printer) {
            // Called from the preview's own event handling: no error may
            // leave it, and no events are processed while the pages are
            // painted (the preview would show pages being replaced).
            try {
                TBusyCursor busy;
                // The name of the print job in the printer's queue.
                const QString project = QString::fromStdString(Input.ProjectName).trimmed();
                printer.setDocName(project.isEmpty() ? QStringLiteral("Analiza opterećenja")
                                                     : QStringLiteral("Analiza opterećenja - ") + project);
                printer.setCreator(FromUtf8(kProgramTitle));
                PaintReport(printer, ReportLines, Input, Results, ReportLogo, kProgramTitle,
                            [this](const std::string& text) {
                                SetStatusText(QString::fromStdString(text));
                                StatusBar->repaint();
                            });
            } catch (const std::exception& error) {
                if (!failure) failure = QString::fromUtf8(error.what());
            }
        });
    });
    if (!failure) failure = previewFailure;
    SetStatusText(printed && !failure ? QStringLiteral("Izvještaj je poslan na ispis.") : status);
    if (failure) Dialogs.ShowError(this, QStringLiteral("Greška pri ispisu:\r\n") + *failure);
}

void TMainForm::AboutCommand() { Dialogs.ShowInfo(this, AboutText()); }

}  // namespace kv
