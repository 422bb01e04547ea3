// The window's fonts, sizes and label styles, shared by the main form, the
// input pages and the results page.
#pragma once

#include <QColor>
#include <QFont>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

class QLabel;

namespace kv {

// The window font (Tahoma 8 or the first family present) and the report's
// monospaced font.
QFont WindowFont();
QFont ReportFont();

// A size of the layout designed at the window font, grown with it.
int Px(int pixels);

// The navy of headings.
inline const QColor kHeadingColour(18, 38, 74);
// A number field or cell whose text is not a number: dark red on light red.
inline const QColor kInvalidText(176, 0, 0);
inline const QColor kInvalidBack(255, 226, 226);

QLabel* HeadingLabel(const QString& text, int pointSize);
QLabel* BoldLabel(const QString& text);
// Hints are written in the grey of disabled text.
QLabel* GreyLabel(const QString& text);

// Shows `invalid` on a one-line edit in the red of a bad number, or its
// ordinary colours.
void MarkInvalid(QWidget* edit, bool invalid);

// The busy cursor for the life of a scope, also when it ends by an exception.
class TBusyCursor {
public:
    TBusyCursor();
    ~TBusyCursor();
    TBusyCursor(const TBusyCursor&) = delete;
    TBusyCursor& operator=(const TBusyCursor&) = delete;
};

// Gives the focus back, when a command ends, to the control of `window` that
// had it when the command started, or, when that one is hidden now (the
// command turned the page), to the control `fallback` names: no control is
// left without it, so that a key typed next (Tab and Space, Enter) does not
// run a toolbar command unasked.
class TFocusReturn {
public:
    TFocusReturn(QWidget* window, std::function<QWidget*()> fallback);
    ~TFocusReturn();
    TFocusReturn(const TFocusReturn&) = delete;
    TFocusReturn& operator=(const TFocusReturn&) = delete;

private:
    QPointer<QWidget> Focus;
    std::function<QWidget*()> Fallback;
};

}  // namespace kv
