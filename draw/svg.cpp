#include "draw/svg.h"

#include <QBuffer>
#include <QSvgGenerator>

#include "calc/version.h"
#include "draw/draw.h"
#include "fileio/utf8text.h"

namespace kv {

QByteArray PictureSvg(const TFigurePainter& paint, const QString& title)
{
    QByteArray svg;
    QBuffer buffer(&svg);
    buffer.open(QIODevice::WriteOnly);
    QSvgGenerator generator;
    generator.setOutputDevice(&buffer);
    generator.setSize(QSize(kFigureWidth, kFigureHeight));
    generator.setViewBox(QRect(0, 0, kFigureWidth, kFigureHeight));
    generator.setResolution(96);
    generator.setTitle(title);
    generator.setDescription(FromUtf8(kProgramTitle));
    QPainter painter(&generator);
    const QRectF area(0, 0, kFigureWidth, kFigureHeight);
    painter.fillRect(area, Qt::white);
    paint(painter, area);
    painter.end();
    // The generator escapes markup but writes control characters, U+FFFE and
    // U+FFFF of a title or a label as they are: the picture is an XML part.
    return XmlSafe(FromUtf8(std::string_view(svg.constData(), static_cast<std::size_t>(svg.size())))).toUtf8();
}

QByteArray FigureSvg(std::string_view name, const TInput& input, const TResults& results, int minTextPixels)
{
    // The document's pixels are 96 dpi: a label n pixels high is n * 72 / 96
    // points there.
    const double minTextPoints = minTextPixels * 72.0 / 96.0;
    return PictureSvg(
        [&](QPainter& painter, const QRectF& target) {
            DrawFigure(name, painter, target, input, results, minTextPoints);
        },
        FromUtf8(FigureCaption(name)));
}

}  // namespace kv
