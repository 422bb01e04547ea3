#include "app/style.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QPalette>

#include <algorithm>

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

void MarkInvalid(QWidget* edit, bool invalid)
{
    if (edit->property("invalid").toBool() == invalid) return;
    edit->setProperty("invalid", invalid);
    QPalette pal = QApplication::palette(edit);
    if (invalid) {
        pal.setColor(QPalette::Text, kInvalidText);
        pal.setColor(QPalette::Base, kInvalidBack);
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
    if (Focus && Focus->isEnabled() && Focus->isVisible())
        Focus->setFocus(Qt::OtherFocusReason);
    else if (QWidget* other = Fallback ? Fallback() : nullptr)
        other->setFocus(Qt::OtherFocusReason);
}

}  // namespace kv
