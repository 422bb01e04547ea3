// The content of a word-processing document as it will be written: the
// blocks of its body (paragraphs of runs, tables, a table of contents), the
// pictures, the page, the style fonts, the header and footer and the package
// properties. TWordDocument (word/document.h) builds it; the part writers
// (word/parts.h) turn it into the parts of a .docx package.
//
// Numbers follow the word processor's own conventions: style -1 Normal,
// -2 Heading 1, -3 Heading 2; alignment 0 left, 1 centre, 2 right; colours as
// red + 256 * green + 65536 * blue; lengths and font sizes in points.
#pragma once

#include <QByteArray>
#include <QString>
#include <optional>
#include <utility>
#include <variant>
#include <vector>

namespace kv {

enum TWordStyle : int { wsNormal = -1, wsHeading1 = -2, wsHeading2 = -3 };
enum TWordAlignment : int { waLeft = 0, waCenter = 1, waRight = 2 };
enum TWordAutoFit : int { afContent = 1, afWindow = 2 };

// A word-processor colour number from its red, green and blue parts.
constexpr int WordColor(int red, int green, int blue) { return red + 256 * green + 65536 * blue; }

// Character formatting; an unset value comes from the paragraph's style.
struct TWordCharFormat {
    std::optional<QString> Name;
    std::optional<double> Size;  // points
    std::optional<bool> Bold, Italic;
    std::optional<int> Color;    // colour number
    std::optional<bool> Superscript;  // raised and smaller, as an exponent

    bool operator==(const TWordCharFormat&) const = default;
};

// Direct paragraph formatting; an unset value comes from the style.
struct TWordParaFormat {
    std::optional<int> Alignment;     // TWordAlignment
    std::optional<double> LeftIndent;  // points
    std::optional<double> SpaceBefore, SpaceAfter;  // points
    std::optional<bool> KeepWithNext;  // on the same page as the next paragraph
    std::optional<bool> PageBreakBefore;  // starts a page
    std::optional<double> LineHeight;  // points, exactly; 0 single spacing
};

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
    int Page = 0;                // a heading: the page the document's own layout sets it on (0 unknown)
    QString PlainText() const;
};

struct TWordCell {
    QString Text;
    std::vector<std::pair<QString, bool>> Pieces;  // Text in pieces, true raised as an exponent (empty: none)
    int Alignment = 0;        // TWordAlignment
};

struct TWordRow {
    std::vector<TWordCell> Cells;
    bool Bold = false;
    std::optional<int> Shading;  // background colour number
    bool HeadingFormat = false;  // repeats at the top of every page
    bool KeepWithNext = false;   // on the same page as what follows it
    bool CantSplit = false;      // never split across pages
};

struct TWordTable {
    std::vector<TWordRow> Rows;
    int Columns = 0;
    bool Borders = false;
    std::optional<double> FontSize, SpaceBefore, SpaceAfter;
    int AutoFit = 0;             // last AutoFitBehavior, 0 none
    std::vector<double> Widths;  // the column widths in points when laid out already (overrides fitting)
    std::optional<double> LineHeight;  // points, exactly, in every cell
};

struct TWordTocEntry {
    int Level = 1;
    QString Text;
    int Bookmark = -1;
    int Page = 0;                 // cached page number (0: left to the word processor)
    bool PageBreakBefore = false;
};

struct TWordToc {
    int UpperLevel = 1, LowerLevel = 2;
    std::vector<TWordTocEntry> Entries;  // as of the last Update
};

using TWordBlock = std::variant<TWordParagraph, TWordTable, TWordToc>;

struct TWordStyleFont {
    QString Name;
    double Size = 11;
    std::optional<int> Color;
};

// A4 paper, as the default template of a Croatian installation has it.
inline constexpr int kPageWidthTwips = 11906;
inline constexpr int kPageHeightTwips = 16838;

struct TWordModel {
    std::vector<TWordBlock> Body;  // always ends with the current paragraph
    std::vector<QByteArray> Images;  // PNG, referred to by TWordRun::Picture
    std::vector<QByteArray> Vectors; // each picture's SVG form, empty when it has none
    double TopMargin = 72, BottomMargin = 72, LeftMargin = 72, RightMargin = 72;
    TWordStyleFont Normal{QStringLiteral("Calibri"), 11, {}};
    TWordStyleFont Heading1{QStringLiteral("Calibri Light"), 16, WordColor(47, 84, 150)};
    TWordStyleFont Heading2{QStringLiteral("Calibri Light"), 13, WordColor(47, 84, 150)};
    QString HeaderText;
    double HeaderFontSize = 11;
    std::optional<int> PageNumberAlignment;  // no page numbers when unset
    bool PageCount = false;                  // the page numbers as "N / M"
    int PageTotal = 0;                       // M as the report's layout counts the pages (0: unknown)
    std::vector<int> ContentsBreaks;         // contents entries that start a page
    QString Title;
    int NextBookmark = 0;
};

}  // namespace kv
