// The Word report, read back as a package: unzipped with libzip and every
// part parsed as XML, never compared as bytes.
#include <gtest/gtest.h>

#include <QDate>
#include <QDir>
#include <QDomDocument>
#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cmath>
#include <map>
#include <set>
#include <zip.h>

#include "calc/calculate.h"
#include "calc/defaults.h"
#include "print/layout.h"
#include "word/export.h"
#include "tests/qt_environment.h"

using namespace kv;

namespace {

QString Q(const char* utf8) { return QString::fromUtf8(utf8); }

// A report text as the document sets it, exponents on the line.
QString Typeset(const std::string& text) { return QString::fromStdString(JoinPieces(TypesetPieces(text))); }

// Every entry of a zip file by name.
std::map<QString, QByteArray> Unzip(const QString& path)
{
    std::map<QString, QByteArray> parts;
    int error = 0;
    zip_t* archive = zip_open(path.toUtf8().constData(), ZIP_RDONLY, &error);
    if (!archive) {
        ADD_FAILURE() << "not a zip file: " << path.toStdString();
        return parts;
    }
    const zip_int64_t n = zip_get_num_entries(archive, 0);
    for (zip_int64_t i = 0; i < n; ++i) {
        zip_stat_t st;
        zip_stat_index(archive, static_cast<zip_uint64_t>(i), 0, &st);
        QByteArray data(static_cast<qsizetype>(st.size), '\0');
        zip_file_t* f = zip_fopen_index(archive, static_cast<zip_uint64_t>(i), 0);
        EXPECT_NE(f, nullptr);
        if (!f) continue;
        EXPECT_EQ(zip_fread(f, data.data(), st.size), static_cast<zip_int64_t>(st.size));
        zip_fclose(f);
        parts[QString::fromUtf8(st.name)] = data;
    }
    zip_close(archive);
    return parts;
}

QDomDocument ParseXml(const QByteArray& xml, const QString& part)
{
    QDomDocument doc;
    QString message;
    int line = 0;
    EXPECT_TRUE(doc.setContent(xml, false, &message, &line))
        << part.toStdString() << ":" << line << ": " << message.toStdString();
    return doc;
}

std::vector<QDomElement> Elements(const QDomElement& root, const QString& tag)
{
    std::vector<QDomElement> out;
    const QDomNodeList list = root.elementsByTagName(tag);
    for (int i = 0; i < list.size(); ++i) out.push_back(list.at(i).toElement());
    return out;
}

std::vector<QDomElement> Children(const QDomElement& parent, const QString& tag)
{
    std::vector<QDomElement> out;
    for (QDomElement e = parent.firstChildElement(tag); !e.isNull(); e = e.nextSiblingElement(tag)) out.push_back(e);
    return out;
}

// The text of a paragraph or cell as a reader shows it.
QString TextOf(const QDomElement& e)
{
    QString text;
    for (const QDomElement& t : Elements(e, QStringLiteral("w:t"))) text += t.text();
    return text;
}

QString Val(const QDomElement& parent, const char* path)
{
    QDomElement e = parent;
    for (const QString& step : QString::fromLatin1(path).split(u'/')) e = e.firstChildElement(step);
    return e.isNull() ? QString() : e.attribute(QStringLiteral("w:val"), QStringLiteral("(present)"));
}

// The saved report, opened as a reader opens it.
struct TDocx {
    std::map<QString, QByteArray> Parts;
    QDomElement Body;
    QDomDocument Document;
    std::map<QString, QString> Relations;  // id -> target of word/document.xml

    explicit TDocx(const QString& path) : Parts(Unzip(path))
    {
        Document = ParseXml(Parts[QStringLiteral("word/document.xml")], QStringLiteral("document"));
        Body = Document.documentElement().firstChildElement(QStringLiteral("w:body"));
        const QDomDocument rels = ParseXml(Parts[QStringLiteral("word/_rels/document.xml.rels")], QStringLiteral("rels"));
        for (const QDomElement& r : Elements(rels.documentElement(), QStringLiteral("Relationship")))
            Relations[r.attribute(QStringLiteral("Id"))] = r.attribute(QStringLiteral("Target"));
    }
    QDomDocument Part(const char* name) { return ParseXml(Parts[Q(name)], Q(name)); }
    // The body's paragraphs and tables in order.
    std::vector<QDomElement> Blocks() const
    {
        std::vector<QDomElement> out;
        for (QDomElement e = Body.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
            if (e.tagName() == u"w:p" || e.tagName() == u"w:tbl") out.push_back(e);
        return out;
    }
    std::vector<QDomElement> Tables() const { return Children(Body, QStringLiteral("w:tbl")); }
    std::vector<QDomElement> Paragraphs() const { return Children(Body, QStringLiteral("w:p")); }
    std::vector<QDomElement> Headings(const char* style) const
    {
        std::vector<QDomElement> out;
        for (const QDomElement& p : Paragraphs())
            if (Val(p, "w:pPr/w:pStyle") == Q(style)) out.push_back(p);
        return out;
    }
};

std::vector<std::vector<QString>> TableCells(const QDomElement& table)
{
    std::vector<std::vector<QString>> rows;
    for (const QDomElement& tr : Children(table, QStringLiteral("w:tr"))) {
        rows.emplace_back();
        for (const QDomElement& tc : Children(tr, QStringLiteral("w:tc"))) rows.back().push_back(TextOf(tc));
    }
    return rows;
}

QString FontOf(const QDomElement& run)
{
    return run.firstChildElement(QStringLiteral("w:rPr")).firstChildElement(QStringLiteral("w:rFonts")).attribute(QStringLiteral("w:ascii"));
}

bool RowBold(const QDomElement& tr)
{
    const std::vector<QDomElement> runs = Elements(tr, QStringLiteral("w:r"));
    if (runs.empty()) return false;
    for (const QDomElement& r : runs)
        if (Val(r, "w:rPr/w:b") != u"1") return false;
    return true;
}

class Word : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetDecimalSeparator(',');
        ASSERT_TRUE(Dir.isValid());
    }
    void TearDown() override { SetDecimalSeparator('.'); }

    QString Path(const char* name) const { return Dir.filePath(Q(name)); }
    std::string PathUtf8(const char* name) const { return Path(name).toStdString(); }

    QTemporaryDir Dir;
};

TInput Typical(int type)
{
    TInput in;
    in.ProjectName = "Novi projekt";
    ApplyBuildingDefaults(in, type);
    return in;
}

}  // namespace

TEST(WordText, TokensBecomeTheirCharacters)
{
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"{alpha}", "α"},
        {"{Delta}", "Δ"},
        {"{delta}", "δ"},
        {"m{2}", "m²"},
        {"q{dot}h{x}1{deg}", "q·h×1°"},
        {"{ALPHA}", "{ALPHA}"},          // case-sensitive
        {"{unknown}", "{unknown}"},      // outside the token set
        {"a { b", "a { b"},              // no closing brace
        {"{abcdefghij}", "{abcdefghij}"},  // "}" beyond the ten characters in reach
        {"{{alpha}", "{α"},
        {"{alpha}{beta}", "αβ"},
        {"čćžšđ ČĆŽŠĐ", "čćžšđ ČĆŽŠĐ"},
        {"č{", "č{"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(ToWordText(c.in), Q(c.out)) << c.in;
}

TEST(WordText, SplitCellsKeepsEmptyCells)
{
    using V = std::vector<std::string>;
    EXPECT_EQ(SplitCells("a;b"), (V{"a", "b"}));
    EXPECT_EQ(SplitCells("a;;b"), (V{"a", "", "b"}));
    EXPECT_EQ(SplitCells("a;"), (V{"a", ""}));
    EXPECT_EQ(SplitCells("a"), (V{"a"}));
    EXPECT_EQ(SplitCells(""), (V{""}));
}

// One report with every line kind, a project name that needs escaping and a
// report that ends with table rows.
TEST_F(Word, EveryLineKindReadsBack)
{
    TInput in = Typical(btFamilyHouse);
    in.ProjectName = "Kuća <A&B> \"x\" 'y';z";
    in.Location = "Zagreb\x01 & okolica";  // a control character XML cannot hold becomes U+FFFD
    TResults results;
    Calculate(in, results);
    const TReportLines lines{
        "#1 1. OPĆI PODACI {alpha}",
        "Tekst s <oznakama> & \"navodnicima\"",
        "= q{k} = 1,5{dot}2 kN/m{2}",
        "#2 1.1 Geometrija",
        "|A;B",
        "|1;2;3",
        "|x",
        "",
        "|C;D",
        "|UKUPNO;5",
        "@img:snow",
        "@img:building|Shema građevine",
        "|Z;W",
        "|a UKUPNO;1",
    };
    std::vector<std::string> progress;
    ExportToWord({lines, in, results, ReportLogo(), PathUtf8("r.docx"), "Korvanta Analyzer 1.0",
                 [&](const std::string& text) { progress.push_back(text); }});

    EXPECT_EQ(progress, (std::vector<std::string>{"Pokretanje programa Word...", "Naslovna stranica...",
                                                  "1. OPĆI PODACI alfa", "Crtež: snow", "Crtež: building",
                                                  "Ažuriranje sadržaja...", "Spremanje dokumenta..."}));

    TDocx d(Path("r.docx"));
    // Headings in their built-in styles, tokens turned into characters.
    ASSERT_EQ(d.Headings("Heading1").size(), 1u);
    EXPECT_EQ(TextOf(d.Headings("Heading1")[0]), Q("1. OPĆI PODACI α"));
    ASSERT_EQ(d.Headings("Heading2").size(), 1u);
    EXPECT_EQ(TextOf(d.Headings("Heading2")[0]), Q("1.1 Geometrija"));

    // Plain text with "<", "&" and quotes intact; the formula without "= ",
    // indented 24 pt, Cambria Math 10 pt.
    const std::vector<QDomElement> paragraphs = d.Paragraphs();
    auto find = [&](const QString& text) {
        for (const QDomElement& p : paragraphs)
            if (TextOf(p) == text) return p;
        ADD_FAILURE() << "no paragraph " << text.toStdString();
        return QDomElement();
    };
    find(Q("Tekst s <oznakama> & \"navodnicima\""));
    const QDomElement formula = find(Q("q{k} = 1,5·2\u00A0kN/m²"));
    EXPECT_EQ(formula.firstChildElement(Q("w:pPr")).firstChildElement(Q("w:ind")).attribute(Q("w:left")), Q("480"));
    const QDomElement formulaRun = formula.firstChildElement(Q("w:r"));
    EXPECT_EQ(FontOf(formulaRun), Q("Cambria Math"));
    EXPECT_EQ(Val(formulaRun, "w:rPr/w:sz"), Q("20"));

    // Tables: the title-page data table and the signatures under it, then
    // 2+3+1 cells in one table, the group after the empty line, and the
    // table the report ends with.
    std::vector<QDomElement> tables = d.Tables();
    ASSERT_EQ(tables.size(), 5u);
    using Rows = std::vector<std::vector<QString>>;
    // The signatures side by side without borders, room for the stamps.
    const Rows signatures = TableCells(tables[1]);
    ASSERT_EQ(signatures.size(), 7u);
    EXPECT_EQ(signatures[0], (std::vector<QString>{Q("Projektant:"), Q("Direktor:")}));
    EXPECT_EQ(signatures[6], (std::vector<QString>{Q("(potpis i pečat)"), Q("(potpis i pečat tvrtke)")}));
    EXPECT_EQ(Val(tables[1], "w:tblPr/w:tblBorders/w:insideH"), QString());
    tables.erase(tables.begin() + 1);
    EXPECT_EQ(TableCells(tables[1]), (Rows{{Q("A"), Q("B"), Q("")}, {Q("1"), Q("2"), Q("3")}, {Q("x"), Q(""), Q("")}}));
    EXPECT_EQ(Children(tables[1].firstChildElement(Q("w:tblGrid")), Q("w:gridCol")).size(), 3u);
    EXPECT_EQ(TableCells(tables[2]), (Rows{{Q("C"), Q("D")}, {Q("UKUPNO"), Q("5")}}));
    EXPECT_EQ(TableCells(tables[3]), (Rows{{Q("Z"), Q("W")}, {Q("a UKUPNO"), Q("1")}}));
    for (std::size_t t = 0; t < tables.size(); ++t) {
        const std::vector<QDomElement> rows = Children(tables[t], Q("w:tr"));
        SCOPED_TRACE(t);
        // Bold, shaded first row that repeats on every page; borders.
        EXPECT_TRUE(RowBold(rows.front()));
        EXPECT_EQ(Val(rows.front(), "w:trPr/w:tblHeader"), Q("(present)"));
        EXPECT_EQ(rows.front().firstChildElement(Q("w:tc")).firstChildElement(Q("w:tcPr")).firstChildElement(Q("w:shd"))
                      .attribute(Q("w:fill")),
                  Q("DDEBF7"));
        EXPECT_EQ(Val(rows[1], "w:trPr/w:tblHeader"), QString());
        EXPECT_EQ(Val(tables[t], "w:tblPr/w:tblBorders/w:insideH"), Q("single"));
    }
    EXPECT_FALSE(RowBold(Children(tables[1], Q("w:tr"))[1]));
    EXPECT_TRUE(RowBold(Children(tables[2], Q("w:tr"))[1]));   // "UKUPNO" row
    EXPECT_FALSE(RowBold(Children(tables[3], Q("w:tr"))[1]));  // "UKUPNO" later in the text

    // Title page: the data table with the name as typed, the location, the
    // required rows left empty, today's date.
    const Rows title = TableCells(tables[0]);
    ASSERT_EQ(title.size(), 9u);
    EXPECT_EQ(title[0], (std::vector<QString>{Q("Podatak"), Q("Vrijednost")}));
    EXPECT_EQ(title[1], (std::vector<QString>{Q("Građevina"), Q("Kuća <A&B> \"x\" 'y';z")}));
    EXPECT_EQ(title[2][1], Q("Zagreb\uFFFD & okolica"));
    EXPECT_EQ(title[3], (std::vector<QString>{Q("Zajednička oznaka projekta (ZOP)"), QString()}));
    const QDate today = QDate::currentDate();
    EXPECT_EQ(title[6], (std::vector<QString>{Q("Mjesto i datum izdavanja"),
                                              QStringLiteral("%1. %2. %3.").arg(today.day()).arg(today.month()).arg(today.year())}));
    EXPECT_EQ(title[8][1], Q("Korvanta Analyzer 1.0"));
    find(Q("ANALIZA OPTEREĆENJA"));
    find(Q("Obiteljska kuća"));
    find(Q("Kuća <A&B> \"x\" 'y';z"));

    // Header text and size; centred page numbers in the footer.
    const QDomDocument header = d.Part("word/header1.xml");
    EXPECT_EQ(TextOf(header.documentElement()), Q("Kuća <A&B> \"x\" 'y';z  |  Analiza opterećenja  |  Korvanta Analyzer 1.0"));
    EXPECT_EQ(Val(Elements(header.documentElement(), Q("w:r"))[0], "w:rPr/w:sz"), Q("16"));
    const QDomDocument footer = d.Part("word/footer1.xml");
    EXPECT_EQ(Elements(footer.documentElement(), Q("w:instrText"))[0].text().trimmed(), Q("PAGE"));
    EXPECT_EQ(Val(Elements(footer.documentElement(), Q("w:p"))[0], "w:pPr/w:jc"), Q("center"));

    // Pictures: the logo and two figures, each embedded and referenced; a
    // figure 487.5 pt wide with the height of its 1100 x 720 aspect.
    const std::vector<QDomElement> blips = Elements(d.Body, Q("a:blip"));
    ASSERT_EQ(blips.size(), 3u);
    for (const QDomElement& blip : blips) {
        const QString target = d.Relations[blip.attribute(Q("r:embed"))];
        ASSERT_FALSE(target.isEmpty());
        const QByteArray png = d.Parts[Q("word/") + target];
        EXPECT_TRUE(png.startsWith("\x89PNG")) << target.toStdString();
    }
    const std::vector<QDomElement> extents = Elements(d.Body, Q("wp:extent"));
    EXPECT_EQ(extents[0].attribute(Q("cx")), QString::number(330 * 12700));
    EXPECT_EQ(extents[0].attribute(Q("cy")).toLongLong(), std::llround(330 * 12700 * 210.0 / 800.0));
    EXPECT_EQ(extents[1].attribute(Q("cx")), QString::number(std::llround(487.5 * 12700)));
    EXPECT_EQ(extents[1].attribute(Q("cy")).toLongLong(), std::llround(487.5 * 12700 * 720.0 / 1100.0));
    EXPECT_EQ(Elements(d.Body, Q("a:graphicFrameLocks"))[1].attribute(Q("noChangeAspect")), Q("1"));

    // Captions: centred, italic 9 pt, right after their picture; the snow
    // figure without "|" has an empty caption paragraph.
    const std::vector<QDomElement> blocks = d.Blocks();
    std::vector<std::size_t> pictureAt;
    for (std::size_t i = 0; i < blocks.size(); ++i)
        if (!Elements(blocks[i], Q("w:drawing")).empty()) pictureAt.push_back(i);
    ASSERT_EQ(pictureAt.size(), 3u);
    const QDomElement snowCaption = blocks[pictureAt[1] + 1], buildingCaption = blocks[pictureAt[2] + 1];
    EXPECT_EQ(TextOf(snowCaption), QString());
    EXPECT_EQ(TextOf(buildingCaption), Q("Shema građevine"));
    EXPECT_EQ(Val(buildingCaption, "w:pPr/w:jc"), Q("center"));
    EXPECT_EQ(Val(blocks[pictureAt[2]], "w:pPr/w:jc"), Q("center"));
    EXPECT_EQ(Val(buildingCaption.firstChildElement(Q("w:r")), "w:rPr/w:i"), Q("1"));
    EXPECT_EQ(Val(buildingCaption.firstChildElement(Q("w:r")), "w:rPr/w:sz"), Q("18"));

    // Signature block, right-aligned, at the end.
    const std::vector<QDomElement> ps = d.Paragraphs();
    ASSERT_GE(ps.size(), 4u);
    const std::size_t n = ps.size();
    ASSERT_GE(n, 10u);
    EXPECT_EQ(TextOf(ps[n - 10]), Q("Projektant:"));
    EXPECT_EQ(TextOf(ps[n - 9]), QString());
    EXPECT_EQ(TextOf(ps[n - 8]), QString(30, u'_'));
    EXPECT_EQ(TextOf(ps[n - 6]), Q("Direktor:"));
    EXPECT_EQ(TextOf(ps[n - 4]), QString(30, u'_'));
    EXPECT_EQ(TextOf(ps[n - 2]), Q("Mjesto i datum: ") + title[6][1]);
    for (std::size_t i = n - 10; i < n - 1; ++i) EXPECT_EQ(Val(ps[i], "w:pPr/w:jc"), Q("right"));
}

TEST_F(Word, TableOfContentsIsAFilledFieldOverHeadings)
{
    const TInput in = Typical(btFamilyHouse);
    TResults results;
    Calculate(in, results);
    const TReportLines lines{"#1 1. Prvo", "tekst", "#2 1.1 Drugo {mu}", "#1 2. Treće"};
    ExportToWord({lines, in, results, QImage(), PathUtf8("toc.docx"), "K", {}});
    TDocx d(Path("toc.docx"));

    const std::vector<QDomElement> instructions = Elements(d.Body, Q("w:instrText"));
    ASSERT_FALSE(instructions.empty());
    EXPECT_TRUE(instructions[0].text().contains(Q("TOC \\o \"1-2\""))) << instructions[0].text().toStdString();
    // Entries already filled in, in order, each linked to its heading.
    std::vector<QString> entries, anchors;
    for (const QDomElement& p : d.Paragraphs()) {
        const QString style = Val(p, "w:pPr/w:pStyle");
        if (style != u"TOC1" && style != u"TOC2") continue;
        entries.push_back(style + u' ' + TextOf(p));
        anchors.push_back(p.firstChildElement(Q("w:hyperlink")).attribute(Q("w:anchor")));
    }
    // Each with its page number as saved (title page 1, contents 2).
    EXPECT_EQ(entries, (std::vector<QString>{Q("TOC1 1. Prvo3"), Q("TOC2 1.1 Drugo μ3"), Q("TOC1 2. Treće3")}));
    std::vector<QString> bookmarks;
    for (const QDomElement& b : Elements(d.Body, Q("w:bookmarkStart"))) bookmarks.push_back(b.attribute(Q("w:name")));
    EXPECT_EQ(anchors, bookmarks);
    // "Sadržaj" is no heading; no logo means no picture.
    EXPECT_EQ(d.Headings("Heading1").size(), 2u);
    EXPECT_TRUE(Elements(d.Body, Q("w:drawing")).empty());
    // The field begins and ends once, and nothing asks the reader to update
    // it: no dirty field, no w:updateFields.
    int begins = 0, ends = 0;
    for (const QDomElement& f : Elements(d.Body, Q("w:fldChar"))) {
        begins += f.attribute(Q("w:fldCharType")) == u"begin";
        ends += f.attribute(Q("w:fldCharType")) == u"end";
    }
    EXPECT_EQ(begins, ends);
    EXPECT_TRUE(d.Part("word/settings.xml").documentElement().firstChildElement(Q("w:updateFields")).isNull());
    for (const QDomElement& f : Elements(d.Body, Q("w:fldChar"))) EXPECT_FALSE(f.hasAttribute(Q("w:dirty")));
}

// Every part parses, every relationship points at a part of the package and
// every part has a content type.
TEST_F(Word, PackageIsWellFormed)
{
    const TInput in = Typical(btMultiStorey);
    TResults results;
    TReportLines lines;
    Calculate(in, results, &lines);
    lines.push_back("@img:spectrum|Spektar");
    ExportToWord({lines, in, results, ReportLogo(), PathUtf8("p.docx"), "K", {}});
    TDocx d(Path("p.docx"));
    ASSERT_TRUE(d.Parts.count(Q("[Content_Types].xml")));
    const QDomDocument types = d.Part("[Content_Types].xml");
    std::set<QString> defaults, overrides;
    for (const QDomElement& e : Elements(types.documentElement(), Q("Default"))) defaults.insert(e.attribute(Q("Extension")));
    for (const QDomElement& e : Elements(types.documentElement(), Q("Override"))) overrides.insert(e.attribute(Q("PartName")));
    for (const auto& [name, data] : d.Parts) {
        const QString extension = name.section(u'.', -1);
        EXPECT_TRUE(defaults.count(extension) || overrides.count(u'/' + name)) << name.toStdString();
        if (extension == u"xml" || extension == u"rels") ParseXml(data, name);
    }
    for (const QString& part : overrides) EXPECT_TRUE(d.Parts.count(part.mid(1))) << part.toStdString();
    for (const char* rels : {"_rels/.rels", "word/_rels/document.xml.rels"}) {
        const QString base = Q(rels).section(u'/', 0, -3);  // the folder of the source part
        for (const QDomElement& r : Elements(d.Part(rels).documentElement(), Q("Relationship"))) {
            const QString target = base.isEmpty() ? r.attribute(Q("Target")) : base + u'/' + r.attribute(Q("Target"));
            EXPECT_TRUE(d.Parts.count(target)) << rels << " -> " << target.toStdString();
        }
    }
}

TEST_F(Word, SavingIsAtomic)
{
    const TInput in = Typical(btFamilyHouse);
    TResults results;
    Calculate(in, results);
    const TReportLines lines{"#1 1. Naslov"};

    // A target that cannot be written (here: an existing folder) fails with
    // a message naming the file and leaves nothing behind.
    ASSERT_TRUE(QDir(Dir.path()).mkdir(Q("zauzeto.docx")));
    try {
        ExportToWord({lines, in, results, QImage(), PathUtf8("zauzeto.docx"), "K", {}});
        ADD_FAILURE() << "no error";
    } catch (const TKvError& e) {
        EXPECT_NE(std::string(e.what()).find("zauzeto.docx"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("ne može se spremiti"), std::string::npos) << e.what();
    }
    EXPECT_EQ(QDir(Dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList{Q("zauzeto.docx")});
    // A missing folder likewise.
    EXPECT_THROW(ExportToWord({lines, in, results, QImage(), PathUtf8("nema/r.docx"), "K", {}}), TKvError);
    EXPECT_FALSE(QDir(Path("nema")).exists());

    // An existing document is replaced whole; a ".doc" name gets the same
    // package; an empty name saves nothing.
    ExportToWord({lines, in, results, QImage(), PathUtf8("r.docx"), "K", {}});
    ExportToWord({{"#1 2. Drugi"}, in, results, QImage(), PathUtf8("r.docx"), "K", {}});
    EXPECT_EQ(TextOf(TDocx(Path("r.docx")).Headings("Heading1").at(0)), Q("2. Drugi"));
    ExportToWord({lines, in, results, QImage(), PathUtf8("r.doc"), "K", {}});
    EXPECT_EQ(TextOf(TDocx(Path("r.doc")).Headings("Heading1").at(0)), Q("1. Naslov"));
    ExportToWord({lines, in, results, QImage(), "", "K", {}});
    EXPECT_EQ(QDir(Dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 2);
}

// The whole report of each building type: every heading, text, formula,
// table and figure line has its counterpart in the document, in order.
TEST_F(Word, FullReportOfEachBuildingType)
{
    for (int type : {btFamilyHouse, btMultiStorey, btHall}) {
        SCOPED_TRACE(type);
        const TInput in = Typical(type);
        TResults results;
        TReportLines lines;
        Calculate(in, results, &lines);
        const std::string file = PathUtf8("full.docx");
        ExportToWord({lines, in, results, ReportLogo(), file, "Korvanta Analyzer", {}});
        TDocx d(Path("full.docx"));

        // The expected body from the report's blocks, in the order the page
        // layout sets them (a figure may follow the text after it):
        // "H1 ...", "H2 ...", "P ...", "M ..." (formula), "F caption", and
        // "T " + the cells, ";" between cells and "/" between rows, short
        // rows filled up with empty cells.
        const std::vector<TReportBlock> blocks = ParseReport(lines);
        const TReportPages pages = LayOutReport(lines, in, ReportLogo(), "Korvanta Analyzer");
        ASSERT_EQ(pages.Order.size(), blocks.size());
        const std::vector<std::string> titles = TableTitles(blocks);
        std::vector<QString> expected;
        for (int i : pages.Order) {
            const TReportBlock& b = blocks[static_cast<std::size_t>(i)];
            if (!titles[static_cast<std::size_t>(i)].empty()) expected.push_back(Q("P ") + Typeset(titles[static_cast<std::size_t>(i)]));
            switch (b.Kind) {
            case TBlockKind::Heading: expected.push_back((b.Level == 1 ? Q("H1 ") : Q("H2 ")) + Typeset(b.Text)); break;
            case TBlockKind::Paragraph: expected.push_back(Q("P ") + Typeset(b.Text)); break;
            case TBlockKind::Formula: expected.push_back(Q("M ") + Typeset(b.Text)); break;
            case TBlockKind::Figure: expected.push_back(Q("F ") + Typeset(b.Caption)); break;
            case TBlockKind::Blank: break;
            case TBlockKind::Table: {
                QStringList rows;
                for (const TTableRow& row : b.Rows) {
                    QStringList cells;
                    for (std::size_t c = 0; c < b.Columns; ++c) cells << (c < row.Cells.size() ? Typeset(row.Cells[c]) : QString());
                    rows << cells.join(u';');
                }
                expected.push_back(Q("T ") + rows.join(u'/'));
                break;
            }
            }
        }

        // The same from the document, from the first heading on; empty
        // paragraphs and the signature block left out.
        std::vector<QString> actual;
        bool inBody = false, afterPicture = false, continued = false;
        for (const QDomElement& b : d.Blocks()) {
            const QString style = Val(b, "w:pPr/w:pStyle");
            if (style == u"Heading1") inBody = true;
            if (!inBody) continue;
            if (b.tagName() == u"w:tbl") {
                QStringList rows;
                for (const std::vector<QString>& row : TableCells(b)) rows << QStringList(row.begin(), row.end()).join(u';');
                // A table continued on a new page repeats its header row.
                const QString head = Q("T ") + rows.front();
                if (continued && actual.back().startsWith(head + u'/')) {
                    rows.removeFirst();
                    actual.back() += u'/' + rows.join(u'/');
                } else {
                    actual.push_back(Q("T ") + rows.join(u'/'));
                }
                continued = false;
                continue;
            }
            continued = Val(b, "w:pPr/w:pageBreakBefore") == u"(present)" && TextOf(b).isEmpty();
            if (!Elements(b, Q("w:drawing")).empty()) {
                afterPicture = true;
                continue;
            }
            const QString text = TextOf(b);
            if (afterPicture) {
                actual.push_back(Q("F ") + text);
                afterPicture = false;
            } else if (style == u"Heading1") {
                actual.push_back(Q("H1 ") + text);
            } else if (style == u"Heading2") {
                actual.push_back(Q("H2 ") + text);
            } else if (FontOf(b.firstChildElement(Q("w:r"))) == u"Cambria Math") {
                actual.push_back(Q("M ") + text);
            } else if (!text.isEmpty()) {
                actual.push_back(Q("P ") + text);
            }
        }
        // The signature block ("Projektant:", the signature line,
        // "Direktor:", the signature line, "Mjesto i datum:") closes the
        // report proper, before the appendices.
        const auto signature = std::find_if(actual.begin(), actual.end(),
                                            [](const QString& t) { return t.startsWith(Q("P Projektant:")); });
        ASSERT_LE(signature + 5, actual.end());
        EXPECT_EQ(signature[2], Q("P Direktor:"));
        EXPECT_TRUE(signature[4].startsWith(Q("P Mjesto i datum:"))) << signature[4].toStdString();
        EXPECT_TRUE(signature + 5 == actual.end() || signature[5].startsWith(Q("H1 Prilog "))) << signature[5].toStdString();
        actual.erase(signature, signature + 5);
        EXPECT_EQ(actual, expected);
        EXPECT_EQ(Elements(d.Body, Q("a:blip")).size(),
                  1 + std::count_if(lines.begin(), lines.end(), [](const std::string& l) { return l.rfind("@img:", 0) == 0; }));
    }
}

// An unknown figure name is inserted like any figure (the picture carries
// the message); the same figure twice is drawn and embedded twice.
TEST_F(Word, FiguresByName)
{
    const TInput in = Typical(btFamilyHouse);
    TResults results;
    Calculate(in, results);
    ExportToWord({{"@img:Building|A", "@img:snow|B", "@img:snow|C"}, in, results, QImage(), PathUtf8("f.docx"), "K", {}});
    TDocx d(Path("f.docx"));
    const std::vector<QDomElement> blips = Elements(d.Body, Q("a:blip"));
    ASSERT_EQ(blips.size(), 3u);
    std::set<QString> targets;
    for (const QDomElement& b : blips) targets.insert(d.Relations[b.attribute(Q("r:embed"))]);
    EXPECT_EQ(targets.size(), 3u);
    std::vector<QString> captions;
    const std::vector<QDomElement> blocks = d.Blocks();
    for (std::size_t i = 0; i + 1 < blocks.size(); ++i)
        if (!Elements(blocks[i], Q("w:drawing")).empty()) captions.push_back(TextOf(blocks[i + 1]));
    EXPECT_EQ(captions, (std::vector<QString>{Q("A"), Q("B"), Q("C")}));
    EXPECT_EQ(d.Parts[Q("word/") + d.Relations[blips[1].attribute(Q("r:embed"))]],
              d.Parts[Q("word/") + d.Relations[blips[2].attribute(Q("r:embed"))]]);
}

// The signature block never stands alone on a page: it is kept with the last
// two blocks of the report (the last two rows of a table), and its lines with
// each other.
TEST_F(Word, SignatureIsKeptWithTheLastLines)
{
    const TInput in = Typical(btFamilyHouse);
    TResults results;
    Calculate(in, results);
    auto kept = [](const QDomElement& e) { return !Elements(e, Q("w:keepNext")).empty(); };
    const struct {
        TReportLines lines;
        std::vector<QString> keptTexts, looseTexts;  // body paragraphs or table rows ("a;b")
    } cases[] = {
        {{"#1 1. A", "prvi", "drugi", "= treći", "", "zadnji", ""}, {Q("treći"), Q("zadnji")}, {Q("prvi"), Q("drugi")}},
        // A short table is kept whole (the rule of the PDF's tables).
        {{"prvi", "|h;h", "|1;2", "|3;4", "|UKUPNO;7"}, {Q("prvi"), Q("h;h"), Q("1;2"), Q("3;4"), Q("UKUPNO;7")}, {}},
        {{}, {}, {}},
        // Before the appendices, not after them.
        {{"#1 9. B", "prvi", "zadnji", "#1 Prilog A. X", "redak"}, {Q("prvi"), Q("zadnji")}, {Q("redak")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lines.empty() ? "(none)" : c.lines.back());
        ExportToWord({c.lines, in, results, QImage(), PathUtf8("s.docx"), "K", {}});
        TDocx d(Path("s.docx"));
        std::map<QString, bool> keep;
        for (const QDomElement& p : d.Paragraphs()) keep[TextOf(p)] = kept(p);
        for (const QDomElement& t : d.Tables())
            for (const QDomElement& tr : Children(t, Q("w:tr"))) {
                QStringList cells;
                for (const QDomElement& tc : Children(tr, Q("w:tc"))) cells << TextOf(tc);
                keep[cells.join(u';')] = !Elements(tr, Q("w:keepNext")).empty();
            }
        for (const QString& text : c.keptTexts) EXPECT_TRUE(keep.at(text)) << text.toStdString();
        for (const QString& text : c.looseTexts) EXPECT_FALSE(keep.at(text)) << text.toStdString();

        // The two empty paragraphs (none when the block starts a page) and
        // every line of the block up to the place and date are kept with
        // the next; the place and date end the chain.
        std::vector<QDomElement> ps = d.Paragraphs();
        // The heading, not its contents entry.
        const auto appendix = std::find_if(ps.begin(), ps.end(), [](const QDomElement& p) {
            return TextOf(p).startsWith(Q("Prilog A.")) && Val(p, "w:pPr/w:pStyle") == u"Heading1";
        });
        if (appendix != ps.end()) {
            // Up to the paragraph after "Mjesto i datum:", as at the end of a report without appendices.
            const auto place = std::find_if(ps.begin(), appendix, [](const QDomElement& p) { return TextOf(p).startsWith(Q("Mjesto i datum:")); });
            ASSERT_NE(place, appendix);
            ps.erase(place + 2, ps.end());
        }
        const std::size_t n = ps.size();
        ASSERT_EQ(TextOf(ps[n - 10]), Q("Projektant:"));
        const bool ownPage = Val(ps[n - 10], "w:pPr/w:pageBreakBefore") == u"(present)";
        for (std::size_t i = ownPage ? n - 10 : n - 12; i < n - 2; ++i) EXPECT_TRUE(kept(ps[i])) << i;
        EXPECT_FALSE(kept(ps[n - 2]));
    }
}

// Each column of every table is at least as wide as its longest word set in
// Calibri's metric twin, so that no word (a run without blanks, "-0,30)"
// included) breaks; the table spans the text width and its layout is fixed.
TEST_F(Word, ColumnsLeaveTheLongestWordWhole)
{
    QFont font(Q("Carlito"));
    font.setPixelSize(200);
    const QFontMetricsF regular(font);
    font.setBold(true);
    const QFontMetricsF bold(font);
    auto wordTwips = [](const QFontMetricsF& m, const QString& text) {
        double widest = 0;
        for (const QString& word : text.split(u' ', Qt::SkipEmptyParts))
            widest = std::max(widest, m.horizontalAdvance(word) * 9.0 / 200.0 * 20.0);
        return widest;
    };
    const double textWidth = 11906 - 1134 - 1020;  // A4 less 2,0 and 1,8 cm, in twips

    TReportLines cpi = {"|Slučaj;Privjetreni zid D [kN/m];Zavjetreni zid E [kN/m];Krov ploha 1 [kN/m];Krov ploha 2 [kN/m]",
                        "|W1 - odizanje krova (cpe,min, cpi = 0,20);0,487;-0,571;-0,731;-0,325",
                        "|W2 - pritisak na krov (cpe,max, cpi = -0,30);0,893;-0,165;-0,325;0,406"};
    for (int type : {-1, int(btFamilyHouse), int(btMultiStorey), int(btHall)}) {
        SCOPED_TRACE(type);
        const TInput in = Typical(type < 0 ? btHall : type);
        TResults results;
        TReportLines lines;
        Calculate(in, results, &lines);
        ExportToWord({type < 0 ? cpi : lines, in, results, QImage(), PathUtf8("w.docx"), "K", {}});
        TDocx d(Path("w.docx"));
        for (const QDomElement& table : d.Tables()) {
            std::vector<double> grid;
            double sum = 0;
            for (const QDomElement& g : Children(table.firstChildElement(Q("w:tblGrid")), Q("w:gridCol"))) {
                grid.push_back(g.attribute(Q("w:w")).toDouble());
                sum += grid.back();
            }
            EXPECT_EQ(sum, textWidth);
            EXPECT_EQ(table.firstChildElement(Q("w:tblPr")).firstChildElement(Q("w:tblLayout")).attribute(Q("w:type")),
                      Q("fixed"));
            for (const QDomElement& tr : Children(table, Q("w:tr"))) {
                const std::vector<QDomElement> cells = Children(tr, Q("w:tc"));
                for (std::size_t c = 0; c < cells.size() && c < grid.size(); ++c) {
                    const QString text = TextOf(cells[c]);
                    const double word = wordTwips(RowBold(tr) ? bold : regular, text);
                    EXPECT_GE(grid[c], word + 2 * 60) << text.toStdString();
                }
            }
        }
    }
}

// The page rules in the XML: no row splits across pages, the header row and
// the text that introduces a table or a figure stay with what follows, a
// figure with its caption; exponents are raised runs, no caret left; the
// footer counts "N / M"; each figure has its SVG form beside the PNG.
TEST_F(Word, PageRulesExponentsAndFooter)
{
    const TInput in = Typical(btFamilyHouse);
    TResults results;
    Calculate(in, results);
    const TReportLines lines{"#1 1. A",           "Slojevi:",  "|Sloj;d [m]", "|Beton;0,20", "uvod",
                             "",                  "|a;b",      "|1;2",        "= kr = 0,19 {dot} (z0 / 0,05)^0,07",
                             "= T1 = H^(3/4)",   "10^-6 1/K", "Visina 6379,36 kN.", "@img:snow|Snijeg",
                             "kraj"};
    ExportToWord({lines, in, results, QImage(), PathUtf8("k.docx"), "K", {}});
    TDocx d(Path("k.docx"));

    for (const QDomElement& tr : Elements(d.Body, Q("w:tr")))
        EXPECT_FALSE(tr.firstChildElement(Q("w:trPr")).firstChildElement(Q("w:cantSplit")).isNull());
    auto kept = [](const QDomElement& e) { return !e.firstChildElement(Q("w:pPr")).firstChildElement(Q("w:keepNext")).isNull(); };
    const std::vector<QDomElement> blocks = d.Blocks();
    int leadIns = 0, figures = 0;
    for (std::size_t i = 0; i + 1 < blocks.size(); ++i) {
        const QString text = TextOf(blocks[i]);
        // The lead-in, the table's number and title, the table.
        if (i + 2 < blocks.size() && blocks[i + 2].tagName() == u"w:tbl" && (text == u"Slojevi:" || text == u"uvod")) {
            EXPECT_TRUE(kept(blocks[i])) << text.toStdString();
            EXPECT_TRUE(TextOf(blocks[i + 1]).startsWith(Q("Tablica 1.")));
            EXPECT_TRUE(kept(blocks[i + 1]));
            ++leadIns;
        }
        if (!Elements(blocks[i], Q("w:drawing")).empty()) {
            EXPECT_TRUE(kept(blocks[i]));
            EXPECT_EQ(TextOf(blocks[i + 1]), Q("Snijeg"));
            ++figures;
        }
    }
    EXPECT_EQ(leadIns, 2);
    EXPECT_EQ(figures, 1);
    for (const QDomElement& t : d.Tables()) {
        const std::vector<QDomElement> rows = Children(t, Q("w:tr"));
        EXPECT_FALSE(Elements(rows.front(), Q("w:keepNext")).empty());
    }

    std::vector<QString> raised;
    for (const QDomElement& r : Elements(d.Body, Q("w:r")))
        if (Val(r, "w:rPr/w:vertAlign") == u"superscript") raised.push_back(TextOf(r));
    EXPECT_EQ(raised, (std::vector<QString>{Q("0,07"), Q("3/4"), Q("-6")}));
    QString all;
    for (const QDomElement& t : Elements(d.Body, Q("w:t"))) all += t.text();
    EXPECT_FALSE(all.contains(u'^'));
    EXPECT_TRUE(all.contains(Q("6379,36\u00A0kN."))) << "number and unit bound";
    EXPECT_TRUE(all.contains(Q("10-6\u00A01/K")));

    const QDomDocument footer = ParseXml(d.Parts[Q("word/footer1.xml")], Q("footer"));
    QString instructions;
    for (const QDomElement& i : Elements(footer.documentElement(), Q("w:instrText"))) instructions += i.text();
    EXPECT_EQ(instructions.simplified(), Q("PAGE NUMPAGES"));
    // M as saved is the count of the report's own layout.
    const int count = LayOutReport(lines, in, QImage(), "K").Count;
    EXPECT_TRUE(TextOf(footer.documentElement()).endsWith(Q(" / ") + QString::number(count)));

    const std::vector<QDomElement> svg = Elements(d.Body, Q("asvg:svgBlip"));
    ASSERT_EQ(svg.size(), 1u);
    const QString target = d.Relations[svg[0].attribute(Q("r:embed"))];
    EXPECT_TRUE(target.endsWith(Q(".svg")));
    EXPECT_TRUE(d.Parts[Q("word/") + target].contains("<svg"));
}

// The Word file as a reader that does not update fields shows it: converted
// with LibreOffice, the contents give the pages the headings are on, and
// every page ends with "N / M". The three typical buildings and a tower of
// 40 storeys, in one conversion.
TEST_F(Word, ContentsPageNumbersAsAReaderShowsThem)
{
    const QString soffice = QStandardPaths::findExecutable(Q("soffice"));
    if (soffice.isEmpty()) {
        if (!qEnvironmentVariableIsEmpty("CI")) FAIL() << "soffice (libreoffice-writer-nogui) is missing";
        GTEST_SKIP() << "soffice not installed";
    }
    QStringList files;
    std::vector<TReportLines> reports;
    for (int type : {int(btFamilyHouse), int(btMultiStorey), int(btHall), -1}) {
        TInput in = Typical(type < 0 ? btMultiStorey : type);
        if (type < 0) in.nFloors = 40;
        TResults results;
        TReportLines lines;
        Calculate(in, results, &lines);
        const QString file = Dir.filePath(QStringLiteral("r%1.docx").arg(files.size()));
        ExportToWord({lines, in, results, ReportLogo(), file.toStdString(), "Korvanta Analyzer", {}});
        files << file;
        reports.push_back(lines);
    }
    QProcess convert;
    convert.setWorkingDirectory(Dir.path());
    // Its own profile, so that a running office or a locked profile does not interfere.
    convert.start(soffice, QStringList{Q("-env:UserInstallation=file://") + Dir.path() + Q("/profile"), Q("--headless"),
                                       Q("--convert-to"), Q("pdf"), Q("--outdir"), Dir.path()} + files);
    ASSERT_TRUE(convert.waitForFinished(300000));
    for (std::size_t f = 0; f < reports.size(); ++f) {
        SCOPED_TRACE(f);
        const QString pdf = QString(files[static_cast<qsizetype>(f)]).replace(Q(".docx"), Q(".pdf"));
        ASSERT_TRUE(QFile::exists(pdf));
        auto tool = [](const QString& program, const QStringList& args) {
            QProcess p;
            p.start(program, args);
            p.waitForFinished(60000);
            return QString::fromUtf8(p.readAllStandardOutput());
        };
        const int count = tool(Q("pdfinfo"), {pdf}).section(Q("Pages:"), 1).section(u'\n', 0, 0).trimmed().toInt();
        ASSERT_GT(count, 5);
        std::vector<QString> pages;
        for (int p = 1; p <= count; ++p) {
            const QString n = QString::number(p);
            pages.push_back(tool(Q("pdftotext"), {Q("-layout"), Q("-f"), n, Q("-l"), n, pdf, Q("-")}));
            EXPECT_TRUE(p == 1 || pages.back().trimmed().endsWith(QStringLiteral("%1 / %2").arg(p).arg(count))) << p;
        }
        // Each heading: its contents entry's number (after the dotted
        // leader) is the page it is on, the first from the contents on.
        std::size_t page = 2;
        for (const TReportBlock& b : ParseReport(reports[f])) {
            if (b.Kind != TBlockKind::Heading) continue;
            const QString text = Typeset(b.Text).simplified();
            const QRegularExpression entry(QRegularExpression::escape(text) + Q("[ .]*(\\d+)\\s*$"),
                                           QRegularExpression::MultilineOption);
            int listed = 0;
            for (int p = 1; p < 3 && !listed; ++p) {
                const QRegularExpressionMatch m = entry.match(pages[static_cast<std::size_t>(p)].replace(QChar(0xA0), u' '));
                if (m.hasMatch()) listed = m.captured(1).toInt();
            }
            ASSERT_GT(listed, 0) << "not in the contents: " << b.Text;
            while (page < pages.size() && !pages[page].simplified().contains(text)) ++page;
            ASSERT_LT(page, pages.size()) << "not in the body: " << b.Text;
            EXPECT_EQ(listed, static_cast<int>(page) + 1) << b.Text;
        }
    }
}
