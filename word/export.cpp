#include "word/export.h"

#include <array>
#include <cfenv>

#include "calc/appendix.h"
#include "calc/error.h"
#include "calc/reportframe.h"
#include "draw/draw.h"
#include "draw/png.h"
#include "draw/svg.h"
#include "fileio/utf8text.h"
#include "print/layout.h"
#include "print/style.h"
#include "word/measure.h"

// The built-in images of this library (word.qrc); a static library has to
// register them itself.
static void InitWordResources() { Q_INIT_RESOURCE(word); }

namespace kv {

namespace {

// Colours of the report.
constexpr int Colour(style::TRgb c) { return WordColor(c.Red, c.Green, c.Blue); }
constexpr int kNavy = Colour(style::kNavy);
constexpr int kHeaderShading = Colour(style::kHeaderShading);

constexpr double kLogoWidthPt = 330;    // points
// As wide as the text between the margins, as in the PDF report, so that
// its texts print at the same size there.
constexpr double kFigureWidthPt = 487.5;  // points

// The body's lines, exactly, in points: no taller than the page layout's,
// so that the pages the document breaks where that layout does are never
// overfull in a reader.
constexpr double kBodyLine = 11.5;
constexpr double kBodySpaceAfter = 2;
constexpr double kTableLine = 10;
constexpr double kAfterTable = 6;

// The signature block stays on the page of the report's last lines: of its
// last blocks, or of the last rows when one of them is a table.
constexpr int kKeptBlocks = 2;
constexpr int kKeptRows = 2;

// Where keeping with the signature starts: the kKeptBlocks-th last block
// before `end` (where the signature stands) that writes something.
std::size_t KeptFrom(const std::vector<TReportBlock>& blocks, std::size_t end)
{
    std::size_t from = end;
    for (int kept = 0; from > 0 && kept < kKeptBlocks;)
        if (blocks[--from].Kind != TBlockKind::Blank) ++kept;
    return from;
}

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

QByteArray PngOf(const QImage& image, std::string_view what)
{
    std::optional<QByteArray> png = EncodePng(image);
    if (!png) throw TKvError("Slika \"" + std::string(what) + "\" ne može se pretvoriti u PNG.");
    return std::move(*png);
}

// The rendering of the report's blocks into a document: the working state of
// one export and the paragraph operations over the document's selection.
class TWordReportWriter {
public:
    TWordReportWriter(TWordDocument& doc, const TInput& input, const TResults& results, const TWordProgress& onProgress)
        : Doc(doc), Sel(doc.Selection()), Input(input), Results(results), OnProgress(onProgress)
    {
    }

    // Renders one block of the report by its kind (a blank block writes
    // nothing). With a page plan, `index` is the block's index in it.
    void RenderBlock(const TReportBlock& block, int index = -1);
    // The pages of the report's own layout: the document starts a page
    // where it does, and the contents show its page numbers.
    void SetPagePlan(const TReportPages* pages) { Pages = pages; }
    // Body paragraphs from here on: exact lines and the body's spacing.
    void StartBody() { Body = true; }
    // Whether the plan's page is later than the one being written (and
    // moves on to it).
    bool StartsPageAt(int page) { return StartsPage(page); }
    // The next paragraph typed starts a new page.
    void BreakBeforeNext() { PendingBreak = true; }
    // The next block's last paragraph stays on the page of what follows it
    // (it introduces a table or a figure).
    void LeadInNext() { LeadIn = true; }
    // Makes the paragraph at the insertion point a clean paragraph of the
    // built-in style.
    void ResetParagraph(int style);
    // Types the text (converted, exponents raised) and ends the paragraph.
    void TypeLine(std::string_view text);
    // Writes the rows as a table of `columns` columns: the first row bold,
    // shaded and repeated on every page, a total row bold, no row split
    // across pages. `rowPages` (may be empty) gives each row's page: the
    // table continues on a new page, its header row first, where they change.
    // `title` (may be empty) stands above it, kept with its first rows.
    void WriteTable(const std::vector<TTableRow>& rows, std::size_t columns, const std::vector<int>& rowPages = {},
                    const std::vector<double>& widths = {}, std::string_view title = {});
    // Columns of lines side by side, without borders: a row a line.
    void WriteSignatureColumns(const std::array<std::vector<std::string>, 2>& columns);
    // The number and title of each block that is a table (TableTitles).
    void SetTableTitles(std::vector<std::string> titles) { Titles = std::move(titles); }
    // Draws the figure, inserts it as a centred picture (at `scale` of its
    // full width) and types its caption.
    void InsertFigure(std::string_view name, std::string_view caption, double scale = 1);
    void ReportProgress(const std::string& text) const;
    // While on, every paragraph written stays on the page of the one after
    // it, and so do the last rows of a table.
    void SetKeepWithNext(bool on);

private:
    TWordDocument& Doc;
    TWordSelection& Sel;
    const TInput& Input;
    const TResults& Results;
    const TWordProgress& OnProgress;
    bool KeepWithNext = false;
    const TReportPages* Pages = nullptr;
    int Page = 0;           // the page being written, as the plan counts them
    int HeadingCount = 0;   // headings written so far
    bool Body = false;
    bool PendingBreak = false;
    bool LeadIn = false;
    std::vector<std::string> Titles;
    // Applies a pending page break to the paragraph at the insertion point.
    void StartParagraph();
    // Whether the block at the index starts a later page than the one being
    // written (and moves on to it).
    bool StartsPage(int page);
};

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
    if (Body && style == wsNormal) {
        Sel.ParagraphFormat().SetSpaceAfter(kBodySpaceAfter);
        Sel.ParagraphFormat().SetLineHeight(kBodyLine);
    }
    if (KeepWithNext) Sel.ParagraphFormat().SetKeepWithNext(true);
}

void TWordReportWriter::SetKeepWithNext(bool on)
{
    KeepWithNext = on;
    Sel.ParagraphFormat().SetKeepWithNext(on);
}

void TWordReportWriter::StartParagraph()
{
    if (!PendingBreak) return;
    Sel.ParagraphFormat().SetPageBreakBefore(true);
    PendingBreak = false;
}

bool TWordReportWriter::StartsPage(int page)
{
    if (page <= Page) return false;
    Page = page;
    return true;
}

void TWordReportWriter::TypeLine(std::string_view text)
{
    StartParagraph();
    for (const TTextPiece& piece : TypesetPieces(text)) {
        Sel.Font().SetSuperscript(piece.Superscript);
        Sel.TypeText(FromUtf8(piece.Text));
    }
    Sel.Font().SetSuperscript(false);
    Sel.TypeParagraph();
}

void TWordReportWriter::WriteTable(const std::vector<TTableRow>& rows, std::size_t columns,
                                   const std::vector<int>& rowPages, const std::vector<double>& widths,
                                   std::string_view title)
{
    if (rows.empty()) return;
    const int nColumns = static_cast<int>(std::max<std::size_t>(columns, 1));
    const std::vector<bool> numeric = NumericColumns(rows, columns);
    // The rows in pieces, one a page: each piece after the first starts a
    // new page with the header row again.
    std::vector<std::size_t> starts{0};
    for (std::size_t r = 2; r < rows.size() && r < rowPages.size(); ++r)
        if (rowPages[r] > rowPages[r - 1]) starts.push_back(r);
    if (!rowPages.empty() && StartsPage(rowPages.front())) PendingBreak = true;
    for (std::size_t s = 0; s < starts.size(); ++s) {
        const std::size_t from = starts[s];
        const std::size_t to = s + 1 < starts.size() ? starts[s + 1] : rows.size();
        if (s > 0) {
            StartsPage(rowPages[from]);
            PendingBreak = true;
        }
        ResetParagraph(wsNormal);
        if (s == 0 && !title.empty()) {
            // Its number and title, on the page of its first rows.
            Sel.ParagraphFormat().SetKeepWithNext(true);
            if (Body) {
                Sel.ParagraphFormat().SetLineHeight(kTableLine);
                Sel.ParagraphFormat().SetSpaceAfter(kBodySpaceAfter);
            }
            Sel.Font().SetBold(true);
            Sel.Font().SetSize(style::kTableSize);
            TypeLine(title);
            ResetParagraph(wsNormal);
        }
        if (PendingBreak) {
            // A paragraph of a point that only starts the page: a table
            // cannot start one itself.
            StartParagraph();
            Sel.ParagraphFormat().SetKeepWithNext(false);
            Sel.ParagraphFormat().SetSpaceAfter(0);
            Sel.ParagraphFormat().SetLineHeight(1);
            Sel.TypeParagraph();
            ResetParagraph(wsNormal);
        }
        std::vector<const TTableRow*> piece;
        if (from > 0) piece.push_back(&rows.front());
        for (std::size_t r = from; r < to; ++r) piece.push_back(&rows[r]);
        const int nRows = static_cast<int>(piece.size());
        TWordTableRef table = Doc.AddTable(Sel.Range(), nRows, nColumns);
        table.SetBorders(true);
        table.SetFontSize(style::kTableSize);
        table.SetSpaceAfter(0);
        table.SetSpaceBefore(0);
        if (Body) table.SetLineHeight(kTableLine);
        for (int r = 1; r <= nRows; ++r) {
            const TTableRow& row = *piece[static_cast<std::size_t>(r - 1)];
            for (std::size_t c = 0; c < row.Cells.size() && c < columns; ++c) {
                std::vector<std::pair<QString, bool>> pieces;
                for (const TTextPiece& p : TypesetPieces(row.Cells[c])) pieces.emplace_back(FromUtf8(p.Text), p.Superscript);
                table.SetCellPieces(r, static_cast<int>(c) + 1, pieces);
                if (numeric[c]) table.SetCellAlignment(r, static_cast<int>(c) + 1, waRight);
            }
            if (row.Total) table.SetRowBold(r, true);
            table.SetRowCantSplit(r, true);
            // The rule of the PDF report, so that Word and LibreOffice break
            // the table where it does: short tables whole, long ones with
            // their first rows under the header.
            const std::size_t original = from > 0 ? (r == 1 ? 0 : from + static_cast<std::size_t>(r) - 2)
                                                  : static_cast<std::size_t>(r) - 1;
            if (r < nRows && TableRowKeepsWithNext(original, rows.size())) table.SetRowKeepWithNext(r, true);
        }
        table.SetRowBold(1, true);
        table.SetRowShading(1, kHeaderShading);
        table.SetRowHeadingFormat(1, true);
        // The header row stays with the first row under it.
        if (nRows > 1) table.SetRowKeepWithNext(1, true);
        if (KeepWithNext && s + 1 == starts.size())
            for (int r = std::max(1, nRows - kKeptRows + 1); r <= nRows; ++r) table.SetRowKeepWithNext(r, true);
        if (widths.size() == static_cast<std::size_t>(nColumns)) {
            table.SetColumnWidths(widths);
        } else {
            table.AutoFitBehavior(afContent);
            table.AutoFitBehavior(afWindow);
        }
        Sel.EndKey(kWordStory);
        // The paragraph after the table: a small gap in the body.
        if (Body) {
            Sel.ParagraphFormat().SetLineHeight(kAfterTable);
            Sel.ParagraphFormat().SetSpaceAfter(0);
        }
        Sel.TypeParagraph();
    }
    ResetParagraph(wsNormal);
}

void TWordReportWriter::WriteSignatureColumns(const std::array<std::vector<std::string>, 2>& columns)
{
    const std::size_t rows = std::max(columns[0].size(), columns[1].size());
    if (rows == 0) return;
    ResetParagraph(wsNormal);
    TWordTableRef table = Doc.AddTable(Sel.Range(), static_cast<int>(rows), 2);
    table.SetBorders(false);
    table.SetSpaceAfter(0);
    table.SetSpaceBefore(0);
    for (std::size_t c = 0; c < columns.size(); ++c)
        for (std::size_t r = 0; r < columns[c].size(); ++r)
            table.SetCellText(static_cast<int>(r) + 1, static_cast<int>(c) + 1, ToWordText(columns[c][r]));
    for (int r = 1; r <= static_cast<int>(rows); ++r) {
        table.SetRowCantSplit(r, true);
        if (r < static_cast<int>(rows)) table.SetRowKeepWithNext(r, true);
    }
    table.AutoFitBehavior(afWindow);
    Sel.EndKey(kWordStory);
    Sel.TypeParagraph();
    ResetParagraph(wsNormal);
}

void TWordReportWriter::InsertFigure(std::string_view name, std::string_view caption, double scale)
{
    ReportProgress("Crtež: " + std::string(name));
    // Its texts no smaller on the page than those of the printed report.
    const int minTextPixels = PrintedMinTextPixels(kFigureWidthPt * scale);
    QImage bitmap;
    DrawFigure(name, bitmap, Input, Results, nullptr, minTextPixels);
    const QByteArray png = PngOf(bitmap, name);
    bitmap = QImage();

    ResetParagraph(wsNormal);
    StartParagraph();
    Sel.ParagraphFormat().SetAlignment(waCenter);
    // The picture's line as tall as the picture, and kept with its caption.
    Sel.ParagraphFormat().SetLineHeight(0);
    Sel.ParagraphFormat().SetKeepWithNext(true);
    TWordInlineShape shape = Sel.AddPicture(png, ToWordText(caption), FigureSvg(name, Input, Results, minTextPixels));
    shape.SetLockAspectRatio(true);
    shape.SetWidth(kFigureWidthPt * scale);
    Sel.TypeParagraph();
    ResetParagraph(wsNormal);
    Sel.ParagraphFormat().SetAlignment(waCenter);
    Sel.Font().SetItalic(true);
    Sel.Font().SetSize(style::kCaptionSize);
    TypeLine(caption);
    ResetParagraph(wsNormal);
}

void TWordReportWriter::RenderBlock(const TReportBlock& block, int index)
{
    const std::size_t at = static_cast<std::size_t>(index);
    if (Pages && index >= 0 && at < Pages->BlockPages.size() && block.Kind != TBlockKind::Table &&
        StartsPage(Pages->BlockPages[at]))
        PendingBreak = true;
    const bool leadIn = LeadIn;
    LeadIn = false;
    auto keepIfLeadIn = [&](std::string_view text) {
        if (leadIn || text.ends_with(':')) Sel.ParagraphFormat().SetKeepWithNext(true);
    };
    switch (block.Kind) {
    case TBlockKind::Heading:
        if (block.Level == 1) ReportProgress(PlainText(block.Text));
        ResetParagraph(block.Level == 1 ? wsHeading1 : wsHeading2);
        if (Pages && static_cast<std::size_t>(HeadingCount) < Pages->HeadingPages.size())
            Doc.SetLaidOutPage(Pages->HeadingPages[static_cast<std::size_t>(HeadingCount)] + 1);
        ++HeadingCount;
        TypeLine(block.Text);
        ResetParagraph(wsNormal);
        break;
    case TBlockKind::Formula:
        ResetParagraph(wsNormal);
        Sel.ParagraphFormat().SetLeftIndent(24);
        Sel.ParagraphFormat().SetSpaceAfter(2);
        Sel.Font().SetName(QStringLiteral("Cambria Math"));
        Sel.Font().SetSize(10);
        keepIfLeadIn(block.Text);
        TypeLine(block.Text);
        ResetParagraph(wsNormal);
        break;
    case TBlockKind::Table: {
        static const std::vector<int> kNoPages;
        static const std::vector<double> kNoWidths;
        const bool planned = Pages && index >= 0 && at < Pages->RowPages.size();
        WriteTable(block.Rows, block.Columns, planned ? Pages->RowPages[at] : kNoPages,
                   planned && at < Pages->ColumnWidths.size() ? Pages->ColumnWidths[at] : kNoWidths,
                   index >= 0 && at < Titles.size() ? std::string_view(Titles[at]) : std::string_view());
        break;
    }
    case TBlockKind::Figure:
        InsertFigure(block.Name, block.Caption,
                     Pages && index >= 0 && at < Pages->FigureScales.size() ? Pages->FigureScales[at] : 1);
        break;
    case TBlockKind::Paragraph:
        ResetParagraph(wsNormal);
        keepIfLeadIn(block.Text);
        TypeLine(block.Text);
        break;
    case TBlockKind::Blank: break;
    }
}

void RenderReportBlocks(TWordDocument& doc, const std::vector<TReportBlock>& blocks, const TInput& input,
                        const TResults& results, const TWordProgress& onProgress)
{
    TWordReportWriter w(doc, input, results, onProgress);
    for (const TReportBlock& block : blocks) w.RenderBlock(block);
}

// --- The document ----------------------------------------------------------

void ExportToWord(const TReportExport& report)
{
    // References, not a structured binding: clang 14 cannot capture those.
    const TReportLines& lines = report.Lines;
    const TInput& input = report.Input;
    const TResults& results = report.Results;
    const QImage& logo = report.Logo;
    const std::string& fileName = report.FileName;
    const std::string_view programTitle = report.ProgramTitle;
    const TPrintProgress& onProgress = report.OnProgress;
    TFloatingPointGuard floatingPoint;
    TWordDocument doc;
    TWordSelection& sel = doc.Selection();
    TWordReportWriter w(doc, input, results, onProgress);

    w.ReportProgress("Pokretanje programa Word...");

    doc.SetTopMargin(style::kMarginTop);
    doc.SetBottomMargin(style::kMarginBottom);
    doc.SetLeftMargin(style::kMarginLeft);
    doc.SetRightMargin(style::kMarginRight);

    doc.StyleFont(wsNormal).Name = QStringLiteral("Calibri");
    doc.StyleFont(wsNormal).Size = style::kBodySize;
    doc.StyleFont(wsHeading1).Color = kNavy;
    doc.StyleFont(wsHeading1).Size = style::kHeading1Size;
    doc.StyleFont(wsHeading2).Size = style::kHeading2Size;

    // A project name too long for the header's line is shortened; the rest stays whole.
    const TTextMeasure headerFont(QStringLiteral("Calibri"), style::kHeaderSize, false);
    doc.SetHeaderText(ToWordText(ReportHeaderText(
        input.ProjectName, programTitle, input.ProjectNo,
        [&](std::string_view text) { return headerFont.Width(ToWordText(text)); },
        kPageWidthTwips / 20.0 - style::kMarginLeft - style::kMarginRight)));
    doc.SetHeaderFontSize(style::kHeaderSize);
    doc.AddPageNumbers(waCenter, true);
    doc.SetTitle(ToWordText(input.ProjectName) + QStringLiteral(" – Analiza opterećenja"));

    // Title page.
    w.ReportProgress("Naslovna stranica...");
    w.ResetParagraph(wsNormal);
    sel.ParagraphFormat().SetAlignment(waCenter);
    if (!logo.isNull()) {
        const QByteArray png = PngOf(logo, "LOGOREPORT");
        sel.TypeParagraph();
        TWordInlineShape shape = sel.AddPicture(png, ToWordText(programTitle));
        shape.SetLockAspectRatio(true);
        shape.SetWidth(kLogoWidthPt);
        sel.TypeParagraph();
    }
    for (int i = 0; i < 2; ++i) sel.TypeParagraph();
    sel.Font().SetSize(style::kTitleSize);
    sel.Font().SetBold(true);
    sel.Font().SetColor(kNavy);
    w.TypeLine(kReportTitle);
    sel.Font().SetSize(style::kSubtitleSize);
    sel.Font().SetBold(false);
    w.TypeLine(OptionText(static_cast<TBuildingType>(input.BuildType)));
    sel.TypeParagraph();
    sel.Font().SetSize(style::kProjectSize);
    sel.Font().SetBold(true);
    w.TypeLine(input.ProjectName);
    sel.Font().SetBold(false);
    sel.Font().SetSize(11);
    sel.TypeParagraph();

    // Data table of the title page.
    w.ResetParagraph(wsNormal);
    const std::string today = TodayReportDate();
    std::vector<TTableRow> titleRows;
    for (auto& [label, value] : ReportTitleRows(input, today, programTitle))
        titleRows.push_back({{std::move(label), std::move(value)}});
    w.WriteTable(titleRows, 2);
    // Room for the signatures and the stamps of the designer and the director.
    sel.TypeParagraph();
    w.WriteSignatureColumns(TitleSignatureColumns(input));

    // The revision record on a page of its own.
    if (const std::vector<std::array<std::string, 3>> revisions = RevisionRows(input); !revisions.empty()) {
        w.ResetParagraph(wsNormal);
        sel.ParagraphFormat().SetPageBreakBefore(true);
        sel.ParagraphFormat().SetSpaceAfter(8);
        sel.Font().SetSize(style::kContentsTitleSize);
        sel.Font().SetBold(true);
        w.TypeLine(kRevisionsTitle);
        w.ResetParagraph(wsNormal);
        std::vector<TTableRow> rows;
        for (const auto& [mark, date, change] : revisions) rows.push_back({{mark, date, change}});
        w.WriteTable(rows, 3);
    }

    // The pages as the report's page layout sets them: the document starts
    // its pages where the layout does, so that the contents can show the
    // page numbers as saved.
    const TReportPages pages = LayOutReport(lines, input, logo, programTitle);
    w.SetPagePlan(&pages);
    std::vector<int> contentsBreaks;
    for (std::size_t i = 1; i < pages.EntryPages.size(); ++i)
        if (pages.EntryPages[i] > pages.EntryPages[i - 1]) contentsBreaks.push_back(static_cast<int>(i));
    doc.SetContentsBreaks(std::move(contentsBreaks));
    doc.SetPageTotal(pages.Count);

    // Table of contents.
    w.ResetParagraph(wsNormal);
    sel.ParagraphFormat().SetPageBreakBefore(true);
    sel.ParagraphFormat().SetLineHeight(16);
    sel.ParagraphFormat().SetSpaceAfter(8);
    sel.Font().SetSize(style::kContentsTitleSize);
    sel.Font().SetBold(true);
    w.TypeLine(kContentsTitle);
    w.ResetParagraph(wsNormal);
    doc.AddTableOfContents(sel.Range(), 1, 2);
    sel.EndKey(kWordStory);

    // The signature block, kept together and with the lines before it.
    auto sign = [&] {
        w.ResetParagraph(wsNormal);
        w.SetKeepWithNext(true);
        if (pages.SignaturePage >= 0 && w.StartsPageAt(pages.SignaturePage)) {
            w.BreakBeforeNext();
        } else {
            w.TypeLine("");
            w.TypeLine("");
        }
        sel.ParagraphFormat().SetAlignment(waRight);
        const std::vector<std::string> signature = ReportSignatureLines(input, today);
        for (std::size_t i = 0; i < signature.size(); ++i) {
            if (i + 1 == signature.size()) w.SetKeepWithNext(false);
            w.TypeLine(signature[i]);
        }
        w.ResetParagraph(wsNormal);
    };

    // Body.
    w.StartBody();
    const std::vector<TReportBlock> blocks = ParseReport(lines);
    // The signature closes the report proper, before the appendices.
    const std::size_t appendices = AppendicesFrom(blocks);
    const std::size_t keptFrom = KeptFrom(blocks, appendices);
    w.SetTableTitles(TableTitles(blocks));
    // The blocks in the layout's order: a figure that headed the next page
    // comes after the text that filled the page before it.
    std::vector<int> order = pages.Order;
    if (order.size() != blocks.size()) {
        order.resize(blocks.size());
        for (std::size_t i = 0; i < blocks.size(); ++i) order[i] = static_cast<int>(i);
    }
    for (std::size_t k = 0; k < order.size(); ++k) {
        const std::size_t i = static_cast<std::size_t>(order[k]);
        if (i == appendices) sign();
        if (k == keptFrom) w.SetKeepWithNext(true);
        // A text that introduces a table or a figure stays with it.
        std::size_t next = k + 1;
        while (next < order.size() && blocks[static_cast<std::size_t>(order[next])].Kind == TBlockKind::Blank) ++next;
        if (next < order.size()) {
            const TBlockKind kind = blocks[static_cast<std::size_t>(order[next])].Kind;
            if (kind == TBlockKind::Table || kind == TBlockKind::Figure) w.LeadInNext();
        }
        w.RenderBlock(blocks[i], static_cast<int>(i));
    }

    if (appendices == blocks.size()) sign();

    w.ReportProgress("Ažuriranje sadržaja...");
    doc.UpdateTablesOfContents();

    w.ReportProgress("Spremanje dokumenta...");
    if (!fileName.empty()) doc.SaveAs(fileName);
}

}  // namespace kv
