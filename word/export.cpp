#include "word/export.h"

#include <QBuffer>
#include <QDate>
#include <cfenv>

#include "calc/calculate.h"
#include "draw/draw.h"

// The built-in images of this library (word.qrc); a static library has to
// register them itself.
static void InitWordResources() { Q_INIT_RESOURCE(word); }

namespace kv {

namespace {

// Colours of the report.
constexpr int kNavy = WordColor(18, 38, 74);
constexpr int kHeaderShading = WordColor(221, 235, 247);

constexpr double kLogoWidthPt = 330;    // points
constexpr double kFigureWidthPt = 470;  // points

QString FromUtf8(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

// Floating-point exceptions stay masked while the document is built; the
// caller's setting comes back afterwards, also after an error.
class TFloatingPointGuard {
public:
    TFloatingPointGuard() { std::feholdexcept(&Saved); }
    ~TFloatingPointGuard() { std::fesetenv(&Saved); }
    TFloatingPointGuard(const TFloatingPointGuard&) = delete;
    TFloatingPointGuard& operator=(const TFloatingPointGuard&) = delete;

private:
    std::fenv_t Saved;
};

QByteArray EncodePng(const QImage& image, std::string_view what)
{
    QByteArray png;
    QBuffer buffer(&png);
    if (!buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG"))
        throw TKvError("Slika \"" + std::string(what) + "\" ne može se pretvoriti u PNG.");
    return png;
}

bool StartsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

}  // namespace

QImage ReportLogo()
{
    InitWordResources();
    return QImage(QStringLiteral(":/LOGOREPORT"));
}

QString ToWordText(std::string_view text)
{
    const QList<uint> in = FromUtf8(text).toUcs4();
    std::u32string out;
    out.reserve(static_cast<std::size_t>(in.size()));
    const qsizetype n = in.size();
    for (qsizetype i = 0; i < n;) {
        if (in[i] == U'{') {
            qsizetype j = i + 1;
            while (j < n && j <= i + 10 && in[j] != U'}') ++j;
            if (j < n && j <= i + 10) {
                const std::size_t length = static_cast<std::size_t>(j - i + 1);  // braces included
                const TSymbolToken* found = nullptr;
                for (const TSymbolToken& t : kSymbolTokens) {
                    if (t.Token.size() != length) continue;
                    bool same = true;
                    for (std::size_t k = 0; k < length && same; ++k)
                        same = in[i + static_cast<qsizetype>(k)] == static_cast<unsigned char>(t.Token[k]);
                    if (same) {
                        found = &t;
                        break;
                    }
                }
                if (found) {
                    out.push_back(found->Character);
                    i = j + 1;
                    continue;
                }
            }
        }
        out.push_back(static_cast<char32_t>(in[i]));
        ++i;
    }
    return QString::fromUcs4(out.data(), static_cast<qsizetype>(out.size()));
}

// --- Line rendering --------------------------------------------------------

void TWordReportWriter::ReportProgress(const std::string& text) const
{
    if (OnProgress) OnProgress(text);
}

void TWordReportWriter::ResetParagraph(int style)
{
    Sel.SetStyle(style);
    Sel.Font().Reset();
    Sel.ParagraphFormat().SetLeftIndent(0);
    Sel.ParagraphFormat().SetAlignment(waLeft);
}

void TWordReportWriter::TypeLine(std::string_view text)
{
    Sel.TypeText(ToWordText(text));
    Sel.TypeParagraph();
}

void TWordReportWriter::FlushTable()
{
    if (TableRows.empty()) return;
    std::vector<std::vector<std::string>> rows;
    rows.reserve(TableRows.size());
    std::size_t nCols = 1;
    for (const std::string& row : TableRows) {
        rows.push_back(SplitCells(row));
        nCols = std::max(nCols, rows.back().size());
    }
    const int nRows = static_cast<int>(rows.size());

    ResetParagraph(wsNormal);
    TWordTableRef table = Doc.AddTable(Sel.Range(), nRows, static_cast<int>(nCols));
    table.SetBorders(true);
    table.SetFontSize(9);
    table.SetSpaceAfter(0);
    table.SetSpaceBefore(0);
    for (int r = 1; r <= nRows; ++r) {
        const std::vector<std::string>& cells = rows[static_cast<std::size_t>(r - 1)];
        for (std::size_t c = 0; c < cells.size(); ++c)
            table.SetCellText(r, static_cast<int>(c) + 1, ToWordText(cells[c]));
    }
    table.SetRowBold(1, true);
    table.SetRowShading(1, kHeaderShading);
    table.SetRowHeadingFormat(1, true);
    if (StartsWith(TableRows.back(), "UKUPNO")) table.SetRowBold(nRows, true);
    table.AutoFitBehavior(afContent);
    table.AutoFitBehavior(afWindow);
    Sel.EndKey(kWordStory);
    Sel.TypeParagraph();
    TableRows.clear();
}

void TWordReportWriter::InsertFigure(std::string_view name, std::string_view caption)
{
    ReportProgress("Crtež: " + std::string(name));
    QImage bitmap;
    DrawFigure(name, bitmap, Input, Results);
    const QByteArray png = EncodePng(bitmap, name);
    bitmap = QImage();

    ResetParagraph(wsNormal);
    Sel.ParagraphFormat().SetAlignment(waCenter);
    TWordInlineShape shape = Sel.AddPicture(png, ToWordText(caption));
    shape.SetLockAspectRatio(true);
    shape.SetWidth(kFigureWidthPt);
    Sel.TypeParagraph();
    Sel.Font().SetItalic(true);
    Sel.Font().SetSize(9);
    TypeLine(caption);
    ResetParagraph(wsNormal);
}

void TWordReportWriter::RenderLine(std::string_view line)
{
    if (!line.empty() && line.front() == '|') {
        AddTableRow(line.substr(1));
        return;
    }
    FlushTable();
    if (line.empty()) return;
    if (StartsWith(line, "#1 ")) {
        const std::string_view text = line.substr(3);
        ReportProgress(PlainText(text));
        ResetParagraph(wsHeading1);
        TypeLine(text);
        ResetParagraph(wsNormal);
    } else if (StartsWith(line, "#2 ")) {
        ResetParagraph(wsHeading2);
        TypeLine(line.substr(3));
        ResetParagraph(wsNormal);
    } else if (StartsWith(line, "= ")) {
        ResetParagraph(wsNormal);
        Sel.ParagraphFormat().SetLeftIndent(24);
        Sel.ParagraphFormat().SetSpaceAfter(2);
        Sel.Font().SetName(QStringLiteral("Cambria Math"));
        Sel.Font().SetSize(10);
        TypeLine(line.substr(2));
        ResetParagraph(wsNormal);
    } else if (StartsWith(line, "@img:")) {
        const std::string_view rest = line.substr(5);
        const std::size_t bar = rest.find('|');
        if (bar == std::string_view::npos)
            InsertFigure(rest, {});
        else
            InsertFigure(rest.substr(0, bar), rest.substr(bar + 1));
    } else {
        TypeLine(line);
    }
}

// --- The document ----------------------------------------------------------

void ExportToWord(const TReportLines& lines, const TInput& input, const TResults& results, const QImage& logo,
                  const std::string& fileName, const std::string& programTitle, const TWordProgress& onProgress)
{
    TFloatingPointGuard floatingPoint;
    TWordDocument doc;
    TWordSelection& sel = doc.Selection();
    TWordReportWriter w(doc, input, results, onProgress);

    w.ReportProgress("Pokretanje programa Word...");

    // Page: 2,0 cm on three sides, 1,8 cm on the right.
    doc.SetTopMargin(56.7);
    doc.SetBottomMargin(56.7);
    doc.SetLeftMargin(56.7);
    doc.SetRightMargin(51.0);

    doc.StyleFont(wsNormal).Name = QStringLiteral("Calibri");
    doc.StyleFont(wsNormal).Size = 10.5;
    doc.StyleFont(wsHeading1).Color = kNavy;
    doc.StyleFont(wsHeading1).Size = 14;
    doc.StyleFont(wsHeading2).Size = 12;

    doc.SetHeaderText(ToWordText(input.ProjectName + "  |  Analiza opterećenja  |  " + programTitle));
    doc.SetHeaderFontSize(8);
    doc.AddPageNumbers(waCenter);
    doc.SetTitle(ToWordText(input.ProjectName) + QStringLiteral(" – Analiza opterećenja"));

    // Title page.
    w.ReportProgress("Naslovna stranica...");
    w.ResetParagraph(wsNormal);
    sel.ParagraphFormat().SetAlignment(waCenter);
    if (!logo.isNull()) {
        const QByteArray png = EncodePng(logo, "LOGOREPORT");
        sel.TypeParagraph();
        TWordInlineShape shape = sel.AddPicture(png, ToWordText(programTitle));
        shape.SetLockAspectRatio(true);
        shape.SetWidth(kLogoWidthPt);
        sel.TypeParagraph();
    }
    for (int i = 0; i < 4; ++i) sel.TypeParagraph();
    sel.Font().SetSize(26);
    sel.Font().SetBold(true);
    sel.Font().SetColor(kNavy);
    w.TypeLine("ANALIZA OPTEREĆENJA");
    sel.Font().SetSize(14);
    sel.Font().SetBold(false);
    w.TypeLine(OptionText(static_cast<TBuildingType>(input.BuildType)));
    sel.TypeParagraph();
    sel.Font().SetSize(18);
    sel.Font().SetBold(true);
    w.TypeLine(input.ProjectName);
    sel.Font().SetBold(false);
    sel.Font().SetSize(11);
    for (int i = 0; i < 3; ++i) sel.TypeParagraph();

    // Data table of the title page. User texts go through CellText so that
    // a ";" in a name cannot open another column.
    w.ResetParagraph(wsNormal);
    const std::string today = QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy.")).toStdString();
    w.AddTableRow("Podatak;Vrijednost");
    w.AddTableRow("Građevina;" + CellText(input.ProjectName));
    w.AddTableRow("Lokacija;" + CellText(input.Location));
    w.AddTableRow("Datum;" + today);
    w.AddTableRow("Norme;HRN EN 1990, HRN EN 1991-1-1/-1-3/-1-4/-1-5, HRN EN 1997-1, HRN EN 1998-1/-5");
    w.AddTableRow("Program;" + CellText(programTitle));
    w.FlushTable();
    sel.InsertBreak(kWordPageBreak);

    // Table of contents.
    w.ResetParagraph(wsNormal);
    sel.Font().SetSize(14);
    sel.Font().SetBold(true);
    w.TypeLine("Sadržaj");
    w.ResetParagraph(wsNormal);
    doc.AddTableOfContents(sel.Range(), 1, 2);
    sel.EndKey(kWordStory);
    sel.InsertBreak(kWordPageBreak);

    // Body.
    for (const std::string& line : lines) w.RenderLine(line);
    w.FlushTable();

    // Signature block.
    sel.TypeParagraph();
    sel.TypeParagraph();
    sel.ParagraphFormat().SetAlignment(waRight);
    w.TypeLine("Izradio:");
    w.TypeLine("");
    w.TypeLine("______________________________");

    w.ReportProgress("Ažuriranje sadržaja...");
    doc.UpdateTablesOfContents();

    w.ReportProgress("Spremanje dokumenta...");
    if (!fileName.empty()) doc.SaveAs(FromUtf8(fileName));
}

}  // namespace kv
