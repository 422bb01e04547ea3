// The outline, links and document information written with qpdf into the
// PDF that QPdfWriter painted.
#include "print/navigation.h"

#include <algorithm>
#include <exception>
#include <string>

#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include "calc/error.h"

namespace kv {
namespace {

using Obj = QPDFObjectHandle;

Obj Text(const QString& text) { return Obj::newUnicodeString(text.toStdString()); }

// A destination: the page, scrolled so that `top` (points from the top of
// the sheet) is at the top of the window, the zoom left as it is.
Obj Destination(const std::vector<QPDFPageObjectHelper>& pages, int page, double top)
{
    const std::size_t p = static_cast<std::size_t>(std::clamp(page, 0, static_cast<int>(pages.size()) - 1));
    QPDFPageObjectHelper helper = pages[p];
    const double height = helper.getMediaBox().getArrayAsRectangle().ury;
    Obj dest = Obj::newArray();
    dest.appendItem(helper.getObjectHandle());
    dest.appendItem(Obj::newName("/XYZ"));
    dest.appendItem(Obj::newNull());
    dest.appendItem(Obj::newReal(height - top, 2));
    dest.appendItem(Obj::newNull());
    return dest;
}

// Links a list of outline items under `parent` as siblings.
void Chain(Obj parent, const std::vector<Obj>& children)
{
    if (children.empty()) return;
    parent.replaceKey("/First", children.front());
    parent.replaceKey("/Last", children.back());
    for (std::size_t i = 0; i < children.size(); ++i) {
        Obj item = children[i];
        item.replaceKey("/Parent", parent);
        if (i > 0) item.replaceKey("/Prev", children[i - 1]);
        if (i + 1 < children.size()) item.replaceKey("/Next", children[i + 1]);
    }
}

}  // namespace

QByteArray AddNavigation(const QByteArray& pdf, const TPdfNavigation& nav, const TPdfInformation& info)
{
    try {
        QPDF q;
        q.setSuppressWarnings(true);
        q.processMemoryFile("report.pdf", pdf.constData(), static_cast<size_t>(pdf.size()));
        const std::vector<QPDFPageObjectHelper> pages = QPDFPageDocumentHelper(q).getAllPages();
        if (pages.empty()) throw TKvError("PDF nema stranica.");
        Obj root = q.getRoot();

        // Chapters with their sections under them; a section before any
        // chapter stands at the top level.
        Obj outlines = q.makeIndirectObject(Obj::newDictionary());
        outlines.replaceKey("/Type", Obj::newName("/Outlines"));
        std::vector<Obj> top;
        std::vector<std::vector<Obj>> sections;
        for (const TPdfNavigation::TMark& m : nav.Outline) {
            Obj item = q.makeIndirectObject(Obj::newDictionary());
            item.replaceKey("/Title", Text(m.Title));
            item.replaceKey("/Dest", Destination(pages, m.Page, m.Top));
            if (m.Level > 1 && !top.empty()) {
                sections.back().push_back(item);
            } else {
                top.push_back(item);
                sections.emplace_back();
            }
        }
        Chain(outlines, top);
        for (std::size_t i = 0; i < top.size(); ++i) {
            Chain(top[i], sections[i]);
            // Closed: the chapters are listed, their sections one click away.
            if (!sections[i].empty()) top[i].replaceKey("/Count", Obj::newInteger(-static_cast<long long>(sections[i].size())));
        }
        outlines.replaceKey("/Count", Obj::newInteger(static_cast<long long>(top.size())));
        if (!top.empty()) {
            root.replaceKey("/Outlines", outlines);
            root.replaceKey("/PageMode", Obj::newName("/UseOutlines"));
        }

        for (const TPdfNavigation::TLink& l : nav.Links) {
            if (l.Page < 0 || l.Page >= static_cast<int>(pages.size())) continue;
            QPDFPageObjectHelper page = pages[static_cast<std::size_t>(l.Page)];
            const double height = page.getMediaBox().getArrayAsRectangle().ury;
            Obj link = q.makeIndirectObject(Obj::newDictionary());
            link.replaceKey("/Type", Obj::newName("/Annot"));
            link.replaceKey("/Subtype", Obj::newName("/Link"));
            link.replaceKey("/Rect", Obj::newArray(QPDFObjectHandle::Rectangle(l.Box.left(), height - l.Box.bottom(),
                                                                               l.Box.right(), height - l.Box.top())));
            Obj border = Obj::newArray();
            for (int i = 0; i < 3; ++i) border.appendItem(Obj::newInteger(0));
            link.replaceKey("/Border", border);
            link.replaceKey("/Dest", Destination(pages, l.TargetPage, l.TargetTop));
            Obj pageObject = page.getObjectHandle();
            Obj annots = pageObject.getKey("/Annots");
            if (!annots.isArray()) {
                annots = Obj::newArray();
                pageObject.replaceKey("/Annots", annots);
            }
            annots.appendItem(link);
        }

        Obj trailer = q.getTrailer();
        Obj infoDict = trailer.getKey("/Info");
        if (!infoDict.isDictionary()) {
            infoDict = q.makeIndirectObject(Obj::newDictionary());
            trailer.replaceKey("/Info", infoDict);
        }
        if (!info.Author.isEmpty()) infoDict.replaceKey("/Author", Text(info.Author));
        if (!info.Subject.isEmpty()) infoDict.replaceKey("/Subject", Text(info.Subject));
        if (!info.Language.isEmpty()) root.replaceKey("/Lang", Obj::newString(info.Language.toStdString()));

        QPDFWriter w(q);
        w.setOutputMemory();
        w.write();
        const std::shared_ptr<Buffer> out = w.getBufferSharedPointer();
        return QByteArray(reinterpret_cast<const char*>(out->getBuffer()), static_cast<qsizetype>(out->getSize()));
    } catch (const TKvError&) {
        throw;
    } catch (const std::exception& e) {
        throw TKvError(std::string("PDF se ne može dovršiti: ") + e.what());
    }
}

}  // namespace kv
