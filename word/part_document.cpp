// word/document.xml: the body of the document, block by block, and its
// section (page size, margins, header and footer).
#include "word/parts.h"

#include <algorithm>
#include <cmath>

#include "word/measure.h"

namespace kv::docx {
namespace {

// The line spacing attributes of a w:spacing: exactly the points, or single.
void WriteLineHeight(TXml& x, std::optional<double> points)
{
    if (!points) return;
    x.Attr("w:line", *points > 0 ? Twips(*points) : 240);
    x.Attr("w:lineRule", *points > 0 ? "exact" : "auto");
}

void WriteSection(TXml& x, const TWordModel& doc)
{
    const TXmlElement sectPr(x, "w:sectPr");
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
    x.Attr("w:top", Twips(doc.TopMargin));
    x.Attr("w:right", Twips(doc.RightMargin));
    x.Attr("w:bottom", Twips(doc.BottomMargin));
    x.Attr("w:left", Twips(doc.LeftMargin));
    x.Attr("w:header", 567);
    x.Attr("w:footer", 567);
    x.Attr("w:gutter", 0);
    x.Empty("w:cols");
    x.Attr("w:space", 708);
    // The title page has its own (empty) header and footer.
    x.Empty("w:titlePg");
}

// The picture's graphic: the PNG (and the SVG form beside it) stretched
// over cx by cy.
void WritePictureGraphic(TXml& x, const TWordRun& r, long long cx, long long cy, bool hasVector)
{
    const TXmlElement graphic(x, "a:graphic");
    const TXmlElement graphicData(x, "a:graphicData");
    x.Attr("uri", kNsPic);
    const TXmlElement pic(x, "pic:pic");
    {
        const TXmlElement nvPicPr(x, "pic:nvPicPr");
        x.Empty("pic:cNvPr");
        x.Attr("id", 0);
        x.Attr("name", QStringLiteral("image%1.png").arg(r.Picture + 1));
        const TXmlElement cNvPicPr(x, "pic:cNvPicPr");
        x.Empty("a:picLocks");
        if (r.LockAspectRatio) x.Attr("noChangeAspect", 1);
    }
    {
        const TXmlElement blipFill(x, "pic:blipFill");
        if (hasVector) {
            // The SVG form as the blip's extension (Office 2016 and later,
            // LibreOffice); older readers show the PNG.
            const TXmlElement blip(x, "a:blip");
            x.Attr("r:embed", ImageRel(r.Picture));
            const TXmlElement extLst(x, "a:extLst");
            const TXmlElement ext(x, "a:ext");
            x.Attr("uri", "{96DAC541-7B7A-43D3-8B79-37D633B846F1}");
            x.Empty("asvg:svgBlip");
            x.Ns("asvg", "http://schemas.microsoft.com/office/drawing/2016/SVG/main");
            x.Attr("r:embed", VectorRel(r.Picture));
        } else {
            x.Empty("a:blip");
            x.Attr("r:embed", ImageRel(r.Picture));
        }
        {
            const TXmlElement stretch(x, "a:stretch");
            x.Empty("a:fillRect");
        }
    }
    {
        const TXmlElement spPr(x, "pic:spPr");
        {
            const TXmlElement xfrm(x, "a:xfrm");
            x.Empty("a:off");
            x.Attr("x", 0);
            x.Attr("y", 0);
            x.Empty("a:ext");
            x.Attr("cx", cx);
            x.Attr("cy", cy);
        }
        {
            const TXmlElement prstGeom(x, "a:prstGeom");
            x.Attr("prst", "rect");
            x.Empty("a:avLst");
        }
    }
}

void WritePicture(TXml& x, const TWordRun& r, int id, bool hasVector)
{
    const long long cx = Emu(r.Width), cy = Emu(r.Height);
    const QString name = QStringLiteral("Slika %1").arg(id);
    const TXmlElement run(x, "w:r");
    const TXmlElement drawing(x, "w:drawing");
    const TXmlElement inlineShape(x, "wp:inline");
    for (const char* d : {"distT", "distB", "distL", "distR"}) x.Attr(d, 0);
    x.Empty("wp:extent");
    x.Attr("cx", cx);
    x.Attr("cy", cy);
    x.Empty("wp:effectExtent");
    for (const char* d : {"l", "t", "r", "b"}) x.Attr(d, 0);
    x.Empty("wp:docPr");
    x.Attr("id", id);
    x.Attr("name", name);
    if (!r.Text.isEmpty()) x.Attr("descr", r.Text);
    {
        const TXmlElement cNvGraphicFramePr(x, "wp:cNvGraphicFramePr");
        x.Empty("a:graphicFrameLocks");
        if (r.LockAspectRatio) x.Attr("noChangeAspect", 1);
    }
    WritePictureGraphic(x, r, cx, cy, hasVector);
}

void WriteParagraph(TXml& x, const TWordModel& doc, const TWordParagraph& p, int& pictureId)
{
    const TXmlElement paragraph(x, "w:p");
    {
        const TXmlElement pPr(x, "w:pPr");
        if (p.Style != wsNormal) x.Val("w:pStyle", StyleId(p.Style));
        const TWordParaFormat& f = p.Format;
        if (f.KeepWithNext.value_or(false)) x.Empty("w:keepNext");
        if (f.PageBreakBefore.value_or(false)) x.Empty("w:pageBreakBefore");
        if (f.SpaceBefore || f.SpaceAfter || f.LineHeight) {
            x.Empty("w:spacing");
            if (f.SpaceBefore) x.Attr("w:before", Twips(*f.SpaceBefore));
            if (f.SpaceAfter) x.Attr("w:after", Twips(*f.SpaceAfter));
            WriteLineHeight(x, f.LineHeight);
        }
        if (f.LeftIndent) {
            x.Empty("w:ind");
            x.Attr("w:left", Twips(*f.LeftIndent));
        }
        if (f.Alignment) x.Val("w:jc", Alignment(*f.Alignment));
        WriteRunFormat(x, p.MarkFormat);
    }
    if (p.Bookmark >= 0) {
        x.Empty("w:bookmarkStart");
        x.Attr("w:id", p.Bookmark);
        x.Attr("w:name", BookmarkName(p.Bookmark));
    }
    for (const TWordRun& r : p.Runs) {
        switch (r.Kind) {
        case TWordRun::rkText: WriteTextRun(x, r.Text, r.Format); break;
        case TWordRun::rkPageBreak:
            {
                const TXmlElement run(x, "w:r");
                x.Empty("w:br");
                x.Attr("w:type", "page");
            }
            break;
        case TWordRun::rkPicture: {
            const std::size_t i = static_cast<std::size_t>(r.Picture);
            WritePicture(x, r, pictureId++, i < doc.Vectors.size() && !doc.Vectors[i].isEmpty());
            break;
        }
        }
    }
    if (p.Bookmark >= 0) {
        x.Empty("w:bookmarkEnd");
        x.Attr("w:id", p.Bookmark);
    }
}

// Left and right margin of a table cell: the 3 pt a side of the paginated report.
constexpr int kCellMarginTwips = 60;

// Column widths as fitting to the contents and then to the window gives
// them, with no word broken: every column as wide as its longest text
// where the page allows; otherwise every column at least as wide as its
// longest word, the room left shared by how much more each would take.
// Only when the longest words alone are wider than the page do they
// break. Fitting to the window spreads the table over the text width.
std::vector<int> ColumnWidths(const TWordModel& doc, const TWordTable& t)
{
    if (!t.Widths.empty()) {
        // As laid out, the last column taking up the rounding.
        std::vector<int> out;
        int used = 0;
        for (double w : t.Widths) used += out.emplace_back(Twips(w));
        out.back() += TextWidth(doc) - used;
        return out;
    }
    constexpr double kNarrowest = 600;              // twips
    constexpr double kCellMargins = 2 * kCellMarginTwips + 40;  // twips: left and right margin, a little air
    constexpr double kFontRoom = 1.05;              // for another reader's kerning and rounding
    const double total = TextWidth(doc);
    const std::size_t n = static_cast<std::size_t>(t.Columns);
    const double size = t.FontSize ? *t.FontSize : doc.Normal.Size;
    const TTextMeasure regular(doc.Normal.Name, size, false), bold(doc.Normal.Name, size, true);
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

void WriteTable(TXml& x, const TWordModel& doc, const TWordTable& t)
{
    const std::vector<int> widths = ColumnWidths(doc, t);
    const TXmlElement tbl(x, "w:tbl");
    {
        const TXmlElement tblPr(x, "w:tblPr");
        x.Empty("w:tblW");
        if (t.AutoFit == afWindow) {
            x.Attr("w:w", 5000);
            x.Attr("w:type", "pct");
        } else {
            x.Attr("w:w", 0);
            x.Attr("w:type", "auto");
        }
        if (t.Borders) {
            const TXmlElement tblBorders(x, "w:tblBorders");
            for (const char* side : {"w:top", "w:left", "w:bottom", "w:right", "w:insideH", "w:insideV"}) {
                x.Empty(side);
                x.Attr("w:val", "single");
                x.Attr("w:sz", 4);
                x.Attr("w:space", 0);
                x.Attr("w:color", "auto");
            }
        }
        // The widths are final: a reader that fitted the columns again would
        // break words at hyphens ("-" / "0,30)").
        x.Empty("w:tblLayout");
        x.Attr("w:type", "fixed");
        // The cell margins the widths were measured with (a reader's default
        // of about 5,4 pt a side wrapped a word that the column holds).
        {
            const TXmlElement tblCellMar(x, "w:tblCellMar");
            for (const char* side : {"w:left", "w:right"}) {
                x.Empty(side);
                x.Attr("w:w", kCellMarginTwips);
                x.Attr("w:type", "dxa");
            }
        }
        x.Empty("w:tblLook");
        x.Attr("w:val", "04A0");
        x.Attr("w:firstRow", 1);
        x.Attr("w:lastRow", 0);
        x.Attr("w:firstColumn", 1);
        x.Attr("w:lastColumn", 0);
        x.Attr("w:noHBand", 0);
        x.Attr("w:noVBand", 1);
    }
    {
        const TXmlElement tblGrid(x, "w:tblGrid");
        for (int w : widths) {
            x.Empty("w:gridCol");
            x.Attr("w:w", w);
        }
    }
    for (const TWordRow& row : t.Rows) {
        const TXmlElement tr(x, "w:tr");
        if (row.HeadingFormat || row.CantSplit) {
            const TXmlElement trPr(x, "w:trPr");
            if (row.CantSplit) x.Empty("w:cantSplit");
            if (row.HeadingFormat) x.Empty("w:tblHeader");
        }
        for (std::size_t c = 0; c < row.Cells.size(); ++c) {
            const TXmlElement tc(x, "w:tc");
            {
                const TXmlElement tcPr(x, "w:tcPr");
                x.Empty("w:tcW");
                x.Attr("w:w", widths[c]);
                x.Attr("w:type", "dxa");
                if (row.Shading) {
                    x.Empty("w:shd");
                    x.Attr("w:val", "clear");
                    x.Attr("w:color", "auto");
                    x.Attr("w:fill", ColorHex(*row.Shading));
                }
            }
            TWordCharFormat f;
            f.Size = t.FontSize;
            if (row.Bold) f.Bold = true;
            const TWordCell& cell = row.Cells[c];
            {
                const TXmlElement paragraph(x, "w:p");
                {
                    const TXmlElement pPr(x, "w:pPr");
                    if (row.KeepWithNext) x.Empty("w:keepNext");
                    if (t.SpaceBefore || t.SpaceAfter || t.LineHeight) {
                        x.Empty("w:spacing");
                        if (t.SpaceBefore) x.Attr("w:before", Twips(*t.SpaceBefore));
                        if (t.SpaceAfter) x.Attr("w:after", Twips(*t.SpaceAfter));
                        WriteLineHeight(x, t.LineHeight);
                    }
                    if (cell.Alignment != waLeft) x.Val("w:jc", Alignment(cell.Alignment));
                    WriteRunFormat(x, f);
                }
                if (!cell.Pieces.empty()) {
                    for (const auto& [text, raised] : cell.Pieces) {
                        TWordCharFormat pf = f;
                        if (raised) pf.Superscript = true;
                        if (!text.isEmpty()) WriteTextRun(x, text, pf);
                    }
                } else if (!cell.Text.isEmpty()) {
                    WriteTextRun(x, cell.Text, f);
                }
            }
        }
    }
}

void WriteToc(TXml& x, const TWordToc& toc)
{
    const QString instruction = QStringLiteral(" TOC \\o \"%1-%2\" \\h \\z \\u ").arg(toc.UpperLevel).arg(toc.LowerLevel);
    auto fieldStart = [&] {
        WriteFieldChar(x, "begin");
        WriteInstruction(x, instruction);
        WriteFieldChar(x, "separate");
    };
    if (toc.Entries.empty()) {
        const TXmlElement paragraph(x, "w:p");
        fieldStart();
        WriteFieldChar(x, "end");
        return;
    }
    // The field ends in the last entry's paragraph: no empty line after the
    // entries that could start a page of its own.
    for (std::size_t i = 0; i < toc.Entries.size(); ++i) {
        const TWordTocEntry& e = toc.Entries[i];
        const TXmlElement paragraph(x, "w:p");
        {
            const TXmlElement pPr(x, "w:pPr");
            x.Val("w:pStyle", e.Level == 1 ? QStringLiteral("TOC1") : QStringLiteral("TOC2"));
            if (e.PageBreakBefore) x.Empty("w:pageBreakBefore");
        }
        if (i == 0) fieldStart();
        {
            const TXmlElement hyperlink(x, "w:hyperlink");
            x.Attr("w:anchor", BookmarkName(e.Bookmark));
            x.Attr("w:history", 1);
            WriteTextRun(x, e.Text, {});
            {
                const TXmlElement run(x, "w:r");
                x.Empty("w:tab");
            }
            // The page number as the document's own layout gives it: the
            // field's result, which nothing needs to update.
            WriteFieldChar(x, "begin");
            WriteInstruction(x, QStringLiteral(" PAGEREF %1 \\h ").arg(BookmarkName(e.Bookmark)));
            WriteFieldChar(x, "separate");
            if (e.Page > 0) WriteTextRun(x, QString::number(e.Page), {});
            WriteFieldChar(x, "end");
        }
        if (i + 1 == toc.Entries.size()) WriteFieldChar(x, "end");
    }
}

}  // namespace

QByteArray DocumentXml(const TWordModel& doc)
{
    TXml x;
    {
        const TXmlElement document(x, "w:document");
        WordNamespaces(x);
        {
            const TXmlElement body(x, "w:body");
            int pictureId = 1;
            for (const TWordBlock& block : doc.Body) {
                if (const auto* p = std::get_if<TWordParagraph>(&block))
                    WriteParagraph(x, doc, *p, pictureId);
                else if (const auto* t = std::get_if<TWordTable>(&block))
                    WriteTable(x, doc, *t);
                else
                    WriteToc(x, std::get<TWordToc>(block));
            }
            WriteSection(x, doc);
        }
    }
    return x.Finish();
}

}  // namespace kv::docx
