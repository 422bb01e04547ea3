#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <random>
#include <vector>
#include <filesystem>
#include <unistd.h>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <thread>

#include <QString>
#include <QJsonObject>
#include <QJsonDocument>
#include <QJsonArray>
#include <QFile>

#include "calc/blocks.h"
#include "calc/report.h"
#include "calc/version.h"
#include "cli/cli.h"
#include "cli/json.h"
#include "tests/layer_sections.h"
#include "project/fields.h"
#include "project/binding.h"
#include "project/projectformat.h"
#include "calc/scope.h"
#include "draw/draw.h"
#include "signal_testing.h"

using namespace kv;
namespace fs = std::filesystem;

namespace {

struct CliRun {
    int status;
    std::string out, err;
};

CliRun Cli(std::vector<std::string> args)
{
    std::ostringstream out, err;
    const int status = RunCli(args, out, err);
    SetDecimalSeparator('.');
    return {status, out.str(), err.str()};
}

std::string ReadFile(const fs::path& p)
{
    std::ifstream f(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), {}};
}

// A whole project file (UTF-8) of the typical values of building type 0
// with the texts of some fields changed, as the program would have saved it.
std::string WholeProject(std::initializer_list<std::pair<const char*, const char*>> texts)
{
    TPageValues pages = NewProjectPages(0);
    for (const auto& [key, text] : texts) pages[key].Text = QString::fromUtf8(text);
    return ProjectFileText(pages).toStdString();
}

class TempDir : public ::testing::Test {
protected:
    void SetUp() override
    {
        Dir = fs::temp_directory_path() / ("kvcli-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(Dir);
        fs::create_directories(Dir);
    }
    void TearDown() override { fs::remove_all(Dir); }
    fs::path Dir;
};

}  // namespace

TEST(Cli, LinesOfTheFamilyHouse)
{
    const CliRun r = Cli({"--type", "0", "--decimal-separator", ",", "--lines", "-"});
    EXPECT_EQ(r.status, exDone);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out.rfind("#1 1. Opći podaci o građevini\n|Podatak;Oznaka;Vrijednost;Jedinica\n", 0), 0u);
    EXPECT_NE(r.out.find("|Površina krova (s prepustima);Ak;165,12;m{2}\n"), std::string::npos);
    EXPECT_EQ(r.out.find('\r'), std::string::npos);
}

TEST(Cli, DefaultOutputIsThePlainReport)
{
    const CliRun r = Cli({"--decimal-separator", "."});
    EXPECT_EQ(r.status, exDone);
    EXPECT_EQ(r.out.rfind("ANALIZA OPTEREĆENJA - Novi projekt\n" + std::string(70, '=') + "\n", 0), 0u);
    EXPECT_NE(r.out.find("  Površina krova (s prepustima) | Ak | 165.12 | m^2\n"), std::string::npos);
    EXPECT_NE(r.out.find("  [Slika 1. Shema građevine - poprečni presjek]\n"), std::string::npos);
}

TEST(Cli, UsageErrors)
{
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"--type", "3"}, {"--type", "1x"}, {"--type"}, {"--decimal-separator", ";"},
             {"--bogus"}, {"a.kvr", "b.kvr"}, {"--svg", "--lines", "-"}, {"--type=3"}, {"--svg=1", "--figures", "f"},
             {"--xlsx", "-"}, {"--xlsx="}, {"-j", "0"}, {"--jobs", "x"}, {"-j"}, {"--report", "-", "--json", "-"},
             {"--lines=-", "--save", "-"}, {"--", "--type", "1"}, {"-j", "2"}, {"--jobs=2", "--lines", "-"},
             // an empty output name, and drawings on standard output
             {"--save", ""}, {"--json="}, {"--report", ""}, {"--lines", ""}, {"--figures", "-"}}) {
        const CliRun r = Cli(args);
        EXPECT_EQ(r.status, exUsage) << args[0];
        EXPECT_EQ(r.out, "");
        EXPECT_NE(r.err, "");
    }
}

TEST(Cli, HelpAndVersion)
{
    EXPECT_NE(Cli({"--help"}).out.find("--decimal-separator"), std::string::npos);
    EXPECT_NE(Cli({"--help"}).out.find("--svg"), std::string::npos);
    EXPECT_EQ(Cli({"--version"}).out, "korvanta-cli (Korvanta Analyzer) " + std::string(kProgramVersion) + "\n");
}

TEST_F(TempDir, WritesEveryOutputFile)
{
    const CliRun r = Cli({"--type", "2", "--decimal-separator", ",", "--lines", (Dir / "l.txt").string(), "--report",
                       (Dir / "r.txt").string(), "--json", (Dir / "r.json").string()});
    ASSERT_EQ(r.status, exDone) << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_NE(ReadFile(Dir / "l.txt").find("|Visina strehe;he;6,00;m\n"), std::string::npos);
    EXPECT_NE(ReadFile(Dir / "r.txt").find("OPĆI PODACI"), std::string::npos);
    EXPECT_NE(ReadFile(Dir / "r.json").find("\"Valid\": true"), std::string::npos);
    EXPECT_EQ(std::distance(fs::directory_iterator(Dir), fs::directory_iterator()), 3);  // no temporaries left
}

TEST_F(TempDir, OutputThroughALinkOrIntoAPipeKeepsThemWhatTheyAre)
{
    // The PDF and Word writers share the rule; the text outputs show it here.
    std::ofstream(Dir / "real.txt") << "old";
    fs::create_symlink(Dir / "real.txt", Dir / "link.txt");
    ASSERT_EQ(::mkfifo((Dir / "pipe").c_str(), 0600), 0);
    std::string piped;
    std::thread reader([&] { piped = ReadFile(Dir / "pipe"); });
    const CliRun r = Cli({"--type", "2", "--lines", (Dir / "pipe").string(), "--json", (Dir / "link.txt").string()});
    reader.join();
    ASSERT_EQ(r.status, exDone) << r.err;
    EXPECT_TRUE(fs::is_fifo(Dir / "pipe"));
    EXPECT_NE(piped.find("|Visina strehe;he;6.00;m\n"), std::string::npos);
    EXPECT_TRUE(fs::is_symlink(Dir / "link.txt"));
    EXPECT_NE(ReadFile(Dir / "real.txt").find("\"Valid\": true"), std::string::npos);
    EXPECT_EQ(std::distance(fs::directory_iterator(Dir), fs::directory_iterator()), 3);  // no temporaries left
}

TEST_F(TempDir, UnwritableOutputIsAFileError)
{
    const CliRun r = Cli({"--lines", (Dir / "missing" / "l.txt").string()});
    EXPECT_EQ(r.status, exUsage);
    EXPECT_NE(r.err.find("missing"), std::string::npos);
    EXPECT_FALSE(fs::exists(Dir / "missing"));
}

TEST_F(TempDir, FiguresAreSevenPngPicturesInANewFolder)
{
    const fs::path out = Dir / "slike" / "hala";
    const CliRun r = Cli({"--type", "2", "--figures", out.string()});
    ASSERT_EQ(r.status, exDone) << r.err;
    EXPECT_EQ(r.out, "");  // --figures is an output of its own: no report on stdout
    for (const char* name : {"building", "snow", "windzones", "windframe", "spectrum", "seismic", "earth"}) {
        const std::string png = ReadFile(out / (std::string(name) + ".png"));
        ASSERT_GT(png.size(), 24u) << name;
        EXPECT_EQ(png.substr(0, 8), "\x89PNG\r\n\x1a\n") << name;
        // IHDR: width and height as big-endian 32-bit numbers
        auto be32 = [&](std::size_t at) {
            return (std::uint32_t(std::uint8_t(png[at])) << 24) | (std::uint32_t(std::uint8_t(png[at + 1])) << 16) |
                   (std::uint32_t(std::uint8_t(png[at + 2])) << 8) | std::uint32_t(std::uint8_t(png[at + 3]));
        };
        EXPECT_EQ(be32(16), 1100u) << name;
        EXPECT_EQ(be32(20), 720u) << name;
    }
    EXPECT_EQ(std::distance(fs::directory_iterator(out), fs::directory_iterator()), 7);  // no temporaries left
}

TEST_F(TempDir, FiguresWithSvgAreSevenPngAndSevenSvgFiles)
{
    const CliRun r = Cli({"--type", "1", "--decimal-separator", ",", "--figures", Dir.string(), "--svg"});
    ASSERT_EQ(r.status, exDone) << r.err;
    for (const char* name : {"building", "snow", "windzones", "windframe", "spectrum", "seismic", "earth"}) {
        EXPECT_EQ(ReadFile(Dir / (std::string(name) + ".png")).substr(0, 4), "\x89PNG") << name;
        const std::string svg = ReadFile(Dir / (std::string(name) + ".svg"));
        EXPECT_NE(svg.find("<svg"), std::string::npos) << name;
        EXPECT_NE(svg.find("</svg>"), std::string::npos) << name;  // written whole
        EXPECT_NE(svg.find("<text"), std::string::npos) << name;   // labels stay text, not outlines
    }
    // The labels as the report prints them, decimal comma included.
    EXPECT_NE(ReadFile(Dir / "seismic.svg").find("Metoda bočnih sila - Fb = "), std::string::npos);
    EXPECT_EQ(std::distance(fs::directory_iterator(Dir), fs::directory_iterator()), 14);
}

// Every output keeps a private file private, whichever option writes it.
TEST_F(TempDir, ReplacedOutputsKeepTheirMode)
{
    const std::vector<std::string> names{"p.kvr", "r.json", "l.txt", "r.pdf", "r.docx"};
    for (const std::string& name : names) {
        std::ofstream(Dir / name) << "old";
        fs::permissions(Dir / name, fs::perms::owner_read | fs::perms::owner_write);
    }
    const CliRun r = Cli({"--save", (Dir / "p.kvr").string(), "--json", (Dir / "r.json").string(), "--lines",
                          (Dir / "l.txt").string(), "--pdf", (Dir / "r.pdf").string(), "--docx",
                          (Dir / "r.docx").string()});
    ASSERT_EQ(r.status, exDone) << r.err;
    for (const std::string& name : names) {
        EXPECT_NE(ReadFile(Dir / name), "old") << name;
        EXPECT_EQ(fs::status(Dir / name).permissions(), fs::perms::owner_read | fs::perms::owner_write) << name;
    }
}

// Seven drawings over an older set: when one cannot be written, the folder
// stays as it was.
TEST_F(TempDir, FiguresFailingPartwayLeaveTheFolderAsItWas)
{
    for (const char* name : {"building.png", "snow.png", "windzones.png"}) std::ofstream(Dir / name) << "old";
    fs::create_directories(Dir / "spectrum.png");  // the fifth drawing cannot take its place
    const CliRun r = Cli({"--figures", Dir.string()});
    EXPECT_EQ(r.status, exUsage);
    EXPECT_NE(r.err.find("spectrum.png\" ne može se spremiti: to je mapa."), std::string::npos) << r.err;
    EXPECT_EQ(std::distance(fs::directory_iterator(Dir), fs::directory_iterator()), 4);
    for (const char* name : {"building.png", "snow.png", "windzones.png"}) EXPECT_EQ(ReadFile(Dir / name), "old");
}

// A signal while the outputs take their places leaves no temporary, and the
// drawings all new or all as they were.
TEST_F(TempDir, SigtermLeavesNoTemporaryAndNoMixedSet)
{
    std::vector<std::string> figures;
    for (const std::string_view figure : FigureNames)
        for (const char* extension : {".png", ".svg"}) figures.push_back(std::string(figure) + extension);
    const std::vector<std::string> others{"p.kvr", "t.xlsx"};
    auto prepare = [&] {
        for (const auto& e : fs::directory_iterator(Dir)) fs::remove_all(e.path());
        for (const auto& list : {figures, others})
            for (const std::string& name : list) std::ofstream(Dir / name) << "old " << name;
    };
    auto unchanged = [&](const std::vector<std::string>& names) {
        for (const std::string& name : names)
            if (ReadFile(Dir / name) != "old " + name) return false;
        return true;
    };
    std::vector<std::string> all = figures;
    all.insert(all.end(), others.begin(), others.end());
    std::sort(all.begin(), all.end());
    std::vector<std::string> entries;
    auto listed = [&] {
        entries.clear();
        for (const auto& e : fs::directory_iterator(Dir)) entries.push_back(e.path().filename().string());
        std::sort(entries.begin(), entries.end());
        return entries;
    };
    const std::string dir = Dir.string();
    const struct {
        std::vector<std::string> args;
        std::string_view point;
        int at;
        bool kept;  // the new outputs are in place
    } cases[] = {
        {{"--figures", dir, "--svg"}, "placed", 3, false},
        {{"--figures", dir, "--svg"}, "placed", 14, false},
        {{"--figures", dir, "--svg"}, "kept", 1, true},
        {{"--save", dir + "/p.kvr"}, "made", 1, false},
        {{"--xlsx", dir + "/t.xlsx"}, "made", 1, false},
    };
    for (const auto& c : cases) {
        prepare();
        const std::string what = c.args[0] + " " + std::string(c.point) + " " + std::to_string(c.at);
        EXPECT_TRUE(kv::testing::KilledAt(c.point, c.at, [&] { RunCli(c.args, std::cout, std::cerr); })) << what;
        EXPECT_EQ(listed(), all) << what;
        EXPECT_TRUE(unchanged(others)) << what;
        if (c.kept) {
            for (const std::string& name : figures) EXPECT_NE(ReadFile(Dir / name).substr(0, 4), "old ") << what << name;
        } else {
            EXPECT_TRUE(unchanged(figures)) << what;
        }
    }
}

TEST_F(TempDir, FiguresIntoAFileIsAFileError)
{
    std::ofstream(Dir / "datoteka") << "x";
    const CliRun r = Cli({"--figures", (Dir / "datoteka").string()});
    EXPECT_EQ(r.status, exUsage);
    EXPECT_NE(r.err.find("datoteka"), std::string::npos);
    EXPECT_EQ(Cli({"--figures", ""}).status, exUsage);
}

TEST(Json, EveryFieldUnderItsNameAndNumbersRoundTrip)
{
    TResults r;
    r.Valid = true;
    r.qp = 0.1 + 0.2;
    r.nDir = 3;
    r.Wind[2].Caption = "Vjetar \"kut\" 90{deg}\n";
    r.Wind[2].nRoof = 1;
    r.Wind[2].RoofZones[0].Descr = "rub {le} e/10";
    r.nLevels = 2;
    r.Levels[1].Caption = "krov / zadnja razina";
    r.Sd = NAN;
    const std::string json = ResultsToJson(TInput{}, r);
    EXPECT_EQ(json.rfind("{\n  \"Format\": \"korvanta-results\",\n  \"FormatVersion\": 1,\n  \"ProgramVersion\": \"" +
                             std::string(kProgramVersion) + "\",\n  \"Input\": {\n",
                         0),
              0u);
    EXPECT_NE(json.find("\"qp\": 0.30000000000000004"), std::string::npos);
    EXPECT_NE(json.find("\"Sd\": null"), std::string::npos);
    // captions and descriptions typeset, escapes kept
    EXPECT_NE(json.find("\"Caption\": \"Vjetar \\\"kut\\\" 90°\\n\""), std::string::npos);
    EXPECT_NE(json.find("\"Descr\": \"rub ≤ e/10\""), std::string::npos);
    for (const char* name : {"\"FwLevel\": [", "\"RoofZones\": [", "\"cpeRoof2\": ", "\"psiEQ\": ", "\"zWall\": [",
                             "\"qRoofChar\": ", "\"Descr\": "})
        EXPECT_NE(json.find(name), std::string::npos) << name;
}

// Arrays carry the entries in use only: nDir directions, nWall and nRoof
// zones of each, nLevels levels (FwLevel from level 1), the wall stations
// only with a basement wall.
TEST(Json, ArraysCarryTheEntriesInUse)
{
    auto count = [](const std::string& text, const std::string& what) {
        std::size_t n = 0;
        for (std::size_t at = 0; (at = text.find(what, at)) != std::string::npos; ++at) ++n;
        return n;
    };
    TResults r;
    r.nDir = 2;
    r.Wind[0].nWall = 5;
    r.Wind[1].nRoof = 4;
    r.Wind[2].Caption = "unused";
    r.nLevels = 5;
    for (TWindDir& w : r.Wind) w.FwLevel = {99, 1, 2, 3, 4, 5, 6};
    std::string json = ResultsToJson(TInput{}, r);
    EXPECT_EQ(json.find("unused"), std::string::npos);
    EXPECT_EQ(count(json, "\"Theta\""), 2u);
    EXPECT_EQ(count(json, "\"we\""), 5u);
    EXPECT_EQ(count(json, "\"weMax\""), 4u);
    EXPECT_EQ(count(json, "\"psiEQ\""), 5u);
    EXPECT_EQ(count(json, "\"FwLevel\": [1,2,3,4,5]"), 2u);
    EXPECT_NE(json.find("\"zWall\": [],"), std::string::npos);
    r.Hb = 3;
    r.zWall[100] = 3;
    json = ResultsToJson(TInput{}, r);
    const std::size_t wall = json.find("\"zWall\": [0,0,");
    ASSERT_NE(wall, std::string::npos);
    EXPECT_EQ(count(json.substr(wall, json.find(']', wall) - wall), ","), 100u);  // 101 stations
    // 40 storeys fill every level
    r.nLevels = 40;
    EXPECT_EQ(count(ResultsToJson(TInput{}, r), "\"psiEQ\""), 40u);
}

// The input echoed: every registered field by key, as the project file
// stores it, the layer sets with their layers in use; user text untouched.
TEST(Json, InputEchoesTheRegisteredFields)
{
    TInput in;
    in.ProjectName = "Hala {deg} \"A\"";
    in.B = 12.5;
    in.nFloors = 3;
    in.RoofType = 2;
    in.HasBasement = true;
    AddLayer(in.Layers[1], "AB ploča", 0.2, 25, 0);
    const std::string json = ResultsToJson(in, TResults{});
    EXPECT_NE(json.find("\"ProjectName\": \"Hala {deg} \\\"A\\\"\""), std::string::npos);
    for (const char* entry : {"\"B\": 12.5,", "\"nFloors\": 3,", "\"RoofType\": 2,", "\"HasBasement\": 1,",
                              "\"Layers\": [\n      [],\n      [\n        {\n          \"Name\": \"AB ploča\",\n"
                              "          \"d\": 0.2,\n          \"gamma\": 25,\n          \"g\": 0\n        }\n      ],\n      []\n    ]"})
        EXPECT_NE(json.find(entry), std::string::npos) << entry;
}

// A text that is not UTF-8 (a file name in another encoding) still makes
// valid UTF-8: each bad byte becomes U+FFFD; valid sequences pass.
TEST(Json, TextsAreValidUtf8WhateverTheBytes)
{
    const struct {
        std::string in, out;
    } cases[] = {
        {"ok \xc5\xa0 \xe2\x89\xa4 \xf0\x9f\x98\x80", "\"ok \xc5\xa0 \xe2\x89\xa4 \xf0\x9f\x98\x80\""},
        {"p\xe8.kvr", "\"p\xef\xbf\xbd.kvr\""},                          // Windows-1250 č
        {"\xc5", "\"\xef\xbf\xbd\""},                                      // cut short at the end
        {"\xc0\xaf", "\"\xef\xbf\xbd\xef\xbf\xbd\""},                      // overlong "/"
        {"\xed\xa0\x80", "\"\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd\""},      // a surrogate
        {"\xf4\x90\x80\x80", "\"\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd\""},  // beyond U+10FFFF
        {"\x80\"", "\"\xef\xbf\xbd\\\"\""},
    };
    for (const auto& c : cases) EXPECT_EQ(JsonString(c.in), c.out) << c.in;
}

// Numbers are written as std::to_chars writes their shortest form: short
// decimals on both sides of each bound of the quick path, their neighbours
// one double away, values a tie away from a shorter decimal, and random
// doubles of every size.
TEST(Json, NumbersAreTheShortestFormOfToChars)
{
    auto expected = [](double x) {
        char buf[32];
        return std::string(buf, std::to_chars(buf, buf + sizeof buf, x).ptr);
    };
    std::vector<double> values{1e-3, 9.99e-4, 0.0015, 1e4, 9999.99999999, 9999.999999999998, -2, -20, -1000,
                               -9999, -0.5, 0.1 + 0.2, 1.005, 2.675, 123.456789125, 0.00123456785};
    for (double d = 0.001; d < 20; d += 0.001) values.push_back(d);  // sums carry rounding of their own
    for (long m = 1; m < 2000000; m += 7) {
        for (double scale : {1e-3, 1e-5, 1e-8}) values.push_back(static_cast<double>(m) * scale);
    }
    std::mt19937_64 random(16);
    for (int i = 0; i < 200000; ++i) {
        const std::uint64_t bits = random();
        double x;
        std::memcpy(&x, &bits, sizeof x);
        if (std::isfinite(x)) values.push_back(x);
        values.push_back(std::uniform_real_distribution<double>(-1e4, 1e4)(random));
    }
    std::size_t wrong = 0;
    for (double v : values) {
        for (double x : {v, -v, std::nextafter(v, 0.0), std::nextafter(v, 1e300)}) {
            if (JsonNumber(x) != expected(x) && ++wrong <= 10) ADD_FAILURE() << expected(x) << " as " << JsonNumber(x);
        }
    }
    EXPECT_EQ(wrong, 0u);
}

// A 300 m tower at 1600 m passes every limit of the simplified rules: each
// note goes to stderr and into the JSON, typeset, and the run succeeds.
TEST(Cli, ScopeNotesOnStderrAndInTheJson)
{
    const CliRun r = Cli({"--decimal-separator", ",", "--json", "-", KV_TEST_DATA "/tower.kvr"});
    EXPECT_EQ(r.status, exDone);
    std::istringstream err(r.err);
    std::size_t notes = 0;
    for (std::string line; std::getline(err, line); ++notes) {
        ASSERT_EQ(line.rfind("korvanta-cli: upozorenje: ", 0), 0u) << line;
        const std::string text = line.substr(26);
        EXPECT_EQ(text.find('{'), std::string::npos) << "typeset: " << text;
        EXPECT_NE(r.out.find("\"text\": \"" + text + "\""), std::string::npos) << text;
    }
    EXPECT_EQ(notes, 9u);  // the file lacks keys of fields added later, then 8 scope notes
    EXPECT_NE(r.err.find("korvanta-cli: upozorenje: T1 = 3,604 s > min(4·TC; 2,0 s) = 2,000 s: metoda bočnih sila nije "
                         "primjenjiva"), std::string::npos) << r.err;
    EXPECT_NE(r.out.find(",\n  \"Warnings\": [\n    {\n      \"code\": \"missing-keys\",\n"), std::string::npos);
    EXPECT_NE(r.out.find("},\n    {\n      \"code\": \"wind-height\",\n"
                         "      \"text\": \"h = 302,89 m > 200 m: "), std::string::npos);
    std::size_t codes = 0;
    for (std::size_t at = 0; (at = r.out.find("\"code\": ", at)) != std::string::npos; ++at) ++codes;
    EXPECT_EQ(codes, notes);

    // inside every limit: no message and an empty list
    const CliRun typical = Cli({"--type", "1", "--json", "-"});
    EXPECT_EQ(typical.err, "");
    EXPECT_NE(typical.out.find(",\n  \"Warnings\": [],\n  \"LoadCases\": [\n"), std::string::npos);
}

// --- Project files -------------------------------------------------------

TEST_F(TempDir, ProjectFileIsLaidOverTheStartPages)
{
    // a file with a few entries: the rest keeps the type-0 values, as in the desktop program
    std::ofstream(Dir / "p.kvr", std::ios::binary) << "[Input]\r\nProjectName=Kuća Š\r\nB=12.5\r\n[Layers0]\r\nCount=0\r\n"
                                                      "[Layers1]\r\nCount=1\r\nL0=AB ploča|0.2|25|0\r\n[Layers2]\r\nCount=0\r\n";
    const CliRun r = Cli({"--decimal-separator", ",", "--lines", "-", (Dir / "p.kvr").string()});
    ASSERT_EQ(r.status, exDone) << r.err;
    // what the file lacks is named once
    EXPECT_EQ(r.err.rfind("korvanta-cli: upozorenje: Projektna datoteka nema ključeva Location, Investor, ", 0), 0u) << r.err;
    EXPECT_TRUE(r.err.ends_with(", hw, qSurch u odjeljku [Input].\n")) << r.err;
    EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
    // a table cut short is refused as damaged
    std::ofstream(Dir / "p.kvr", std::ios::binary) << "[Input]\r\nB=12.5\r\n[Layers0]\r\nCount=5\r\nL0=a|0|0|1\r\nL1=b|0|0|1\r\n";
    const CliRun cut = Cli({"--json", "-", (Dir / "p.kvr").string()});
    EXPECT_EQ(cut.status, exUsage);
    EXPECT_EQ(cut.err, "korvanta-cli: Projektna datoteka je oštećena: odjeljak [Layers0] ima 2 od 5 slojeva.\n");
    EXPECT_EQ(cut.out, "");
    std::ofstream(Dir / "p.kvr", std::ios::binary) << "[Input]\r\nProjectName=Kuća Š\r\nB=12.5\r\n[Layers0]\r\nCount=0\r\n"
                                                      "[Layers1]\r\nCount=1\r\nL0=AB ploča|0.2|25|0\r\n[Layers2]\r\nCount=0\r\n";
    EXPECT_NE(r.out.find("|Širina (raspon);B;12,50;m\n"), std::string::npos);
    EXPECT_NE(r.out.find("|Duljina;L;12,00;m\n"), std::string::npos) << r.out.substr(0, 400);
    const CliRun report = Cli({(Dir / "p.kvr").string()});
    EXPECT_EQ(report.out.rfind("ANALIZA OPTEREĆENJA - Kuća Š\n", 0), 0u);
}

TEST_F(TempDir, SaveWritesTheProjectThatWasComputed)
{
    const std::string saved = (Dir / "hala.kvr").string();
    const CliRun save = Cli({"--type", "2", "--save", saved});
    ASSERT_EQ(save.status, exDone) << save.err;
    EXPECT_EQ(save.out, "");  // --save is an output of its own
    const std::string file = ReadFile(saved);
    EXPECT_EQ(file.rfind("[Korvanta]\r\nVersion=1.0\r\n\r\n[Input]\r\nProjectName=Novi projekt\r\n", 0), 0u);
    EXPECT_NE(file.find("\r\nBuildType=2\r\n"), std::string::npos);
    EXPECT_NE(file.find("\r\n[Layers2]\r\nCount=2\r\nL0=Fasadni sendvi\xe8 panel 100 mm|0|0|0.15\r\n"),
              std::string::npos);

    // computing the saved file gives the report of the new hall, under either separator
    for (const char* sep : {",", "."}) {
        const CliRun a = Cli({"--type", "2", "--decimal-separator", sep, "--lines", "-"});
        const CliRun b = Cli({"--decimal-separator", sep, "--lines", "-", saved});
        ASSERT_EQ(b.status, exDone) << b.err;
        EXPECT_EQ(a.out, b.out) << sep;
    }
    // and saving it again gives the same bytes
    const CliRun again = Cli({"--decimal-separator", ",", "--save", "-", saved});
    EXPECT_EQ(again.out, file);
}

// --set with --save writes the changed project: read back, it computes as
// the project with the changes does.
TEST_F(TempDir, SetWithSaveWritesTheChangedProject)
{
    const std::string project = (Dir / "p.kvr").string(), saved = (Dir / "s.kvr").string();
    std::ofstream(project, std::ios::binary) << WholeProject({{"ProjectName", "Kuća"}, {"B", "10"}});
    const std::vector<std::string> set{"--set", "nFloors=3",   "--set", "Location=Split, Žnjan", "--set",
                                       "RoofType=0", "--set", "HasBasement=1", "--set", "L=12,25"};
    auto with = [&](std::vector<std::string> args) {
        args.insert(args.begin(), set.begin(), set.end());
        return args;
    };
    const CliRun save = Cli(with({"--decimal-separator", ",", "--save", saved, project}));
    ASSERT_EQ(save.status, exDone) << save.err;
    const std::string file = ReadFile(saved);
    for (const char* entry : {"\r\nProjectName=Ku\xe6\x61\r\n", "\r\nLocation=Split, \x8enjan\r\n", "\r\nB=10\r\n",
                              "\r\nL=12.25\r\n", "\r\nnFloors=3\r\n", "\r\nRoofType=0\r\n", "\r\nHasBasement=1\r\n"})
        EXPECT_NE(file.find(entry), std::string::npos) << entry;
    const CliRun fromSaved = Cli({"--json", "-", saved});
    ASSERT_EQ(fromSaved.status, exDone) << fromSaved.err;
    EXPECT_EQ(fromSaved.out, Cli(with({"--json", "-", project})).out);
}

TEST_F(TempDir, ProjectErrors)
{
    const struct {
        const char* content;  // nullptr: no file
        int status;
        const char* message;
    } cases[] = {
        {nullptr, exUsage, "ne postoji."},
        {"[Input]\r\nB=12 ,5\r\n", exRejected, "Neispravan broj u polju: Širina / raspon B\n"},
        {"[Input]\r\nnFloors=1e12\r\n", exRejected, "Neispravna geometrija građevine"},
        {"[Input]\r\nnFloors=4294967297\r\n", exRejected, "Neispravna geometrija građevine"},
        {"[Input]\r\nqBeh=nan\r\n", exRejected, "Neispravan broj u polju: Faktor ponašanja q\n"},
        {"nothing here", exUsage, "nije projektna datoteka"},
        // meaningless values are refused as the calculation's checks are
        {"[Input]\r\nnFloors=2.6\r\n", exRejected,
         "Potreban je cijeli broj u polju: Broj nadzemnih etaža n (hala = 1)\n"},
        {"[Input]\r\nImpClass=9\r\n", exRejected,
         "Neispravan odabir u polju: Razred važnosti (vrijednost \"9\" nije među ponuđenima)\n"},
        {"[Input]\r\nvb0=-30\r\n", exRejected, "Osnovna brzina vjetra vb,0 ne može biti negativna.\n"},
        {"[Input]\r\n[Layers0]\r\nCount=1\r\nL0=Crijep|0|0|-0.55\r\n", exRejected,
         "Težina sloja g ne može biti negativna (slojevi \"Krov\", red 1).\n"},
        {"\xFF\xFE[\0I\0n\0p\0u\0t\0]\0", exUsage, "UTF-16, spremite kao Windows-1250 ili UTF-8"},
        {"[Layers2]\r\nCount=31\r\n", exRejected,
         "nije učitana: tablica slojeva \"Vanjski zid (pročelje)\" ima više od 30 slojeva (Count=31)."},
    };
    for (const auto& c : cases) {
        const fs::path project = Dir / "p.kvr";
        fs::remove(project);
        // A project's few keys in a whole file (the layer sections it lacks, empty).
        if (c.content)
            std::ofstream(project, std::ios::binary)
                << (std::string_view(c.content).starts_with("[Input]") ? kv::testing::WithLayerSections(c.content)
                                                                       : std::string(c.content));
        const CliRun r = Cli({"--save", (Dir / "out.kvr").string(), "--json", (Dir / "r.json").string(),
                              project.string()});
        EXPECT_EQ(r.status, c.status) << c.message;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        EXPECT_FALSE(fs::exists(Dir / "out.kvr"));
        EXPECT_FALSE(fs::exists(Dir / "r.json"));
    }
}

TEST(Cli, WindowsProjectFromTheCommandLine)
{
    const CliRun r = Cli({"--decimal-separator", ",", "--lines", "-", KV_TEST_DATA "/windows1250.kvr"});
    ASSERT_EQ(r.status, exDone) << r.err;
    EXPECT_NE(r.out.find("|Lokacija;-;Šibenik, Žirje - ČĆĐŠŽ;-\n"), std::string::npos);
    EXPECT_NE(r.out.find("|Broj nadzemnih etaža;n;4;-\n"), std::string::npos);
}

// --- Many projects in one call ----------------------------------------------

namespace {

// The lines of a JSON Lines text.
std::vector<std::string> JsonLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

}  // namespace

TEST_F(TempDir, JsonlOneLinePerFileInArgumentOrder)
{
    std::ofstream(Dir / "hall.kvr", std::ios::binary) << kv::testing::WithLayerSections("[Input]\r\nBuildType=2\r\nnFloors=1\r\nB=18.5\r\n");
    std::ofstream(Dir / "bad.kvr", std::ios::binary) << kv::testing::WithLayerSections("[Input]\r\nB=12 ,5\r\n");
    std::ofstream(Dir / "flat.kvr", std::ios::binary) << kv::testing::WithLayerSections("[Input]\r\nRoofType=0\r\nProjectName=Zgrada \"A\"\r\n");
    const std::vector<std::string> files{(Dir / "hall.kvr").string(), (Dir / "bad.kvr").string(),
                                         (Dir / "flat.kvr").string()};
    const CliRun r = Cli({"--decimal-separator", ",", "--jsonl", "-", files[0], files[1], files[2]});
    EXPECT_EQ(r.status, exRejected) << r.err;
    const std::vector<std::string> lines = JsonLines(r.out);
    ASSERT_EQ(lines.size(), 3u) << r.out.substr(0, 300);
    EXPECT_EQ(lines[0].rfind("{\"file\": \"" + files[0] + "\", \"status\": \"ok\", \"results\": {\"Format\": "
                             "\"korvanta-results\",\"FormatVersion\": 1,\"ProgramVersion\": \"" +
                                 std::string(kProgramVersion) + "\",\"Input\": {\"ProjectName\": ",
                             0),
              0u);
    EXPECT_EQ(lines[1], "{\"file\": \"" + files[1] +
                            "\", \"status\": \"invalid\", \"message\": \"Neispravan broj u polju: Širina / raspon B\"}");
    EXPECT_EQ(lines[2].rfind("{\"file\": \"" + files[2] + "\", \"status\": \"ok\"", 0), 0u);

    // The results are those --json writes for the same file, on one line.
    for (std::size_t i : {0u, 2u}) {
        std::string json = Cli({"--decimal-separator", ",", "--json", "-", files[i]}).out;
        std::string oneLine;
        for (std::size_t k = 0; k < json.size(); ++k) {
            if (json[k] != '\n') oneLine += json[k];
            else while (k + 1 < json.size() && json[k + 1] == ' ') ++k;
        }
        EXPECT_EQ(lines[i].substr(lines[i].find("\"results\": ") + 11), oneLine + "}") << files[i];
    }
}

TEST_F(TempDir, JsonlExitStatusAndFailuresPerFile)
{
    std::ofstream(Dir / "ok.kvr", std::ios::binary) << kv::testing::WithLayerSections("[Input]\r\nB=10\r\n");
    std::ofstream(Dir / "q.kvr", std::ios::binary) << kv::testing::WithLayerSections("[Input]\r\nqBeh=0.5\r\n");
    std::ofstream(Dir / "text.kvr", std::ios::binary) << "nothing here";
    std::ofstream(Dir / "layers.kvr", std::ios::binary) << "[Layers1]\r\nCount=40\r\n";
    const std::string ok = (Dir / "ok.kvr").string(), rejected = (Dir / "q.kvr").string(),
                      notProject = (Dir / "text.kvr").string(), missing = (Dir / "none.kvr").string(),
                      overfull = (Dir / "layers.kvr").string();
    const struct {
        std::vector<std::string> files;
        int status;
    } cases[] = {
        {{ok, ok}, exDone},
        {{rejected, ok}, exRejected},
        {{ok, overfull}, exRejected},  // read, but more layers than a table holds
        {{ok, missing}, exUsage},
        {{notProject, rejected, ok, missing}, exUsage},  // unreadable wins over rejected
    };
    for (const auto& c : cases) {
        std::vector<std::string> args{"--jsonl", (Dir / "out.jsonl").string()};
        args.insert(args.end(), c.files.begin(), c.files.end());
        const CliRun r = Cli(args);
        EXPECT_EQ(r.status, c.status) << c.files.size();
        EXPECT_EQ(r.out, "");
        const std::vector<std::string> lines = JsonLines(ReadFile(Dir / "out.jsonl"));
        ASSERT_EQ(lines.size(), c.files.size());
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const char* status = c.files[i] == ok           ? "\"status\": \"ok\""
                                 : c.files[i] == rejected ? "\"status\": \"invalid\", \"message\": \"Faktor"
                                 : c.files[i] == overfull ? "\"status\": \"invalid\", \"message\": \"Datoteka"
                                                          : "\"status\": \"unreadable\", \"message\": \"";
            EXPECT_NE(lines[i].find(status), std::string::npos) << lines[i].substr(0, 200);
        }
    }
    const std::string last = ReadFile(Dir / "out.jsonl");
    EXPECT_NE(last.find("nije projektna datoteka"), std::string::npos);
    EXPECT_NE(last.find("ne postoji."), std::string::npos);
    EXPECT_EQ(std::distance(fs::directory_iterator(Dir), fs::directory_iterator()), 5);  // no temporaries left
}

TEST_F(TempDir, JsonlUsageErrors)
{
    const std::string p = (Dir / "p.kvr").string();
    std::ofstream(p, std::ios::binary) << kv::testing::WithLayerSections("[Input]\r\nB=10\r\n");
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"--jsonl", "-"}, {"--jsonl"}, {"--jsonl", "-", "--json", "-", p}, {"--lines", "-", p, p},
             {"--jsonl", (Dir / "missing" / "o.jsonl").string(), p}, {"--jsonl", "-", "--compare", p, p}}) {
        const CliRun r = Cli(args);
        EXPECT_EQ(r.status, exUsage) << args.size();
        EXPECT_EQ(r.out, "");
        EXPECT_NE(r.err, "");
    }
    EXPECT_NE(Cli({"--help"}).out.find("--jsonl"), std::string::npos);
}

// --- The program as a script calls it ------------------------------------

namespace {

struct ShellRun {
    int status;
    std::string out, err;
};

// Runs a shell command line in `dir` with $CLI naming korvanta-cli; its
// standard output and error are caught unless the line redirects them.
ShellRun Shell(const fs::path& dir, const std::string& command)
{
    ::setenv("CLI", KV_CLI, 1);
    const std::string line = "cd '" + dir.string() + "' && ( " + command + " ) >'" + (dir / ".out").string() +
                             "' 2>'" + (dir / ".err").string() + "'";
    const int raw = std::system(line.c_str());
    ShellRun r{WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, ReadFile(dir / ".out"), ReadFile(dir / ".err")};
    fs::remove(dir / ".out");
    fs::remove(dir / ".err");
    return r;
}

// True when the text is valid UTF-8: decoding it changes nothing.
bool IsUtf8(const std::string& text)
{
    const QByteArray bytes(text.data(), static_cast<qsizetype>(text.size()));
    return QString::fromUtf8(bytes).toUtf8() == bytes;
}

}  // namespace

// The conventions of a command line that scripts trust: lost output is an
// error, options take "=" and end at "--", one output at most on stdout, no
// output over an input, messages prefixed, no noise from the toolkit; a
// project comes from a file, standard input or a pipe, and --set changes its
// fields.
TEST_F(TempDir, CommandLineConventions)
{
    std::ofstream(Dir / "p.kvr", std::ios::binary) << WholeProject({{"ProjectName", "Crtica"}, {"B", "10"}});
    std::ofstream(Dir / "-p.kvr", std::ios::binary) << WholeProject({{"ProjectName", "Minus"}});
    std::ofstream(Dir / "q.kvr", std::ios::binary) << WholeProject({{"qBeh", "0.5"}});
    fs::create_symlink(Dir / "p.kvr", Dir / "link.kvr");
    const std::string project = ReadFile(Dir / "p.kvr");
    const struct {
        const char* command;
        int status;
        const char* err;  // what stderr holds ("" when it must be empty)
        const char* out;  // what stdout holds, if anything is asked
    } cases[] = {
        // a failed write to stdout, whatever writes it
        {"$CLI --type 1 --json - >/dev/full", 2,
         "korvanta-cli: Standardni izlaz ne može se zapisati: na disku nema mjesta", nullptr},
        // a reader that closes the pipe: SIGPIPE as for other tools, or an error when it is ignored
        {"{ $CLI --type 1 --lines -; echo \"status $?\" >&2; } | (exec 0<&-; true)", 0, "status 141", nullptr},
        {"{ trap '' PIPE; $CLI --type 1 --lines -; echo \"status $?\" >&2; } | (exec 0<&-; true)", 0,
         "korvanta-cli: Standardni izlaz ne može se zapisati: čitač s druge strane cijevi se zatvorio; izlaz je "
         "izgubljen.\nstatus 2", nullptr},
        // the workbook's working files beside it, whatever TMPDIR names
        {"TMPDIR=no-such-folder $CLI --xlsx t.xlsx && test -s t.xlsx", 0, "", ""},
        {"$CLI --type 2 >/dev/full", 2, "korvanta-cli: Standardni izlaz ne može se zapisati", nullptr},
        {"$CLI --lines - >/dev/full", 2, "korvanta-cli: Standardni izlaz ne može se zapisati", nullptr},
        {"$CLI --jsonl - p.kvr >/dev/full", 2, "korvanta-cli: Standardni izlaz ne može se zapisati", nullptr},
        {"$CLI --save - >/dev/full", 2, "korvanta-cli: Standardni izlaz ne može se zapisati", nullptr},
        {"$CLI --help >/dev/full", 2, "korvanta-cli: Standardni izlaz ne može se zapisati", nullptr},
        {"$CLI --version >&-", 2, "korvanta-cli: Standardni izlaz ne može se zapisati: standardni izlaz je zatvoren;", nullptr},
        // a closed standard output named as a file: no descriptor the toolkit opens takes its number
        {"$CLI --pdf /dev/stdout >&-", 2,
         "korvanta-cli: Datoteka \"/dev/stdout\" ne može se spremiti: standardni izlaz je zatvoren.\n", nullptr},
        {"$CLI --figures f --json /dev/fd/1 >&-", 2,
         "korvanta-cli: Datoteka \"/dev/fd/1\" ne može se spremiti: standardni izlaz je zatvoren.\n", nullptr},
        // --opt=value, -jN, and "--" before a file that starts with "-"
        {"$CLI --type=2 --decimal-separator=, --json=-", 0, "", "\"FormatVersion\": 1,"},
        {"$CLI --report=- -- -p.kvr", 0, "", "ANALIZA OPTEREĆENJA - Minus\n"},
        {"$CLI -j1 --jobs=2 -j 3 --jsonl - p.kvr q.kvr -- -p.kvr", 1, "", "\"status\": \"invalid\""},
        // two outputs on stdout
        {"$CLI --report - --json -", 2, "korvanta-cli: Samo jedan izlaz može ići na standardni izlaz", ""},
        // an output that is an input, by its name or through a link
        {"$CLI --jsonl p.kvr p.kvr", 2, "korvanta-cli: Izlazna datoteka opcije --jsonl \"p.kvr\" je ulazna", ""},
        {"$CLI --save link.kvr --json r.json p.kvr", 2, "je ulazna projektna datoteka \"p.kvr\"", ""},
        // a drawing of --figures that is the project read, or the previous revision
        {"ln -s p.kvr earth.png && $CLI --figures . p.kvr; s=$?; rm earth.png; exit $s", 2,
         "korvanta-cli: Izlazna datoteka opcije --figures \"./earth.png\" je ulazna projektna datoteka \"p.kvr\"", ""},
        {"ln p.kvr spectrum.svg && $CLI --figures=. --svg --compare spectrum.svg -- -p.kvr; s=$?; rm spectrum.svg; exit $s", 2,
         "korvanta-cli: Izlazna datoteka opcije --figures \"./spectrum.svg\" je ulazna projektna datoteka \"spectrum.svg\"", ""},
        // a rejected input
        {"$CLI q.kvr", 1, "korvanta-cli: Faktor ponašanja", ""},
        // no toolkit noise without XDG_RUNTIME_DIR (cron, ssh, containers)
        // The title page's required fields of a new project are empty: named once.
        {"env -u XDG_RUNTIME_DIR $CLI --type 1 --figures f --xlsx a.xlsx --pdf a.pdf --docx a.docx", 0,
         "korvanta-cli: upozorenje: Naslovna stranica: nisu upisani ZOP, projektant, broj projekta, datum izdavanja "
         "(ispisan je današnji datum).\n",
         ""},
        {"env -u XDG_RUNTIME_DIR $CLI --type 1 --set Zop=Z-1 --set Engineer=I --set ProjectNo=1 --set IssueDate=1.2.2026 "
         "--pdf a.pdf", 0, "", ""},
        // a project from standard input ("-"), a pipe or a device named as the file
        {"printf '[Input]\\r\\nProjectName=Cijev\\r\\n[Layers0]\\r\\nCount=0\\r\\n[Layers1]\\r\\nCount=0\\r\\n[Layers2]\\r\\nCount=0\\r\\n' | $CLI -", 0, "korvanta-cli: upozorenje: Projektna datoteka nema ", "ANALIZA OPTEREĆENJA - Cijev\n"},
        {"cat p.kvr | $CLI --json - /dev/stdin", 0, "", "\"ProjectName\": \"Crtica\""},
        {"$CLI --report=- - <p.kvr", 0, "", "ANALIZA OPTEREĆENJA - Crtica\n"},
        {"$CLI --decimal-separator , --lines - - <<'EOF'\n[Input]\nB=9.5\n[Layers0]\nCount=0\n[Layers1]\nCount=0\n[Layers2]\nCount=0\nEOF\n", 0, "korvanta-cli: upozorenje: Projektna datoteka nema ", "|Širina (raspon);B;9,50;m\n"},
        {"cat '" KV_TEST_DATA "/windows1250.kvr' | $CLI --lines - -", 0, "korvanta-cli: upozorenje: Projektna datoteka nema ", "|Lokacija;-;Šibenik, Žirje - ČĆĐŠŽ;-\n"},
        {"mkfifo fifo && { cat p.kvr >fifo & } && $CLI fifo; rm fifo", 0, "", "ANALIZA OPTEREĆENJA - Crtica\n"},
        {"$CLI --jsonl - - q.kvr <p.kvr", 1, "", "{\"file\": \"-\", \"status\": \"ok\""},
        {"$CLI - </dev/null", 2, "korvanta-cli: Datoteka \"-\" nije projektna datoteka", ""},
        {"$CLI - <&-", 2, "korvanta-cli: Projekt sa standardnog ulaza ne može se pročitati: standardni ulaz je zatvoren.", ""},
        {"head -c 17000000 /dev/zero | $CLI -", 2, "korvanta-cli: Projekt sa standardnog ulaza je prevelik", ""},
        {"$CLI /dev/zero", 2, "korvanta-cli: Projekt iz datoteke \"/dev/zero\" je prevelik", ""},
        {"$CLI --jsonl - - p.kvr - <p.kvr", 2, "korvanta-cli: Standardni ulaz može se pročitati samo jednom", ""},
        {"$CLI --jsonl p.kvr - <p.kvr", 2, "\"p.kvr\" je ulazna projektna datoteka \"-\"", ""},
        // --set: each kind of field, the key in any letter case, in order
        {"$CLI --decimal-separator , --set b=12,5 --lines - p.kvr", 0, "",
         "|Širina (raspon);B;12,50;m\n"},
        {"$CLI --set ProjectName='A = B' --report -", 0, "", "ANALIZA OPTEREĆENJA - A = B\n"},
        {"$CLI --set nFloors=2 --set NFLOORS=3 --json -", 0, "", "\"nFloors\": 3,"},
        {"$CLI --type 2 --set RoofType=0 --json -", 0, "", "\"RoofType\": 0,"},
        {"$CLI --type 1 --set HasBasement=0 --json -", 0, "", "\"HasBasement\": 0,"},
        {"$CLI --set qBeh=1.5 --jsonl - q.kvr", 0, "", "\"status\": \"ok\""},
        {"$CLI --set B=-5", 1, "korvanta-cli: ", ""},
        {"$CLI --set B=abc", 2, "korvanta-cli: Opcija --set B: Neispravan broj u polju: ", ""},
        {"$CLI --set nFloors=", 2, "korvanta-cli: Opcija --set nFloors: Neispravan broj u polju: ", ""},
        {"$CLI --set nFloors=2.6", 2, "korvanta-cli: Opcija --set nFloors: Potreban je cijeli broj u polju: ", ""},
        {"$CLI --set NoSuch=1", 2, "korvanta-cli: Opcija --set: nepoznato polje \"NoSuch\"", ""},
        {"$CLI --set RoofType=3", 2, "korvanta-cli: Opcija --set RoofType: \"3\" nije redni broj ponuđene mogućnosti (0 ", ""},
        {"$CLI --set HasBasement=da", 2, "korvanta-cli: Opcija --set HasBasement: vrijednost je 0 (ne) ili 1 (da)", ""},
        {"$CLI --set B", 2, "korvanta-cli: Opcija --set traži KLJUČ=VRIJEDNOST", ""},
        {"$CLI --fields", 0, "", "\nRoofType\tizbor 0-2\tOblik krova: 0 "},
        // The previous revision compared: three inputs changed, appendix E lists them.
        {"$CLI --set RoofAngle=35 --set vb0=35 --set Altitude=450 --compare p.kvr --lines - p.kvr > e.txt; s=$?; "
         "grep -A6 '^#1 Prilog E' e.txt; exit $s",
         0, "",
         "#1 Prilog E. Izmjene u odnosu na prethodnu reviziju\n"},
        {"$CLI --set RoofAngle=35 --compare p.kvr --lines - p.kvr > e.txt; s=$?; grep -A6 '^#2 E.1' e.txt; exit $s", 0, "",
         "|Nagib krova {alpha} [{deg}];30;35\n"},
        {"$CLI --compare nema.kvr", 2, "korvanta-cli: Prethodna revizija (--compare): ", ""},
        {"$CLI --compare", 2, "korvanta-cli: Opcija --compare traži vrijednost.", ""},
        // no display is ever needed, whatever platform the environment names
        {"QT_QPA_PLATFORM=xcb DISPLAY= WAYLAND_DISPLAY= $CLI --pdf x.pdf", 0, "korvanta-cli: upozorenje: Naslovna stranica: ", ""},
    };
    for (const auto& c : cases) {
        const ShellRun r = Shell(Dir, c.command);
        EXPECT_EQ(r.status, c.status) << c.command << "\n" << r.err;
        if (*c.err) {
            EXPECT_NE(r.err.find(c.err), std::string::npos) << c.command << "\n" << r.err;
        } else {
            EXPECT_EQ(r.err, "") << c.command;
        }
        if (c.out && *c.out) {
            EXPECT_NE(r.out.find(c.out), std::string::npos) << c.command << "\n" << r.out.substr(0, 300);
        } else if (c.out) {
            EXPECT_EQ(r.out, "") << c.command;
        }
        EXPECT_EQ(ReadFile(Dir / "p.kvr"), project) << c.command;
        EXPECT_FALSE(fs::exists(Dir / "r.json")) << c.command;
    }
}

// --jsonl lines stay valid UTF-8 when a file name is not (a name made on
// another system): the bad byte reads as U+FFFD in "file", and "file_bytes"
// keeps the name as given; the line is one JSON object.
TEST_F(TempDir, JsonlLinesAreUtf8WhateverTheFileNames)
{
    std::ofstream(Dir / "ku\xe6\x61.kvr", std::ios::binary) << kv::testing::WithLayerSections("[Input]\r\nB=10\r\n");
    const ShellRun r = Shell(Dir, "$CLI --jsonl - ku*.kvr no\xff.kvr");
    EXPECT_EQ(r.status, exUsage);  // the second file does not exist
    const std::vector<std::string> lines = JsonLines(r.out);
    ASSERT_EQ(lines.size(), 2u) << r.out.substr(0, 300);
    EXPECT_EQ(lines[0].rfind("{\"file\": \"ku\xef\xbf\xbd\x61.kvr\", \"file_bytes\": \"6b75e6612e6b7672\", \"status\": \"ok\"", 0), 0u) << lines[0].substr(0, 80);
    EXPECT_EQ(lines[1].rfind("{\"file\": \"no\xef\xbf\xbd.kvr\", \"file_bytes\": \"6e6fff2e6b7672\", \"status\": \"unreadable\"", 0), 0u) << lines[1];
    for (const std::string& line : lines) EXPECT_TRUE(IsUtf8(line)) << line.substr(0, 80);
}

// A name that is not UTF-8 (E8 9A) is used byte for byte, for the project
// read and every output: nothing is written under a name with U+FFFD.
TEST_F(TempDir, NamesThatAreNotUtf8AreUsedAsGiven)
{
    const std::string odd = "\xe8\x9a";
    std::ofstream(Dir / ("p" + odd + ".kvr"), std::ios::binary) << WholeProject({{"ProjectName", "Bajt"}});
    const ShellRun r = Shell(Dir, "N=$(printf 'p\\350\\232'); $CLI --save \"$N.save.kvr\" --json \"$N.json\" --lines \"$N.txt\" "
                                  "--report \"$N.rep\" --loads \"$N.csv\" --docx \"$N.docx\" --pdf \"$N.pdf\" --xlsx \"$N.xlsx\" "
                                  "--figures \"$N.f\" --compare \"$N.kvr\" \"$N.kvr\" && $CLI --set B=11 --jsonl - \"$N.kvr\"");
    EXPECT_EQ(r.status, exDone) << r.err;
    EXPECT_NE(r.out.find("\"status\": \"ok\""), std::string::npos) << r.out.substr(0, 200);
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(Dir)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    std::vector<std::string> expected;
    for (const char* extension : {".csv", ".docx", ".f", ".json", ".kvr", ".pdf", ".rep", ".save.kvr", ".txt", ".xlsx"})
        expected.push_back("p" + odd + extension);
    EXPECT_EQ(names, expected);
    EXPECT_EQ(std::distance(fs::directory_iterator(Dir / ("p" + odd + ".f")), fs::directory_iterator()), 7);
    EXPECT_NE(ReadFile(Dir / ("p" + odd + ".json")).find("\"ProjectName\": \"Bajt\""), std::string::npos);
}

// The schema of the results names the options of each choice field (typeset,
// as the JSON's texts are) and the codes of the notes as the program has
// them, so that it cannot go stale.
TEST(Cli, ResultsSchemaListsTheProgramsOptionsAndNoteCodes)
{
    QFile file(QStringLiteral(KV_RESULTS_SCHEMA));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QJsonObject definitions = QJsonDocument::fromJson(file.readAll()).object()[u"definitions"].toObject();
    const QJsonObject input = definitions[u"Input"].toObject()[u"properties"].toObject();
    int choices = 0;
    for (const TFieldDef& f : Fields()) {
        if (f.Kind != fkChoice) continue;
        ++choices;
        const QJsonArray listed = input[QString::fromUtf8(f.Key.data(), static_cast<qsizetype>(f.Key.size()))].toObject()[u"oneOf"].toArray();
        ASSERT_EQ(listed.size(), static_cast<qsizetype>(f.Options.size())) << f.Key;
        for (qsizetype i = 0; i < listed.size(); ++i) {
            EXPECT_EQ(listed[i].toObject()[u"const"].toInt(-1), i) << f.Key;
            EXPECT_EQ(listed[i].toObject()[u"title"].toString().toStdString(),
                      TypesetText(f.Options[static_cast<std::size_t>(i)]))
                << f.Key;
        }
    }
    EXPECT_GE(choices, 10);
    std::vector<std::string> codes;
    for (const QJsonValue& code :
         definitions[u"Warning"].toObject()[u"properties"].toObject()[u"code"].toObject()[u"enum"].toArray())
        codes.push_back(code.toString().toStdString());
    std::vector<std::string> programs{MissingKeysNote("").Code};
    for (const std::string_view code : ScopeNoteCodes()) programs.emplace_back(code);
    EXPECT_EQ(codes, programs);
}
