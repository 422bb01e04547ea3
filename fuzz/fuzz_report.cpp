// The report reader and the plain-text renderers on arbitrary lines:
// ParseReport, PlainText on each line and RenderReport on all of them, the
// first line standing for the project name. Checks the rules that hold for
// any input: every line lands in exactly one block (a table row in one row),
// title and rule, heading underlines as long as the heading, and well-formed
// UTF-8 in gives well-formed UTF-8 out.
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

#include "calc/blocks.h"
#include "calc/report.h"
#include "fuzz/fuzz_check.h"

using namespace kv;
using kv::fuzz::Check;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > 64 * 1024) return 0;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    TReportLines lines = fuzz::SplitLines(bytes);
    const std::string projectName = lines.front();
    lines.erase(lines.begin());
    const bool utf8 = kv::fuzz::IsUtf8(bytes);

    std::size_t parsed = 0;
    for (const TReportBlock& b : ParseReport(lines)) {
        if (b.Kind != TBlockKind::Table) {
            ++parsed;
            continue;
        }
        std::size_t widest = 0;
        for (std::size_t r = 0; r < b.Rows.size(); ++r) {
            widest = std::max(widest, b.Rows[r].Cells.size());
            Check(!b.Rows[r].Total || r + 1 == b.Rows.size(), "ParseReport: a total row before the last row");
        }
        Check(!b.Rows.empty() && b.Columns == widest, "ParseReport: table columns");
        parsed += b.Rows.size();
    }
    Check(parsed == lines.size(), "ParseReport lost or added lines");

    for (const std::string& line : lines) {
        const std::string plain = PlainText(line);
        if (line.find('{') == std::string::npos) Check(plain == line, "PlainText changed a line without tokens");
        if (utf8) Check(kv::fuzz::IsUtf8(plain), "PlainText broke UTF-8", line);
    }

    const std::vector<std::string> out = RenderReport(lines, projectName);
    Check(out.size() >= lines.size() + 2, "RenderReport lost lines");
    Check(out[0].starts_with("ANALIZA OPTEREĆENJA - "), "RenderReport: no title");
    Check(out[1] == std::string(70, '='), "RenderReport: no rule under the title");
    for (std::size_t i = 0; i < out.size(); ++i) {
        if (utf8) Check(kv::fuzz::IsUtf8(out[i]), "RenderReport broke UTF-8", out[i]);
    }
    // Each heading 1 is an empty line, the upper-case text and a rule of "-"
    // as long as the text in characters.
    std::size_t at = 2;
    for (const std::string& line : lines) {
        if (std::string_view(PlainText(line)).starts_with("#1 ")) {
            Check(at + 2 < out.size() && out[at].empty(), "RenderReport: heading 1 without a blank line");
            Check(out[at + 2] == std::string(Utf8Length(out[at + 1]), '-'), "RenderReport: underline length",
                  out[at + 1]);
            at += 3;
        } else if (std::string_view(PlainText(line)).starts_with("#2 ")) {
            at += 2;
        } else {
            at += 1;
        }
    }
    Check(at == out.size(), "RenderReport: line count does not match the line kinds");
    return 0;
}
