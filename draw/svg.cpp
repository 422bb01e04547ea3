#include "draw/svg.h"

#include <QBuffer>
#include <QSvgGenerator>

#include "calc/version.h"
#include "draw/draw.h"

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
    generator.setDescription(QString::fromUtf8(kProgramTitle.data(), static_cast<qsizetype>(kProgramTitle.size())));
    QPainter painter(&generator);
    const QRectF area(0, 0, kFigureWidth, kFigureHeight);
    painter.fillRect(area, Qt::white);
    paint(painter, area);
    painter.end();
    return svg;
}

QByteArray FigureSvg(std::string_view name, const TInput& input, const TResults& results)
{
    const std::string_view caption = FigureCaption(name);
    const QString title = QString::fromUtf8(caption.data(), static_cast<qsizetype>(caption.size()));
    return PictureSvg(
        [&](QPainter& painter, const QRectF& target) { DrawFigure(name, painter, target, input, results); }, title);
}

}  // namespace kv
