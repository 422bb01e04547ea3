// What a PDF reader offers beyond the painted pages: the bookmarks of the
// chapters and sections, the contents entries as links to their pages, and
// the document information (author, subject, language).
#pragma once

#include <QByteArray>
#include <QRectF>
#include <QString>
#include <vector>

namespace kv {

// Positions in points from the top-left corner of the page; pages 0-based.
struct TPdfNavigation {
    struct TMark {
        int Level = 1;  // 1 chapter, 2 section under the chapter before it
        QString Title;
        int Page = 0;
        double Top = 0;
    };
    struct TLink {
        int Page = 0;
        QRectF Box;
        int TargetPage = 0;
        double TargetTop = 0;
    };
    std::vector<TMark> Outline;
    std::vector<TLink> Links;
};

struct TPdfInformation {
    QString Author;    // left out when empty
    QString Subject;
    QString Language;  // the catalog's language tag, e.g. "hr"
};

// The PDF with the outline, the links and the information added (the
// reader opens it with the bookmarks shown). Throws TKvError when the PDF
// cannot be read or written.
QByteArray AddNavigation(const QByteArray& pdf, const TPdfNavigation& nav, const TPdfInformation& info);

}  // namespace kv
