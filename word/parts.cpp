#include "word/parts.h"

#include <QDateTime>

#include <algorithm>

namespace kv::docx {

int TextWidth(const TWordModel& doc) { return kPageWidthTwips - Twips(doc.LeftMargin) - Twips(doc.RightMargin); }
QString ImageName(std::size_t i) { return QStringLiteral("word/media/image%1.png").arg(i + 1); }
QString ImageRel(int i) { return QStringLiteral("rIdImg%1").arg(i + 1); }
QString VectorName(std::size_t i) { return QStringLiteral("word/media/image%1.svg").arg(i + 1); }
QString VectorRel(int i) { return QStringLiteral("rIdSvg%1").arg(i + 1); }
QString BookmarkName(int id) { return QStringLiteral("_Toc%1").arg(100000000 + id); }

std::vector<TPart> Parts(const TWordModel& doc)
{
    std::vector<TPart> parts;
    parts.push_back({QStringLiteral("[Content_Types].xml"), ContentTypesXml()});
    parts.push_back({QStringLiteral("_rels/.rels"), PackageRelsXml()});
    parts.push_back({QStringLiteral("docProps/core.xml"), CorePropertiesXml(doc)});
    parts.push_back({QStringLiteral("word/document.xml"), DocumentXml(doc)});
    parts.push_back({QStringLiteral("word/styles.xml"), StylesXml(doc)});
    parts.push_back({QStringLiteral("word/settings.xml"), SettingsXml()});
    parts.push_back({QStringLiteral("word/header1.xml"), HeaderXml(doc)});
    parts.push_back({QStringLiteral("word/footer1.xml"), FooterXml(doc)});
    parts.push_back({QStringLiteral("word/_rels/document.xml.rels"), DocumentRelsXml(doc)});
    for (std::size_t i = 0; i < doc.Images.size(); ++i) parts.push_back({ImageName(i), doc.Images[i], false});
    for (std::size_t i = 0; i < doc.Vectors.size(); ++i)
        if (!doc.Vectors[i].isEmpty()) parts.push_back({VectorName(i), doc.Vectors[i], true});
    return parts;
}

namespace {

void Relationship(TXml& x, const QString& id, const QString& type, const QString& target)
{
    x.Empty("Relationship");
    x.Attr("Id", id);
    x.Attr("Type", type);
    x.Attr("Target", target);
}

}  // namespace

QByteArray ContentTypesXml()
{
    TXml x;
    {
        const TXmlElement types(x, "Types");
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
        def("svg", "image/svg+xml");
        over("/word/document.xml", "application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml");
        over("/word/styles.xml", "application/vnd.openxmlformats-officedocument.wordprocessingml.styles+xml");
        over("/word/settings.xml", "application/vnd.openxmlformats-officedocument.wordprocessingml.settings+xml");
        over("/word/header1.xml", "application/vnd.openxmlformats-officedocument.wordprocessingml.header+xml");
        over("/word/footer1.xml", "application/vnd.openxmlformats-officedocument.wordprocessingml.footer+xml");
        over("/docProps/core.xml", "application/vnd.openxmlformats-package.core-properties+xml");
    }
    return x.Finish();
}

QByteArray PackageRelsXml()
{
    TXml x;
    {
        const TXmlElement relationships(x, "Relationships");
        x.DefaultNs(kNsRel);
        Relationship(x, QStringLiteral("rId1"), QLatin1String(kRelBase) + QStringLiteral("officeDocument"),
                     QStringLiteral("word/document.xml"));
        Relationship(x, QStringLiteral("rId2"),
                     QStringLiteral("http://schemas.openxmlformats.org/package/2006/relationships/metadata/core-properties"),
                     QStringLiteral("docProps/core.xml"));
    }
    return x.Finish();
}

QByteArray DocumentRelsXml(const TWordModel& doc)
{
    TXml x;
    {
        const TXmlElement relationships(x, "Relationships");
        x.DefaultNs(kNsRel);
        const QString base = QLatin1String(kRelBase);
        Relationship(x, QStringLiteral("rIdStyles"), base + QStringLiteral("styles"), QStringLiteral("styles.xml"));
        Relationship(x, QStringLiteral("rIdSettings"), base + QStringLiteral("settings"), QStringLiteral("settings.xml"));
        Relationship(x, QStringLiteral("rIdHeader1"), base + QStringLiteral("header"), QStringLiteral("header1.xml"));
        Relationship(x, QStringLiteral("rIdFooter1"), base + QStringLiteral("footer"), QStringLiteral("footer1.xml"));
        for (std::size_t i = 0; i < doc.Images.size(); ++i)
            Relationship(x, ImageRel(static_cast<int>(i)), base + QStringLiteral("image"),
                         QStringLiteral("media/image%1.png").arg(i + 1));
        for (std::size_t i = 0; i < doc.Vectors.size(); ++i)
            if (!doc.Vectors[i].isEmpty())
                Relationship(x, VectorRel(static_cast<int>(i)), base + QStringLiteral("image"),
                             QStringLiteral("media/image%1.svg").arg(i + 1));
    }
    return x.Finish();
}

QByteArray CorePropertiesXml(const TWordModel& doc)
{
    TXml x;
    {
        const TXmlElement coreProperties(x, "cp:coreProperties");
        x.Ns("cp", "http://schemas.openxmlformats.org/package/2006/metadata/core-properties");
        x.Ns("dc", "http://purl.org/dc/elements/1.1/");
        x.Ns("dcterms", "http://purl.org/dc/terms/");
        x.Ns("xsi", "http://www.w3.org/2001/XMLSchema-instance");
        {
            const TXmlElement title(x, "dc:title");
            x.Text(doc.Title);
        }
        {
            const TXmlElement language(x, "dc:language");
            x.Text(QStringLiteral("hr-HR"));
        }
        const QString now = QDateTime::currentDateTimeUtc().toString(Qt::ISODate);
        for (const char* name : {"dcterms:created", "dcterms:modified"}) {
            const TXmlElement element(x, name);
            x.Attr("xsi:type", "dcterms:W3CDTF");
            x.Text(now);
        }
    }
    return x.Finish();
}

QByteArray SettingsXml()
{
    TXml x;
    {
        const TXmlElement settings(x, "w:settings");
        WordNamespaces(x);
        x.Empty("w:zoom");
        x.Attr("w:percent", 100);
        x.Val("w:defaultTabStop", 708);
        x.Val("w:characterSpacingControl", QStringLiteral("doNotCompress"));
        // No w:updateFields: every field carries its result as the report's
        // own layout gives it, so a word processor opens the document without
        // asking to update anything.
        {
            const TXmlElement compat(x, "w:compat");
            x.Empty("w:compatSetting");
            x.Attr("w:name", "compatibilityMode");
            x.Attr("w:uri", "http://schemas.microsoft.com/office/word");
            x.Attr("w:val", "15");
        }
    }
    return x.Finish();
}

namespace {

// A header or footer part: its root element (w:hdr or w:ftr) and its one
// paragraph of the built-in style; `properties` adds to the paragraph's
// properties, `runs` writes what the paragraph holds.
template <class TProperties, class TRuns>
QByteArray PageMarginPart(const char* root, const QString& style, const TProperties& properties, const TRuns& runs)
{
    TXml x;
    {
        const TXmlElement part(x, root);
        WordNamespaces(x);
        const TXmlElement paragraph(x, "w:p");
        {
            const TXmlElement pPr(x, "w:pPr");
            x.Val("w:pStyle", style);
            properties(x);
        }
        runs(x);
    }
    return x.Finish();
}

}  // namespace

QByteArray HeaderXml(const TWordModel& doc)
{
    TWordCharFormat f;
    f.Size = doc.HeaderFontSize;
    return PageMarginPart(
        "w:hdr", QStringLiteral("Header"), [&](TXml& x) { WriteRunFormat(x, f); },
        [&](TXml& x) {
            if (!doc.HeaderText.isEmpty()) WriteTextRun(x, doc.HeaderText, f);
        });
}

QByteArray FooterXml(const TWordModel& doc)
{
    auto properties = [&](TXml& x) {
        if (doc.PageNumberAlignment) x.Val("w:jc", Alignment(*doc.PageNumberAlignment));
    };
    return PageMarginPart("w:ftr", QStringLiteral("Footer"), properties, [&](TXml& x) {
        auto field = [&](const QString& instruction, const QString& shown) {
            WriteFieldChar(x, "begin");
            WriteInstruction(x, instruction);
            WriteFieldChar(x, "separate");
            WriteTextRun(x, shown, {});
            WriteFieldChar(x, "end");
        };
        if (doc.PageNumberAlignment) {
            field(QStringLiteral(" PAGE "), QStringLiteral("1"));
            if (doc.PageCount) {
                WriteTextRun(x, QStringLiteral(" / "), {});
                field(QStringLiteral(" NUMPAGES "), QString::number(std::max(1, doc.PageTotal)));
            }
        }
    });
}

}  // namespace kv::docx
