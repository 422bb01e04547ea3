#include "app/style.h"

#include <QApplication>
#include <QFontMetrics>
#include <QIcon>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPolygonF>
#include <QPalette>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOption>

#include <algorithm>
#include <cmath>

namespace kv {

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

int Px(int pixels)
{
    const int height = QFontMetrics(WindowFont()).height();
    return std::max(pixels, pixels * height / 13);
}

QImage WithoutWhiteGround(const QImage& picture)
{
    QImage image = picture.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const int r = qRed(line[x]), g = qGreen(line[x]), b = qBlue(line[x]);
            // The least opacity that gives the colour over white.
            const int alpha = 255 - std::min({r, g, b});
            const auto channel = [alpha](int c) { return alpha == 0 ? 0 : std::clamp(255 - (255 - c) * 255 / alpha, 0, 255); };
            line[x] = qRgba(channel(r), channel(g), channel(b), alpha * qAlpha(line[x]) / 255);
        }
    }
    return image;
}

bool IsDarkPalette(const QPalette& palette)
{
    return palette.color(QPalette::Window).lightness() < palette.color(QPalette::WindowText).lightness();
}

namespace {

double Luminance(const QColor& colour)
{
    auto channel = [](double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(colour.redF()) + 0.7152 * channel(colour.greenF()) + 0.0722 * channel(colour.blueF());
}

// `share` of `ink` laid over `ground`.
QColor Blend(const QColor& ink, const QColor& ground, double share)
{
    auto mix = [share](int a, int b) { return static_cast<int>(std::lround(a * share + b * (1 - share))); };
    return QColor(mix(ink.red(), ground.red()), mix(ink.green(), ground.green()), mix(ink.blue(), ground.blue()));
}

// Draws the field frame of FieldFrameColour over the style's own drawing of
// an unfocused edit or choice list on a dark palette.
class TWindowStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override
    {
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        if (element == PE_FrameLineEdit) DrawFieldFrame(*option, painter);
    }

    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget) const override
    {
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        if (control == CC_ComboBox) DrawFieldFrame(*option, painter);
    }

    // Every Alt letter shows its underline at all times, not only while Alt
    // is held (some desktop themes hide them).
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* data) const override
    {
        if (hint == SH_UnderlineShortcut) return 1;
        return QProxyStyle::styleHint(hint, option, widget, data);
    }

    // The menu bar's overflow button shows a chevron drawn here: the style's
    // own picture is a PNG, and the first PNG read before the window shows
    // first loads every image-format and icon-engine plugin (about 2 ms).
    QIcon standardIcon(StandardPixmap icon, const QStyleOption* option, const QWidget* widget) const override
    {
        if (icon != SP_ToolBarHorizontalExtensionButton && icon != SP_ToolBarVerticalExtensionButton)
            return QProxyStyle::standardIcon(icon, option, widget);
        const QColor ink = (widget ? widget->palette() : QApplication::palette()).color(QPalette::ButtonText);
        const bool horizontal = icon == SP_ToolBarHorizontalExtensionButton;
        QIcon chevrons;
        for (const int side : {16, 32}) {
            QImage picture(side, side, QImage::Format_ARGB32_Premultiplied);
            picture.fill(Qt::transparent);
            QPainter painter(&picture);
            painter.setRenderHint(QPainter::Antialiasing, true);
            painter.setPen(QPen(ink, side / 10.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            const double unit = side / 16.0;
            for (const double at : {4.0, 8.5}) {
                // Two ">" (or "v") side by side: the menus that do not fit.
                const QPointF a(at, 4), b(at + 3.5, 8), c(at, 12);
                auto place = [&](QPointF p) { return horizontal ? p * unit : QPointF(p.y(), p.x()) * unit; };
                painter.drawPolyline(QPolygonF{place(a), place(b), place(c)});
            }
            painter.end();
            chevrons.addPixmap(QPixmap::fromImage(picture));
        }
        return chevrons;
    }

private:
    static void DrawFieldFrame(const QStyleOption& option, QPainter* painter)
    {
        if (!IsDarkPalette(option.palette) || (option.state & State_HasFocus) || !(option.state & State_Enabled))
            return;
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing, true);
        painter->setPen(FieldFrameColour(option.palette));
        painter->setBrush(Qt::NoBrush);
        painter->drawRoundedRect(QRectF(option.rect).adjusted(0.5, 0.5, -0.5, -0.5), 2, 2);
        painter->restore();
    }
};

}  // namespace

double ContrastRatio(const QColor& a, const QColor& b)
{
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor HeadingColour(const QPalette& palette)
{
    if (IsDarkPalette(palette)) return QColor(140, 184, 240);
    return QColor(style::kNavy.Red, style::kNavy.Green, style::kNavy.Blue);
}

TInvalidColours InvalidColours(const QPalette& palette)
{
    if (IsDarkPalette(palette)) return {QColor(255, 196, 196), QColor(110, 24, 24)};
    return {QColor(176, 0, 0), QColor(255, 226, 226)};
}

TBandColours StaleBandColours(const QPalette& palette)
{
    if (IsDarkPalette(palette))
        return {QColor(84, 30, 26), QColor(255, 214, 208), QColor(224, 105, 90), QColor(224, 105, 90)};
    return {QColor(0xfb, 0xd5, 0xd0), QColor(0x5c, 0x12, 0x08), QColor(0xc0, 0x39, 0x2b), QColor(0xc0, 0x39, 0x2b)};
}

TBandColours NotesBandColours(const QPalette& palette)
{
    if (IsDarkPalette(palette))
        return {QColor(74, 58, 12), QColor(255, 232, 163), QColor(217, 154, 0), QColor(230, 149, 0)};
    return {QColor(0xff, 0xe8, 0xa3), QColor(0x3d, 0x2a, 0x00), QColor(0xd9, 0x9a, 0x00), QColor(0xe6, 0x95, 0x00)};
}

QColor FieldFrameColour(const QPalette& palette)
{
    return Blend(palette.color(QPalette::WindowText), palette.color(QPalette::Window), 0.45);
}

void UseWindowStyle()
{
    if (dynamic_cast<TWindowStyle*>(QApplication::style())) return;
    // The style by its name, as the application chose it (QT_STYLE_OVERRIDE,
    // the desktop's setting); the proxy owns it.
    QStyle* base = QStyleFactory::create(QApplication::style()->name());
    QApplication::setStyle(new TWindowStyle(base));
}

QLabel* HeadingLabel(const QString& text, int pointSize)
{
    auto* label = new QLabel(text);
    QFont font = label->font();
    font.setBold(true);
    font.setPointSize(pointSize);
    label->setFont(font);
    QPalette pal = label->palette();
    // On a page of the Base ground a label draws with Text, elsewhere with
    // WindowText: the heading's colour in both.
    pal.setColor(QPalette::WindowText, HeadingColour(pal));
    pal.setColor(QPalette::Text, HeadingColour(pal));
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

QLabel* GreyLabel(const QString& text)
{
    auto* label = new QLabel(text);
    QPalette pal = label->palette();
    QColor grey = pal.color(QPalette::Disabled, QPalette::WindowText);
    // No grey at all, or one too faint to read at this size: the usual grey
    // text, or on a dark palette a grey between the text and the window.
    if (IsDarkPalette(pal)) {
        if (grey == pal.color(QPalette::Active, QPalette::WindowText) ||
            ContrastRatio(grey, pal.color(QPalette::Window)) < 4.5)
            grey = Blend(pal.color(QPalette::Active, QPalette::WindowText), pal.color(QPalette::Window), 0.7);
    } else if (grey == pal.color(QPalette::Active, QPalette::WindowText) || grey.lightness() > 150) {
        grey = QColor(109, 109, 109);
    }
    pal.setColor(QPalette::WindowText, grey);
    pal.setColor(QPalette::Text, grey);  // what a selectable label draws with
    label->setPalette(pal);
    return label;
}

void MarkInvalid(QWidget* edit, bool invalid)
{
    if (edit->property("invalid").toBool() == invalid) return;
    edit->setProperty("invalid", invalid);
    QPalette pal = QApplication::palette(edit);
    if (invalid) {
        const TInvalidColours red = InvalidColours(pal);
        pal.setColor(QPalette::Text, red.Text);
        pal.setColor(QPalette::Base, red.Back);
        pal.setColor(QPalette::ButtonText, red.Text);  // a drop-down list
        pal.setColor(QPalette::Button, red.Back);
    }
    edit->setPalette(pal);
}

TBusyCursor::TBusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
TBusyCursor::~TBusyCursor() { QApplication::restoreOverrideCursor(); }

TFocusReturn::TFocusReturn(QWidget* window, std::function<QWidget*()> fallback)
    : Focus(QApplication::focusWidget()), Fallback(std::move(fallback))
{
    if (Focus && !window->isAncestorOf(Focus)) Focus = nullptr;
}

TFocusReturn::~TFocusReturn()
{
    if (Kept) return;
    if (Focus && Focus->isEnabled() && Focus->isVisible())
        Focus->setFocus(Qt::OtherFocusReason);
    else if (QWidget* other = Fallback ? Fallback() : nullptr)
        other->setFocus(Qt::OtherFocusReason);
}

}  // namespace kv
