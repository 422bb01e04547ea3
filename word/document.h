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
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace kv {

enum TWordStyle : int { wsNormal = -1, wsHeading1 = -2, wsHeading2 = -3 };
enum TWordAlignment : int { waLeft = 0, waCenter = 1, waRight = 2 };
constexpr int kWordPageBreak = 7;  // InsertBreak type
constexpr int kWordStory = 6;      // EndKey unit: the end of the document
enum TWordAutoFit : int { afContent = 1, afWindow = 2 };

// A word-processor colour number from its red, green and blue parts.
constexpr int WordColor(int red, int green, int blue) { return red + 256 * green + 65536 * blue; }

// Character formatting; an unset value comes from the paragraph's style.
struct TWordCharFormat {
    std::optional<QString> Name;
    std::optional<double> Size;  // points
    std::optional<bool> Bold, Italic;
    std::optional<int> Color;    // colour number
};

// Direct paragraph formatting; an unset value comes from the style.
struct TWordParaFormat {
    std::optional<int> Alignment;     // TWordAlignment
    std::optional<double> LeftIndent;  // points
    std::optional<double> SpaceBefore, SpaceAfter;  // points
    std::optional<bool> KeepWithNext;  // on the same page as the next paragraph
};

// --- Document content ------------------------------------------------------

struct TWordRun {
    enum TKind { rkText, rkPicture, rkPageBreak } Kind = rkText;
    QString Text;
    TWordCharFormat Format;
    int Picture = -1;          // index into the document's pictures
    double Width = 0, Height = 0;  // picture size in points
    bool LockAspectRatio = false;
};

struct TWordParagraph {
    int Style = wsNormal;
    TWordParaFormat Format;
    TWordCharFormat MarkFormat;  // formatting of the paragraph mark
    std::vector<TWordRun> Runs;
    int Bookmark = -1;           // heading bookmark for the table of contents
    QString PlainText() const;
};

struct TWordCell {
    QString Text;
};

struct TWordRow {
    std::vector<TWordCell> Cells;
    bool Bold = false;
    std::optional<int> Shading;  // background colour number
    bool HeadingFormat = false;  // repeats at the top of every page
    bool KeepWithNext = false;   // on the same page as what follows it
};

struct TWordTable {
    std::vector<TWordRow> Rows;
    int Columns = 0;
    bool Borders = false;
    std::optional<double> FontSize, SpaceBefore, SpaceAfter;
    int AutoFit = 0;             // last AutoFitBehavior, 0 none
};

struct TWordTocEntry {
    int Level = 1;
    QString Text;
    int Bookmark = -1;
};

struct TWordToc {
    int UpperLevel = 1, LowerLevel = 2;
    std::vector<TWordTocEntry> Entries;  // as of the last Update
};

using TWordBlock = std::variant<TWordParagraph, TWordTable, TWordToc>;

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
    // inch); `description` becomes its alternative text.
    TWordInlineShape AddPicture(const QByteArray& png, const QString& description = {});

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

struct TWordStyleFont {
    QString Name;
    double Size = 11;
    std::optional<int> Color;
};

class TWordDocument {
public:
    TWordDocument();
    TWordDocument(const TWordDocument&) = delete;
    TWordDocument& operator=(const TWordDocument&) = delete;

    TWordSelection& Selection() { return Sel; }

    // Page setup, in points.
    void SetTopMargin(double points) { TopMargin = points; }
    void SetBottomMargin(double points) { BottomMargin = points; }
    void SetLeftMargin(double points) { LeftMargin = points; }
    void SetRightMargin(double points) { RightMargin = points; }

    // The font of a built-in style (wsNormal, wsHeading1, wsHeading2).
    TWordStyleFont& StyleFont(int style);

    // The primary header of the only section.
    void SetHeaderText(const QString& text) { HeaderText = text; }
    void SetHeaderFontSize(double points) { HeaderFontSize = points; }
    // Page numbers in the primary footer, on every page, the first included.
    void AddPageNumbers(int alignment) { PageNumberAlignment = alignment; }

    // A table of nRows x nColumns empty cells at the range.
    TWordTableRef AddTable(const TWordRange& at, int nRows, int nColumns);
    // A table of contents field over the heading styles of the given levels
    // (1 = Heading 1, 2 = Heading 2). Its entries are filled in by
    // UpdateTablesOfContents and again by the word processor on opening.
    void AddTableOfContents(const TWordRange& at, int upperLevel, int lowerLevel);
    void UpdateTablesOfContents();

    // Sets the document title of the package properties.
    void SetTitle(const QString& title) { Title = title; }

    // The whole package. Throws TKvError when it cannot be built.
    QByteArray ToDocx() const;
    // Writes ToDocx() to the file through a temporary file in the same
    // folder and a rename: a failure leaves no file behind and throws
    // TKvError with a Croatian message naming the file.
    void SaveAs(const QString& fileName) const;

private:
    friend class TWordSelection;
    friend class TWordParagraphFormat;
    friend class TWordInlineShape;
    friend class TWordTableRef;
    friend class TDocxWriter;

    TWordParagraph& Current();

    std::vector<TWordBlock> Body;  // always ends with the current paragraph
    std::vector<QByteArray> Images;
    TWordSelection Sel;
    double TopMargin = 72, BottomMargin = 72, LeftMargin = 72, RightMargin = 72;
    TWordStyleFont Normal{QStringLiteral("Calibri"), 11, {}};
    TWordStyleFont Heading1{QStringLiteral("Calibri Light"), 16, WordColor(47, 84, 150)};
    TWordStyleFont Heading2{QStringLiteral("Calibri Light"), 13, WordColor(47, 84, 150)};
    QString HeaderText;
    double HeaderFontSize = 11;
    std::optional<int> PageNumberAlignment;
    QString Title;
    int NextBookmark = 0;
};

}  // namespace kv
