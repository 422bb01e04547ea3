// Figures as SVG documents: the same strokes and texts as on the bitmap,
// as vector graphics with the labels as text elements.
#pragma once

#include <functional>
#include <string_view>

#include <QByteArray>
#include <QPainter>
#include <QRectF>
#include <QString>

#include "calc/input.h"
#include "calc/results.h"

namespace kv {

// Paints one 1100 x 720 figure into the rectangle it is given.
using TFigurePainter = std::function<void(QPainter&, const QRectF&)>;

// An SVG document of 1100 x 720 px (96 dpi) on a white ground, painted by
// `paint`, with `title` as the document's title.
QByteArray PictureSvg(const TFigurePainter& paint, const QString& title);

// Figure `name` of the results as an SVG document (DrawFigure's vector form),
// its labels at least `minTextPixels` high (see PrintedMinTextPixels).
QByteArray FigureSvg(std::string_view name, const TInput& input, const TResults& results, int minTextPixels = 0);

}  // namespace kv
