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
    // Some versions of the generator write the title and the description as
    // they are ("&" or "<" in a title broke the XML): it writes placeholders,
    // replaced here by the texts escaped.
    const QString titleMark = QStringLiteral("kv-svg-title"), descriptionMark = QStringLiteral("kv-svg-description");
    generator.setTitle(titleMark);
    generator.setDescription(descriptionMark);
    QPainter painter(&generator);
    const QRectF area(0, 0, kFigureWidth, kFigureHeight);
    painter.fillRect(area, Qt::white);
    paint(painter, area);
    painter.end();
    QString text = FromUtf8(std::string_view(svg.constData(), static_cast<std::size_t>(svg.size())));
    const auto element = [](const QString& name, const QString& content) {
        return QLatin1Char('<') + name + QLatin1Char('>') + content + QStringLiteral("</") + name + QLatin1Char('>');
    };
    const auto replaceFirst = [&text](const QString& from, const QString& to) {
        if (const qsizetype at = text.indexOf(from); at >= 0) text.replace(at, from.size(), to);
    };
    replaceFirst(element(QStringLiteral("title"), titleMark), element(QStringLiteral("title"), title.toHtmlEscaped()));
    replaceFirst(element(QStringLiteral("desc"), descriptionMark),
                 element(QStringLiteral("desc"), FromUtf8(kProgramTitle).toHtmlEscaped()));
    // Labels are escaped by the generator, which writes control characters,
    // U+FFFE and U+FFFF as they are: the picture is an XML part.
    return XmlSafe(text).toUtf8();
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
