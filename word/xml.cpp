#include "word/xml.h"

#include <algorithm>
#include <cmath>

#include "calc/error.h"

namespace kv::docx {

int Twips(double points) { return static_cast<int>(std::lround(points * 20.0)); }
int HalfPoints(double points) { return std::max(1, static_cast<int>(std::lround(points * 2.0))); }
long long Emu(double points) { return std::llround(points * 12700.0); }

QString ColorHex(int color)
{
    const int red = color & 0xFF, green = (color >> 8) & 0xFF, blue = (color >> 16) & 0xFF;
    return QStringLiteral("%1%2%3")
        .arg(red, 2, 16, QLatin1Char('0'))
        .arg(green, 2, 16, QLatin1Char('0'))
        .arg(blue, 2, 16, QLatin1Char('0'))
        .toUpper();
}

QString StyleId(int style)
{
    switch (style) {
    case wsHeading1: return QStringLiteral("Heading1");
    case wsHeading2: return QStringLiteral("Heading2");
    default: return QStringLiteral("Normal");
    }
}

QString Alignment(int alignment)
{
    switch (alignment) {
    case waCenter: return QStringLiteral("center");
    case waRight: return QStringLiteral("right");
    default: return QStringLiteral("left");
    }
}

QByteArray TXml::Finish()
{
    W.writeEndDocument();
    if (W.hasError()) throw TKvError("Dokument se ne može složiti (greška zapisa XML-a).");
    return Bytes;
}

void WriteFonts(TXml& x, const QString& name)
{
    x.Empty("w:rFonts");
    for (const char* script : {"w:ascii", "w:hAnsi", "w:cs", "w:eastAsia"}) x.Attr(script, name);
}

void WordNamespaces(TXml& x)
{
    x.Ns("w", kNsW);
    x.Ns("r", kNsR);
    x.Ns("wp", kNsWp);
    x.Ns("a", kNsA);
    x.Ns("pic", kNsPic);
}

void WriteRunFormat(TXml& x, const TWordCharFormat& f, std::optional<double> defaultSize)
{
    const std::optional<double> size = f.Size ? f.Size : defaultSize;
    if (!f.Name && !size && !f.Bold && !f.Italic && !f.Color && !f.Superscript) return;
    const TXmlElement rPr(x, "w:rPr");
    if (f.Name) {
        WriteFonts(x, *f.Name);
    }
    if (f.Bold) {
        x.Val("w:b", *f.Bold ? "1" : "0");
        x.Val("w:bCs", *f.Bold ? "1" : "0");
    }
    if (f.Italic) {
        x.Val("w:i", *f.Italic ? "1" : "0");
        x.Val("w:iCs", *f.Italic ? "1" : "0");
    }
    if (f.Color) x.Val("w:color", ColorHex(*f.Color));
    if (size) {
        x.Val("w:sz", HalfPoints(*size));
        x.Val("w:szCs", HalfPoints(*size));
    }
    if (f.Superscript.value_or(false)) x.Val("w:vertAlign", "superscript");
}

namespace {

void WriteText(TXml& x, const QString& text)
{
    qsizetype from = 0;
    auto flush = [&](qsizetype to) {
        if (to <= from) return;
        const QString part = text.mid(from, to - from);
        const TXmlElement t(x, "w:t");
        if (part.front().isSpace() || part.back().isSpace()) x.Attr("xml:space", "preserve");
        x.Text(part);
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'\t' || text[i] == u'\n') {
            flush(i);
            x.Empty(text[i] == u'\t' ? "w:tab" : "w:br");
            from = i + 1;
        }
    }
    flush(text.size());
}

}  // namespace

void WriteTextRun(TXml& x, const QString& text, const TWordCharFormat& f, std::optional<double> defaultSize)
{
    const TXmlElement run(x, "w:r");
    WriteRunFormat(x, f, defaultSize);
    WriteText(x, text);
}

void WriteFieldChar(TXml& x, const char* type, bool dirty)
{
    const TXmlElement run(x, "w:r");
    x.Empty("w:fldChar");
    x.Attr("w:fldCharType", type);
    if (dirty) x.Attr("w:dirty", "true");
}

void WriteInstruction(TXml& x, const QString& instruction)
{
    const TXmlElement run(x, "w:r");
    const TXmlElement instrText(x, "w:instrText");
    x.Attr("xml:space", "preserve");
    x.Text(instruction);
}

}  // namespace kv::docx
