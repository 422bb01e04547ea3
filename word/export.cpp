#include "word/export.h"

#include <QBuffer>
#include <QDate>
#include <cfenv>

#include "calc/error.h"
#include "calc/reportframe.h"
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

// The signature block stays on the page of the report's last lines: of its
// last blocks, or of the last rows when one of them is a table.
constexpr int kKeptBlocks = 2;
constexpr int kKeptRows = 2;

// Where keeping with the signature starts: the kKeptBlocks-th last block
// that writes something.
std::size_t KeptFrom(const std::vector<TReportBlock>& blocks)
{
    std::size_t from = blocks.size();
    for (int kept = 0; from > 0 && kept < kKeptBlocks;)
        if (blocks[--from].Kind != TBlockKind::Blank) ++kept;
    return from;
}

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

}  // namespace

QImage ReportLogo()
{
    InitWordResources();
    return QImage(QStringLiteral(":/LOGOREPORT"));
}

QString ToWordText(std::string_view text) { return FromUtf8(TypesetText(text)); }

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
    if (KeepWithNext) Sel.ParagraphFormat().SetKeepWithNext(true);
}

void TWordReportWriter::SetKeepWithNext(bool on)
{
    KeepWithNext = on;
    Sel.ParagraphFormat().SetKeepWithNext(on);
}

void TWordReportWriter::TypeLine(std::string_view text)
{
    Sel.TypeText(ToWordText(text));
    Sel.TypeParagraph();
}

void TWordReportWriter::WriteTable(const std::vector<TTableRow>& rows, std::size_t columns)
{
    if (rows.empty()) return;
    const int nRows = static_cast<int>(rows.size());
    ResetParagraph(wsNormal);
    TWordTableRef table = Doc.AddTable(Sel.Range(), nRows, static_cast<int>(std::max<std::size_t>(columns, 1)));
    table.SetBorders(true);
    table.SetFontSize(9);
    table.SetSpaceAfter(0);
    table.SetSpaceBefore(0);
    for (int r = 1; r <= nRows; ++r) {
        const TTableRow& row = rows[static_cast<std::size_t>(r - 1)];
        for (std::size_t c = 0; c < row.Cells.size() && c < columns; ++c)
            table.SetCellText(r, static_cast<int>(c) + 1, ToWordText(row.Cells[c]));
        if (row.Total) table.SetRowBold(r, true);
    }
    table.SetRowBold(1, true);
    table.SetRowShading(1, kHeaderShading);
    table.SetRowHeadingFormat(1, true);
    if (KeepWithNext)
        for (int r = std::max(1, nRows - kKeptRows + 1); r <= nRows; ++r) table.SetRowKeepWithNext(r, true);
    table.AutoFitBehavior(afContent);
    table.AutoFitBehavior(afWindow);
    Sel.EndKey(kWordStory);
    Sel.TypeParagraph();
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

void TWordReportWriter::RenderBlock(const TReportBlock& block)
{
    switch (block.Kind) {
    case TBlockKind::Heading:
        if (block.Level == 1) ReportProgress(PlainText(block.Text));
        ResetParagraph(block.Level == 1 ? wsHeading1 : wsHeading2);
        TypeLine(block.Text);
        ResetParagraph(wsNormal);
        break;
    case TBlockKind::Formula:
        ResetParagraph(wsNormal);
        Sel.ParagraphFormat().SetLeftIndent(24);
        Sel.ParagraphFormat().SetSpaceAfter(2);
        Sel.Font().SetName(QStringLiteral("Cambria Math"));
        Sel.Font().SetSize(10);
        TypeLine(block.Text);
        ResetParagraph(wsNormal);
        break;
    case TBlockKind::Table: WriteTable(block.Rows, block.Columns); break;
    case TBlockKind::Figure: InsertFigure(block.Name, block.Caption); break;
    case TBlockKind::Paragraph: TypeLine(block.Text); break;
    case TBlockKind::Blank: break;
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

    doc.SetHeaderText(ToWordText(ReportHeaderText(input.ProjectName, programTitle, input.ProjectNo)));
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
    w.TypeLine(kReportTitle);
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

    // Data table of the title page.
    w.ResetParagraph(wsNormal);
    const std::string today = QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy.")).toStdString();
    std::vector<TTableRow> titleRows;
    for (auto& [label, value] : ReportTitleRows(input, today, programTitle))
        titleRows.push_back({{std::move(label), std::move(value)}});
    w.WriteTable(titleRows, 2);
    sel.InsertBreak(kWordPageBreak);

    // Table of contents.
    w.ResetParagraph(wsNormal);
    sel.Font().SetSize(14);
    sel.Font().SetBold(true);
    w.TypeLine(kContentsTitle);
    w.ResetParagraph(wsNormal);
    doc.AddTableOfContents(sel.Range(), 1, 2);
    sel.EndKey(kWordStory);
    sel.InsertBreak(kWordPageBreak);

    // Body.
    const std::vector<TReportBlock> blocks = ParseReport(lines);
    const std::size_t keptFrom = KeptFrom(blocks);
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        if (i == keptFrom) w.SetKeepWithNext(true);
        w.RenderBlock(blocks[i]);
    }

    // Signature block, kept together and with the lines before it.
    w.SetKeepWithNext(true);
    sel.TypeParagraph();
    sel.TypeParagraph();
    sel.ParagraphFormat().SetAlignment(waRight);
    const std::vector<std::string> signature = ReportSignatureLines(input, today);
    for (std::size_t i = 0; i < signature.size(); ++i) {
        if (i + 1 == signature.size()) w.SetKeepWithNext(false);
        w.TypeLine(signature[i]);
    }

    w.ReportProgress("Ažuriranje sadržaja...");
    doc.UpdateTablesOfContents();

    w.ReportProgress("Spremanje dokumenta...");
    if (!fileName.empty()) doc.SaveAs(FromUtf8(fileName));
}

}  // namespace kv
