#include "word/measure.h"

#include <QFont>
#include <QGuiApplication>
#include <algorithm>

namespace kv {
namespace {

// Fonts are measured at this pixel size and scaled, so that hinting and
// rounding to whole pixels do not count.
constexpr int kReferencePixels = 200;
// Width of one character when there is no font to measure, in ems.
constexpr double kEstimatedEm = 0.7;

QFontMetricsF MetricsOf(const QString& family, bool bold)
{
    QFont font(family);
    font.setPixelSize(kReferencePixels);
    font.setBold(bold);
    font.setHintingPreference(QFont::PreferNoHinting);
    return QFontMetricsF(font);
}

}  // namespace

TTextMeasure::TTextMeasure(const QString& family, double points, bool bold) : Points(points)
{
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return;
    Metrics.push_back(MetricsOf(family, bold));
    Metrics.push_back(MetricsOf(QStringLiteral("DejaVu Sans"), bold));
}

double TTextMeasure::Width(const QString& text) const
{
    if (Metrics.empty()) return static_cast<double>(text.size()) * kEstimatedEm * Points;
    double widest = 0;
    for (const QFontMetricsF& m : Metrics) widest = std::max(widest, m.horizontalAdvance(text));
    return widest * Points / kReferencePixels;
}

double TTextMeasure::LongestWord(const QString& text) const
{
    double longest = 0;
    qsizetype from = 0;
    for (qsizetype i = 0; i <= text.size(); ++i) {
        if (i < text.size() && !text[i].isSpace()) continue;
        if (i > from) longest = std::max(longest, Width(text.mid(from, i - from)));
        from = i + 1;
    }
    return longest;
}

}  // namespace kv
