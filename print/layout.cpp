// The report on pages: the title page, the contents, the report blocks and
// the signature, laid out once in points and then painted page by page.
#include "print/layout.h"

#include <algorithm>
#include <numeric>

#include <QBuffer>
#include <QDate>
#include <QPainter>
#include <QPdfWriter>

#include "calc/appendix.h"
#include "calc/blocks.h"
#include "calc/error.h"
#include "calc/reportframe.h"
#include "draw/draw.h"
#include "fileio/outputfile.h"
#include "fileio/utf8text.h"
#include "print/flow.h"
#include "print/navigation.h"

namespace kv {
namespace {

using namespace print;

QColor Colour(style::TRgb c) { return QColor(c.Red, c.Green, c.Blue); }
const QColor kNavy = Colour(style::kNavy);
const QColor kHeaderShading = Colour(style::kHeaderShading);
const QColor kRule(64, 64, 64);
const QColor kHeaderGrey(90, 90, 90);

constexpr double kFormulaIndent = 24;
constexpr double kCellPadX = 3;
constexpr double kCellPadY = 2;
constexpr double kLogoWidth = 330;

// The text as the layout sets it: exponents between the raise marks (their
// blanks no-break, so a line never ends inside one), numbers bound to units.
QString Typeset(std::string_view text)
{
    QString out;
    for (const TTextPiece& piece : TypesetPieces(text)) {
        if (!piece.Superscript) {
            out += FromUtf8(piece.Text);
            continue;
        }
        out += QChar(kRaise) + FromUtf8(piece.Text).replace(u' ', QChar(0xA0)) + QChar(kLower);
    }
    return out;
}

void Progress(const TPrintProgress& onProgress, const std::string& text)
{
    if (onProgress) onProgress(text);
}

TItem TextItem(TFontId font, const QString& text, QPointF at, QColor colour = Qt::black)
{
    TItem item;
    item.Kind = TItem::Label;
    item.Font = font;
    item.Text = text;
    item.At = at;
    item.Colour = colour;
    return item;
}

TItem BoxItem(TItem::TKind kind, const QRectF& box, QColor colour)
{
    TItem item;
    item.Kind = kind;
    item.Box = box;
    item.Colour = colour;
    return item;
}

// A table's rows as printed: the typeset cell texts and each row's font.
struct TTableText {
    std::vector<std::vector<QString>> Rows;
    std::vector<TFontId> Fonts;
    std::size_t Columns = 1;
    std::vector<bool> Right;  // each column: set right-aligned (numbers)
};

// The document as units, flow by flow.
class TUnitWriter {
public:
    explicit TUnitWriter(const TFonts& fonts) : F(fonts) {}

    std::vector<TUnit> Units;
    std::vector<double> LastWidths;  // the column widths of the last table

    // The text broken into lines of its own units; returns the first.
    std::size_t Lines(TFontId font, const QString& text, double indent, double spaceBefore, QColor colour = Qt::black,
                      bool centred = false)
    {
        const std::size_t first = Units.size();
        const double width = kTextWidth - indent;
        for (const QString& line : F.Wrap(font, text, width)) {
            TUnit& u = Units.emplace_back();
            u.Height = F.LineHeight(font);
            u.SpaceBefore = Units.size() - 1 == first ? spaceBefore : 0;
            const double x = centred ? (kTextWidth - F.Width(font, line)) / 2 : indent;
            u.Items.push_back(TextItem(font, line, QPointF(x, F.Ascent(font)), colour));
        }
        return first;
    }

    // A paragraph of text or a formula: whole on one page up to
    // kWholeLines lines, otherwise never one line alone at the foot or the
    // head of a page; kept with what it introduces (": ").
    void Paragraph(TFontId font, const QString& text, double indent, double spaceBefore)
    {
        constexpr std::size_t kWholeLines = 8;
        const std::size_t first = Lines(font, text, indent, spaceBefore);
        const std::size_t n = Units.size() - first;
        if (n >= 2 && n <= kWholeLines) {
            for (std::size_t i = first; i + 1 < Units.size(); ++i) Units[i].KeepWithNext = true;
        } else if (n >= 2) {
            Units[first].KeepWithNext = true;
            Units[Units.size() - 2].KeepWithNext = true;
        }
        if (text.trimmed().endsWith(u':')) Units.back().KeepWithNext = true;
        for (std::size_t i = first; i < Units.size(); ++i) Units[i].Floatable = true;
    }

    void Space(double height)
    {
        TUnit& u = Units.emplace_back();
        u.Height = height;
        u.Space = true;
    }

    // Heading lines keep with what follows them; the first carries the
    // heading's index in the contents.
    void Heading(int level, const QString& text, int index)
    {
        const TFontId font = level == 1 ? fHeading1 : fHeading2;
        const std::size_t first = Lines(font, text, 0, level == 1 ? 14 : 10, level == 1 ? kNavy : Qt::black);
        for (std::size_t i = first; i < Units.size(); ++i) {
            Units[i].KeepWithNext = true;
            Units[i].Floatable = level == 2;  // a section may move ahead of a figure, a chapter never
        }
        Units[first].Heading = index;
        Units.back().Height += level == 1 ? 5 : 3;
    }

    // Column widths: every column at least as wide as its widest word, so
    // that no word or number breaks; the rest of the text width shared out
    // by how much more each column's longest cell needs. Only when the
    // widest words alone overflow the width are the columns narrowed.
    std::vector<double> ColumnWidths(const TTableText& t) const
    {
        const std::size_t n = t.Columns;
        std::vector<double> least(n, 2 * kCellPadX), natural(n, 2 * kCellPadX);
        for (std::size_t r = 0; r < t.Rows.size(); ++r)
            for (std::size_t c = 0; c < t.Rows[r].size(); ++c) {
                least[c] = std::max(least[c], F.WidestWord(t.Fonts[r], t.Rows[r][c]) + 2 * kCellPadX + 0.5);
                natural[c] = std::max(natural[c], F.Width(t.Fonts[r], t.Rows[r][c]) + 2 * kCellPadX + 0.5);
            }
        const double sumLeast = std::accumulate(least.begin(), least.end(), 0.0);
        const double sumNatural = std::accumulate(natural.begin(), natural.end(), 0.0);
        std::vector<double> widths(n);
        for (std::size_t c = 0; c < n; ++c) {
            if (sumNatural <= kTextWidth)
                widths[c] = natural[c] * kTextWidth / sumNatural;
            else if (sumLeast <= kTextWidth)
                widths[c] = least[c] + (kTextWidth - sumLeast) * (natural[c] - least[c]) / (sumNatural - sumLeast);
            else
                widths[c] = least[c] * kTextWidth / sumLeast;
        }
        return widths;
    }

    // One unit a row; the header row comes again at the top of every page
    // the table continues onto. A short table stays whole, a long one keeps
    // its first rows with its header (TableRowKeepsWithNext); the last row
    // keeps company with the one before it.
    void Table(const TTableText& t, double spaceBefore)
    {
        const std::vector<double> widths = ColumnWidths(t);
        LastWidths = widths;
        const std::size_t header = Units.size();
        for (std::size_t r = 0; r < t.Rows.size(); ++r) {
            const TFontId font = t.Fonts[r];
            std::vector<std::vector<QString>> cellLines(t.Columns);
            std::size_t most = 1;
            for (std::size_t c = 0; c < t.Rows[r].size(); ++c) {
                cellLines[c] = F.Wrap(font, t.Rows[r][c], widths[c] - 2 * kCellPadX);
                most = std::max(most, cellLines[c].size());
            }
            TUnit& u = Units.emplace_back();
            u.Floatable = true;  // a table moves ahead of a figure only whole
            const double lineHeight = F.LineHeight(font);
            u.Height = static_cast<double>(most) * lineHeight + 2 * kCellPadY;
            if (r == 0) {
                u.SpaceBefore = spaceBefore;
                u.Items.push_back(BoxItem(TItem::Fill, QRectF(0, 0, kTextWidth, u.Height), kHeaderShading));
            } else {
                u.RepeatHeader = static_cast<int>(header);
                // The last row (often the total) never alone under a repeated header.
                if (r + 2 == t.Rows.size()) u.KeepWithNext = true;
            }
            if (TableRowKeepsWithNext(r, t.Rows.size())) u.KeepWithNext = true;
            double x = 0;
            for (std::size_t c = 0; c < t.Columns; ++c) {
                const bool right = c < t.Right.size() && t.Right[c];
                for (std::size_t l = 0; l < cellLines[c].size(); ++l) {
                    const double left =
                        right ? x + widths[c] - kCellPadX - F.Width(font, cellLines[c][l]) : x + kCellPadX;
                    u.Items.push_back(TextItem(font, cellLines[c][l],
                                               QPointF(left, kCellPadY + F.Ascent(font) + static_cast<double>(l) * lineHeight)));
                }
                TItem frame = BoxItem(TItem::Frame, QRectF(x, 0, widths[c], u.Height), kRule);
                u.Items.push_back(frame);
                x += widths[c];
            }
        }
    }

    void Figure(const std::string& name, const std::string& caption)
    {
        TUnit& u = Units.emplace_back();
        u.SpaceBefore = 8;
        const double height = kTextWidth * kFigureHeight / kFigureWidth;
        u.Shrinkable = height;
        TItem figure = BoxItem(TItem::Figure, QRectF(0, 0, kTextWidth, height), Qt::black);
        figure.Text = FromUtf8(name);
        u.Items.push_back(figure);
        u.Height = height + 4;
        if (!caption.empty()) {
            for (const QString& line : F.Wrap(fCaption, Typeset(caption), kTextWidth)) {
                const double x = (kTextWidth - F.Width(fCaption, line)) / 2;
                u.Items.push_back(TextItem(fCaption, line, QPointF(x, u.Height + F.Ascent(fCaption))));
                u.Height += F.LineHeight(fCaption);
            }
        }
        u.Height += 6;
    }

    // Right-aligned lines kept on the page of the last lines before them:
    // the closing note and the result lines above it.
    void Signature(const std::vector<std::string>& lines)
    {
        constexpr int kKeptUnits = 4;
        int kept = 0;
        for (auto it = Units.rbegin(); it != Units.rend() && kept < kKeptUnits; ++it)
            if (!it->Space) {
                it->KeepWithNext = true;
                ++kept;
            }
        TUnit& u = Units.emplace_back();
        u.SpaceBefore = 28;
        // A line longer than the text width wraps, each piece right-aligned
        // inside it: none starts left of the margin.
        for (const std::string& line : lines) {
            if (line.empty()) {
                u.Height += F.LineHeight(fBody);
                continue;
            }
            for (const QString& piece : F.Wrap(fBody, FromUtf8(line), kTextWidth)) {
                TItem item = TextItem(fBody, piece, QPointF(kTextWidth, u.Height + F.Ascent(fBody)));
                item.RightAligned = true;
                u.Items.push_back(item);
                u.Height += F.LineHeight(fBody);
            }
        }
    }

    // Columns of lines side by side in one unit, each column as wide as the
    // text width shares out, its lines wrapped inside it.
    void Columns(const std::vector<std::vector<std::string>>& columns, double spaceBefore)
    {
        TUnit& u = Units.emplace_back();
        u.SpaceBefore = spaceBefore;
        const double width = kTextWidth / static_cast<double>(std::max<std::size_t>(1, columns.size()));
        for (std::size_t c = 0; c < columns.size(); ++c) {
            double y = 0;
            for (const std::string& line : columns[c]) {
                for (const QString& piece : F.Wrap(fBody, FromUtf8(line), width - 12)) {
                    u.Items.push_back(TextItem(fBody, piece, QPointF(static_cast<double>(c) * width, y + F.Ascent(fBody))));
                    y += F.LineHeight(fBody);
                }
            }
            u.Height = std::max(u.Height, y);
        }
    }

private:
    const TFonts& F;
};

struct TContentsEntry {
    int Level;
    QString Text;
};

// The title page: logo, title, building type, project name and the data table.
std::vector<TUnit> TitleUnits(const TFonts& fonts, const TInput& input, const QImage& logo,
                              std::string_view programTitle)
{
    TUnitWriter w(fonts);
    // Without a logo its place stays empty, so the title stands where it would.
    TUnit& top = w.Units.emplace_back();
    top.Height = kLogoWidth * 210 / 800;
    if (!logo.isNull()) {
        top.Height = kLogoWidth * logo.height() / std::max(1, logo.width());
        top.Items.push_back(
            BoxItem(TItem::Image, QRectF((kTextWidth - kLogoWidth) / 2, 0, kLogoWidth, top.Height), Qt::black));
    }
    w.Lines(fTitle, FromUtf8(kReportTitle), 0, 56, kNavy, true);
    w.Lines(fSubtitle, FromUtf8(OptionText(static_cast<TBuildingType>(input.BuildType))), 0, 6, Qt::black, true);
    w.Lines(fProject, FromUtf8(input.ProjectName), 0, 18, Qt::black, true);

    TTableText table;
    table.Columns = 2;
    for (const auto& [label, value] : ReportTitleRows(input, TodayReportDate(), programTitle)) {
        table.Rows.push_back({FromUtf8(label), FromUtf8(value)});
        table.Fonts.push_back(table.Rows.size() == 1 ? fTableBold : fTable);
    }
    w.Table(table, 36);
    // Room for the signatures and the stamps of the designer and the director.
    const auto signatures = TitleSignatureColumns(input);
    w.Columns({signatures[0], signatures[1]}, 30);
    return std::move(w.Units);
}

// The revision record on a page of its own; nothing without revisions.
std::vector<TUnit> RevisionUnits(const TFonts& fonts, const TInput& input)
{
    TUnitWriter w(fonts);
    const std::vector<std::array<std::string, 3>> rows = RevisionRows(input);
    if (rows.empty()) return {};
    w.Lines(fContentsTitle, FromUtf8(kRevisionsTitle), 0, 0);
    w.Units.back().Height += 10;
    TTableText table;
    table.Columns = 3;
    for (const auto& row : rows) {
        table.Rows.push_back({FromUtf8(row[0]), FromUtf8(row[1]), FromUtf8(row[2])});
        table.Fonts.push_back(table.Rows.size() == 1 ? fTableBold : fTable);
    }
    w.Table(table, 0);
    return std::move(w.Units);
}

// The contents: each heading with a dotted leader to its page number, which
// painting fills in from the body's layout.
std::vector<TUnit> ContentsUnits(const TFonts& fonts, const std::vector<TContentsEntry>& entries)
{
    TUnitWriter w(fonts);
    w.Lines(fContentsTitle, FromUtf8(kContentsTitle), 0, 0);
    w.Units.back().Height += 10;
    constexpr double kNumberWidth = 30;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const TContentsEntry& e = entries[i];
        const TFontId font = e.Level == 1 ? fBold : fBody;
        const double indent = e.Level == 1 ? 0 : 16;
        const std::vector<QString> lines = fonts.Wrap(font, e.Text, kTextWidth - indent - kNumberWidth - 8);
        TUnit& u = w.Units.emplace_back();
        u.Block = static_cast<int>(i);
        u.SpaceBefore = e.Level == 1 ? 6 : 1.5;
        const double lineHeight = fonts.LineHeight(font);
        for (const QString& line : lines) {
            u.Items.push_back(TextItem(font, line, QPointF(indent, u.Height + fonts.Ascent(font))));
            u.Height += lineHeight;
        }
        const double baseline = u.Height - lineHeight + fonts.Ascent(font);
        const double leaderFrom = indent + fonts.Width(font, lines.back()) + 4;
        const double leaderTo = kTextWidth - kNumberWidth;
        if (leaderTo > leaderFrom) {
            TItem leader = BoxItem(TItem::Line, QRectF(QPointF(leaderFrom, baseline), QPointF(leaderTo, baseline)),
                                   Qt::darkGray);
            leader.Dotted = true;
            leader.Pen = 0.8;
            u.Items.push_back(leader);
        }
        TItem number = TextItem(font, QString(), QPointF(kTextWidth, baseline));
        number.RightAligned = true;
        number.PageOf = static_cast<int>(i);
        u.Items.push_back(number);
    }
    return std::move(w.Units);
}

// The report blocks and the signature; `entries` receives the headings.
// `widths`, when given, receives each table block's column widths.
std::vector<TUnit> BodyUnits(const TFonts& fonts, const TReportLines& lines, const std::vector<std::string>& signature,
                             std::vector<TContentsEntry>& entries, std::vector<std::vector<double>>* widths = nullptr)
{

    TUnitWriter w(fonts);
    const std::vector<TReportBlock> blocks = ParseReport(lines);
    if (widths) widths->assign(blocks.size(), {});
    const std::vector<std::string> titles = TableTitles(blocks);
    // The signature closes the report proper, before the appendices.
    const std::size_t appendices = AppendicesFrom(blocks);
    auto sign = [&] {
        const std::size_t signatureFrom = w.Units.size();
        w.Signature(signature);
        for (std::size_t u = signatureFrom; u < w.Units.size(); ++u) w.Units[u].Block = static_cast<int>(blocks.size());
    };
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        if (i == appendices) sign();
        const TReportBlock& b = blocks[i];
        const std::size_t first = w.Units.size();
        std::size_t tableFirst = first;
        switch (b.Kind) {
        case TBlockKind::Heading: {
            const int level = b.Level == 1 ? 1 : 2;
            entries.push_back({level, Typeset(b.Text)});
            w.Heading(level, entries.back().Text, static_cast<int>(entries.size()) - 1);
            break;
        }
        case TBlockKind::Paragraph: w.Paragraph(fBody, Typeset(b.Text), 0, 3); break;
        case TBlockKind::Formula: w.Paragraph(fFormula, Typeset(b.Text), kFormulaIndent, 1.5); break;
        case TBlockKind::Blank: w.Space(fonts.LineHeight(fBody) * 0.6); break;
        case TBlockKind::Figure: w.Figure(b.Name, b.Caption); break;
        case TBlockKind::Table: {
            TTableText table;
            table.Columns = std::max<std::size_t>(1, b.Columns);
            table.Right = NumericColumns(b.Rows, table.Columns);
            for (std::size_t r = 0; r < b.Rows.size(); ++r) {
                std::vector<QString>& cells = table.Rows.emplace_back();
                for (const std::string& cell : b.Rows[r].Cells) cells.push_back(Typeset(cell));
                table.Fonts.push_back(r == 0 || b.Rows[r].Total ? fTableBold : fTable);
            }
            // Its number and title above it, kept with its first rows.
            if (!titles[i].empty()) {
                const std::size_t title = w.Lines(fTableBold, Typeset(titles[i]), 0, 6);
                for (std::size_t u = title; u < w.Units.size(); ++u) {
                    w.Units[u].KeepWithNext = true;
                    w.Units[u].Floatable = true;
                }
            }
            tableFirst = w.Units.size();
            w.Table(table, titles[i].empty() ? 6 : 2);
            if (widths) (*widths)[i] = w.LastWidths;
            break;
        }
        }
        // An appendix starts on a page of its own.
        if (i >= appendices && b.Kind == TBlockKind::Heading && b.Level == 1 && w.Units.size() > first)
            w.Units[first].PageBreakBefore = true;
        for (std::size_t u = first; u < w.Units.size(); ++u) {
            w.Units[u].Block = static_cast<int>(i);
            if (b.Kind == TBlockKind::Table && u >= tableFirst) w.Units[u].Row = static_cast<int>(u - tableFirst);
        }
        // The text that introduces a table stays with its first rows.
        std::size_t next = i + 1;
        while (next < blocks.size() && blocks[next].Kind == TBlockKind::Blank) ++next;
        if (w.Units.size() > first && next < blocks.size() && blocks[next].Kind == TBlockKind::Table &&
            (b.Kind == TBlockKind::Paragraph || b.Kind == TBlockKind::Formula)) {
            w.Units.back().KeepWithNext = true;
        }
    }
    if (appendices == blocks.size()) sign();
    return std::move(w.Units);
}

// The running header with a rule under it, and "N / M" centred at the foot.
void AddPageFrame(const TFonts& fonts, std::vector<TItem>& page, const QString& header, int number, int count)
{
    const double headerBaseline = kMarginTop - 18;
    page.push_back(TextItem(fHeader, header, QPointF(kMarginLeft, headerBaseline), kHeaderGrey));
    TItem rule = BoxItem(TItem::Line,
                         QRectF(QPointF(kMarginLeft, headerBaseline + 5), QPointF(kPageWidth - kMarginRight, headerBaseline + 5)),
                         kHeaderGrey);
    page.push_back(rule);
    const QString folio = QStringLiteral("%1 / %2").arg(number).arg(count);
    page.push_back(TextItem(fPageNumber, folio,
                            QPointF((kPageWidth - fonts.Width(fPageNumber, folio)) / 2, kPageHeight - kMarginBottom + 28)));
}

// The whole document laid out: every page's items and where the contents
// entries, the headings and the body's units landed.
struct TLaidOut {
    std::vector<std::vector<TItem>> Pages;
    std::vector<TContentsEntry> Entries;
    std::vector<int> HeadingPages;
    std::vector<TUnit> Contents, Body;
    TPlacement ContentsPlaced, BodyPlaced;
    std::vector<std::vector<double>> ColumnWidths;  // each table block's, in points
};

TLaidOut LayOut(const TFonts& fonts, const TReportLines& lines, const TInput& input, const QImage& logo,
                std::string_view programTitle)
{
    TLaidOut d;
    Paginate(TitleUnits(fonts, input, logo, programTitle), d.Pages, 0);
    if (std::vector<TUnit> revisions = RevisionUnits(fonts, input); !revisions.empty())
        Paginate(revisions, d.Pages, d.Pages.size());
    d.Body = BodyUnits(fonts, lines, ReportSignatureLines(input, TodayReportDate()), d.Entries, &d.ColumnWidths);
    d.Contents = ContentsUnits(fonts, d.Entries);
    Paginate(d.Contents, d.Pages, d.Pages.size(), &d.ContentsPlaced);
    d.HeadingPages = Paginate(d.Body, d.Pages, d.Pages.size(), &d.BodyPlaced);
    return d;
}

void SetPageLayout(QPagedPaintDevice& device)
{
    // The margins are those of the page; the layout places everything
    // itself from the corner of the sheet.
    QPageLayout pageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(20, 20, 18, 20),
                           QPageLayout::Millimeter);
    pageLayout.setMode(QPageLayout::FullPageMode);
    if (!device.setPageLayout(pageLayout)) throw TKvError("Ispis nije moguć: uređaj ne prima stranicu A4.");
}

// Paints the laid-out document page after page.
int Paint(QPagedPaintDevice& device, const TFonts& fonts, TLaidOut& d, const TReportLines& lines, const TInput& input,
          const TResults& results, const QImage& logo, std::string_view programTitle, const TPrintProgress& onProgress)
{
    (void)lines;
    const int count = static_cast<int>(d.Pages.size());
    // A project name too long for the line is shortened; the rest stays whole.
    const QString header = FromUtf8(ReportHeaderText(
        input.ProjectName, programTitle, input.ProjectNo,
        [&](std::string_view text) { return fonts.Width(fHeader, FromUtf8(text)); }, kTextWidth));
    for (int i = 1; i < count; ++i) AddPageFrame(fonts, d.Pages[static_cast<std::size_t>(i)], header, i + 1, count);

    QPainter painter;
    if (!painter.begin(&device)) throw TKvError("Ispis nije moguć: uređaj se ne može otvoriti.");
    painter.setRenderHint(QPainter::Antialiasing, true);
    const TFigurePainter drawFigure = [&](QPainter& p, const QString& name, const QRectF& target) {
        DrawFigure(name.toStdString(), p, target, input, results, kFigureMinTextPoints);
    };
    for (int i = 0; i < count; ++i) {
        if (i > 0 && !device.newPage()) {
            painter.end();
            throw TKvError("Ispis nije moguć: nova stranica nije dodana.");
        }
        Progress(onProgress, "Stranica " + std::to_string(i + 1) + " / " + std::to_string(count));
        PaintItems(painter, fonts, d.Pages[static_cast<std::size_t>(i)], logo, d.HeadingPages, drawFigure);
    }
    if (!painter.end()) throw TKvError("Ispis nije moguć: dokument nije dovršen.");
    return count;
}

QString DocumentTitle(const TInput& input) { return FromUtf8(input.ProjectName) + QStringLiteral(" – Analiza opterećenja"); }

// The bookmarks and links of the laid-out document.
TPdfNavigation Navigation(const TLaidOut& d)
{
    TPdfNavigation nav;
    std::vector<int> markOf(d.Entries.size(), -1);
    for (std::size_t u = 0; u < d.Body.size(); ++u) {
        const int h = d.Body[u].Heading;
        if (h < 0 || d.BodyPlaced.Pages[u] < 0) continue;
        const TContentsEntry& e = d.Entries[static_cast<std::size_t>(h)];
        markOf[static_cast<std::size_t>(h)] = static_cast<int>(nav.Outline.size());
        nav.Outline.push_back({e.Level, Unmarked(e.Text).replace(QChar(0xA0), u' '), d.BodyPlaced.Pages[u],
                               d.BodyPlaced.Tops[u]});
    }
    for (std::size_t u = 0; u < d.Contents.size(); ++u) {
        const int entry = d.Contents[u].Block;
        if (entry < 0 || d.ContentsPlaced.Pages[u] < 0 || markOf[static_cast<std::size_t>(entry)] < 0) continue;
        const TPdfNavigation::TMark& m = nav.Outline[static_cast<std::size_t>(markOf[static_cast<std::size_t>(entry)])];
        nav.Links.push_back({d.ContentsPlaced.Pages[u],
                             QRectF(kMarginLeft, d.ContentsPlaced.Tops[u], kTextWidth, d.Contents[u].Height), m.Page,
                             m.Top});
    }
    return nav;
}

}  // namespace

std::string TodayReportDate()
{
    const QDate today = QDate::currentDate();
    return ReportDate(today.day(), today.month(), today.year());
}

int PaintReport(QPagedPaintDevice& device, const TReportLines& lines, const TInput& input, const TResults& results,
                const QImage& logo, std::string_view programTitle, const TPrintProgress& onProgress)
{
    SetPageLayout(device);
    if (auto* pdf = dynamic_cast<QPdfWriter*>(&device)) {
        pdf->setTitle(DocumentTitle(input));
        pdf->setCreator(FromUtf8(programTitle));
    }
    Progress(onProgress, "Raspored stranica...");
    const TFonts fonts(device);
    TLaidOut d = LayOut(fonts, lines, input, logo, programTitle);
    return Paint(device, fonts, d, lines, input, results, logo, programTitle, onProgress);
}

TReportPages LayOutReport(const TReportLines& lines, const TInput& input, const QImage& logo,
                          std::string_view programTitle)
{
    // The fonts measured as on the PDF writer; nothing is painted.
    QBuffer sink;
    QPdfWriter writer(&sink);
    SetPageLayout(writer);
    const TFonts fonts(writer);
    const TLaidOut d = LayOut(fonts, lines, input, logo, programTitle);

    TReportPages pages;
    pages.Count = static_cast<int>(d.Pages.size());
    const std::size_t nBlocks = d.ColumnWidths.size();
    pages.BlockPages.assign(nBlocks, -1);
    pages.RowPages.assign(nBlocks, {});
    pages.ColumnWidths = d.ColumnWidths;
    for (std::size_t u = 0; u < d.Body.size(); ++u) {
        const TUnit& unit = d.Body[u];
        const int page = d.BodyPlaced.Pages[u];
        if (unit.Block < 0 || page < 0) continue;
        const std::size_t b = static_cast<std::size_t>(unit.Block);
        if (b >= nBlocks) {
            if (pages.SignaturePage < 0) pages.SignaturePage = page;
            continue;
        }
        if (pages.BlockPages[b] < 0) pages.BlockPages[b] = page;
        if (unit.Row >= 0) {
            std::vector<int>& rows = pages.RowPages[b];
            if (rows.size() <= static_cast<std::size_t>(unit.Row)) rows.resize(static_cast<std::size_t>(unit.Row) + 1, page);
            rows[static_cast<std::size_t>(unit.Row)] = page;
        }
    }
    for (std::size_t u = 0; u < d.Contents.size(); ++u)
        if (d.Contents[u].Block >= 0) pages.EntryPages.push_back(d.ContentsPlaced.Pages[u]);
    if (!d.Contents.empty()) pages.ContentsFirst = d.ContentsPlaced.Pages.front();
    pages.BodyFirst = pages.ContentsFirst;
    for (int p : d.BodyPlaced.Pages)
        if (p >= 0) {
            pages.BodyFirst = p;
            break;
        }
    pages.HeadingPages = d.HeadingPages;
    pages.FigureScales.assign(nBlocks, 1);
    std::vector<bool> seen(nBlocks, false);
    for (std::size_t u : d.BodyPlaced.Order) {
        const int b = d.Body[u].Block;
        if (b < 0 || static_cast<std::size_t>(b) >= nBlocks) continue;
        if (d.Body[u].Shrinkable > 0) pages.FigureScales[static_cast<std::size_t>(b)] = d.BodyPlaced.Scales[u];
        if (!seen[static_cast<std::size_t>(b)]) pages.Order.push_back(b);
        seen[static_cast<std::size_t>(b)] = true;
    }
    // Blocks that set nothing (empty lines) in their place in the report.
    for (std::size_t b = 0; b < nBlocks; ++b)
        if (!seen[b]) {
            const auto at = std::find_if(pages.Order.begin(), pages.Order.end(), [&](int o) { return o > static_cast<int>(b); });
            pages.Order.insert(at, static_cast<int>(b));
        }
    return pages;
}

void ExportToPdf(const TReportExport& report)
{
    const auto& [lines, input, results, logo, fileName, programTitle, onProgress] = report;
    TOutputFile file(fileName);
    try {
        // Painted into memory; the bookmarks, the contents links and the
        // document information are added to the finished PDF.
        QByteArray painted;
        TPdfNavigation nav;
        {
            QBuffer buffer(&painted);
            buffer.open(QIODevice::WriteOnly);
            QPdfWriter writer(&buffer);
            SetPageLayout(writer);
            writer.setTitle(DocumentTitle(input));
            writer.setCreator(FromUtf8(programTitle));
            Progress(onProgress, "Raspored stranica...");
            const TFonts fonts(writer);
            TLaidOut d = LayOut(fonts, lines, input, logo, programTitle);
            nav = Navigation(d);
            Paint(writer, fonts, d, lines, input, results, logo, programTitle, onProgress);
        }
        TPdfInformation info;
        info.Author = FromUtf8(input.Designer).trimmed();
        info.Subject = QStringLiteral("Analiza opterećenja – ") + FromUtf8(OptionText(static_cast<TBuildingType>(input.BuildType)));
        info.Language = QStringLiteral("hr");
        const QByteArray pdf = AddNavigation(painted, nav, info);
        file.Write(pdf);
    } catch (const TKvError& e) {
        throw file.Failed() ? file.Failure() : file.Failure(e.what());
    }
    Progress(onProgress, "Spremanje dokumenta...");
    file.Commit();
}

}  // namespace kv
