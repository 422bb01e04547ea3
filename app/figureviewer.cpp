#include "app/figureviewer.h"

#include <algorithm>
#include <cmath>

#include <QApplication>
#include <QCheckBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QVBoxLayout>
#include <QWheelEvent>

#include "app/dialogs.h"
#include "app/exportmodule.h"
#include "calc/error.h"
#include "draw/draw.h"
#include "draw/png.h"
#include "fileio/outputfile.h"
#include "project/text.h"

namespace kv {
namespace {

std::string_view NameOf(int index)
{
    return index >= 0 && index < static_cast<int>(FigureNames.size()) ? FigureNames[static_cast<std::size_t>(index)]
                                                                       : std::string_view{};
}

// The file name proposed for a figure: its Croatian caption in plain letters
// ("Shema građevine" -> "Shema_gradjevine"), the way such names are typed.
QString FileNameOf(int index)
{
    if (index < 0 || index >= static_cast<int>(FigureCaptions.size())) return QStringLiteral("Crtez");
    QString name;
    for (const QChar c : FromUtf8(FigureCaptions[static_cast<std::size_t>(index)])) {
        switch (c.unicode()) {
        case u'đ': name += QStringLiteral("dj"); break;
        case u'Đ': name += QStringLiteral("Dj"); break;
        case u'č': case u'ć': name += QLatin1Char('c'); break;
        case u'Č': case u'Ć': name += QLatin1Char('C'); break;
        case u'š': name += QLatin1Char('s'); break;
        case u'Š': name += QLatin1Char('S'); break;
        case u'ž': name += QLatin1Char('z'); break;
        case u'Ž': name += QLatin1Char('Z'); break;
        case u' ': name += QLatin1Char('_'); break;
        default: name += c;
        }
    }
    return name;
}

// The largest rectangle of the figure's proportions centred in `area`.
QRectF FittedFigure(const QSizeF& area)
{
    QSizeF size(kFigureWidth, kFigureHeight);
    size.scale(area, Qt::KeepAspectRatio);
    return {(area.width() - size.width()) / 2, (area.height() - size.height()) / 2, size.width(), size.height()};
}

// The figure at the viewer's zoom: as large as the zoom makes it, painted
// anew at that size.
class TZoomCanvas : public QWidget {
public:
    explicit TZoomCanvas(const TFigureSubject& subject) : Subject(subject)
    {
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QPainter painter(this);
        painter.setClipRect(event->rect());
        painter.fillRect(rect(), Qt::white);
        Subject.Paint(painter, QRectF(rect()));
    }

private:
    const TFigureSubject& Subject;
};

}  // namespace

// --- The drawing view of the results page ---------------------------------------

TFigureView::TFigureView(QWidget* parent) : TImageView(parent)
{
    setToolTip(QStringLiteral("Dvoklik: crtež u punoj veličini"));
}

void TFigureView::SetFigure(int index)
{
    Figure = index;
    if (Image().isNull()) update();
}

void TFigureView::paintEvent(QPaintEvent* event)
{
    if (!Image().isNull()) {
        TImageView::paintEvent(event);
        return;
    }
    QPainter painter(this);
    DrawNoResults(NameOf(Figure), painter, FittedFigure(size()));
}

void TFigureView::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) emit OpenRequested();
}

// --- One figure -----------------------------------------------------------------

void TFigureSubject::Paint(QPainter& painter, const QRectF& target) const
{
    if (Records)
        DrawFigure(NameOf(Index), painter, target, Records->first, Records->second);
    else
        DrawNoResults(NameOf(Index), painter, target);
}

QImage TFigureSubject::Picture(int scale) const
{
    QImage picture;
    if (scale == 1) {
        // The very picture of the drawing view, the report and the command line.
        if (Records)
            DrawFigure(NameOf(Index), picture, Records->first, Records->second);
        else
            DrawNoResults(NameOf(Index), picture);
        return picture;
    }
    picture = QImage(kFigureWidth * scale, kFigureHeight * scale, QImage::Format_RGB888);
    picture.setDotsPerMeterX(3780 * scale);  // the same size on paper as the 96-dpi picture
    picture.setDotsPerMeterY(3780 * scale);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    Paint(painter, QRectF(picture.rect()));
    painter.end();
    return picture;
}

QByteArray TFigureSubject::Svg() const
{
    return ExportModule().PictureSvg([this](QPainter& painter, const QRectF& target) { Paint(painter, target); },
                                     FromUtf8(FigureCaption(NameOf(Index))));
}

// --- The viewer -------------------------------------------------------------------

TFigureViewer::TFigureViewer(TDialogs& dialogs, QWidget* parent) : QWidget(parent, Qt::Window), Dialogs(dialogs)
{
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(6, 6, 6, 6);
    stack->setSpacing(6);

    auto* bar = new QHBoxLayout;
    auto button = [&](const QString& text, const QString& tip, auto action) {
        auto* b = new QPushButton(text);
        b->setToolTip(tip);
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, action);
        bar->addWidget(b);
        return b;
    };
    ZoomOutButton = button(QStringLiteral("−"), QStringLiteral("Umanji (Ctrl+-, Ctrl+kotačić)"), [this] { ZoomOut(); });
    ZoomLabel = new QLabel;
    ZoomLabel->setAlignment(Qt::AlignCenter);
    ZoomLabel->setMinimumWidth(ZoomLabel->fontMetrics().horizontalAdvance(QStringLiteral("400 %")) + 12);
    bar->addWidget(ZoomLabel);
    ZoomInButton = button(QStringLiteral("+"), QStringLiteral("Povećaj (Ctrl++, Ctrl+kotačić)"), [this] { ZoomIn(); });
    for (QPushButton* b : {ZoomOutButton, ZoomInButton})
        b->setFixedWidth(b->fontMetrics().horizontalAdvance(QStringLiteral("+")) + 36);
    ActualSizeButton = button(QStringLiteral("Stvarna veličina"), QStringLiteral("Crtež u 100 % (Ctrl+0)"), [this] { SetZoom(1); });
    FitButton = button(QStringLiteral("Prilagodi prozoru"), QStringLiteral("Cijeli crtež u prozoru"), [this] { ZoomToFit(); });
    bar->addStretch(1);
    DoubleResolution = new QCheckBox(QStringLiteral("PNG u dvostrukoj razlučivosti (2200 × 1440)"));
    bar->addWidget(DoubleResolution);
    SaveButton = button(QStringLiteral("Spremi crtež..."), QStringLiteral("Crtež kao PNG slika ili SVG crtež"),
                        [this] { SaveCommand(); });
    stack->addLayout(bar);
    // On a narrow screen (a large scale factor) the saving controls take a
    // row of their own, so that every button stays on the screen.
    const QScreen* screen = parent ? parent->screen() : QApplication::primaryScreen();
    if (screen && bar->sizeHint().width() + 12 > screen->availableGeometry().width() * 9 / 10) {
        bar->removeWidget(DoubleResolution);
        bar->removeWidget(SaveButton);
        auto* second = new QHBoxLayout;
        second->addStretch(1);
        second->addWidget(DoubleResolution);
        second->addWidget(SaveButton);
        stack->addLayout(second);
    }

    Area = new QScrollArea;
    Area->setAlignment(Qt::AlignCenter);
    Area->setWidgetResizable(false);
    QPalette pal = Area->palette();
    pal.setColor(QPalette::Window, QColor(128, 128, 128));
    Area->setPalette(pal);
    Area->setBackgroundRole(QPalette::Window);
    Canvas = new TZoomCanvas(Shown);
    Area->setWidget(Canvas);
    Area->viewport()->installEventFilter(this);
    stack->addWidget(Area, 1);

    auto shortcut = [this](const QKeySequence& keys, auto action) {
        connect(new QShortcut(keys, this), &QShortcut::activated, this, action);
    };
    shortcut(QKeySequence::ZoomIn, [this] { ZoomIn(); });
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_Equal), [this] { ZoomIn(); });
    shortcut(QKeySequence::ZoomOut, [this] { ZoomOut(); });
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_0), [this] { SetZoom(1); });
    shortcut(QKeySequence(Qt::Key_Escape), [this] { close(); });

    // At 100 %, as far as the screen allows.
    const QSize wanted(kFigureWidth + 40, kFigureHeight + 90);
    QSize size = wanted;
    if (screen) {
        // Centred in the available area with room for the window manager's
        // frame, so that the title and the lower edge stay on the screen.
        const QRect available = screen->availableGeometry();
        size = size.boundedTo(available.size() * 9 / 10);
        move(available.left() + (available.width() - size.width()) / 2,
             available.top() + (available.height() - size.height()) / 2);
    }
    resize(size);
    SetZoom(1);
    ShowFigure(0, nullptr, nullptr);
}

void TFigureViewer::ShowFigure(int index, const TInput* input, const TResults* results)
{
    Shown.Index = index;
    if (input && results)
        Shown.Records.emplace(*input, *results);
    else
        Shown.Records.reset();
    setWindowTitle(QStringLiteral("Crtež: ") + FromUtf8(FigureCaption(NameOf(index))));
    SaveButton->setEnabled(Shown.Records.has_value());
    Canvas->update();
}

void TFigureViewer::SetZoom(double zoom)
{
    const QSize viewport = Area->viewport()->size();
    ZoomAround(zoom, QPointF(viewport.width() / 2.0, viewport.height() / 2.0));
}

void TFigureViewer::ZoomAround(double zoom, QPointF anchor)
{
    zoom = std::clamp(zoom, kZoomSteps.front(), kZoomSteps.back());
    QScrollBar* h = Area->horizontalScrollBar();
    QScrollBar* v = Area->verticalScrollBar();
    // The figure point under the anchor, as fractions of the figure.
    const QPointF onCanvas = Canvas->mapFrom(Area->viewport(), anchor.toPoint());
    const double fx = Canvas->width() > 0 ? onCanvas.x() / Canvas->width() : 0.5;
    const double fy = Canvas->height() > 0 ? onCanvas.y() / Canvas->height() : 0.5;

    Scale = zoom;
    Canvas->resize(static_cast<int>(std::lround(kFigureWidth * zoom)), static_cast<int>(std::lround(kFigureHeight * zoom)));
    ZoomLabel->setText(QStringLiteral("%1 %").arg(std::lround(zoom * 100)));
    ZoomOutButton->setEnabled(zoom > kZoomSteps.front());
    ZoomInButton->setEnabled(zoom < kZoomSteps.back());

    h->setValue(static_cast<int>(std::lround(fx * Canvas->width() - anchor.x())));
    v->setValue(static_cast<int>(std::lround(fy * Canvas->height() - anchor.y())));
    Canvas->update();
}

void TFigureViewer::ZoomIn()
{
    const auto next = std::upper_bound(kZoomSteps.begin(), kZoomSteps.end(), Scale + 1e-9);
    if (next != kZoomSteps.end()) SetZoom(*next);
}

void TFigureViewer::ZoomOut()
{
    const auto next = std::lower_bound(kZoomSteps.begin(), kZoomSteps.end(), Scale - 1e-9);
    if (next != kZoomSteps.begin()) SetZoom(*std::prev(next));
}

void TFigureViewer::ZoomToFit()
{
    // The viewport without scroll bars, as the whole figure needs none.
    const QSize room = Area->maximumViewportSize();
    SetZoom(std::min(double(room.width()) / kFigureWidth, double(room.height()) / kFigureHeight));
}

void TFigureViewer::ShowActualSize()
{
    SetZoom(1);
    QScrollBar* h = Area->horizontalScrollBar();
    h->setValue((h->minimum() + h->maximum()) / 2);
    Area->verticalScrollBar()->setValue(0);
}

bool TFigureViewer::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Area->viewport() && event->type() == QEvent::Wheel) {
        auto* wheel = static_cast<QWheelEvent*>(event);
        if (wheel->modifiers() & Qt::ControlModifier) {
            const int delta = wheel->angleDelta().y();
            if (delta != 0) {
                const double factor = std::pow(1.25, delta / 120.0);
                ZoomAround(Scale * factor, wheel->position());
            }
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

bool TFigureViewer::SaveCommand()
{
    if (!Shown.Records) {
        Dialogs.ShowError(this, FromUtf8(kNoResultsMessage));
        return false;
    }
    const QString name = FileNameOf(Shown.Index);
    const QString folder = Settings->LastFolder(TFolderKind::Drawing);
    const QString path = Dialogs.AskSaveFileName(
        this, {QStringLiteral("Spremi crtež"),
               QStringLiteral("PNG slika (*.png)|*.png|SVG crtež (*.svg)|*.svg"), QStringLiteral("png"),
               folder.isEmpty() ? name + QStringLiteral(".png") : folder + QLatin1Char('/') + name + QStringLiteral(".png")});
    if (path.isEmpty()) return false;
    try {
        SaveFigure(path, DoubleResolution->isChecked());
    } catch (const std::exception& error) {
        Dialogs.ShowError(this, QString::fromUtf8(error.what()));
        return false;
    }
    Settings->RememberFolder(TFolderKind::Drawing, path);
    return true;
}

void TFigureViewer::SaveFigure(const QString& path, bool doubleResolution) const
{
    const QFileInfo file(path);
    const QString suffix = file.suffix().toLower();
    if (file.completeBaseName().trimmed().isEmpty())
        throw TKvError("Crtež se ne može spremiti: naziv datoteke je prazan.");
    if (suffix != QStringLiteral("png") && suffix != QStringLiteral("svg"))
        throw TKvError("Crtež se ne može spremiti u datoteku \"" + path.toStdString() +
                       "\": crtež se sprema kao PNG slika (.png) ili SVG crtež (.svg).");
    auto fail = [&](const QString& reason) {
        return TKvError("Crtež se ne može spremiti u datoteku \"" + path.toStdString() + "\": " + reason.toStdString());
    };

    QByteArray bytes;
    if (suffix == QStringLiteral("svg")) {
        bytes = Shown.Svg();
    } else {
        std::optional<QByteArray> png = EncodePng(Shown.Picture(doubleResolution ? 2 : 1));
        if (!png) throw fail(QStringLiteral("PNG se ne može sastaviti."));
        bytes = std::move(*png);
    }
    WriteOutputFile(path, bytes);
}

}  // namespace kv
