#include "print/flow.h"

#include <algorithm>

#include <QStringList>

namespace kv::print {
namespace {

struct TFontStyle {
    const char* Family;
    double Points;
    bool Bold;
    bool Italic;
};

// Liberation Sans (fonts-liberation2) for the text and the formula lines
// alike, so a formula reads as part of the page.
constexpr std::array<TFontStyle, fFontCount> kFontStyles{{
    {"Liberation Sans", style::kBodySize, false, false},           // fBody
    {"Liberation Sans", style::kBodySize, true, false},            // fBold
    {"Liberation Sans", style::kHeading1Size, true, false},        // fHeading1
    {"Liberation Sans", style::kHeading2Size, true, false},        // fHeading2
    {"Liberation Sans", style::kBodySize, false, false},           // fFormula
    {"Liberation Sans", style::kTableSize, false, false},          // fTable
    {"Liberation Sans", style::kTableSize, true, false},           // fTableBold
    {"Liberation Sans", style::kCaptionSize, false, true},         // fCaption
    {"Liberation Sans", style::kHeaderSize, false, false},         // fHeader
    {"Liberation Sans", style::kCaptionSize, false, false},        // fPageNumber
    {"Liberation Sans", style::kTitleSize, true, false},           // fTitle
    {"Liberation Sans", style::kSubtitleSize, false, false},       // fSubtitle
    {"Liberation Sans", style::kProjectSize, true, false},         // fProject
    {"Liberation Sans", style::kContentsTitleSize, true, false},   // fContentsTitle
}};

}  // namespace

TFonts::TFonts(QPaintDevice& device)
{
    Scale = std::max(1, device.logicalDpiY()) / 72.0;
    Metrics.reserve(fFontCount);
    for (int i = 0; i < fFontCount; ++i) {
        const TFontStyle& style = kFontStyles[static_cast<std::size_t>(i)];
        QFont& font = Fonts[static_cast<std::size_t>(i)];
        font = QFont(QString::fromLatin1(style.Family));
        font.setPointSizeF(style.Points);
        font.setBold(style.Bold);
        font.setItalic(style.Italic);
        font.setKerning(false);  // widths add up word by word, as the lines are broken
        Metrics.emplace_back(font, &device);
        QFont& raised = Raised[static_cast<std::size_t>(i)];
        raised = font;
        raised.setPointSizeF(style.Points * kRaisedSize);
        RaisedMetrics.emplace_back(raised, &device);
    }
}

QString Unmarked(QString text)
{
    text.remove(QChar(kRaise));
    text.remove(QChar(kLower));
    return text;
}

double TFonts::Width(TFontId id, const QString& text) const
{
    if (!text.contains(QChar(kRaise))) return Metrics[id].horizontalAdvance(text) / Scale;
    double width = 0;
    bool raised = false;
    qsizetype from = 0;
    for (qsizetype i = 0; i <= text.size(); ++i) {
        if (i < text.size() && text[i] != QChar(kRaise) && text[i] != QChar(kLower)) continue;
        const QString part = text.mid(from, i - from);
        width += (raised ? RaisedMetrics[id] : Metrics[id]).horizontalAdvance(part);
        if (i < text.size()) raised = text[i] == QChar(kRaise);
        from = i + 1;
    }
    return width / Scale;
}

double TFonts::WidestWord(TFontId id, const QString& text) const
{
    double widest = 0;
    for (const QString& word : text.split(u' ', Qt::SkipEmptyParts)) widest = std::max(widest, Width(id, word));
    return widest;
}

std::vector<QString> TFonts::Wrap(TFontId id, const QString& text, double width) const
{
    const double space = Width(id, QStringLiteral(" "));
    std::vector<QString> lines;
    QString line;
    double lineWidth = 0;
    int gap = 0;  // blanks between the line so far and the next word

    // A word wider than a line is cut where the line is full, at least one
    // character a line.
    auto startWith = [&](const QString& word, double wordWidth) {
        if (wordWidth <= width) {
            line = word;
            lineWidth = wordWidth;
            return;
        }
        line.clear();
        lineWidth = 0;
        for (qsizetype i = 0; i < word.size();) {
            const qsizetype n = word[i].isHighSurrogate() && i + 1 < word.size() ? 2 : 1;
            const QString piece = word.mid(i, n);
            const double w = Width(id, piece);
            if (!line.isEmpty() && lineWidth + w > width) {
                lines.push_back(line);
                line.clear();
                lineWidth = 0;
            }
            line += piece;
            lineWidth += w;
            i += n;
        }
    };

    const QStringList words = text.split(u' ');
    for (qsizetype i = 0; i < words.size(); ++i) {
        if (i > 0 && !line.isEmpty()) ++gap;
        const QString& word = words[i];
        if (word.isEmpty()) continue;
        const double w = Width(id, word);
        if (line.isEmpty()) {
            startWith(word, w);
        } else if (lineWidth + gap * space + w <= width) {
            line += QString(gap, u' ') + word;
            lineWidth += gap * space + w;
        } else {
            lines.push_back(line);
            startWith(word, w);
        }
        gap = 0;
    }
    if (!line.isEmpty() || lines.empty()) lines.push_back(line);
    return lines;
}

std::vector<int> Paginate(const std::vector<TUnit>& units, std::vector<std::vector<TItem>>& pages,
                          std::size_t firstPage, TPlacement* placement)
{
    if (placement) {
        placement->Pages.assign(units.size(), -1);
        placement->Tops.assign(units.size(), 0);
        placement->Scales.assign(units.size(), 1);
        placement->Order.clear();
    }
    std::vector<bool> placed(units.size(), false);
    std::vector<int> headingPages;
    std::size_t page = firstPage;
    if (pages.size() <= page) pages.resize(page + 1);
    double y = kBodyTop;
    bool top = true;

    auto newPage = [&] {
        ++page;
        if (pages.size() <= page) pages.resize(page + 1);
        y = kBodyTop;
        top = true;
    };
    auto place = [&](const TUnit& u, std::size_t index) {
        if (!top) y += u.SpaceBefore;
        if (index < units.size()) placed[index] = true;
        if (placement && index < units.size()) {
            placement->Pages[index] = static_cast<int>(page);
            placement->Tops[index] = y;
            placement->Order.push_back(index);
        }
        for (TItem item : u.Items) {
            item.Box.translate(kMarginLeft, y);
            item.At += QPointF(kMarginLeft, y);
            pages[page].push_back(std::move(item));
        }
        y += u.Height;
        top = false;
        if (u.Heading >= 0) {
            if (headingPages.size() <= static_cast<std::size_t>(u.Heading))
                headingPages.resize(static_cast<std::size_t>(u.Heading) + 1, 0);
            headingPages[static_cast<std::size_t>(u.Heading)] = static_cast<int>(page);
        }
    };

    auto space = [&](const TUnit& u, std::size_t i) {
        placed[i] = true;
        if (top) return;
        // Space that does not fit ends the page; the next unit starts the
        // next one (space at the end of the report starts none).
        if (y + u.Height > kBodyBottom) {
            y = kBodyBottom;
            return;
        }
        if (placement) {
            placement->Pages[i] = static_cast<int>(page);
            placement->Tops[i] = y;
            placement->Order.push_back(i);
        }
        y += u.Height;
    };

    const double pageRoom = kBodyBottom - kBodyTop;
    for (std::size_t i = 0; i < units.size(); ++i) {
        if (placed[i]) continue;
        const TUnit& u = units[i];
        if (u.Space) {
            space(u, i);
            continue;
        }
        if (u.PageBreakBefore && !top) newPage();
        // A figure that does not fit the rest of the page shrinks when at
        // least three quarters of its drawing fit; otherwise the text after
        // it (text, tables and section headings, never a chapter heading or
        // another figure) fills the page
        // and the figure heads the next one.
        if (u.Shrinkable > 0 && !top && y + u.SpaceBefore + u.Height > kBodyBottom) {
            const double room = kBodyBottom - y - u.SpaceBefore - (u.Height - u.Shrinkable);
            if (room >= kLeastFigureScale * u.Shrinkable) {
                const double scale = room / u.Shrinkable, lost = u.Shrinkable - room;
                TUnit shrunk = u;
                for (TItem& item : shrunk.Items) {
                    if (item.Kind == TItem::Figure) {
                        item.Box = QRectF(item.Box.x() + item.Box.width() * (1 - scale) / 2, item.Box.y(),
                                          item.Box.width() * scale, item.Box.height() * scale);
                    } else {
                        item.Box.translate(0, -lost);
                        item.At.ry() -= lost;
                    }
                }
                shrunk.Height -= lost;
                if (placement) placement->Scales[i] = scale;
                place(shrunk, i);
                continue;
            }
            for (std::size_t j = i + 1; j < units.size();) {
                // A block's units move together, with the block after them
                // when the last keeps with it (a section heading with its
                // text), and only while they fit.
                std::size_t end = j;
                double height = 0;
                bool movable = true;
                for (bool more = true; more && end < units.size();) {
                    const int block = units[end].Block;
                    do {
                        movable = movable && (units[end].Floatable || units[end].Space);
                        height += units[end].Space ? units[end].Height : units[end].SpaceBefore + units[end].Height;
                        ++end;
                    } while (end < units.size() && block >= 0 && units[end].Block == block);
                    more = units[end - 1].KeepWithNext;
                }
                if (!movable || y + height > kBodyBottom) break;
                for (; j < end; ++j) {
                    if (units[j].Space)
                        space(units[j], j);
                    else
                        place(units[j], j);
                }
            }
            newPage();
            place(u, i);
            continue;
        }
        // The unit with every unit it keeps with (empty lines between them
        // count as nothing): all on this page, or all on the next.
        const double own = u.Height + (top ? 0 : u.SpaceBefore);
        double chain = own;
        for (std::size_t j = i; j < units.size() && units[j].KeepWithNext;) {
            do ++j;
            while (j < units.size() && units[j].Space);
            if (j < units.size()) chain += units[j].SpaceBefore + units[j].Height;
        }
        const double need = chain <= pageRoom ? chain : own;
        if (!top && y + need > kBodyBottom) newPage();
        // A table continued on a new page starts with its header row again.
        if (top && u.RepeatHeader >= 0 && static_cast<std::size_t>(u.RepeatHeader) < i)
            place(units[static_cast<std::size_t>(u.RepeatHeader)], units.size());
        place(u, i);
    }
    return headingPages;
}

void PaintItems(QPainter& painter, const TFonts& fonts, const std::vector<TItem>& items, const QImage& logo,
                const std::vector<int>& headingPages, const TFigurePainter& drawFigure)
{
    const double k = fonts.PixelsPerPoint();
    auto device = [k](const QRectF& r) { return QRectF(r.x() * k, r.y() * k, r.width() * k, r.height() * k); };
    for (const TItem& item : items) {
        switch (item.Kind) {
        case TItem::Label: {
            QString text = item.Text;
            if (item.PageOf >= 0 && static_cast<std::size_t>(item.PageOf) < headingPages.size())
                text = QString::number(headingPages[static_cast<std::size_t>(item.PageOf)] + 1);
            double x = item.At.x();
            if (item.RightAligned) x -= fonts.Width(item.Font, text);
            painter.setPen(item.Colour);
            // Piece by piece, the exponents smaller and raised.
            bool raised = false;
            qsizetype from = 0;
            for (qsizetype i = 0; i <= text.size(); ++i) {
                if (i < text.size() && text[i] != QChar(kRaise) && text[i] != QChar(kLower)) continue;
                const QString part = text.mid(from, i - from);
                if (!part.isEmpty()) {
                    painter.setFont(raised ? fonts.RaisedFont(item.Font) : fonts.Font(item.Font));
                    const double y = item.At.y() - (raised ? fonts.Ascent(item.Font) * kRaisedShift : 0);
                    painter.drawText(QPointF(x * k, y * k), part);
                    x += fonts.Width(item.Font, raised ? QString(QChar(kRaise)) + part : part);
                }
                if (i < text.size()) raised = text[i] == QChar(kRaise);
                from = i + 1;
            }
            break;
        }
        case TItem::Fill: painter.fillRect(device(item.Box), item.Colour); break;
        case TItem::Frame:
        case TItem::Line: {
            QPen pen(item.Colour, item.Pen * k);
            pen.setCapStyle(Qt::FlatCap);
            if (item.Dotted) pen.setStyle(Qt::DotLine);
            painter.setPen(pen);
            painter.setBrush(Qt::NoBrush);
            const QRectF box = device(item.Box);
            if (item.Kind == TItem::Frame)
                painter.drawRect(box);
            else
                painter.drawLine(box.topLeft(), box.bottomRight());
            break;
        }
        case TItem::Figure:
            if (drawFigure) drawFigure(painter, item.Text, device(item.Box));
            break;
        case TItem::Image:
            if (!logo.isNull()) painter.drawImage(device(item.Box), logo);
            break;
        }
    }
}

}  // namespace kv::print
