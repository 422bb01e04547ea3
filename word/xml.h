// Writing WordprocessingML: the XML writer of the parts and the pieces that
// several parts share (units, colours, formatted text runs, fields).
#pragma once

#include <QByteArray>
#include <QString>
#include <QXmlStreamWriter>
#include <optional>

#include "fileio/utf8text.h"
#include "word/model.h"

namespace kv::docx {

// Twentieths of a point, half points and English metric units from points.
int Twips(double points);
int HalfPoints(double points);
long long Emu(double points);
// "RRGGBB" of a colour number.
QString ColorHex(int color);
// The style id of a built-in style number, and the value of an alignment.
QString StyleId(int style);
QString Alignment(int alignment);

inline constexpr auto kNsW = "http://schemas.openxmlformats.org/wordprocessingml/2006/main";
inline constexpr auto kNsR = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
inline constexpr auto kNsWp = "http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing";
inline constexpr auto kNsA = "http://schemas.openxmlformats.org/drawingml/2006/main";
inline constexpr auto kNsPic = "http://schemas.openxmlformats.org/drawingml/2006/picture";
inline constexpr auto kNsRel = "http://schemas.openxmlformats.org/package/2006/relationships";
inline constexpr auto kRelBase = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";

// QXmlStreamWriter with the short forms the parts use.
class TXml {
public:
    TXml() : W(&Bytes)
    {
        W.setAutoFormatting(false);
        W.writeStartDocument(QStringLiteral("1.0"), true);
    }
    void Attr(const char* name, const QString& value) { W.writeAttribute(QLatin1String(name), XmlSafe(value)); }
    void Attr(const char* name, const char* value) { W.writeAttribute(QLatin1String(name), QLatin1String(value)); }
    void Attr(const char* name, long long value) { W.writeAttribute(QLatin1String(name), QString::number(value)); }
    void Attr(const char* name, int value) { Attr(name, static_cast<long long>(value)); }
    void Ns(const char* prefix, const char* uri) { W.writeNamespace(QLatin1String(uri), QLatin1String(prefix)); }
    void DefaultNs(const char* uri) { W.writeDefaultNamespace(QLatin1String(uri)); }
    void Text(const QString& text) { W.writeCharacters(XmlSafe(text)); }
    // An empty element with up to two attributes.
    void Empty(const char* name) { W.writeEmptyElement(QLatin1String(name)); }
    void Val(const char* name, const QString& value)
    {
        Empty(name);
        Attr("w:val", value);
    }
    void Val(const char* name, long long value) { Val(name, QString::number(value)); }
    void Val(const char* name, int value) { Val(name, QString::number(value)); }
    void Val(const char* name, const char* value) { Val(name, QLatin1String(value)); }
    // The finished part. Throws TKvError when the XML cannot be written.
    QByteArray Finish();

private:
    friend class TXmlElement;
    void Start(const char* name) { W.writeStartElement(QLatin1String(name)); }
    void End() { W.writeEndElement(); }
    QByteArray Bytes;
    QXmlStreamWriter W;
};

// An element of a part, open for as long as the object lives: what is written
// meanwhile (attributes, text, children) goes into it, so the blocks of a
// part writer nest as its elements do. An element declared after another in
// the same block is inside it; siblings stand in blocks of their own.
class TXmlElement {
public:
    TXmlElement(TXml& x, const char* name) : X(x) { X.Start(name); }
    ~TXmlElement() { X.End(); }
    TXmlElement(const TXmlElement&) = delete;
    TXmlElement& operator=(const TXmlElement&) = delete;

private:
    TXml& X;
};

// The namespaces of a WordprocessingML part on its root element.
void WordNamespaces(TXml& x);
// One font for every script of a run.
void WriteFonts(TXml& x, const QString& name);
// The run properties of a format; nothing when the format sets nothing.
void WriteRunFormat(TXml& x, const TWordCharFormat& f, std::optional<double> defaultSize = {});
// A run of text: tabs and line feeds become their own elements.
void WriteTextRun(TXml& x, const QString& text, const TWordCharFormat& f, std::optional<double> defaultSize = {});
// The runs of a field: its begin, separate and end marks and its instruction.
void WriteFieldChar(TXml& x, const char* type, bool dirty = false);
void WriteInstruction(TXml& x, const QString& instruction);

}  // namespace kv::docx
