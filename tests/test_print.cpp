// The paginated report, read back from the PDF with poppler-utils
// (pdftotext, pdffonts, pdfimages, pdfinfo) as a reader sees it, and the
// line breaking and pagination beneath it on made-up units.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QDate>
#include <QDir>
#include <QGuiApplication>
#include <QPdfWriter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <algorithm>
#include <array>
#include <set>

#include "calc/appendix.h"
#include "calc/blocks.h"
#include "calc/calculate.h"
#include "calc/defaults.h"
#include "calc/reportframe.h"
#include "calc/version.h"
#include "draw/draw.h"
#include "print/flow.h"
#include "print/layout.h"
#include "tests/qt_environment.h"

using namespace kv;
using namespace kv::print;

namespace {

QString Q(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

// Standard output of a poppler tool.
QString Tool(const QString& program, const QStringList& args)
{
    QProcess p;
    p.start(program, args);
    EXPECT_TRUE(p.waitForFinished(60000)) << program.toStdString();
    EXPECT_EQ(p.exitCode(), 0) << program.toStdString() << " " << args.join(u' ').toStdString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

// A name no report text holds, with the characters that break markup,
// command lines and cell splitting.
constexpr std::string_view kOddName = "Kuća <A&B> \"Š\" {alpha};1";

// One typical building's report as a PDF, with each page's text as
// `pdftotext -layout` gives it, blanks collapsed.
struct TPrinted {
    TInput Input;
    TReportLines Lines;
    QString Path;
    std::vector<QString> Pages;  // [0] is page 1, the title page

    int Count() const { return static_cast<int>(Pages.size()); }
};

// The page (0-based) that carries the signature block, -1 none.
int SignaturePage(const TPrinted& d)
{
    for (std::size_t p = 0; p < d.Pages.size(); ++p)
        if (d.Pages[p].contains(QStringLiteral("Mjesto i datum: "))) return static_cast<int>(p);
    return -1;
}

class Print : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        Dir = new QTemporaryDir;
        SetDecimalSeparator(',');
        for (int type = 0; type < 3; ++type) {
            TPrinted& d = Docs[static_cast<std::size_t>(type)];
            ApplyBuildingDefaults(d.Input, type);
            if (type == btHall) d.Input.ProjectName = std::string(kOddName);
            if (type == btMultiStorey) {  // a submission's identification
                d.Input.Designer = "Projektni biro Žirje d.o.o.";
                d.Input.Location = "Zagreb";
                d.Input.Investor = "Grad Zagreb";
                d.Input.Engineer = "Ivana Kovač, dipl. ing. građ., ovl. br. G 1234";
                d.Input.ProjectNo = "T.D. 42/2026";  // typed with its prefix: the header adds none
                d.Input.Phase = "Glavni projekt";
                d.Input.Zop = "ZOP-17/2026";
                d.Input.Folder = "Mapa 3 - Proračun konstrukcije";
                d.Input.Discipline = std::string(kDefaultDiscipline);
                d.Input.FirmSeat = "Split, Obala 5, OIB 12345678903";
                d.Input.Director = "Marko Marić, dipl. ing. građ.";
                d.Input.IssuePlace = "Split";
                d.Input.IssueDate = "7.3.2026";
            }
            TResults results;
            Calculate(d.Input, results, &d.Lines);
            d.Path = Dir->filePath(QStringLiteral("r%1.pdf").arg(type));
            ExportToPdf({d.Lines, d.Input, results, Logo(), d.Path.toStdString(), kProgramTitle, {}});
            const int pages = Tool(QStringLiteral("pdfinfo"), {d.Path})
                                  .section(QStringLiteral("Pages:"), 1)
                                  .section(u'\n', 0, 0)
                                  .trimmed()
                                  .toInt();
            for (int p = 1; p <= pages; ++p) {
                const QString n = QString::number(p);
                d.Pages.push_back(
                    Tool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), QStringLiteral("-f"), n,
                                                      QStringLiteral("-l"), n, d.Path, QStringLiteral("-")})
                        .simplified());
            }
        }
    }
    static void TearDownTestSuite()
    {
        delete Dir;
        Dir = nullptr;
    }
    // A stand-in logo of the built-in one's size.
    static QImage Logo()
    {
        QImage logo(800, 210, QImage::Format_RGB32);
        logo.fill(QColor(18, 38, 74));
        return logo;
    }

    static inline QTemporaryDir* Dir = nullptr;
    static inline std::array<TPrinted, 3> Docs;
};

std::vector<TReportBlock> Headings(const TReportLines& lines)
{
    std::vector<TReportBlock> headings;
    for (TReportBlock& b : ParseReport(lines))
        if (b.Kind == TBlockKind::Heading) headings.push_back(std::move(b));
    return headings;
}

TEST_F(Print, HeadingsInOrderOnThePagesTheContentsGive)
{
    for (const TPrinted& d : Docs) {
        SCOPED_TRACE(d.Path.toStdString());
        ASSERT_GE(d.Count(), 4);
        EXPECT_TRUE(d.Pages[1].startsWith(Q(ReportHeaderText(d.Input.ProjectName, kProgramTitle, d.Input.ProjectNo)).simplified() + u' ' +
                                          Q(kContentsTitle)))
            << d.Pages[1].left(200).toStdString();

        // The contents from page 2 on: every heading in order, followed by its
        // page number (the dotted leader is a drawn line, not text).
        const std::vector<TReportBlock> headings = Headings(d.Lines);
        ASSERT_GT(headings.size(), 9u);
        std::vector<int> listed;
        std::size_t page = 1;
        qsizetype at = 0;
        for (const TReportBlock& h : headings) {
            const QString text = Q(TypesetText(h.Text)).simplified();
            while (page < d.Pages.size() && d.Pages[page].indexOf(text, at) < 0) ++page, at = 0;
            ASSERT_LT(page, d.Pages.size()) << "not in the contents: " << h.Text;
            at = d.Pages[page].indexOf(text, at) + text.size();
            const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("^ (\\d+)\\b")).match(d.Pages[page].mid(at));
            ASSERT_TRUE(m.hasMatch()) << "no page number after " << h.Text;
            listed.push_back(m.captured(1).toInt());
        }

        // The body from the page after the contents: each heading on the page
        // the contents give, never the last line of its page.
        ++page;
        at = 0;
        for (std::size_t i = 0; i < headings.size(); ++i) {
            const QString text = Q(TypesetText(headings[i].Text)).simplified();
            while (page < d.Pages.size() && d.Pages[page].indexOf(text, at) < 0) ++page, at = 0;
            ASSERT_LT(page, d.Pages.size()) << "not in the body: " << headings[i].Text;
            at = d.Pages[page].indexOf(text, at) + text.size();
            EXPECT_EQ(listed[i], static_cast<int>(page) + 1) << headings[i].Text;
            const QString folio = QStringLiteral(" %1 / %2").arg(page + 1).arg(d.Count());
            EXPECT_GT(d.Pages[page].size() - at, folio.size()) << "ends its page: " << headings[i].Text;
        }
    }
}

TEST_F(Print, EveryPageAfterTheTitleHasTheHeaderAndItsNumber)
{
    for (const TPrinted& d : Docs) {
        SCOPED_TRACE(d.Path.toStdString());
        const QString header = Q(ReportHeaderText(d.Input.ProjectName, kProgramTitle, d.Input.ProjectNo)).simplified();
        EXPECT_FALSE(d.Pages[0].contains(header));
        EXPECT_FALSE(d.Pages[0].endsWith(QStringLiteral("1 / %1").arg(d.Count())));
        for (int p = 2; p <= d.Count(); ++p) {
            const QString& text = d.Pages[static_cast<std::size_t>(p - 1)];
            EXPECT_TRUE(text.startsWith(header)) << p;
            EXPECT_TRUE(text.endsWith(QStringLiteral(" %1 / %2").arg(p).arg(d.Count()))) << p;
        }
    }
}

TEST_F(Print, EveryWordOfEveryTableCellIsPrintedWhole)
{
    for (const TPrinted& d : Docs) {
        SCOPED_TRACE(d.Path.toStdString());
        std::set<QString> printed;
        for (std::size_t p = 2; p < d.Pages.size(); ++p)
            for (const QString& word : d.Pages[p].split(u' ')) printed.insert(word);
        int words = 0;
        for (const TReportBlock& b : ParseReport(d.Lines))
            for (const TTableRow& row : b.Rows)
                for (const std::string& cell : row.Cells)
                    for (const QString& word : Q(TypesetText(cell)).split(u' ', Qt::SkipEmptyParts)) {
                        ++words;
                        EXPECT_TRUE(printed.count(word)) << "missing or broken: " << word.toStdString();
                    }
        EXPECT_GT(words, 300);
        // The title page's data table likewise (a long label wraps in its cell).
        for (const auto& [label, value] : ReportTitleRows(d.Input, "", kProgramTitle)) {
            EXPECT_TRUE(d.Pages[0].contains(Q(label) + u' ' + Q(value).simplified()) ||
                        (d.Pages[0].contains(Q(label).section(u' ', 0, 1)) && d.Pages[0].contains(Q(value).simplified())))
                << label << " " << value;
        }
    }
}

// The identification on the title page in the regulation's order (the
// fields entered and the required ones), the revision record after it, the
// signatures, and the running header with one "T.D.".
TEST_F(Print, IdentificationOnTitlePageRevisionsSignatureAndHeader)
{
    const TPrinted& d = Docs[btMultiStorey];
    const QString title = d.Pages[0];
    qsizetype at = -1;
    for (const char* row : {"Investitor Grad Zagreb", "Lokacija Zagreb", "Zajednička oznaka projekta (ZOP) ZOP-17/2026",
                            "Projektant (tvrtka) Projektni biro Žirje d.o.o.",
                            "Sjedište i OIB tvrtke Split, Obala 5, OIB 12345678903",
                            "Strukovna odrednica Građevinski projekt", "Razina razrade Glavni projekt",
                            "Broj projekta (T.D.) T.D. 42/2026", "Broj i naziv mape Mapa 3 - Proračun konstrukcije",
                            "Ivana Kovač, dipl. ing. građ., ovl. br. G 1234",
                            "Direktor (odgovorna osoba tvrtke) Marko Marić, dipl. ing. građ.",
                            "Mjesto i datum izdavanja Split, 7. 3. 2026."}) {
        const qsizetype found = title.indexOf(Q(row));
        EXPECT_GT(found, at) << row << " in its place";
        at = std::max(at, found);
    }
    // Room for the two signatures and the stamps under the table.
    EXPECT_TRUE(title.contains(QStringLiteral("(potpis i pečat)")));
    EXPECT_TRUE(title.contains(QStringLiteral("(potpis i pečat tvrtke)")));
    // A project without the identification keeps the required rows, empty.
    const QString house = Docs[btFamilyHouse].Pages[0];
    EXPECT_FALSE(house.contains(QStringLiteral("Investitor")));
    for (const char* required : {"Zajednička oznaka projekta (ZOP)", "Broj projekta (T.D.)", "Mjesto i datum izdavanja"})
        EXPECT_TRUE(house.contains(Q(required))) << required;

    EXPECT_TRUE(d.Pages[1].contains(QStringLiteral("| T.D. 42/2026 |")));
    for (const QString& page : d.Pages) EXPECT_FALSE(page.contains(QStringLiteral("T.D. T.D.")));

    const QString last = d.Pages[static_cast<std::size_t>(SignaturePage(d))];
    EXPECT_TRUE(last.contains(QStringLiteral("Projektant: Ivana Kovač, dipl. ing. građ., ovl. br. G 1234")))
        << last.toStdString();
    EXPECT_TRUE(last.contains(QStringLiteral("Direktor: Marko Marić, dipl. ing. građ.")));
    EXPECT_TRUE(last.contains(QStringLiteral("Mjesto i datum: Split, 7. 3. 2026."))) << last.toStdString();
    // Without a typed date: today's, as the report writes dates.
    const QString today = QString::fromStdString(TodayReportDate());
    EXPECT_TRUE(today.contains(QRegularExpression(QStringLiteral("^\\d{1,2}\\. \\d{1,2}\\. \\d{4}\\.$"))));
    const TPrinted& house2 = Docs[btFamilyHouse];
    EXPECT_TRUE(house2.Pages[static_cast<std::size_t>(SignaturePage(house2))].contains(
        QStringLiteral("Mjesto i datum: ") + today));
}

// The revision record on the page after the title, before the contents;
// none without revisions.
TEST_F(Print, RevisionRecordFollowsTheTitlePage)
{
    TInput in = Docs[btMultiStorey].Input;
    in.Revisions = {{"R0", "15. 1. 2026.", "Prvo izdanje"},
                    {"R1", "7. 3. 2026.", "Promijenjena kategorija terena i nagib krova"}};
    const QString path = Dir->filePath(QStringLiteral("revisions.pdf"));
    TResults results;
    ExportToPdf({Docs[btMultiStorey].Lines, in, results, Logo(), path.toStdString(), kProgramTitle, {}});
    auto page = [&](int n) {
        const QString p = QString::number(n);
        return Tool(QStringLiteral("pdftotext"),
                    {QStringLiteral("-layout"), QStringLiteral("-f"), p, QStringLiteral("-l"), p, path, QStringLiteral("-")})
            .simplified();
    };
    EXPECT_TRUE(page(2).contains(QStringLiteral("Evidencija revizija Oznaka Datum Opis izmjene R0 15. 1. 2026. "
                                                "Prvo izdanje R1 7. 3. 2026. Promijenjena kategorija terena")))
        << page(2).toStdString();
    EXPECT_TRUE(page(3).contains(Q(kContentsTitle) + u' '));
    EXPECT_EQ(LayOutReport(Docs[btMultiStorey].Lines, in, Logo(), kProgramTitle).ContentsFirst, 2);
    for (const TPrinted& d : Docs) EXPECT_FALSE(d.Pages[1].contains(QStringLiteral("Evidencija revizija")));
}

TEST_F(Print, FiguresAreVectorsWithReadableLabelsAndFontsAreEmbedded)
{
    for (const TPrinted& d : Docs) {
        SCOPED_TRACE(d.Path.toStdString());
        // pdfimages lists the logo alone, though every report has figures.
        const QStringList images =
            Tool(QStringLiteral("pdfimages"), {QStringLiteral("-list"), d.Path}).split(u'\n', Qt::SkipEmptyParts).mid(2);
        ASSERT_EQ(images.size(), 1) << images.join(u'\n').toStdString();
        EXPECT_TRUE(images[0].simplified().startsWith(QStringLiteral("1 0 image 800 210"))) << images[0].toStdString();
        EXPECT_TRUE(std::count_if(d.Lines.begin(), d.Lines.end(), [](const std::string& l) { return l.starts_with("@img:"); }) >= 5);
        EXPECT_TRUE(d.Pages[2].contains(QStringLiteral("poprečni presjek"))) << "the first figure's title, as text";

        const QStringList fonts =
            Tool(QStringLiteral("pdffonts"), {d.Path}).split(u'\n', Qt::SkipEmptyParts).mid(2);
        ASSERT_GE(fonts.size(), 3);
        const QRegularExpression embedded(QStringLiteral(" yes (yes|no) (yes|no) +\\d+ +\\d+$"));
        for (const QString& font : fonts) EXPECT_TRUE(embedded.match(font.simplified()).hasMatch()) << font.toStdString();

        // No word smaller than 6 pt: a text line of Liberation Sans is 1,117
        // font sizes tall (ascent 0,905 + descent 0,212), as wide when it
        // reads upward (its words then share their left edge).
        const QString layout =
            Tool(QStringLiteral("pdftotext"), {QStringLiteral("-bbox-layout"), d.Path, QStringLiteral("-")});
        const QRegularExpression word(
            QStringLiteral("<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)<"));
        double smallest = 100;
        QString which;
        for (const QString& line : layout.split(QStringLiteral("</line>"))) {
            std::vector<QRegularExpressionMatch> words;
            for (const QRegularExpressionMatch& m : word.globalMatch(line)) words.push_back(m);
            const bool upward = words.size() > 1 && std::all_of(words.begin(), words.end(), [&](const auto& m) {
                return std::abs(m.captured(1).toDouble() - words[0].captured(1).toDouble()) < 0.5;
            });
            for (const QRegularExpressionMatch& m : words) {
                const double size = (upward ? m.captured(3).toDouble() - m.captured(1).toDouble()
                                            : m.captured(4).toDouble() - m.captured(2).toDouble()) /
                                    1.117;
                if (size < smallest) smallest = size, which = m.captured(5);
            }
        }
        EXPECT_GE(smallest, 5.95) << which.toStdString();
    }
}

// The signature block closes the report proper: on the page of its last
// lines, after them; the appendices follow from the next page on.
TEST_F(Print, SignatureFollowsTheLastReportTextBeforeTheAppendices)
{
    for (const TPrinted& d : Docs) {
        SCOPED_TRACE(d.Path.toStdString());
        const int page = SignaturePage(d);
        ASSERT_GE(page, 0);
        const QString& last = d.Pages[static_cast<std::size_t>(page)];
        const qsizetype signature = last.indexOf(QStringLiteral("Projektant: "));
        EXPECT_GT(last.indexOf(QStringLiteral("______________________________ Mjesto i datum: ")), signature);
        const std::vector<TReportBlock> blocks = ParseReport(d.Lines);
        const std::size_t appendices = AppendicesFrom(blocks);
        ASSERT_LT(appendices, blocks.size()) << "the report has its appendices";
        const QString appendix = Q(TypesetText(blocks[appendices].Text));
        EXPECT_FALSE(last.contains(appendix));
        ASSERT_LT(static_cast<std::size_t>(page) + 1, d.Pages.size());
        EXPECT_TRUE(d.Pages[static_cast<std::size_t>(page) + 1].contains(appendix)) << appendix.toStdString();
        auto text = std::find_if(std::make_reverse_iterator(blocks.begin() + static_cast<std::ptrdiff_t>(appendices)),
                                 blocks.rend(), [](const TReportBlock& b) { return !b.Text.empty(); });
        ASSERT_NE(text, blocks.rend());
        const QString lastWord = Q(TypesetText(text->Text)).split(u' ', Qt::SkipEmptyParts).back();
        const qsizetype at = last.indexOf(lastWord);
        EXPECT_GE(at, 0) << lastWord.toStdString();
        EXPECT_LT(at, signature);
    }
}

TEST_F(Print, ProjectNamePrintsAsTypedOnTheTitleInTheHeaderAndTheMetadata)
{
    const TPrinted& d = Docs[btHall];
    EXPECT_TRUE(d.Pages[0].contains(Q(kOddName))) << d.Pages[0].toStdString();
    EXPECT_TRUE(d.Pages[0].contains(QStringLiteral("Građevina ") + Q(kOddName)));
    EXPECT_TRUE(d.Pages[0].contains(Q(kReportTitle)));
    EXPECT_TRUE(d.Pages[0].contains(Q(OptionText(btHall))));
    EXPECT_TRUE(d.Pages.back().startsWith(Q(kOddName) + QStringLiteral(" | Analiza opterećenja |")));
    const QString info = Tool(QStringLiteral("pdfinfo"), {d.Path});
    auto field = [&](const char* name) {
        return info.section(QString::fromUtf8(name) + u':', 1).section(u'\n', 0, 0).trimmed();
    };
    EXPECT_EQ(field("Title"), Q(kOddName) + QStringLiteral(" – Analiza opterećenja"));
    EXPECT_EQ(field("Creator"), Q(kProgramTitle));
    EXPECT_TRUE(info.contains(QStringLiteral("(A4)"))) << info.toStdString();
}

TEST_F(Print, ExportWritesWholeOrNothing)
{
    const TPrinted& d = Docs[btFamilyHouse];
    TResults results;
    Calculate(d.Input, results);
    QTemporaryDir dir;
    auto path = [&](const char* name) { return dir.filePath(QString::fromUtf8(name)).toStdString(); };

    // A target that cannot be written (an existing folder) fails with a
    // message naming the file and leaves nothing behind; a missing folder too.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("zauzeto.pdf")));
    try {
        ExportToPdf({{"#1 1. Naslov"}, d.Input, results, QImage(), path("zauzeto.pdf"), "K", {}});
        ADD_FAILURE() << "no error";
    } catch (const TKvError& e) {
        EXPECT_EQ(std::string(e.what()), "Datoteka \"" + path("zauzeto.pdf") + "\" ne može se spremiti: to je mapa.");
    }
    EXPECT_THROW(ExportToPdf({{"#1 1. Naslov"}, d.Input, results, QImage(), path("nema/r.pdf"), "K", {}}), TKvError);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList{QStringLiteral("zauzeto.pdf")});

    // An existing PDF is replaced whole; progress is reported.
    std::vector<std::string> progress;
    ExportToPdf({{"#1 1. Prvi"}, d.Input, results, QImage(), path("r.pdf"), "K", {}});
    ExportToPdf({{"#1 2. Drugi"}, d.Input, results, QImage(), path("r.pdf"), "K",
                [&](const std::string& text) { progress.push_back(text); }});
    const QString text = Tool(QStringLiteral("pdftotext"), {QString::fromStdString(path("r.pdf")), QStringLiteral("-")});
    EXPECT_TRUE(text.contains(QStringLiteral("2. Drugi")));
    EXPECT_FALSE(text.contains(QStringLiteral("1. Prvi")));
    EXPECT_FALSE(progress.empty());
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("r.pdf")});
}

// The outline has every heading on its page, each contents entry links to
// that page, and the information names the author, the subject and the
// language.
TEST_F(Print, BookmarksLinksAndInformation)
{
    for (const TPrinted& d : Docs) {
        SCOPED_TRACE(d.Path.toStdString());
        const QString xml = Tool(QStringLiteral("pdftohtml"), {QStringLiteral("-xml"), QStringLiteral("-i"),
                                                             QStringLiteral("-stdout"), d.Path});
        std::vector<std::pair<QString, int>> outline;
        for (const QRegularExpressionMatch& m :
             QRegularExpression(QStringLiteral("<item page=\"(\\d+)\">([^<]*)</item>")).globalMatch(xml))
            outline.emplace_back(m.captured(2).replace(QStringLiteral("&amp;"), QStringLiteral("&")), m.captured(1).toInt());
        const std::vector<TReportBlock> headings = Headings(d.Lines);
        ASSERT_EQ(outline.size(), headings.size());
        std::size_t page = 2;
        for (std::size_t i = 0; i < headings.size(); ++i) {
            const QString text = Q(TypesetText(headings[i].Text)).simplified();
            EXPECT_EQ(outline[i].first.simplified(), text);
            while (page < d.Pages.size() && !d.Pages[page].contains(text)) ++page;
            EXPECT_EQ(outline[i].second, static_cast<int>(page) + 1) << headings[i].Text;
        }
        // Each page number of the contents is a link to its page.
        int links = 0;
        for (const QRegularExpressionMatch& m :
             QRegularExpression(QStringLiteral("<a href=\"[^\"#]*#(\\d+)\">(?:<b>)?(\\d+)(?:</b>)?</a></text>")).globalMatch(xml)) {
            EXPECT_EQ(m.captured(1), m.captured(2));
            ++links;
        }
        EXPECT_EQ(links, static_cast<int>(headings.size()));

        const QString info = Tool(QStringLiteral("pdfinfo"), {d.Path});
        EXPECT_TRUE(info.contains(QStringLiteral("Subject:         Analiza opterećenja – ") +
                                  Q(OptionText(static_cast<TBuildingType>(d.Input.BuildType)))))
            << info.toStdString();
        EXPECT_EQ(info.contains(QStringLiteral("Author:          Projektni biro Žirje d.o.o.")),
                  d.Input.BuildType == btMultiStorey);
        EXPECT_TRUE(Tool(QStringLiteral("qpdf"), {QStringLiteral("--json"), QStringLiteral("--json-key=qpdf"), d.Path})
                        .contains(QStringLiteral("\"/Lang\": \"u:hr\"")));
    }
}

// No caret is left of an exponent, a number never ends a line whose next
// line starts with its unit, and no page but the title, the contents, the
// last and a page before a chapter heading (or before figures only) is more
// than a quarter empty.
TEST_F(Print, ExponentsUnitsAndFilledPages)
{
    const QRegularExpression unitFirst(QStringLiteral("^(kN|kNm|kPa|m|mm|cm|m²|m³|kN/m|kN/m²|kN/m³|s|Hz|°|°C|1/K|%)([ .,;:)]|$)"));
    for (const TPrinted& d : Docs) {
        SCOPED_TRACE(d.Path.toStdString());
        for (const QString& page : d.Pages) EXPECT_FALSE(page.contains(u'^')) << page.toStdString();
        const QStringList lines = Tool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), d.Path, QStringLiteral("-")})
                                      .split(u'\n');
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const QString before = lines[i - 1].trimmed(), after = lines[i].trimmed();
            EXPECT_FALSE(!before.isEmpty() && before.back().isDigit() && unitFirst.match(after).hasMatch())
                << before.toStdString() << " / " << after.toStdString();
        }

        const QString bbox = Tool(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), d.Path, QStringLiteral("-")});
        const QStringList pages = bbox.split(QStringLiteral("<page ")).mid(1);
        ASSERT_EQ(pages.size(), d.Count());
        std::vector<QString> chapters;
        for (const TReportBlock& h : Headings(d.Lines))
            if (h.Level == 1) chapters.push_back(Q(TypesetText(h.Text)).simplified());
        const QRegularExpression word(QStringLiteral("yMin=\"([\\d.]+)\" xMax=\"[\\d.]+\" yMax=\"([\\d.]+)\""));
        // Text a page could hold: the paragraphs' first words.
        std::vector<QString> texts;
        for (const TReportBlock& b : ParseReport(d.Lines))
            if (b.Kind == TBlockKind::Paragraph || b.Kind == TBlockKind::Formula)
                texts.push_back(Q(TypesetText(b.Text)).simplified().left(20));
        // No page holds only its header and number (the empty line after a
        // table that filled the last page once started a page of its own).
        for (int p = 1; p < d.Count(); ++p) {
            bool body = false;
            for (const QRegularExpressionMatch& m : word.globalMatch(pages[p]))
                body = body || (m.captured(1).toDouble() > kBodyTop && m.captured(2).toDouble() < kBodyBottom);
            EXPECT_TRUE(body) << "page " << p + 1 << " is empty";
        }
        for (int p = 2; p + 1 < d.Count(); ++p) {
            // Exempt: a page before a chapter heading, or before a page of
            // figures only (nothing after them could fill it).
            const QString& next = d.Pages[static_cast<std::size_t>(p + 1)];
            if (std::any_of(chapters.begin(), chapters.end(), [&](const QString& c) { return next.contains(c); })) continue;
            if (std::none_of(texts.begin(), texts.end(), [&](const QString& t) { return next.contains(t); })) continue;
            double bottom = kBodyTop;
            for (const QRegularExpressionMatch& m : word.globalMatch(pages[p]))
                if (m.captured(1).toDouble() > kBodyTop && m.captured(2).toDouble() < kBodyBottom)
                    bottom = std::max(bottom, m.captured(2).toDouble());
            EXPECT_LE((kBodyBottom - bottom) / (kBodyBottom - kBodyTop), 0.25) << "page " << p + 1;
        }
    }
}

// --- Line breaking and pagination --------------------------------------------

class Flow : public ::testing::Test {
protected:
    QByteArray Pdf;
    QBuffer Buffer{&Pdf};
    std::unique_ptr<QPdfWriter> Writer;
    std::unique_ptr<TFonts> Fonts;
    void SetUp() override
    {
        Buffer.open(QIODevice::WriteOnly);
        Writer = std::make_unique<QPdfWriter>(&Buffer);
        Fonts = std::make_unique<TFonts>(*Writer);
    }
};

TEST_F(Flow, LinesBreakAtBlanksAndInsideAWordOnlyWhenItIsWiderThanALine)
{
    const double cpi = Fonts->Width(fTable, QStringLiteral("cpi = -0,30"));
    const double x = Fonts->Width(fTable, QStringLiteral("x"));
    struct TCase {
        const char* Text;
        double Width;
        std::vector<const char*> Lines;
    };
    const TCase cases[] = {
        {"cpi = -0,30", cpi + 1, {"cpi = -0,30"}},
        {"cpi = -0,30", cpi - 1, {"cpi =", "-0,30"}},
        {"cpi = -0,30", 1, {"c", "p", "i", "=", "-", "0", ",", "3", "0"}},
        {"a;  b", 1000, {"a;  b"}},                // runs of blanks kept inside a line
        {"  a  ", 1000, {"a"}},                    // none at the ends
        {"", 1000, {""}},
        {"xxxxxxx", 3 * x + 0.01, {"xxx", "xxx", "x"}},
        {"ab xxxxxxx", 3 * x + 0.01, {"ab", "xxx", "xxx", "x"}},
    };
    for (const TCase& c : cases) {
        std::vector<QString> expected;
        for (const char* line : c.Lines) expected.push_back(QString::fromUtf8(line));
        EXPECT_EQ(Fonts->Wrap(fTable, QString::fromUtf8(c.Text), c.Width), expected) << c.Text << " in " << c.Width;
    }
}

// A unit of one text item, `height` points tall.
TUnit TextUnit(const QString& text, double height, bool keepWithNext = false)
{
    TUnit u;
    u.Height = height;
    u.KeepWithNext = keepWithNext;
    TItem item;
    item.Text = text;
    u.Items.push_back(item);
    return u;
}

std::vector<std::vector<QString>> Texts(const std::vector<std::vector<TItem>>& pages)
{
    std::vector<std::vector<QString>> texts;
    for (const auto& page : pages) {
        std::vector<QString>& t = texts.emplace_back();
        for (const TItem& item : page) t.push_back(item.Text);
    }
    return texts;
}

TEST_F(Flow, HeadingsGoWithWhatFollowsAndTablesRepeatTheirHeaderRow)
{
    const double room = kBodyBottom - kBodyTop;
    std::vector<TUnit> units;
    units.push_back(TextUnit(QStringLiteral("A"), room - 30));
    units.push_back(TextUnit(QStringLiteral("naslov"), 20, true));  // fits, but not with its table
    units.back().Heading = 0;
    TUnit space;
    space.Space = true;
    space.Height = 5;
    units.push_back(space);  // an empty line between does not part them
    const int header = static_cast<int>(units.size());
    units.push_back(TextUnit(QStringLiteral("zaglavlje"), 20, true));
    for (int r = 1; r <= 60; ++r) {
        units.push_back(TextUnit(QStringLiteral("red %1").arg(r), 25));
        units.back().RepeatHeader = header;
    }
    std::vector<std::vector<TItem>> pages(2);
    const std::vector<int> headingPages = Paginate(units, pages, 1);
    const auto texts = Texts(pages);

    ASSERT_EQ(headingPages, std::vector<int>{2});
    EXPECT_TRUE(texts[0].empty());
    EXPECT_EQ(texts[1], std::vector<QString>{QStringLiteral("A")});
    ASSERT_GE(texts.size(), 5u);
    EXPECT_EQ(texts[2][0], QStringLiteral("naslov"));
    EXPECT_EQ(texts[2][1], QStringLiteral("zaglavlje"));
    int rows = 0;
    for (std::size_t p = 2; p < texts.size(); ++p) {
        EXPECT_EQ(texts[p][p == 2 ? 1 : 0], QStringLiteral("zaglavlje")) << p;
        for (const TItem& item : pages[p]) {
            EXPECT_LE(item.At.y(), kBodyBottom) << item.Text.toStdString();  // no row past the margin
            rows += item.Text.startsWith(QStringLiteral("red "));
        }
    }
    EXPECT_EQ(rows, 60);
    // Rows follow each other without a gap; the last row of a page ends
    // within the margin.
    EXPECT_NEAR(pages[2][2].At.y() - pages[2][1].At.y(), 20, 1e-9);
    EXPECT_LE(pages[2].back().At.y() + 25, kBodyBottom + 1e-9);
}

// Tables of every length set at every height of a page: one of up to 12
// rows under its header never splits; a longer one leaves its header with at
// least two rows at the foot of a page.
TEST(Pages, NoTableLeavesItsHeaderWithFewerThanTwoRowsAndShortTablesStayWhole)
{
    TInput input;
    ApplyBuildingDefaults(input, btFamilyHouse);
    int splitLong = 0;
    for (const int rows : {2, 3, 5, 12, 13, 30}) {
        for (int lead = 0; lead < 46; lead += 3) {
            TReportLines lines{"#1 1. Tablice"};
            for (int i = 0; i < lead; ++i) lines.push_back("Redak teksta broj " + std::to_string(i) + ".");
            lines.push_back("|Podatak;Vrijednost");
            for (int r = 1; r <= rows; ++r) lines.push_back("|Red " + std::to_string(r) + ";" + std::to_string(r));
            const TReportPages pages = LayOutReport(lines, input, QImage(), "Test");
            const std::vector<TReportBlock> blocks = ParseReport(lines);
            std::size_t table = 0;
            while (table < blocks.size() && blocks[table].Kind != TBlockKind::Table) ++table;
            ASSERT_LT(table, pages.RowPages.size());
            const std::vector<int>& rowPages = pages.RowPages[table];
            ASSERT_EQ(rowPages.size(), static_cast<std::size_t>(rows + 1));
            const auto onFirstPage = std::count(rowPages.begin(), rowPages.end(), rowPages.front());
            const std::string where = std::to_string(rows) + " rows after " + std::to_string(lead) + " lines";
            if (rows <= static_cast<int>(kWholeTableRows))
                EXPECT_EQ(onFirstPage, rows + 1) << where;
            else
                EXPECT_GE(onFirstPage, static_cast<long>(1 + kRowsUnderHeader)) << where;
            splitLong += rows > 12 && onFirstPage < rows + 1;
        }
    }
    // The sweep does reach the foot of a page with the long tables.
    EXPECT_GT(splitLong, 0);
}

// --- Figures as vectors ---------------------------------------------------------

// The vector path paints the bitmap's figure: scaled 1 : 1 onto an image of
// the same size, nearly every pixel agrees (antialiased edges and the hatch,
// drawn as strokes, may differ); scaled to half, the strokes land where the
// bitmap's do at half size.
TEST(Figures, VectorPathPaintsTheBitmapFigure)
{
    TInput in;
    ApplyBuildingDefaults(in, btMultiStorey);
    in.HasBasement = true;
    TResults r;
    Calculate(in, r);
    auto differing = [](const QImage& a, const QImage& b) {
        int n = 0;
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x) {
                const QColor p = a.pixelColor(x, y), q = b.pixelColor(x, y);
                n += std::abs(p.red() - q.red()) + std::abs(p.green() - q.green()) + std::abs(p.blue() - q.blue()) > 120;
            }
        return static_cast<double>(n) / (a.width() * a.height());
    };
    for (std::string_view name : FigureNames) {
        SCOPED_TRACE(std::string(name));
        QImage bitmap;
        DrawFigure(name, bitmap, in, r);
        QImage vector(bitmap.size(), QImage::Format_RGB888);
        vector.setDotsPerMeterX(bitmap.dotsPerMeterX());
        vector.setDotsPerMeterY(bitmap.dotsPerMeterY());
        vector.fill(Qt::white);
        {
            QPainter p(&vector);
            DrawFigure(name, p, QRectF(0, 0, vector.width(), vector.height()), in, r);
            EXPECT_TRUE(p.isActive());
            EXPECT_EQ(p.transform(), QTransform()) << "the painter's state comes back";
        }
        EXPECT_LT(differing(bitmap, vector), 0.01);

        QImage half(bitmap.width() / 2, bitmap.height() / 2, QImage::Format_RGB888);
        half.fill(Qt::white);
        {
            QPainter p(&half);
            DrawFigure(name, p, QRectF(0, 0, half.width(), half.height()), in, r);
        }
        EXPECT_LT(differing(bitmap.scaled(half.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation), half), 0.025);
    }
}

}  // namespace
