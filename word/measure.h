// How wide text sets on the page, in points, for laying out tables before a
// reader does.
//
// A reader without the font a document names sets the text in another one.
// The widths given here are those of the named font or of the usual wide
// fallback ("DejaVu Sans"), whichever is wider, so that what fits here fits
// in either. Without a QGuiApplication (no font database) they are estimated
// from the number of characters, on the wide side.
#pragma once

#include <QFontMetricsF>
#include <QString>
#include <vector>

namespace kv {

class TTextMeasure {
public:
    TTextMeasure(const QString& family, double points, bool bold);

    // The whole text on one line.
    double Width(const QString& text) const;
    // The widest word: a run of characters without blanks.
    double LongestWord(const QString& text) const;

private:
    double Points;
    std::vector<QFontMetricsF> Metrics;  // at kReferencePixels, one per font
};

}  // namespace kv
