// UTF-8 text (the calculation's strings) as a QString: the one conversion
// every library above the calculation uses.
#pragma once

#include <QString>
#include <QStringDecoder>

#include <string>
#include <string_view>

namespace kv {

// A byte-order mark at the start is text like any other (a field may begin
// with one), not dropped as QString::fromUtf8 drops it.
inline QString FromUtf8(std::string_view text)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    return utf8.decode(QByteArrayView(text.data(), static_cast<qsizetype>(text.size())));
}

// The text with each character XML 1.0 cannot hold (a control character
// other than tab, line feed and carriage return, a lone surrogate, U+FFFE,
// U+FFFF) written as U+FFFD: every text a written XML part holds passes here.
inline QString XmlSafe(const QString& text)
{
    QString out = text;
    for (qsizetype i = 0; i < out.size(); ++i) {
        const char16_t u = out[i].unicode();
        if (QChar::isHighSurrogate(u) && i + 1 < out.size() && out[i + 1].isLowSurrogate()) {
            ++i;
        } else if ((u < 0x20 && u != u'\t' && u != u'\n' && u != u'\r') || QChar::isSurrogate(u) || u >= 0xFFFE) {
            out[i] = QChar(QChar::ReplacementCharacter);
        }
    }
    return out;
}

// The same of UTF-8 text, whose invalid bytes become U+FFFD as well.
inline std::string XmlSafe(std::string_view utf8) { return XmlSafe(FromUtf8(utf8)).toStdString(); }

}  // namespace kv
