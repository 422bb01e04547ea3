// A word-processing document built at an insertion point and saved as an
// Office Open XML WordprocessingML package (.docx).
//
// The operations are those a program drives in a word processor: a selection
// that types text, paragraph marks and page breaks, font and paragraph
// settings for what is typed next, built-in paragraph styles, tables, inline
// pictures, a table of contents, page margins, a header and page numbers.
// Numbers follow the word processor's own conventions: style -1 Normal,
// -2 Heading 1, -3 Heading 2; alignment 0 left, 1 centre, 2 right; colours as
// red + 256 * green + 65536 * blue; lengths and font sizes in points.
//
// The insertion point is always at the end of the document: everything is
// typed in order, as a report is written.
#pragma once

#include <QByteArray>
#include <QString>
#include <cstddef>
#include <string>

#include "word/model.h"

namespace kv {

constexpr int kWordPageBreak = 7;  // InsertBreak type
constexpr int kWordStory = 6;      // EndKey unit: the end of the document

// --- Objects of the automation-like interface ------------------------------

class TWordDocument;

// A position in the document: the insertion point when it was taken.
struct TWordRange {
    std::size_t Block = 0;
};

// The font of the selection: settings apply to the text typed next.
class TWordFont {
public:
    void SetName(const QString& name) { Current.Name = name; }
    void SetSize(double points) { Current.Size = points; }
    void SetBold(bool on) { Current.Bold = on; }
    void SetItalic(bool on) { Current.Italic = on; }
    void SetColor(int color) { Current.Color = color; }
    void SetSuperscript(bool on) { Current.Superscript = on ? std::optional<bool>(true) : std::nullopt; }
    // Back to the font of the paragraph's style.
    void Reset() { Current = {}; }
    const TWordCharFormat& Format() const { return Current; }

private:
    TWordCharFormat Current;
};

// The paragraph format of the selection: applies to the current paragraph
// and to those typed after it.
class TWordParagraphFormat {
public:
    explicit TWordParagraphFormat(TWordDocument& doc) : Doc(doc) {}
    void SetAlignment(int alignment);
    void SetLeftIndent(double points);
    void SetSpaceAfter(double points);
    void SetKeepWithNext(bool on);
    void SetPageBreakBefore(bool on);
    // Exactly this many points a line; 0 single spacing.
    void SetLineHeight(double points);

private:
    TWordDocument& Doc;
};

// A picture placed in the text line. The height follows the width while the
// aspect ratio is locked.
class TWordInlineShape {
public:
    TWordInlineShape(TWordDocument& doc, std::size_t block, std::size_t run) : Doc(doc), Block(block), Run(run) {}
    void SetLockAspectRatio(bool on);
    void SetWidth(double points);
    double Width() const;
    double Height() const;

private:
    TWordRun& Target() const;
    TWordDocument& Doc;
    std::size_t Block, Run;
};

class TWordSelection {
public:
    explicit TWordSelection(TWordDocument& doc) : Doc(doc), Paragraph(doc) {}

    void TypeText(const QString& text);
    void TypeParagraph();
    void InsertBreak(int type);
    // Moves to the end of the given unit; the insertion point of this
    // document is always at the end of the whole story already.
    void EndKey(int unit);
    // Makes the current paragraph one of the built-in styles (direct
    // paragraph formatting is cleared, as applying a style does). Throws
    // std::invalid_argument for any other style number.
    void SetStyle(int style);
    TWordFont& Font() { return FontFormat; }
    TWordParagraphFormat& ParagraphFormat() { return Paragraph; }
    TWordRange Range() const;
    // Inserts a PNG picture from memory at its natural size (96 dots per
    // inch); `description` becomes its alternative text. With `svg`, the
    // picture is that vector drawing where the reader shows SVG, the PNG
    // where it does not.
    TWordInlineShape AddPicture(const QByteArray& png, const QString& description = {}, const QByteArray& svg = {});

private:
    TWordDocument& Doc;
    TWordFont FontFormat;
    TWordParagraphFormat Paragraph;
};

// A table of the document, addressed with 1-based rows and columns.
class TWordTableRef {
public:
    TWordTableRef(TWordDocument& doc, std::size_t block) : Doc(doc), Block(block) {}
    void SetBorders(bool enable);
    void SetFontSize(double points);
    void SetSpaceAfter(double points);
    void SetSpaceBefore(double points);
    void SetCellText(int row, int column, const QString& text);
    // The cell's text in pieces, those marked true set as exponents.
    void SetCellPieces(int row, int column, const std::vector<std::pair<QString, bool>>& pieces);
    void SetCellAlignment(int row, int column, int alignment);
    void SetRowCantSplit(int row, bool on);
    // Widths laid out already, in points, one a column: fitting keeps them.
    void SetColumnWidths(const std::vector<double>& points);
    // Exactly this many points a line in every cell.
    void SetLineHeight(double points);
    void SetRowBold(int row, bool bold);
    void SetRowShading(int row, int color);
    void SetRowHeadingFormat(int row, bool on);
    void SetRowKeepWithNext(int row, bool on);
    void AutoFitBehavior(int behavior);
    int Rows() const;
    int Columns() const;

private:
    TWordTable& Target() const;
    TWordRow& Row(int row) const;
    TWordDocument& Doc;
    std::size_t Block;
};

class TWordDocument {
public:
    TWordDocument();
    TWordDocument(const TWordDocument&) = delete;
    TWordDocument& operator=(const TWordDocument&) = delete;

    TWordSelection& Selection() { return Sel; }
    // What has been built, for the part writers.
    const TWordModel& Model() const { return Data; }

    // Page setup, in points.
    void SetTopMargin(double points) { Data.TopMargin = points; }
    void SetBottomMargin(double points) { Data.BottomMargin = points; }
    void SetLeftMargin(double points) { Data.LeftMargin = points; }
    void SetRightMargin(double points) { Data.RightMargin = points; }

    // The font of a built-in style (wsNormal, wsHeading1, wsHeading2).
    TWordStyleFont& StyleFont(int style);

    // The primary header of the only section.
    void SetHeaderText(const QString& text) { Data.HeaderText = text; }
    void SetHeaderFontSize(double points) { Data.HeaderFontSize = points; }
    // Page numbers in the primary footer, on every page, the first included.
    // With `withCount`, as "N / M" (of all pages).
    void AddPageNumbers(int alignment, bool withCount = false)
    {
        Data.PageNumberAlignment = alignment;
        Data.PageCount = withCount;
    }
    // The number of pages as the report's own layout counts them: the
    // result of the footer's page count field.
    void SetPageTotal(int pages) { Data.PageTotal = pages; }
    // The page the current paragraph (a heading) lands on in the document's
    // own layout: the table of contents shows it until the word processor
    // updates the fields.
    void SetLaidOutPage(int page);
    // Contents entries (0-based) that start a new page of the contents.
    void SetContentsBreaks(std::vector<int> entries) { Data.ContentsBreaks = std::move(entries); }

    // A table of nRows x nColumns empty cells at the range.
    TWordTableRef AddTable(const TWordRange& at, int nRows, int nColumns);
    // A table of contents field over the heading styles of the given levels
    // (1 = Heading 1, 2 = Heading 2). Its entries, with their laid-out page
    // numbers as the fields' results, are filled in by UpdateTablesOfContents.
    void AddTableOfContents(const TWordRange& at, int upperLevel, int lowerLevel);
    void UpdateTablesOfContents();

    // Sets the document title of the package properties.
    void SetTitle(const QString& title) { Data.Title = title; }

    // The whole package. Throws TKvError when it cannot be built.
    QByteArray ToDocx() const;
    // Writes ToDocx() to the file through TOutputFile (fileio/outputfile.h):
    // whole or not at all; a failure throws its TKvError naming the file.
    // The name is as the system takes it, byte for byte.
    void SaveAs(const std::string& fileName) const;

private:
    friend class TWordSelection;
    friend class TWordParagraphFormat;
    friend class TWordInlineShape;
    friend class TWordTableRef;

    TWordParagraph& Current();

    TWordModel Data;
    TWordSelection Sel;
};

}  // namespace kv
