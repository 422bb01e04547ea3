// The workbook of a project whose texts are arbitrary bytes: each line of
// the input becomes a text field or a layer name of the typical house, in
// turn, and the workbook of its calculation is made. Checks that every XML
// part of the workbook is well-formed XML, whatever the texts hold (control
// characters, U+FFFE, broken UTF-8), and that only a text longer than a
// cell holds refuses it.
#include <QTemporaryDir>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "calc/calculate.h"
#include "calc/defaults.h"
#include "calc/error.h"
#include "fuzz/fuzz_check.h"
#include "fuzz/package_check.h"
#include "project/fields.h"
#include "xlsx/workbook.h"

using namespace kv;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > 64 * 1024) return 0;
    static const auto folder = std::make_unique<QTemporaryDir>();
    fuzz::Check(folder->isValid(), "no temporary folder for the workbook");
    TInput input;
    ApplyBuildingDefaults(input, btFamilyHouse);
    const std::vector<std::string> lines =
        fuzz::SplitLines(std::string_view(reinterpret_cast<const char*>(data), size));
    std::size_t next = 0;
    for (const TFieldDef& f : Fields())
        if (f.Kind == fkText && next < lines.size()) input.*f.TextMember = lines[next++];
    for (TLayerSet& set : input.Layers)
        for (int j = 0; j < set.Count && next < lines.size(); ++j) set.Items[static_cast<std::size_t>(j)].Name = lines[next++];
    try {
        const std::string bytes = WorkbookBytes(input, folder->filePath(QStringLiteral("p.xlsx")).toStdString());
        fuzz::CheckPackage(QByteArray::fromStdString(bytes), "WorkbookBytes");
    } catch (const TKvError& e) {
        const std::string_view message = e.what();
        fuzz::Check(message.find("ćelija prima najviše") != std::string_view::npos, "the workbook failed", message);
    }
    return 0;
}
