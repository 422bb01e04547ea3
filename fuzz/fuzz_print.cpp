// The page layout on arbitrary report lines: the whole report painted into a
// PDF in memory. Checks that it comes out as a finished PDF (starting with
// "%PDF-", ending with "%%EOF") of at least a title page, a contents page and
// a body page, whatever the lines hold: huge tables, words wider than a page,
// unknown drawings, broken UTF-8.
#include <QBuffer>
#include <QGuiApplication>
#include <QPdfWriter>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "calc/calculate.h"
#include "calc/defaults.h"
#include "fuzz/fuzz_check.h"
#include "print/layout.h"

using namespace kv;
using kv::fuzz::Check;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > 16 * 1024) return 0;
    // Text and drawings need a QGuiApplication, created once and never
    // destroyed (its destructor would run after Qt's own statics at exit).
    static int argc = 1;
    static char name[] = "fuzz_print";
    static char* argv[] = {name, nullptr};
    static const QGuiApplication* app = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return new QGuiApplication(argc, argv);
    }();
    (void)app;
    static const auto typical = [] {
        auto pair = std::make_unique<std::pair<TInput, TResults>>();
        ApplyBuildingDefaults(pair->first, btMultiStorey);
        Calculate(pair->first, pair->second);
        return pair;
    }();

    TReportLines lines = fuzz::SplitLines(std::string_view(reinterpret_cast<const char*>(data), size));
    // A drawing takes long: the first two figure lines are drawn.
    int figures = 0;
    std::erase_if(lines, [&](const std::string& line) { return line.starts_with("@img:") && ++figures > 2; });

    QByteArray pdf;
    QBuffer buffer(&pdf);
    buffer.open(QIODevice::WriteOnly);
    int pages = 0;
    try {
        QPdfWriter writer(&buffer);
        pages = PaintReport(writer, lines, typical->first, typical->second, QImage(), "Korvanta", {});
    } catch (const TKvError& e) {
        kv::fuzz::Fail("the page layout failed on report lines", e.what());
    }
    Check(pages >= 3, "fewer pages than title, contents and body", std::to_string(pages));
    Check(pdf.startsWith("%PDF-"), "the PDF does not start with %PDF-");
    Check(pdf.trimmed().endsWith("%%EOF"), "the PDF does not end with %%EOF");
    return 0;
}
