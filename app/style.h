// The window's fonts, sizes and label styles, shared by the main form, the
// input pages and the results page.
#pragma once

#include "print/style.h"
#include <QColor>
#include <QFont>
#include <QImage>
#include <QPalette>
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

// The window's own colours, chosen for the palette in use: on a dark
// palette (light text on a dark window) lighter inks on darker grounds, so
// that each reads as well as on a light one.
bool IsDarkPalette(const QPalette& palette);

// The picture with its white ground made transparent: each pixel's share of
// white becomes transparency, so that on any ground it shows as it did on
// white, its anti-aliased edges without a light fringe.
QImage WithoutWhiteGround(const QImage& picture);
// The contrast ratio of two colours by their relative luminance, from 1 (the
// same) to 21 (black on white), as accessibility guidelines measure it.
double ContrastRatio(const QColor& a, const QColor& b);
// The navy of headings, or a light blue on a dark palette.
QColor HeadingColour(const QPalette& palette);
// Text and ground of a number field or cell whose text is not a number: dark
// red on light red, light red on dark red.
struct TInvalidColours {
    QColor Text, Back;
};
TInvalidColours InvalidColours(const QPalette& palette);
// A band above the report: its ground, text, border and the thick left edge.
struct TBandColours {
    QColor Back, Text, Border, Edge;
};
// The red band of results that no longer match the pages, the amber band of
// the scope notes.
TBandColours StaleBandColours(const QPalette& palette);
TBandColours NotesBandColours(const QPalette& palette);
// The frame an unfocused edit or list keeps on a dark palette, where the
// style's own outline would melt into the field.
QColor FieldFrameColour(const QPalette& palette);

// The application's style wrapped so that, on a dark palette, unfocused
// one-line edits and choice lists keep a visible frame. Called once the
// application exists, and again after the style is changed.
void UseWindowStyle();

QLabel* HeadingLabel(const QString& text, int pointSize);
QLabel* BoldLabel(const QString& text);
// Hints are written in the grey of disabled text.
QLabel* GreyLabel(const QString& text);

// Shows `invalid` on a one-line edit or a drop-down list in the red of a bad
// number, or its ordinary colours.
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
    // The command placed the focus itself (on the field a message names):
    // it stays there.
    void Keep() { Kept = true; }

private:
    QPointer<QWidget> Focus;
    std::function<QWidget*()> Fallback;
    bool Kept = false;
};

}  // namespace kv
