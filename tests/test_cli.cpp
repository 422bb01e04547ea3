#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <unistd.h>
#include <fstream>
#include <sstream>

#include "calc/report.h"
#include "cli/cli.h"
#include "cli/json.h"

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
             {"--bogus"}, {"a.kvr", "b.kvr"}}) {
        const CliRun r = Cli(args);
        EXPECT_EQ(r.status, exUsage) << args[0];
        EXPECT_EQ(r.out, "");
        EXPECT_NE(r.err, "");
    }
}

TEST(Cli, HelpAndVersion)
{
    EXPECT_NE(Cli({"--help"}).out.find("--decimal-separator"), std::string::npos);
    EXPECT_EQ(Cli({"--version"}).out.rfind("korvanta-cli ", 0), 0u);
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
    r.Wind[2].WallZones[4].Zone = "E";
    r.Levels[39].Caption = "krov / zadnja razina";
    r.MWallAE[100] = -1.5e-7;
    r.Sd = NAN;
    const std::string json = ResultsToJson(r);
    EXPECT_NE(json.find("\"qp\": 0.30000000000000004"), std::string::npos);
    EXPECT_NE(json.find("\"Caption\": \"Vjetar \\\"kut\\\" 90{deg}\\n\""), std::string::npos);
    EXPECT_NE(json.find("\"Sd\": null"), std::string::npos);
    EXPECT_NE(json.find("-1.5e-07]"), std::string::npos);
    for (const char* name : {"\"FwLevel\": [", "\"RoofZones\": [", "\"cpeRoof2\": ", "\"psiEQ\": ", "\"zWall\": [",
                             "\"qRoofChar\": ", "\"Descr\": "})
        EXPECT_NE(json.find(name), std::string::npos) << name;

    // every field of the record appears, arrays complete
    std::size_t levels = 0;
    for (std::size_t at = 0; (at = json.find("\"psiEQ\"", at)) != std::string::npos; ++at) ++levels;
    EXPECT_EQ(levels, 40u);
    std::size_t roofZones = 0;
    for (std::size_t at = 0; (at = json.find("\"weMax\"", at)) != std::string::npos; ++at) ++roofZones;
    EXPECT_EQ(roofZones, 3u * 6u);
}
