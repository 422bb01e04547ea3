#include "word/document.h"

#include <QDateTime>
#include <QSaveFile>
#include <QXmlStreamWriter>
#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <zip.h>

#include "calc/calculate.h"
#include "word/measure.h"

namespace kv {

namespace {

// A4 paper, as the default template of a Croatian installation has it.
constexpr int kPageWidthTwips = 11906;
constexpr int kPageHeightTwips = 16838;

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

// Text without the characters XML 1.0 cannot hold (control characters other
// than tab and line feed, lone surrogates, U+FFFE and U+FFFF).
QString XmlSafe(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        const char16_t u = c.unicode();
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            out.append(c).append(text[i + 1]);
            ++i;
        } else if (u == u'\t' || u == u'\n' || (u >= 0x20 && u < 0xD800) || (u >= 0xE000 && u <= 0xFFFD)) {
            out.append(c);
        }
    }
    return out;
}

constexpr auto kNsW = "http://schemas.openxmlformats.org/wordprocessingml/2006/main";
constexpr auto kNsR = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
constexpr auto kNsWp = "http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing";
constexpr auto kNsA = "http://schemas.openxmlformats.org/drawingml/2006/main";
constexpr auto kNsPic = "http://schemas.openxmlformats.org/drawingml/2006/picture";
constexpr auto kNsRel = "http://schemas.openxmlformats.org/package/2006/relationships";
constexpr auto kRelBase = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";

// QXmlStreamWriter with the short forms the parts use.
class TXml {
public:
    TXml() : W(&Bytes)
    {
        W.setAutoFormatting(false);
        W.writeStartDocument(QStringLiteral("1.0"), true);
    }
    void Start(const char* name) { W.writeStartElement(QLatin1String(name)); }
    void End() { W.writeEndElement(); }
    void Attr(const char* name, const QString& value) { W.writeAttribute(QLatin1String(name), value); }
    void Attr(const char* name, const char* value) { W.writeAttribute(QLatin1String(name), QLatin1String(value)); }
    void Attr(const char* name, long long value) { W.writeAttribute(QLatin1String(name), QString::number(value)); }
    void Attr(const char* name, int value) { Attr(name, static_cast<long long>(value)); }
    void Ns(const char* prefix, const char* uri) { W.writeNamespace(QLatin1String(uri), QLatin1String(prefix)); }
    void DefaultNs(const char* uri) { W.writeDefaultNamespace(QLatin1String(uri)); }
    void Text(const QString& text) { W.writeCharacters(text); }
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
    QByteArray Finish()
    {
        W.writeEndDocument();
        if (W.hasError()) throw TKvError("Dokument se ne može složiti (greška zapisa XML-a).");
        return Bytes;
    }

private:
    QByteArray Bytes;
    QXmlStreamWriter W;
};

void WriteRunFormat(TXml& x, const TWordCharFormat& f, std::optional<double> defaultSize = {})
{
    const std::optional<double> size = f.Size ? f.Size : defaultSize;
    if (!f.Name && !size && !f.Bold && !f.Italic && !f.Color) return;
    x.Start("w:rPr");
    if (f.Name) {
        x.Empty("w:rFonts");
        x.Attr("w:ascii", *f.Name);
        x.Attr("w:hAnsi", *f.Name);
        x.Attr("w:cs", *f.Name);
        x.Attr("w:eastAsia", *f.Name);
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
    x.End();
}

// Text as runs: tabs and line feeds become their own elements.
void WriteText(TXml& x, const QString& rawText)
{
    const QString text = XmlSafe(rawText);
    qsizetype from = 0;
    auto flush = [&](qsizetype to) {
        if (to <= from) return;
        const QString part = text.mid(from, to - from);
        x.Start("w:t");
        if (part.front().isSpace() || part.back().isSpace()) x.Attr("xml:space", "preserve");
        x.Text(part);
        x.End();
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

void WriteTextRun(TXml& x, const QString& text, const TWordCharFormat& f, std::optional<double> defaultSize = {})
{
    x.Start("w:r");
    WriteRunFormat(x, f, defaultSize);
    WriteText(x, text);
    x.End();
}

void WriteFieldChar(TXml& x, const char* type, bool dirty = false)
{
    x.Start("w:r");
    x.Empty("w:fldChar");
    x.Attr("w:fldCharType", type);
    if (dirty) x.Attr("w:dirty", "true");
    x.End();
}

void WriteInstruction(TXml& x, const QString& instruction)
{
    x.Start("w:r");
    x.Start("w:instrText");
    x.Attr("xml:space", "preserve");
    x.Text(instruction);
    x.End();
    x.End();
}

QString BookmarkName(int id) { return QStringLiteral("_Toc%1").arg(100000000 + id); }

struct TPart {
    QString Name;
    QByteArray Data;
    bool Compress = true;
};

// The zip container, built in memory.
QByteArray ZipParts(const std::vector<TPart>& parts)
{
    zip_error_t error;
    zip_error_init(&error);
    auto fail = [&](const char* what) -> QByteArray {
        const QString reason = QString::fromUtf8(zip_error_strerror(&error));
        zip_error_fini(&error);
        throw TKvError(QStringLiteral("Dokument se ne može složiti (%1: %2).").arg(QLatin1String(what), reason).toStdString());
    };
    zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
    if (!buffer) return fail("zip");
    zip_t* archive = zip_open_from_source(buffer, ZIP_TRUNCATE, &error);
    if (!archive) {
        zip_source_free(buffer);
        return fail("zip");
    }
    zip_source_keep(buffer);
    const time_t now = QDateTime::currentSecsSinceEpoch();
    for (const TPart& part : parts) {
        zip_source_t* data = zip_source_buffer(archive, part.Data.constData(), static_cast<zip_uint64_t>(part.Data.size()), 0);
        const QByteArray name = part.Name.toUtf8();
        const zip_int64_t index = data ? zip_file_add(archive, name.constData(), data, ZIP_FL_ENC_UTF_8) : -1;
        if (index < 0) {
            if (data) zip_source_free(data);
            zip_error_set(&error, zip_error_code_zip(zip_get_error(archive)), zip_error_code_system(zip_get_error(archive)));
            zip_discard(archive);
            zip_source_free(buffer);
            return fail(name.constData());
        }
        zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), part.Compress ? ZIP_CM_DEFLATE : ZIP_CM_STORE, 0);
        zip_file_set_mtime(archive, static_cast<zip_uint64_t>(index), now, 0);
    }
    if (zip_close(archive) != 0) {
        zip_error_set(&error, zip_error_code_zip(zip_get_error(archive)), zip_error_code_system(zip_get_error(archive)));
        zip_discard(archive);
        zip_source_free(buffer);
        return fail("zip");
    }
    QByteArray bytes;
    bool ok = zip_source_open(buffer) == 0;
    if (ok) {
        ok = zip_source_seek(buffer, 0, SEEK_END) == 0;
        const zip_int64_t size = ok ? zip_source_tell(buffer) : -1;
        ok = ok && size >= 0 && zip_source_seek(buffer, 0, SEEK_SET) == 0;
        if (ok) {
            bytes.resize(static_cast<qsizetype>(size));
            ok = zip_source_read(buffer, bytes.data(), static_cast<zip_uint64_t>(size)) == size;
        }
        zip_source_close(buffer);
    }
    if (!ok) zip_error_set(&error, zip_error_code_zip(zip_source_error(buffer)), zip_error_code_system(zip_source_error(buffer)));
    zip_source_free(buffer);
    if (!ok) return fail("zip");
    zip_error_fini(&error);
    return bytes;
}

}  // namespace

// --- Model -----------------------------------------------------------------

QString TWordParagraph::PlainText() const
{
    QString text;
    for (const TWordRun& r : Runs)
        if (r.Kind == TWordRun::rkText) text += r.Text;
    return text;
}

TWordDocument::TWordDocument() : Sel(*this) { Body.emplace_back(TWordParagraph{}); }

TWordParagraph& TWordDocument::Current() { return std::get<TWordParagraph>(Body.back()); }

TWordStyleFont& TWordDocument::StyleFont(int style)
{
    switch (style) {
    case wsNormal: return Normal;
    case wsHeading1: return Heading1;
    case wsHeading2: return Heading2;
    default: throw std::invalid_argument("unknown built-in style");
    }
}

TWordTableRef TWordDocument::AddTable(const TWordRange& at, int nRows, int nColumns)
{
    if (nRows < 1 || nColumns < 1) throw std::invalid_argument("a table needs a row and a column");
    TWordTable table;
    table.Columns = nColumns;
    table.Rows.resize(static_cast<std::size_t>(nRows));
    for (TWordRow& row : table.Rows) row.Cells.resize(static_cast<std::size_t>(nColumns));
    const std::size_t block = std::min(at.Block, Body.size() - 1);
    Body.insert(Body.begin() + static_cast<std::ptrdiff_t>(block), std::move(table));
    return TWordTableRef(*this, block);
}

void TWordDocument::AddTableOfContents(const TWordRange& at, int upperLevel, int lowerLevel)
{
    if (upperLevel < 1 || lowerLevel < upperLevel || lowerLevel > 9)
        throw std::invalid_argument("table of contents levels out of range");
    TWordToc toc;
    toc.UpperLevel = upperLevel;
    toc.LowerLevel = lowerLevel;
    const std::size_t block = std::min(at.Block, Body.size() - 1);
    Body.insert(Body.begin() + static_cast<std::ptrdiff_t>(block), std::move(toc));
}

void TWordDocument::UpdateTablesOfContents()
{
    for (TWordBlock& block : Body) {
        TWordToc* toc = std::get_if<TWordToc>(&block);
        if (!toc) continue;
        toc->Entries.clear();
        for (TWordBlock& other : Body) {
            TWordParagraph* p = std::get_if<TWordParagraph>(&other);
            if (!p || (p->Style != wsHeading1 && p->Style != wsHeading2)) continue;
            const int level = p->Style == wsHeading1 ? 1 : 2;
            if (level < toc->UpperLevel || level > toc->LowerLevel) continue;
            const QString text = p->PlainText().trimmed();
            if (text.isEmpty()) continue;
            if (p->Bookmark < 0) p->Bookmark = NextBookmark++;
            toc->Entries.push_back({level, text, p->Bookmark});
        }
    }
}

void TWordParagraphFormat::SetAlignment(int alignment) { Doc.Current().Format.Alignment = alignment; }
void TWordParagraphFormat::SetLeftIndent(double points) { Doc.Current().Format.LeftIndent = points; }
void TWordParagraphFormat::SetSpaceAfter(double points) { Doc.Current().Format.SpaceAfter = points; }
void TWordParagraphFormat::SetKeepWithNext(bool on) { Doc.Current().Format.KeepWithNext = on; }

TWordRun& TWordInlineShape::Target() const
{
    return std::get<TWordParagraph>(Doc.Body.at(Block)).Runs.at(Run);
}

void TWordInlineShape::SetLockAspectRatio(bool on) { Target().LockAspectRatio = on; }

void TWordInlineShape::SetWidth(double points)
{
    TWordRun& r = Target();
    if (!(points > 0)) throw std::invalid_argument("picture width must be positive");
    if (r.LockAspectRatio && r.Width > 0) r.Height *= points / r.Width;
    r.Width = points;
}

double TWordInlineShape::Width() const { return Target().Width; }
double TWordInlineShape::Height() const { return Target().Height; }

void TWordSelection::TypeText(const QString& text)
{
    if (text.isEmpty()) return;
    TWordParagraph& p = Doc.Current();
    if (!p.Runs.empty() && p.Runs.back().Kind == TWordRun::rkText) {
        TWordRun& last = p.Runs.back();
        const TWordCharFormat& f = FontFormat.Format();
        if (last.Format.Name == f.Name && last.Format.Size == f.Size && last.Format.Bold == f.Bold &&
            last.Format.Italic == f.Italic && last.Format.Color == f.Color) {
            last.Text += text;
            return;
        }
    }
    TWordRun run;
    run.Text = text;
    run.Format = FontFormat.Format();
    p.Runs.push_back(std::move(run));
}

void TWordSelection::TypeParagraph()
{
    TWordParagraph& p = Doc.Current();
    p.MarkFormat = FontFormat.Format();
    TWordParagraph next;
    next.Style = p.Style;
    next.Format = p.Format;
    Doc.Body.emplace_back(std::move(next));
}

void TWordSelection::InsertBreak(int type)
{
    if (type != kWordPageBreak) throw std::invalid_argument("only page breaks are offered");
    TWordRun run;
    run.Kind = TWordRun::rkPageBreak;
    Doc.Current().Runs.push_back(std::move(run));
    TypeParagraph();
}

void TWordSelection::EndKey(int unit)
{
    if (unit != kWordStory) throw std::invalid_argument("only the whole story is offered");
}

void TWordSelection::SetStyle(int style)
{
    if (style != wsNormal && style != wsHeading1 && style != wsHeading2)
        throw std::invalid_argument("unknown built-in style");
    TWordParagraph& p = Doc.Current();
    p.Style = style;
    p.Format = {};
}

TWordRange TWordSelection::Range() const { return {Doc.Body.size() - 1}; }

TWordInlineShape TWordSelection::AddPicture(const QByteArray& png, const QString& description)
{
    // The size from the PNG header (IHDR), at 96 dots per inch.
    static const QByteArray kSignature("\x89PNG\r\n\x1a\n", 8);
    if (png.size() < 24 || !png.startsWith(kSignature) || png.mid(12, 4) != "IHDR")
        throw TKvError("Slika za dokument nije ispravna PNG slika.");
    auto be32 = [&](int at) {
        quint32 v = 0;
        for (int i = 0; i < 4; ++i) v = (v << 8) | static_cast<unsigned char>(png[at + i]);
        return v;
    };
    const quint32 width = be32(16), height = be32(20);
    if (width == 0 || height == 0) throw TKvError("Slika za dokument nije ispravna PNG slika.");
    Doc.Images.push_back(png);
    TWordRun run;
    run.Kind = TWordRun::rkPicture;
    run.Picture = static_cast<int>(Doc.Images.size()) - 1;
    run.Width = width * 0.75;
    run.Height = height * 0.75;
    run.Text = description;
    TWordParagraph& p = Doc.Current();
    p.Runs.push_back(std::move(run));
    return TWordInlineShape(Doc, Doc.Body.size() - 1, p.Runs.size() - 1);
}

TWordTable& TWordTableRef::Target() const { return std::get<TWordTable>(Doc.Body.at(Block)); }

TWordRow& TWordTableRef::Row(int row) const
{
    TWordTable& t = Target();
    if (row < 1 || row > static_cast<int>(t.Rows.size())) throw std::out_of_range("table row");
    return t.Rows[static_cast<std::size_t>(row - 1)];
}

void TWordTableRef::SetBorders(bool enable) { Target().Borders = enable; }
void TWordTableRef::SetFontSize(double points) { Target().FontSize = points; }
void TWordTableRef::SetSpaceAfter(double points) { Target().SpaceAfter = points; }
void TWordTableRef::SetSpaceBefore(double points) { Target().SpaceBefore = points; }

void TWordTableRef::SetCellText(int row, int column, const QString& text)
{
    TWordRow& r = Row(row);
    if (column < 1 || column > static_cast<int>(r.Cells.size())) throw std::out_of_range("table column");
    r.Cells[static_cast<std::size_t>(column - 1)].Text = text;
}

void TWordTableRef::SetRowBold(int row, bool bold) { Row(row).Bold = bold; }
void TWordTableRef::SetRowShading(int row, int color) { Row(row).Shading = color; }
void TWordTableRef::SetRowHeadingFormat(int row, bool on) { Row(row).HeadingFormat = on; }
void TWordTableRef::SetRowKeepWithNext(int row, bool on) { Row(row).KeepWithNext = on; }

void TWordTableRef::AutoFitBehavior(int behavior)
{
    if (behavior != afContent && behavior != afWindow) throw std::invalid_argument("unknown autofit behaviour");
    Target().AutoFit = behavior;
}

int TWordTableRef::Rows() const { return static_cast<int>(Target().Rows.size()); }
int TWordTableRef::Columns() const { return Target().Columns; }

// --- The package writer ----------------------------------------------------

class TDocxWriter {
public:
    explicit TDocxWriter(const TWordDocument& doc) : Doc(doc) {}

    std::vector<TPart> Parts()
    {
        std::vector<TPart> parts;
        parts.push_back({QStringLiteral("[Content_Types].xml"), ContentTypes()});
        parts.push_back({QStringLiteral("_rels/.rels"), PackageRels()});
        parts.push_back({QStringLiteral("docProps/core.xml"), CoreProperties()});
        parts.push_back({QStringLiteral("word/document.xml"), DocumentXml()});
        parts.push_back({QStringLiteral("word/styles.xml"), StylesXml()});
        parts.push_back({QStringLiteral("word/settings.xml"), SettingsXml()});
        parts.push_back({QStringLiteral("word/header1.xml"), HeaderXml()});
        parts.push_back({QStringLiteral("word/footer1.xml"), FooterXml()});
        parts.push_back({QStringLiteral("word/_rels/document.xml.rels"), DocumentRels()});
        for (std::size_t i = 0; i < Doc.Images.size(); ++i)
            parts.push_back({ImageName(i), Doc.Images[i], false});
        return parts;
    }

private:
    const TWordDocument& Doc;

    int TextWidth() const { return kPageWidthTwips - Twips(Doc.LeftMargin) - Twips(Doc.RightMargin); }
    static QString ImageName(std::size_t i) { return QStringLiteral("word/media/image%1.png").arg(i + 1); }
    static QString ImageRel(int i) { return QStringLiteral("rIdImg%1").arg(i + 1); }

    QByteArray ContentTypes() const
    {
        TXml x;
        x.Start("Types");
        x.DefaultNs("http://schemas.openxmlformats.org/package/2006/content-types");
        auto def = [&](const char* ext, const char* type) {
            x.Empty("Default");
            x.Attr("Extension", ext);
            x.Attr("ContentType", type);
        };
        auto over = [&](const char* part, const char* type) {
            x.Empty("Override");
            x.Attr("PartName", part);
            x.Attr("ContentType", type);
        };
        def("rels", "application/vnd.openxmlformats-package.relationships+xml");
        def("xml", "application/xml");
        def("png", "image/png");
        over("/word/document.xml", "application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml");
        over("/word/styles.xml", "application/vnd.openxmlformats-officedocument.wordprocessingml.styles+xml");
        over("/word/settings.xml", "application/vnd.openxmlformats-officedocument.wordprocessingml.settings+xml");
        over("/word/header1.xml", "application/vnd.openxmlformats-officedocument.wordprocessingml.header+xml");
        over("/word/footer1.xml", "application/vnd.openxmlformats-officedocument.wordprocessingml.footer+xml");
        over("/docProps/core.xml", "application/vnd.openxmlformats-package.core-properties+xml");
        x.End();
        return x.Finish();
    }

    static void Relationship(TXml& x, const QString& id, const QString& type, const QString& target)
    {
        x.Empty("Relationship");
        x.Attr("Id", id);
        x.Attr("Type", type);
        x.Attr("Target", target);
    }

    QByteArray PackageRels() const
    {
        TXml x;
        x.Start("Relationships");
        x.DefaultNs(kNsRel);
        Relationship(x, QStringLiteral("rId1"), QLatin1String(kRelBase) + QStringLiteral("officeDocument"),
                     QStringLiteral("word/document.xml"));
        Relationship(x, QStringLiteral("rId2"),
                     QStringLiteral("http://schemas.openxmlformats.org/package/2006/relationships/metadata/core-properties"),
                     QStringLiteral("docProps/core.xml"));
        x.End();
        return x.Finish();
    }

    QByteArray DocumentRels() const
    {
        TXml x;
        x.Start("Relationships");
        x.DefaultNs(kNsRel);
        const QString base = QLatin1String(kRelBase);
        Relationship(x, QStringLiteral("rIdStyles"), base + QStringLiteral("styles"), QStringLiteral("styles.xml"));
        Relationship(x, QStringLiteral("rIdSettings"), base + QStringLiteral("settings"), QStringLiteral("settings.xml"));
        Relationship(x, QStringLiteral("rIdHeader1"), base + QStringLiteral("header"), QStringLiteral("header1.xml"));
        Relationship(x, QStringLiteral("rIdFooter1"), base + QStringLiteral("footer"), QStringLiteral("footer1.xml"));
        for (std::size_t i = 0; i < Doc.Images.size(); ++i)
            Relationship(x, ImageRel(static_cast<int>(i)), base + QStringLiteral("image"),
                         QStringLiteral("media/image%1.png").arg(i + 1));
        x.End();
        return x.Finish();
    }

    QByteArray CoreProperties() const
    {
        TXml x;
        x.Start("cp:coreProperties");
        x.Ns("cp", "http://schemas.openxmlformats.org/package/2006/metadata/core-properties");
        x.Ns("dc", "http://purl.org/dc/elements/1.1/");
        x.Ns("dcterms", "http://purl.org/dc/terms/");
        x.Ns("xsi", "http://www.w3.org/2001/XMLSchema-instance");
        x.Start("dc:title");
        x.Text(XmlSafe(Doc.Title));
        x.End();
        x.Start("dc:language");
        x.Text(QStringLiteral("hr-HR"));
        x.End();
        const QString now = QDateTime::currentDateTimeUtc().toString(Qt::ISODate);
        for (const char* name : {"dcterms:created", "dcterms:modified"}) {
            x.Start(name);
            x.Attr("xsi:type", "dcterms:W3CDTF");
            x.Text(now);
            x.End();
        }
        x.End();
        return x.Finish();
    }

    static void WordNamespaces(TXml& x)
    {
        x.Ns("w", kNsW);
        x.Ns("r", kNsR);
        x.Ns("wp", kNsWp);
        x.Ns("a", kNsA);
        x.Ns("pic", kNsPic);
    }

    QByteArray StylesXml() const
    {
        TXml x;
        x.Start("w:styles");
        WordNamespaces(x);
        x.Start("w:docDefaults");
        x.Start("w:rPrDefault");
        x.Start("w:rPr");
        x.Empty("w:rFonts");
        x.Attr("w:ascii", "Calibri");
        x.Attr("w:hAnsi", "Calibri");
        x.Attr("w:cs", "Calibri");
        x.Attr("w:eastAsia", "Calibri");
        x.Val("w:sz", 22);
        x.Val("w:szCs", 22);
        x.Empty("w:lang");
        x.Attr("w:val", "hr-HR");
        x.Attr("w:eastAsia", "en-US");
        x.Attr("w:bidi", "ar-SA");
        x.End();
        x.End();
        x.Start("w:pPrDefault");
        x.Start("w:pPr");
        x.Empty("w:spacing");
        x.Attr("w:after", 160);
        x.Attr("w:line", 259);
        x.Attr("w:lineRule", "auto");
        x.End();
        x.End();
        x.End();

        auto styleFont = [&](const TWordStyleFont& f, bool bold = false) {
            x.Start("w:rPr");
            x.Empty("w:rFonts");
            x.Attr("w:ascii", f.Name);
            x.Attr("w:hAnsi", f.Name);
            x.Attr("w:cs", f.Name);
            x.Attr("w:eastAsia", f.Name);
            if (bold) {
                x.Empty("w:b");
                x.Empty("w:bCs");
            }
            if (f.Color) x.Val("w:color", ColorHex(*f.Color));
            x.Val("w:sz", HalfPoints(f.Size));
            x.Val("w:szCs", HalfPoints(f.Size));
            x.End();
        };
        auto paragraphStyle = [&](const char* id, const char* name, bool isDefault) {
            x.Start("w:style");
            x.Attr("w:type", "paragraph");
            if (isDefault) x.Attr("w:default", "1");
            x.Attr("w:styleId", id);
            x.Val("w:name", QLatin1String(name));
            if (!isDefault) x.Val("w:basedOn", QStringLiteral("Normal"));
            x.Val("w:next", QStringLiteral("Normal"));
        };

        paragraphStyle("Normal", "Normal", true);
        x.Empty("w:qFormat");
        styleFont(Doc.Normal);
        x.End();

        for (int level : {1, 2}) {
            const TWordStyleFont& f = level == 1 ? Doc.Heading1 : Doc.Heading2;
            paragraphStyle(level == 1 ? "Heading1" : "Heading2", level == 1 ? "heading 1" : "heading 2", false);
            x.Val("w:uiPriority", 9);
            x.Empty("w:qFormat");
            x.Start("w:pPr");
            x.Empty("w:keepNext");
            x.Empty("w:keepLines");
            x.Empty("w:spacing");
            x.Attr("w:before", level == 1 ? 360 : 200);
            x.Attr("w:after", level == 1 ? 120 : 80);
            x.Val("w:outlineLvl", level - 1);
            x.End();
            styleFont(f, true);
            x.End();
        }

        for (int level : {1, 2}) {
            paragraphStyle(level == 1 ? "TOC1" : "TOC2", level == 1 ? "toc 1" : "toc 2", false);
            x.Val("w:uiPriority", 39);
            x.Empty("w:unhideWhenUsed");
            x.Start("w:pPr");
            x.Start("w:tabs");
            x.Empty("w:tab");
            x.Attr("w:val", "right");
            x.Attr("w:leader", "dot");
            x.Attr("w:pos", TextWidth() - 10);
            x.End();
            x.Empty("w:spacing");
            x.Attr("w:after", 60);
            if (level == 2) {
                x.Empty("w:ind");
                x.Attr("w:left", 220);
            }
            x.End();
            x.End();
        }

        for (const char* id : {"Header", "Footer"}) {
            paragraphStyle(id, id[0] == 'H' ? "header" : "footer", false);
            x.Val("w:uiPriority", 99);
            x.Empty("w:unhideWhenUsed");
            x.Start("w:pPr");
            x.Empty("w:spacing");
            x.Attr("w:after", 0);
            x.Attr("w:line", 240);
            x.Attr("w:lineRule", "auto");
            x.End();
            x.End();
        }

        x.Start("w:style");
        x.Attr("w:type", "table");
        x.Attr("w:default", "1");
        x.Attr("w:styleId", "TableNormal");
        x.Val("w:name", QStringLiteral("Normal Table"));
        x.Val("w:uiPriority", 99);
        x.Empty("w:semiHidden");
        x.Empty("w:unhideWhenUsed");
        x.Start("w:tblPr");
        x.Start("w:tblCellMar");
        for (const char* side : {"w:top", "w:left", "w:bottom", "w:right"}) {
            x.Empty(side);
            x.Attr("w:w", side[2] == 'l' || side[2] == 'r' ? 108 : 0);
            x.Attr("w:type", "dxa");
        }
        x.End();
        x.End();
        x.End();

        x.End();
        return x.Finish();
    }

    QByteArray SettingsXml() const
    {
        TXml x;
        x.Start("w:settings");
        WordNamespaces(x);
        x.Empty("w:zoom");
        x.Attr("w:percent", 100);
        x.Val("w:defaultTabStop", 708);
        x.Val("w:characterSpacingControl", QStringLiteral("doNotCompress"));
        // Ask the word processor to bring the fields (the table of contents
        // and its page numbers) up to date when the document is opened.
        x.Val("w:updateFields", QStringLiteral("true"));
        x.Start("w:compat");
        x.Empty("w:compatSetting");
        x.Attr("w:name", "compatibilityMode");
        x.Attr("w:uri", "http://schemas.microsoft.com/office/word");
        x.Attr("w:val", "15");
        x.End();
        x.End();
        return x.Finish();
    }

    QByteArray HeaderXml() const
    {
        TXml x;
        x.Start("w:hdr");
        WordNamespaces(x);
        x.Start("w:p");
        x.Start("w:pPr");
        x.Val("w:pStyle", QStringLiteral("Header"));
        TWordCharFormat f;
        f.Size = Doc.HeaderFontSize;
        WriteRunFormat(x, f);
        x.End();
        if (!Doc.HeaderText.isEmpty()) WriteTextRun(x, Doc.HeaderText, f);
        x.End();
        x.End();
        return x.Finish();
    }

    QByteArray FooterXml() const
    {
        TXml x;
        x.Start("w:ftr");
        WordNamespaces(x);
        x.Start("w:p");
        x.Start("w:pPr");
        x.Val("w:pStyle", QStringLiteral("Footer"));
        if (Doc.PageNumberAlignment) x.Val("w:jc", Alignment(*Doc.PageNumberAlignment));
        x.End();
        if (Doc.PageNumberAlignment) {
            WriteFieldChar(x, "begin");
            WriteInstruction(x, QStringLiteral(" PAGE "));
            WriteFieldChar(x, "separate");
            WriteTextRun(x, QStringLiteral("1"), {});
            WriteFieldChar(x, "end");
        }
        x.End();
        x.End();
        return x.Finish();
    }

    QByteArray DocumentXml() const
    {
        TXml x;
        x.Start("w:document");
        WordNamespaces(x);
        x.Start("w:body");
        int pictureId = 1;
        for (const TWordBlock& block : Doc.Body) {
            if (const auto* p = std::get_if<TWordParagraph>(&block))
                WriteParagraph(x, *p, pictureId);
            else if (const auto* t = std::get_if<TWordTable>(&block))
                WriteTable(x, *t);
            else
                WriteToc(x, std::get<TWordToc>(block));
        }
        WriteSection(x);
        x.End();
        x.End();
        return x.Finish();
    }

    void WriteSection(TXml& x) const
    {
        x.Start("w:sectPr");
        x.Empty("w:headerReference");
        x.Attr("w:type", "default");
        x.Attr("r:id", "rIdHeader1");
        x.Empty("w:footerReference");
        x.Attr("w:type", "default");
        x.Attr("r:id", "rIdFooter1");
        x.Empty("w:pgSz");
        x.Attr("w:w", kPageWidthTwips);
        x.Attr("w:h", kPageHeightTwips);
        x.Empty("w:pgMar");
        x.Attr("w:top", Twips(Doc.TopMargin));
        x.Attr("w:right", Twips(Doc.RightMargin));
        x.Attr("w:bottom", Twips(Doc.BottomMargin));
        x.Attr("w:left", Twips(Doc.LeftMargin));
        x.Attr("w:header", 567);
        x.Attr("w:footer", 567);
        x.Attr("w:gutter", 0);
        x.Empty("w:cols");
        x.Attr("w:space", 708);
        x.End();
    }

    void WriteParagraph(TXml& x, const TWordParagraph& p, int& pictureId) const
    {
        x.Start("w:p");
        x.Start("w:pPr");
        if (p.Style != wsNormal) x.Val("w:pStyle", StyleId(p.Style));
        const TWordParaFormat& f = p.Format;
        if (f.KeepWithNext.value_or(false)) x.Empty("w:keepNext");
        if (f.SpaceBefore || f.SpaceAfter) {
            x.Empty("w:spacing");
            if (f.SpaceBefore) x.Attr("w:before", Twips(*f.SpaceBefore));
            if (f.SpaceAfter) x.Attr("w:after", Twips(*f.SpaceAfter));
        }
        if (f.LeftIndent) {
            x.Empty("w:ind");
            x.Attr("w:left", Twips(*f.LeftIndent));
        }
        if (f.Alignment) x.Val("w:jc", Alignment(*f.Alignment));
        WriteRunFormat(x, p.MarkFormat);
        x.End();
        if (p.Bookmark >= 0) {
            x.Empty("w:bookmarkStart");
            x.Attr("w:id", p.Bookmark);
            x.Attr("w:name", BookmarkName(p.Bookmark));
        }
        for (const TWordRun& r : p.Runs) {
            switch (r.Kind) {
            case TWordRun::rkText: WriteTextRun(x, r.Text, r.Format); break;
            case TWordRun::rkPageBreak:
                x.Start("w:r");
                x.Empty("w:br");
                x.Attr("w:type", "page");
                x.End();
                break;
            case TWordRun::rkPicture: WritePicture(x, r, pictureId++); break;
            }
        }
        if (p.Bookmark >= 0) {
            x.Empty("w:bookmarkEnd");
            x.Attr("w:id", p.Bookmark);
        }
        x.End();
    }

    static void WritePicture(TXml& x, const TWordRun& r, int id)
    {
        const long long cx = Emu(r.Width), cy = Emu(r.Height);
        const QString name = QStringLiteral("Slika %1").arg(id);
        x.Start("w:r");
        x.Start("w:drawing");
        x.Start("wp:inline");
        for (const char* d : {"distT", "distB", "distL", "distR"}) x.Attr(d, 0);
        x.Empty("wp:extent");
        x.Attr("cx", cx);
        x.Attr("cy", cy);
        x.Empty("wp:effectExtent");
        for (const char* d : {"l", "t", "r", "b"}) x.Attr(d, 0);
        x.Empty("wp:docPr");
        x.Attr("id", id);
        x.Attr("name", name);
        if (!r.Text.isEmpty()) x.Attr("descr", XmlSafe(r.Text));
        x.Start("wp:cNvGraphicFramePr");
        x.Empty("a:graphicFrameLocks");
        if (r.LockAspectRatio) x.Attr("noChangeAspect", 1);
        x.End();
        x.Start("a:graphic");
        x.Start("a:graphicData");
        x.Attr("uri", kNsPic);
        x.Start("pic:pic");
        x.Start("pic:nvPicPr");
        x.Empty("pic:cNvPr");
        x.Attr("id", 0);
        x.Attr("name", QStringLiteral("image%1.png").arg(r.Picture + 1));
        x.Start("pic:cNvPicPr");
        x.Empty("a:picLocks");
        if (r.LockAspectRatio) x.Attr("noChangeAspect", 1);
        x.End();
        x.End();
        x.Start("pic:blipFill");
        x.Empty("a:blip");
        x.Attr("r:embed", ImageRel(r.Picture));
        x.Start("a:stretch");
        x.Empty("a:fillRect");
        x.End();
        x.End();
        x.Start("pic:spPr");
        x.Start("a:xfrm");
        x.Empty("a:off");
        x.Attr("x", 0);
        x.Attr("y", 0);
        x.Empty("a:ext");
        x.Attr("cx", cx);
        x.Attr("cy", cy);
        x.End();
        x.Start("a:prstGeom");
        x.Attr("prst", "rect");
        x.Empty("a:avLst");
        x.End();
        x.End();
        x.End();  // pic:pic
        x.End();  // a:graphicData
        x.End();  // a:graphic
        x.End();  // wp:inline
        x.End();  // w:drawing
        x.End();  // w:r
    }

    // Column widths as fitting to the contents and then to the window gives
    // them, with no word broken: every column as wide as its longest text
    // where the page allows; otherwise every column at least as wide as its
    // longest word, the room left shared by how much more each would take.
    // Only when the longest words alone are wider than the page do they
    // break. Fitting to the window spreads the table over the text width.
    std::vector<int> ColumnWidths(const TWordTable& t) const
    {
        constexpr double kNarrowest = 600;              // twips
        constexpr double kCellMargins = 2 * 108 + 40;   // twips: left and right margin, a little air
        constexpr double kFontRoom = 1.05;              // for another reader's kerning and rounding
        const double total = TextWidth();
        const std::size_t n = static_cast<std::size_t>(t.Columns);
        const double size = t.FontSize ? *t.FontSize : Doc.Normal.Size;
        const TTextMeasure regular(Doc.Normal.Name, size, false), bold(Doc.Normal.Name, size, true);
        std::vector<double> least(n, kNarrowest), natural(n, kNarrowest);
        for (const TWordRow& row : t.Rows) {
            const TTextMeasure& font = row.Bold ? bold : regular;
            for (std::size_t c = 0; c < n && c < row.Cells.size(); ++c) {
                const QString& text = row.Cells[c].Text;
                least[c] = std::max(least[c], font.LongestWord(text) * 20.0 * kFontRoom + kCellMargins);
                natural[c] = std::max({natural[c], least[c], font.Width(text) * 20.0 * kFontRoom + kCellMargins});
            }
        }
        double sumLeast = 0, sumNatural = 0;
        for (std::size_t c = 0; c < n; ++c) {
            sumLeast += least[c];
            sumNatural += natural[c];
        }
        std::vector<double> width(n);
        for (std::size_t c = 0; c < n; ++c) {
            if (sumNatural <= total)
                width[c] = t.AutoFit == afWindow ? natural[c] * total / sumNatural : natural[c];
            else if (sumLeast <= total)
                width[c] = least[c] + (natural[c] - least[c]) * (total - sumLeast) / (sumNatural - sumLeast);
            else
                width[c] = least[c] * total / sumLeast;
        }
        std::vector<int> out(n);
        int used = 0;
        for (std::size_t c = 0; c < n; ++c) used += out[c] = static_cast<int>(std::floor(width[c]));
        if ((t.AutoFit == afWindow || sumNatural > total) && n > 0) out[n - 1] += static_cast<int>(total) - used;
        return out;
    }

    void WriteTable(TXml& x, const TWordTable& t) const
    {
        const std::vector<int> widths = ColumnWidths(t);
        x.Start("w:tbl");
        x.Start("w:tblPr");
        x.Empty("w:tblW");
        if (t.AutoFit == afWindow) {
            x.Attr("w:w", 5000);
            x.Attr("w:type", "pct");
        } else {
            x.Attr("w:w", 0);
            x.Attr("w:type", "auto");
        }
        if (t.Borders) {
            x.Start("w:tblBorders");
            for (const char* side : {"w:top", "w:left", "w:bottom", "w:right", "w:insideH", "w:insideV"}) {
                x.Empty(side);
                x.Attr("w:val", "single");
                x.Attr("w:sz", 4);
                x.Attr("w:space", 0);
                x.Attr("w:color", "auto");
            }
            x.End();
        }
        // The widths are final: a reader that fitted the columns again would
        // break words at hyphens ("-" / "0,30)").
        x.Empty("w:tblLayout");
        x.Attr("w:type", "fixed");
        x.Empty("w:tblLook");
        x.Attr("w:val", "04A0");
        x.Attr("w:firstRow", 1);
        x.Attr("w:lastRow", 0);
        x.Attr("w:firstColumn", 1);
        x.Attr("w:lastColumn", 0);
        x.Attr("w:noHBand", 0);
        x.Attr("w:noVBand", 1);
        x.End();
        x.Start("w:tblGrid");
        for (int w : widths) {
            x.Empty("w:gridCol");
            x.Attr("w:w", w);
        }
        x.End();
        for (const TWordRow& row : t.Rows) {
            x.Start("w:tr");
            if (row.HeadingFormat) {
                x.Start("w:trPr");
                x.Empty("w:tblHeader");
                x.End();
            }
            for (std::size_t c = 0; c < row.Cells.size(); ++c) {
                x.Start("w:tc");
                x.Start("w:tcPr");
                x.Empty("w:tcW");
                x.Attr("w:w", widths[c]);
                x.Attr("w:type", "dxa");
                if (row.Shading) {
                    x.Empty("w:shd");
                    x.Attr("w:val", "clear");
                    x.Attr("w:color", "auto");
                    x.Attr("w:fill", ColorHex(*row.Shading));
                }
                x.End();
                TWordCharFormat f;
                f.Size = t.FontSize;
                if (row.Bold) f.Bold = true;
                x.Start("w:p");
                x.Start("w:pPr");
                if (row.KeepWithNext) x.Empty("w:keepNext");
                if (t.SpaceBefore || t.SpaceAfter) {
                    x.Empty("w:spacing");
                    if (t.SpaceBefore) x.Attr("w:before", Twips(*t.SpaceBefore));
                    if (t.SpaceAfter) x.Attr("w:after", Twips(*t.SpaceAfter));
                }
                WriteRunFormat(x, f);
                x.End();
                if (!row.Cells[c].Text.isEmpty()) WriteTextRun(x, row.Cells[c].Text, f);
                x.End();
                x.End();
            }
            x.End();
        }
        x.End();
    }

    void WriteToc(TXml& x, const TWordToc& toc) const
    {
        const QString instruction = QStringLiteral(" TOC \\o \"%1-%2\" \\h \\z \\u ").arg(toc.UpperLevel).arg(toc.LowerLevel);
        auto fieldStart = [&] {
            WriteFieldChar(x, "begin", true);
            WriteInstruction(x, instruction);
            WriteFieldChar(x, "separate");
        };
        if (toc.Entries.empty()) {
            x.Start("w:p");
            fieldStart();
            WriteFieldChar(x, "end");
            x.End();
            return;
        }
        for (std::size_t i = 0; i < toc.Entries.size(); ++i) {
            const TWordTocEntry& e = toc.Entries[i];
            x.Start("w:p");
            x.Start("w:pPr");
            x.Val("w:pStyle", e.Level == 1 ? QStringLiteral("TOC1") : QStringLiteral("TOC2"));
            x.End();
            if (i == 0) fieldStart();
            x.Start("w:hyperlink");
            x.Attr("w:anchor", BookmarkName(e.Bookmark));
            x.Attr("w:history", 1);
            WriteTextRun(x, e.Text, {});
            x.Start("w:r");
            x.Empty("w:tab");
            x.End();
            // The page number is left to the word processor, which knows the
            // layout: it fills it in when it updates the fields on opening.
            WriteFieldChar(x, "begin");
            WriteInstruction(x, QStringLiteral(" PAGEREF %1 \\h ").arg(BookmarkName(e.Bookmark)));
            WriteFieldChar(x, "separate");
            WriteFieldChar(x, "end");
            x.End();
            x.End();
        }
        x.Start("w:p");
        WriteFieldChar(x, "end");
        x.End();
    }
};

QByteArray TWordDocument::ToDocx() const
{
    TDocxWriter writer(*this);
    return ZipParts(writer.Parts());
}

void TWordDocument::SaveAs(const QString& fileName) const
{
    auto fail = [&](const QString& reason) {
        throw TKvError(QStringLiteral("Dokument \"%1\" ne može se spremiti: %2").arg(fileName, reason).toStdString());
    };
    if (fileName.isEmpty()) fail(QStringLiteral("naziv datoteke je prazan."));
    const QByteArray bytes = ToDocx();
    QSaveFile file(fileName);
    file.setDirectWriteFallback(false);
    if (!file.open(QIODevice::WriteOnly)) fail(file.errorString());
    if (file.write(bytes) != bytes.size()) {
        const QString reason = file.errorString();
        file.cancelWriting();
        fail(reason);
    }
    if (!file.commit()) fail(file.errorString());
}

}  // namespace kv
