// The workbook's reading of the report tables: which cells are numbers and
// with what value, and the sheet names. The workbook as a whole is read back
// with openpyxl by check_workbook.py.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <zip.h>

#include <string>
#include <vector>

#include "calc/defaults.h"
#include "calc/error.h"
#include "calc/report.h"
#include "xlsx/workbook.h"

using namespace kv;

// The numbers of a cell: exact where noted, read from the text elsewhere,
// none for a cell that holds anything but numbers.
TEST(Workbook, CellNumbers)
{
    // noted numbers at 3 (7,654), 10 (36,5), 17 (-5,0) and 41 (1,35)
    const std::string line = "|G;7,654;+36,5 / -5,0;0,7 / 0,5 / 0;GSN: 1,35 Q;;-;1.2";
    const TTableNumbers noted{{0, 3, 8, Num(3, 7.6544)},
                              {0, 10, 14, Num(1, 36.54)},
                              {0, 17, 21, Num(1, -4.96)},
                              {0, 41, 45, Num(2, 1.35)}};
    struct Case {
        std::size_t begin, end;
        std::vector<std::pair<int, double>> numbers;  // decimals, value
    } cases[] = {
        {1, 2, {}},                                    // "G"
        {3, 8, {{3, 7.6544}}},                         // noted: the exact value
        {9, 21, {{1, 36.54}, {1, -4.96}}},             // "+36,5 / -5,0": two
        {22, 35, {{1, 0.7}, {1, 0.5}, {0, 0}}},        // read from the text
        {36, 47, {}},                                  // text around a number
        {48, 48, {}},                                  // empty
        {49, 50, {}},                                  // "-"
        {51, 54, {}},                                  // "1.2" with a decimal comma in force
    };
    for (const Case& c : cases) {
        const std::vector<TNum> got = CellNumbers(line, c.begin, c.end, noted, ',');
        ASSERT_EQ(got.size(), c.numbers.size()) << line.substr(c.begin, c.end - c.begin);
        for (std::size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].Decimals, c.numbers[i].first) << line.substr(c.begin, c.end - c.begin);
            EXPECT_EQ(got[i].Value, c.numbers[i].second) << line.substr(c.begin, c.end - c.begin);
        }
    }
}

// At most 31 characters, cut at a word boundary, nothing left open or dangling.
TEST(Workbook, SheetTitles)
{
    struct Case {
        const char* number;
        const char* title;
        const char* name;
    } cases[] = {
        {"2.1", "Krov (po m² kosine krova)", "2.1 Krov (po m² kosine krova)"},
        {"5.2-1", "Smjer θ = 0° (vjetar okomito na dulju stranu / sljeme)", "5.2-1 Smjer θ = 0°"},
        {"7.2", "Osnovni period i ukupna potresna sila (metoda bočnih sila, 4.3.3.2)", "7.2 Osnovni period i ukupna"},
        {"5.4", "Opterećenje okvira / trake širine e0 = 1,00 m", "5.4 Opterećenje okvira - trake"},
        {"A.3", "Snijeg (S)", "A.3 Snijeg (S)"},
        {"", "Izvještaj", "Izvještaj"},
        {"1", "Vrlodugačkariječbezrazmakakojanestaneulist", "1 Vrlodugačkariječbezrazmakakoj"},
        {"", "'[x]'", "-x-"},
        {"", "", "List"},
    };
    for (const Case& c : cases) {
        const std::string name = SheetTitle(c.number, c.title);
        EXPECT_EQ(name, c.name) << c.title;
        EXPECT_LE(Utf8Length(name), 31u) << name;
    }
}

namespace {

// One part of a workbook's bytes, empty when it is not there.
std::string Part(const std::string& workbook, const char* name)
{
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_buffer_create(workbook.data(), workbook.size(), 0, &error);
    zip_t* archive = source ? zip_open_from_source(source, ZIP_RDONLY, &error) : nullptr;
    if (!archive) return {};
    std::string bytes;
    zip_stat_t st;
    if (zip_stat(archive, name, 0, &st) == 0) {
        bytes.resize(st.size);
        zip_file_t* file = zip_fopen(archive, name, 0);
        if (!file || zip_fread(file, bytes.data(), st.size) != static_cast<zip_int64_t>(st.size)) bytes.clear();
        if (file) zip_fclose(file);
    }
    zip_close(archive);
    return bytes;
}

}  // namespace

// A character XML cannot hold is written as U+FFFD, never left out (or in,
// breaking the part); a text longer than a cell holds refuses the workbook.
TEST(Workbook, TextsXmlCannotHoldOrACellCannotHold)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const std::string target = folder.filePath(QStringLiteral("p.xlsx")).toStdString();
    TInput input;
    ApplyBuildingDefaults(input, btFamilyHouse);
    input.ProjectName = "A\xEF\xBF\xBE" "B\xEF\xBF\xBF" "C\x01" "D";
    input.Layers[0].Items[0].Name = "sloj\x1F";
    const std::string strings = Part(WorkbookBytes(input, target), "xl/sharedStrings.xml");
    EXPECT_NE(strings.find("A\uFFFD" "B\uFFFD" "C\uFFFD" "D"), std::string::npos) << strings;
    EXPECT_NE(strings.find("sloj\uFFFD"), std::string::npos);

    input.Location = std::string(32767, 'x');
    EXPECT_NO_THROW(WorkbookBytes(input, target));
    input.Location += "x";
    try {
        WorkbookBytes(input, target);
        ADD_FAILURE() << "a text of 32,768 characters was taken";
    } catch (const TKvError& e) {
        EXPECT_NE(std::string(e.what()).find("ima 32768 znakova, a ćelija prima najviše 32767."), std::string::npos)
            << e.what();
    }
    EXPECT_TRUE(QDir(folder.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
}

// The library's work files go beside the target and are gone after it:
// nothing is left in $TMPDIR, where a signal could strand it.
TEST(Workbook, NothingIsWrittenIntoTheTemporaryFolder)
{
    QTemporaryDir temporary, out;
    ASSERT_TRUE(temporary.isValid() && out.isValid());
    const QByteArray before = qgetenv("TMPDIR");
    qputenv("TMPDIR", QFile::encodeName(temporary.path()));
    TInput input;
    ApplyBuildingDefaults(input, btMultiStorey);
    EXPECT_FALSE(WorkbookBytes(input, out.filePath(QStringLiteral("p.xlsx")).toStdString()).empty());
    qputenv("TMPDIR", before);
    EXPECT_TRUE(QDir(temporary.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden).isEmpty());
    EXPECT_TRUE(QDir(out.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden).isEmpty());
}
