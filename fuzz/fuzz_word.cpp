// The Word rendering on arbitrary report lines: ToWordText on each line and
// RenderReportBlocks of their blocks into the document layer,
// which is then packed (ToDocx). Checks that a line without "{" reaches the
// document unchanged and that every XML part of the package is well-formed
// XML, whatever bytes the lines hold (control characters, broken UTF-8).
#include <QCoreApplication>
#include <QGuiApplication>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "calc/calculate.h"
#include "calc/defaults.h"
#include "fileio/utf8text.h"
#include "fuzz/fuzz_check.h"
#include "fuzz/package_check.h"
#include "word/export.h"

using namespace kv;
using kv::fuzz::Check;

namespace {

// The drawings need a QGuiApplication; the offscreen platform needs no display.
void StartGui()
{
    // Created once and never destroyed: its destructor would run after
    // Qt's own statics are gone at exit.
    static int argc = 1;
    static char name[] = "fuzz_word";
    static char* argv[] = {name, nullptr};
    static QGuiApplication* app = nullptr;
    if (!app) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        app = new QGuiApplication(argc, argv);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > 16 * 1024) return 0;
    StartGui();
    static const auto typical = [] {
        auto pair = std::make_unique<std::pair<TInput, TResults>>();
        ApplyBuildingDefaults(pair->first, btFamilyHouse);
        Calculate(pair->first, pair->second);
        return pair;
    }();

    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    TReportLines lines = fuzz::SplitLines(bytes);
    // A drawing takes long: the first two figure lines are drawn, later ones
    // are left out (a whole report as a seed keeps its other lines).
    int figures = 0;
    std::erase_if(lines, [&](const std::string& line) { return line.starts_with(kFigurePrefix) && ++figures > 2; });

    for (const std::string& line : lines) {
        const QString text = ToWordText(line);
        if (line.find('{') == std::string::npos)
            Check(text == FromUtf8(line),
                  "ToWordText changed a line without tokens", line);
    }

    TWordDocument doc;
    doc.SetTitle(QString::fromUtf8(lines.front().data(), static_cast<qsizetype>(lines.front().size())));
    const TWordProgress progress = [](const std::string&) {};
    try {
        RenderReportBlocks(doc, ParseReport(lines), typical->first, typical->second, progress);
        doc.UpdateTablesOfContents();
        fuzz::CheckPackage(doc.ToDocx(), "ToDocx");
    } catch (const TKvError& e) {
        kv::fuzz::Fail("the Word rendering failed on report lines", e.what());
    }
    return 0;
}
