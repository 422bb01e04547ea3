#include "word/parts.h"

namespace kv::docx {

QByteArray StylesXml(const TWordModel& doc)
{
    TXml x;
    {
        const TXmlElement styles(x, "w:styles");
        WordNamespaces(x);
        // Paragraph properties with the space after and the line spacing (in
        // 240ths of a line).
        auto spacing = [&](int after, int line) {
            const TXmlElement pPr(x, "w:pPr");
            x.Empty("w:spacing");
            x.Attr("w:after", after);
            x.Attr("w:line", line);
            x.Attr("w:lineRule", "auto");
        };

        {
            const TXmlElement docDefaults(x, "w:docDefaults");
            {
                const TXmlElement rPrDefault(x, "w:rPrDefault");
                {
                    const TXmlElement rPr(x, "w:rPr");
                    WriteFonts(x, QStringLiteral("Calibri"));
                    x.Val("w:sz", 22);
                    x.Val("w:szCs", 22);
                    x.Empty("w:lang");
                    x.Attr("w:val", "hr-HR");
                    x.Attr("w:eastAsia", "en-US");
                    x.Attr("w:bidi", "ar-SA");
                }
            }
            {
                const TXmlElement pPrDefault(x, "w:pPrDefault");
                spacing(160, 259);
            }
        }

        auto styleFont = [&](const TWordStyleFont& f, bool bold = false) {
            const TXmlElement rPr(x, "w:rPr");
            WriteFonts(x, f.Name);
            if (bold) {
                x.Empty("w:b");
                x.Empty("w:bCs");
            }
            if (f.Color) x.Val("w:color", ColorHex(*f.Color));
            x.Val("w:sz", HalfPoints(f.Size));
            x.Val("w:szCs", HalfPoints(f.Size));
        };
        // A paragraph style: its id, name and base, then what `properties` writes.
        auto paragraphStyle = [&](const char* id, const char* name, bool isDefault, const auto& properties) {
            const TXmlElement style(x, "w:style");
            x.Attr("w:type", "paragraph");
            if (isDefault) x.Attr("w:default", "1");
            x.Attr("w:styleId", id);
            x.Val("w:name", QLatin1String(name));
            if (!isDefault) x.Val("w:basedOn", QStringLiteral("Normal"));
            x.Val("w:next", QStringLiteral("Normal"));
            properties();
        };

        paragraphStyle("Normal", "Normal", true, [&] {
            x.Empty("w:qFormat");
            styleFont(doc.Normal);
        });

        for (int level : {1, 2}) {
            const TWordStyleFont& f = level == 1 ? doc.Heading1 : doc.Heading2;
            paragraphStyle(level == 1 ? "Heading1" : "Heading2", level == 1 ? "heading 1" : "heading 2", false, [&] {
                x.Val("w:uiPriority", 9);
                x.Empty("w:qFormat");
                {
                    const TXmlElement pPr(x, "w:pPr");
                    x.Empty("w:keepNext");
                    x.Empty("w:keepLines");
                    // Exact lines and spacing no larger than the page layout's, so
                    // that a page it fills is never overfull here.
                    x.Empty("w:spacing");
                    x.Attr("w:before", level == 1 ? 240 : 160);
                    x.Attr("w:after", level == 1 ? 80 : 60);
                    x.Attr("w:line", level == 1 ? 320 : 280);
                    x.Attr("w:lineRule", "exact");
                    x.Val("w:outlineLvl", level - 1);
                }
                styleFont(f, true);
            });
        }

        for (int level : {1, 2}) {
            paragraphStyle(level == 1 ? "TOC1" : "TOC2", level == 1 ? "toc 1" : "toc 2", false, [&] {
                x.Val("w:uiPriority", 39);
                x.Empty("w:unhideWhenUsed");
                const TXmlElement pPr(x, "w:pPr");
                {
                    const TXmlElement tabs(x, "w:tabs");
                    x.Empty("w:tab");
                    x.Attr("w:val", "right");
                    x.Attr("w:leader", "dot");
                    x.Attr("w:pos", TextWidth(doc) - 10);
                }
                x.Empty("w:spacing");
                x.Attr("w:before", level == 1 ? 100 : 20);
                x.Attr("w:after", 0);
                x.Attr("w:line", 240);
                x.Attr("w:lineRule", "exact");
                if (level == 2) {
                    x.Empty("w:ind");
                    x.Attr("w:left", 220);
                }
            });
        }

        for (const char* id : {"Header", "Footer"}) {
            paragraphStyle(id, id[0] == 'H' ? "header" : "footer", false, [&] {
                x.Val("w:uiPriority", 99);
                x.Empty("w:unhideWhenUsed");
                spacing(0, 240);
            });
        }

        {
            const TXmlElement style(x, "w:style");
            x.Attr("w:type", "table");
            x.Attr("w:default", "1");
            x.Attr("w:styleId", "TableNormal");
            x.Val("w:name", QStringLiteral("Normal Table"));
            x.Val("w:uiPriority", 99);
            x.Empty("w:semiHidden");
            x.Empty("w:unhideWhenUsed");
            {
                const TXmlElement tblPr(x, "w:tblPr");
                {
                    const TXmlElement tblCellMar(x, "w:tblCellMar");
                    for (const char* side : {"w:top", "w:left", "w:bottom", "w:right"}) {
                        x.Empty(side);
                        // 3 pt at the sides, as the page layout pads its cells.
                        x.Attr("w:w", side[2] == 'l' || side[2] == 'r' ? 60 : 0);
                        x.Attr("w:type", "dxa");
                    }
                }
            }
        }

    }
    return x.Finish();
}

}  // namespace kv::docx
