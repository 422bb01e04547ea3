// A project file of arbitrary bytes, opened as the program does: laid over
// the pages of a new project (LoadProjectFile), read into the input record
// (ReadInput) and computed (Calculate). Checks the contract of Calculate on
// whatever was read, and that saving the pages and opening that file again
// gives the same outcome: the same report, or the same message; that file
// cut short is refused or names what it lacks. The batch
// reader must give the outcome of the careful way, or leave the file to it.
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "calc/report.h"
#include "fuzz/check_calculation.h"
#include "fuzz/project_reader_check.h"
#include "project/binding.h"
#include "project/projectfile.h"

using namespace kv;
using kv::fuzz::Check;

namespace {

std::string TempPath()
{
    static const std::string path =
        (std::filesystem::temp_directory_path() / ("kv-fuzz-" + std::to_string(getpid()) + ".kvr")).string();
    return path;
}

void WriteFile(const std::string& path, const char* data, std::size_t size)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(data, static_cast<std::streamsize>(size));
    Check(out.good(), "cannot write the temporary project file", path);
}

// Opens the file over new-project pages and computes: "" and the report
// lines, or the message that stopped it (file, number field or validation).
std::string OpenAndCalculate(const std::string& path, TPageValues& pages, TReportLines& lines)
{
    pages = NewProjectPages(btFamilyHouse);
    lines.clear();
    try {
        LoadProjectFile(QString::fromStdString(path), pages);
    } catch (const TKvError& e) {
        Check(pages == NewProjectPages(btFamilyHouse), "a refused project file changed the pages", e.what());
        return std::string("file: ") + e.what();
    }
    TInput input;
    try {
        ReadInput(pages, input);
    } catch (const TKvError& e) {
        return std::string("field: ") + e.what();
    }
    TResults results;
    return kv::fuzz::CalculateChecked(input, results, lines);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > 64 * 1024) return 0;
    SetDecimalSeparator(',');
    const std::string path = TempPath();
    WriteFile(path, reinterpret_cast<const char*>(data), size);

    static TProjectFileReader reader;
    const std::string careful = kv::fuzz::OpenCarefully(path, btFamilyHouse);
    const std::string batch = kv::fuzz::OpenInBatch(path, btFamilyHouse, reader);
    Check(batch == "careful" || (batch == careful && !careful.starts_with("file: ")),
          "the batch reader and the careful way differ", careful + "\n" + batch);

    TPageValues pages;
    TReportLines lines;
    const std::string outcome = OpenAndCalculate(path, pages, lines);
    if (outcome.starts_with("file: ")) {
        std::filesystem::remove(path);
        return 0;
    }

    // Save what was opened and open it again: nothing may be lost.
    const QByteArray saved = ProjectFileBytes(pages);
    WriteFile(path, saved.constData(), static_cast<std::size_t>(saved.size()));
    TPageValues again;
    TReportLines linesAgain;
    const std::string outcomeAgain = OpenAndCalculate(path, again, linesAgain);

    // The saved file cut short (where the input's size says) is refused and
    // changes nothing; only its last line ends may go, and a revision record
    // at the end may go whole (a file written before such records had none).
    const std::size_t whole = static_cast<std::size_t>(saved.size()), cut = size % whole;
    const std::string_view savedText(saved.constData(), whole);
    const std::size_t revisions = savedText.find("\r\n[Revisions]");
    const bool withoutRevisions = revisions != std::string_view::npos &&
                                  cut > savedText.substr(0, revisions).find_last_not_of("\r\n") && cut <= revisions + 2;
    if (cut > 0 && cut <= savedText.find_last_not_of("\r\n") && !withoutRevisions) {
        WriteFile(path, saved.constData(), cut);
        TPageValues cutPages = NewProjectPages(btFamilyHouse);
        try {
            LoadProjectFile(QString::fromStdString(path), cutPages);
            kv::fuzz::Fail("a cut project file opened", std::to_string(cut));
        } catch (const TKvError&) {
            Check(cutPages == NewProjectPages(btFamilyHouse), "a refused cut file changed the pages", std::to_string(cut));
        }
    }
    std::filesystem::remove(path);
    Check(outcomeAgain == outcome, "the saved project gives another outcome", outcome + "\n" + outcomeAgain);
    if (linesAgain != lines) {
        std::size_t i = 0;
        while (i < lines.size() && i < linesAgain.size() && lines[i] == linesAgain[i]) ++i;
        kv::fuzz::Fail("the saved project gives another report",
                       (i < lines.size() ? lines[i] : "(none)") + "\n" +
                           (i < linesAgain.size() ? linesAgain[i] : "(none)"));
    }
    return 0;
}
