// A picture as the bytes of a PNG file: the one encoding of the drawings and
// the logo for the Word report, the drawing files and the drawing viewer.
#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QImage>

#include <optional>

namespace kv {

// Nothing when the picture cannot be encoded (a null image, no PNG writer).
inline std::optional<QByteArray> EncodePng(const QImage& image)
{
    QByteArray png;
    QBuffer buffer(&png);
    if (!buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG")) return std::nullopt;
    return png;
}

}  // namespace kv
