// The document model built through the selection, tables and shapes; the
// parts are written by word/parts.h and packed by word/package.h.
#include "word/document.h"

#include <algorithm>
#include <stdexcept>

#include "calc/error.h"
#include "fileio/outputfile.h"
#include "word/parts.h"

namespace kv {

QString TWordParagraph::PlainText() const
{
    QString text;
    for (const TWordRun& r : Runs)
        if (r.Kind == TWordRun::rkText) text += r.Text;
    return text;
}

TWordDocument::TWordDocument() : Sel(*this) { Data.Body.emplace_back(TWordParagraph{}); }

TWordParagraph& TWordDocument::Current() { return std::get<TWordParagraph>(Data.Body.back()); }

TWordStyleFont& TWordDocument::StyleFont(int style)
{
    switch (style) {
    case wsNormal: return Data.Normal;
    case wsHeading1: return Data.Heading1;
    case wsHeading2: return Data.Heading2;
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
    const std::size_t block = std::min(at.Block, Data.Body.size() - 1);
    Data.Body.insert(Data.Body.begin() + static_cast<std::ptrdiff_t>(block), std::move(table));
    return TWordTableRef(*this, block);
}

void TWordDocument::AddTableOfContents(const TWordRange& at, int upperLevel, int lowerLevel)
{
    if (upperLevel < 1 || lowerLevel < upperLevel || lowerLevel > 9)
        throw std::invalid_argument("table of contents levels out of range");
    TWordToc toc;
    toc.UpperLevel = upperLevel;
    toc.LowerLevel = lowerLevel;
    const std::size_t block = std::min(at.Block, Data.Body.size() - 1);
    Data.Body.insert(Data.Body.begin() + static_cast<std::ptrdiff_t>(block), std::move(toc));
}

void TWordDocument::UpdateTablesOfContents()
{
    for (TWordBlock& block : Data.Body) {
        TWordToc* toc = std::get_if<TWordToc>(&block);
        if (!toc) continue;
        toc->Entries.clear();
        for (TWordBlock& other : Data.Body) {
            TWordParagraph* p = std::get_if<TWordParagraph>(&other);
            if (!p || (p->Style != wsHeading1 && p->Style != wsHeading2)) continue;
            const int level = p->Style == wsHeading1 ? 1 : 2;
            if (level < toc->UpperLevel || level > toc->LowerLevel) continue;
            const QString text = p->PlainText().trimmed();
            if (text.isEmpty()) continue;
            if (p->Bookmark < 0) p->Bookmark = Data.NextBookmark++;
            toc->Entries.push_back({level, text, p->Bookmark, p->Page, false});
        }
        for (int entry : Data.ContentsBreaks)
            if (entry > 0 && static_cast<std::size_t>(entry) < toc->Entries.size())
                toc->Entries[static_cast<std::size_t>(entry)].PageBreakBefore = true;
    }
}

void TWordParagraphFormat::SetAlignment(int alignment) { Doc.Current().Format.Alignment = alignment; }
void TWordParagraphFormat::SetLeftIndent(double points) { Doc.Current().Format.LeftIndent = points; }
void TWordParagraphFormat::SetSpaceAfter(double points) { Doc.Current().Format.SpaceAfter = points; }
void TWordParagraphFormat::SetKeepWithNext(bool on) { Doc.Current().Format.KeepWithNext = on; }
void TWordParagraphFormat::SetPageBreakBefore(bool on) { Doc.Current().Format.PageBreakBefore = on; }
void TWordParagraphFormat::SetLineHeight(double points) { Doc.Current().Format.LineHeight = std::max(0.0, points); }

void TWordDocument::SetLaidOutPage(int page) { Current().Page = page; }

TWordRun& TWordInlineShape::Target() const
{
    return std::get<TWordParagraph>(Doc.Data.Body.at(Block)).Runs.at(Run);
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
        if (last.Format == f) {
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
    Doc.Data.Body.emplace_back(std::move(next));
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

TWordRange TWordSelection::Range() const { return {Doc.Data.Body.size() - 1}; }

TWordInlineShape TWordSelection::AddPicture(const QByteArray& png, const QString& description, const QByteArray& svg)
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
    Doc.Data.Images.push_back(png);
    Doc.Data.Vectors.resize(Doc.Data.Images.size());
    Doc.Data.Vectors.back() = svg;
    TWordRun run;
    run.Kind = TWordRun::rkPicture;
    run.Picture = static_cast<int>(Doc.Data.Images.size()) - 1;
    run.Width = width * 0.75;
    run.Height = height * 0.75;
    run.Text = description;
    TWordParagraph& p = Doc.Current();
    p.Runs.push_back(std::move(run));
    return TWordInlineShape(Doc, Doc.Data.Body.size() - 1, p.Runs.size() - 1);
}

TWordTable& TWordTableRef::Target() const { return std::get<TWordTable>(Doc.Data.Body.at(Block)); }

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

void TWordTableRef::SetCellPieces(int row, int column, const std::vector<std::pair<QString, bool>>& pieces)
{
    QString text;
    for (const auto& piece : pieces) text += piece.first;
    SetCellText(row, column, text);
    Row(row).Cells[static_cast<std::size_t>(column - 1)].Pieces = pieces;
}

void TWordTableRef::SetCellAlignment(int row, int column, int alignment)
{
    TWordRow& r = Row(row);
    if (column < 1 || column > static_cast<int>(r.Cells.size())) throw std::out_of_range("table column");
    r.Cells[static_cast<std::size_t>(column - 1)].Alignment = alignment;
}

void TWordTableRef::SetRowCantSplit(int row, bool on) { Row(row).CantSplit = on; }

void TWordTableRef::SetColumnWidths(const std::vector<double>& points)
{
    if (static_cast<int>(points.size()) != Target().Columns) throw std::invalid_argument("a width for every column");
    Target().Widths = points;
}

void TWordTableRef::SetLineHeight(double points) { Target().LineHeight = points; }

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

QByteArray TWordDocument::ToDocx() const
{
    return docx::ZipParts(docx::Parts(Data));
}

void TWordDocument::SaveAs(const std::string& fileName) const
{
    TOutputFile file(fileName);  // the target checked before the package is built
    file.Write(ToDocx());
    file.Commit();
}

}  // namespace kv
