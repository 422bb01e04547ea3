#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>
#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <regex>
#include <optional>
#include <filesystem>
#include <fstream>
#include <thread>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "calc/calculate.h"
#include "calc/defaults.h"
#include "calc/report.h"
#include "fuzz/project_reader_check.h"
#include "project/binding.h"
#include "project/fields.h"
#include "project/listing.h"
#include "project/pagevalues.h"
#include "project/projectfile.h"
#include "tests/layer_sections.h"

using namespace kv;
namespace fs = std::filesystem;

namespace {

QString Q(const char* utf8) { return QString::fromUtf8(utf8); }
std::string S(const QString& text) { return text.toStdString(); }

// Pins the decimal separator for one test and restores '.' afterwards.
struct Separator {
    explicit Separator(char c) { SetDecimalSeparator(c); }
    ~Separator() { SetDecimalSeparator('.'); }
};

// The pages after start-up: type-0 defaults with the name "Novi projekt".
TPageValues StartPages(int type = 0) { return NewProjectPages(type); }

}  // namespace

// --- The field table -----------------------------------------------------

TEST(FieldTable, SixtySixFieldsInRegistryOrderWithTheirKinds)
{
    const auto fields = Fields();
    const char* order[] = {"ProjectName", "Location", "Investor", "Designer", "FirmSeat", "Director", "Engineer",
                           "Zop", "ProjectNo", "Folder", "Discipline", "Phase", "Revision", "IssuePlace",
                           "IssueDate", "BuildType", "RoofType", "B", "L", "nFloors", "hs",
                           "RoofAngle", "Overhang", "Altitude", "Spacing", "HasBasement", "Hb", "FloorCat",
                           "qkFloor", "qPart", "RoofCat", "qkRoof", "QRoofPt", "SnowMode", "skManual", "ZoneZ",
                           "CeIdx", "Ct", "SnowEdge", "SnowGuard", "vb0", "cdir", "cseason", "c0", "Terrain",
                           "cpiPos", "cpiNeg", "Tmax", "Tmin", "T0", "Heated", "TinS", "TinW", "Surface",
                           "Material", "agR", "ImpClass", "SoilClass", "CtIdx", "qBeh", "gSoil", "gSat", "phi",
                           "EarthType", "hw", "qSurch"};
    ASSERT_EQ(std::size(order), fields.size());
    int counts[5] = {};
    for (std::size_t i = 0; i < fields.size(); ++i) {
        EXPECT_EQ(fields[i].Key, order[i]);
        EXPECT_EQ(fields[i].Index, static_cast<int>(i));
        ++counts[fields[i].Kind];
        // exactly the member of its kind is bound
        EXPECT_EQ(fields[i].TextMember != nullptr, fields[i].Kind == fkText) << order[i];
        EXPECT_EQ(fields[i].NumberMember != nullptr, fields[i].Kind == fkNumber) << order[i];
        EXPECT_EQ(fields[i].IntMember != nullptr, fields[i].Kind == fkChoice || fields[i].Kind == fkInteger);
        EXPECT_EQ(fields[i].SwitchMember != nullptr, fields[i].Kind == fkSwitch) << order[i];
        EXPECT_EQ(IsTextKey(fields[i].Key), fields[i].Kind == fkText) << order[i];
        EXPECT_EQ(fields[i].Unit.empty(), fields[i].Kind != fkNumber && fields[i].Kind != fkInteger) << order[i];
    }
    EXPECT_EQ(counts[fkText], 15);
    EXPECT_EQ(FieldByKey("Engineer").Label, "Projektant (ime, prezime, broj ovlaštenja)");
    EXPECT_EQ(FieldByKey("ProjectNo").Page, 0);
    EXPECT_EQ(counts[fkChoice], 13);
    EXPECT_EQ(counts[fkNumber] + counts[fkInteger], 34);
    EXPECT_EQ(counts[fkInteger], 1);
    EXPECT_EQ(counts[fkSwitch], 4);
    EXPECT_EQ(FieldByKey("nfloors").Kind, fkInteger);
    EXPECT_EQ(FieldByKey("B").Label, "Širina / raspon B");
    EXPECT_EQ(FieldByKey("B").Unit, "m");
}

TEST(FieldTable, ChoicesCarryTheOptionTextsOfTheirEnumeration)
{
    const std::pair<const char*, std::size_t> counts[] = {
        {"BuildType", 3}, {"RoofType", 3}, {"FloorCat", 5}, {"RoofCat", 2}, {"SnowMode", 4},
        {"CeIdx", 3},     {"Terrain", 5},  {"Surface", 3},  {"Material", 4}, {"ImpClass", 4},
        {"SoilClass", 5}, {"CtIdx", 3},    {"EarthType", 2}};
    for (const auto& [key, n] : counts) EXPECT_EQ(FieldByKey(key).Options.size(), n) << key;
    EXPECT_EQ(FieldByKey("BuildType").Options[2], "Hala (okvirna konstrukcija)");
    EXPECT_EQ(FieldByKey("ImpClass").Options[1], "II - obične zgrade ({gamma}I = 1,0)");
    EXPECT_EQ(PlainText(FieldByKey("ImpClass").Options[1]), "II - obične zgrade (gamaI = 1,0)");
}

TEST(FieldTable, PagesHoldTheirRowsInConstructionOrder)
{
    const auto pages = Pages();
    const char* captions[] = {"Opći podaci", "Stalno (G)", "Uporabno (Q)", "Snijeg (S)",
                              "Vjetar (W)", "Temperatura (T)", "Potres (AE)", "Tlak tla - podrum"};
    int field = 0;
    for (std::size_t p = 0; p < pages.size(); ++p) {
        EXPECT_EQ(pages[p].Caption, captions[p]);
        for (const TPageRow& row : pages[p].Rows) {
            if (row.Kind != rkField) continue;
            EXPECT_EQ(row.Field, field);  // the rows walk the registry in order
            EXPECT_EQ(Fields()[row.Field].Page, static_cast<int>(p));
            ++field;
        }
    }
    EXPECT_EQ(field, kFieldCount);

    // page 1: two columns, the project's identification (its 15 texts),
    // then the building, the second opening with its heading
    const auto& first = pages[0].Rows;
    EXPECT_EQ(first[0].Kind, rkHeading);
    EXPECT_EQ(first[0].Text, "Projekt");
    EXPECT_EQ(first[16].Kind, rkNextColumn);
    EXPECT_EQ(first[17].Text, "Geometrija građevine");
    EXPECT_EQ(first.back().Kind, rkHint);
    ASSERT_EQ(pages[1].Rows.size(), 1u);
    EXPECT_EQ(pages[1].Rows[0].Kind, rkLayerGrids);
    EXPECT_EQ(LayerGridCaption(0), "Krov  (po m2 kosine krova)");
    EXPECT_EQ(LayerGridCaption(1), "Međukatna konstrukcija");
    EXPECT_EQ(LayerGridCaption(2), "Vanjski zid (pročelje)  (po m2 zida)");
}

TEST(FieldTable, UnknownKeyIsAnInternalError)
{
    TPageValues pages;
    try {
        SetNumber(pages, "Bogus", 1);
        FAIL();
    } catch (const TKvError& e) {
        EXPECT_STREQ(e.what(), "Interna greška: nepoznato polje Bogus");
    }
    EXPECT_EQ(FindField("qsurch"), kFieldCount - 1);
    EXPECT_EQ(FindField("B "), -1);
}

// --- Numbers in the edits ------------------------------------------------

TEST(Numbers, ParseAcceptsPointAndCommaAndNothingElse)
{
    const struct {
        const char* text;
        double value;
    } good[] = {{"12,5", 12.5}, {"12.5", 12.5}, {" 12,5\t", 12.5}, {"-3", -3}, {"+0,25", 0.25},
                {"1E3", 1000}, {"2,5e-2", 0.025}, {".5", 0.5}, {"5.", 5}, {"-0", 0}, {"1e-400", 0},
                {"0,1", 0.1}, {"1.7976931348623157e308", 1.7976931348623157e308}};
    for (const auto& c : good) {
        const std::optional<double> x = ParseNumber(Q(c.text));
        ASSERT_TRUE(x) << c.text;
        EXPECT_EQ(*x, c.value) << c.text;
        EXPECT_FALSE(std::signbit(*x) && *x == 0) << c.text;  // never "-0"
    }
    for (const char* bad : {"", "   ", ".", ",", "nan", "NaN", "inf", "-Infinity", "1e400", "-1e400",
                            "1.8e308", "0x10", "1.000,5", "12 ,5", "1 000", "12a", "e5", "1e", "1e+",
                            "--1", "1,5,", "½", "١٢"})
        EXPECT_FALSE(ParseNumber(Q(bad))) << bad;
    EXPECT_EQ(ParseNumberOr(Q("x"), 7), 7);
    EXPECT_EQ(ParseNumberOr(Q("4,5"), 7), 4.5);
    // a million digits neither hangs nor crashes
    EXPECT_FALSE(ParseNumber(QString(1'000'000, QLatin1Char('9'))));
    EXPECT_EQ(ParseNumber(QStringLiteral("0,") + QString(1'000'000, QLatin1Char('0')) + QStringLiteral("1")), 0.0);
}

TEST(Numbers, FormatUsesTenDigitsAndTheProgramSeparator)
{
    Separator comma(',');
    const struct {
        double value;
        const char* text;
    } cases[] = {{25, "25"}, {0.2, "0,2"}, {0.1 + 0.2, "0,3"}, {1.0 / 3, "0,3333333333"}, {0.00005, "5E-0005"},
                 {0.00001, "1E-0005"}, {0.0001, "0,0001"}, {3, "3"}, {0, "0"}, {-0.0, "0"}, {-12.5, "-12,5"},
                 {9999999999, "9999999999"}, {1e10, "1E0010"}, {12345678901.0, "1,23456789E0010"},
                 {99999999999.5, "1E0011"}, {-2.5e-7, "-2,5E-0007"}, {1e300, "1E0300"}};
    for (const auto& c : cases) EXPECT_EQ(S(FormatNumber(c.value)), c.text) << c.value;
    SetDecimalSeparator('.');
    EXPECT_EQ(S(FormatNumber(0.2)), "0.2");
    // what FormatNumber writes, ParseNumber reads back (to ten digits)
    for (double x : {0.2, 1.0 / 3, 5e-5, 123456.789, -7.25e12})
        EXPECT_NEAR(*ParseNumber(FormatNumber(x)), x, std::fabs(x) * 1e-9);
}

TEST(Numbers, FileFormatHasTwelveDigitsAndAPoint)
{
    Separator comma(',');
    const struct {
        double value;
        const char* text;
    } cases[] = {{0.2, "0.2"}, {25, "25"}, {0, "0"}, {0.00001, "1E-5"}, {0.0001, "0.0001"},
                 {1.0 / 3, "0.333333333333"}, {999999999999, "999999999999"}, {1e12, "1E12"},
                 {2.5e20, "2.5E20"}, {-0.015, "-0.015"}, {-1.5e-9, "-1.5E-9"}};
    for (const auto& c : cases) EXPECT_EQ(S(FormatFileNumber(c.value)), c.text) << c.value;
}

// --- Binding -------------------------------------------------------------

TEST(Binding, WriteThenReadGivesTheSameRecordForEveryBuildingType)
{
    Separator comma(',');
    for (int type = 0; type < 3; ++type) {
        TInput in;
        in.ProjectName = "Poslovna zgrada Žitnjak";
        in.Location = "Zagreb";
        ApplyBuildingDefaults(in, type);
        in.Investor = "Grad Zagreb";
        in.Revision = "R1.2";
        TPageValues pages;
        WriteInput(in, pages);
        TInput back;
        ReadInput(pages, back);
        TResults a, b;
        TReportLines la, lb;
        Calculate(in, a, &la);
        Calculate(back, b, &lb);
        EXPECT_EQ(la, lb) << type;  // the same report, so the same numbers
        EXPECT_EQ(back.Investor, in.Investor);
        EXPECT_EQ(back.Revision, "R1.2");  // a text keeps its point
        EXPECT_EQ(back.ProjectName, in.ProjectName);
        EXPECT_EQ(back.nFloors, in.nFloors);
        EXPECT_EQ(back.BuildType, type);
        for (int k = 0; k < 3; ++k) {
            ASSERT_EQ(back.Layers[k].Count, in.Layers[k].Count);
            EXPECT_DOUBLE_EQ(LayerSetTotal(back.Layers[k]), LayerSetTotal(in.Layers[k]));
        }
    }
}

TEST(Binding, ReadStopsAtTheFirstBadNumberInPageOrder)
{
    TPageValues pages = StartPages();
    SetText(pages, "qkFloor", Q("x"));
    SetText(pages, "B", Q(""));
    TInput in;
    try {
        ReadInput(pages, in);
        FAIL();
    } catch (const TFieldError& e) {
        EXPECT_STREQ(e.what(), "Neispravan broj u polju: Širina / raspon B");
        EXPECT_EQ(e.Field(), "B");
        EXPECT_EQ(FieldByKey(e.Field()).Page, 0);
    }
    EXPECT_EQ(in.ProjectName, "Novi projekt");  // fields before B are stored
    EXPECT_EQ(in.L, 0);                          // and none after it
    SetText(pages, "B", Q("12 ,5"));
    EXPECT_THROW(ReadInput(pages, in), TFieldError);
    SetText(pages, "B", Q("12.5"));
    try {
        ReadInput(pages, in);
        FAIL();
    } catch (const TFieldError& e) {
        EXPECT_STREQ(e.what(), "Neispravan broj u polju: Uporabno opterećenje qk");
        EXPECT_EQ(FieldByKey(e.Field()).Page, 2);
    }
    EXPECT_EQ(in.B, 12.5);
    EXPECT_EQ(in.Layers[lsFloor].Count, 5);  // the grids come before page 3
}

// A storey count is a whole number: a fraction is refused naming the field,
// not rounded; a whole number written otherwise reads as it is.
TEST(Binding, StoreyCountTakesOnlyWholeNumbersAndHugeValuesAreRejectedByTheCalculation)
{
    const struct {
        const char* text;
        std::optional<std::int32_t> floors;  // nothing: refused
    } cases[] = {{"3", 3}, {"3,0", 3}, {"3e0", 3}, {"40", 40}, {"-0", 0},
                 {"1e12", INT32_MAX}, {"4294967297", INT32_MAX}, {"-4294967297", INT32_MIN},
                 {"2,6", {}}, {"2,5", {}}, {"3.5", {}}, {"-0,5", {}}, {"40.000001", {}}, {"1e-9", {}}};
    const TFieldDef& field = FieldByKey("nFloors");
    for (const auto& c : cases) {
        TPageValues pages = StartPages();
        SetText(pages, "nFloors", Q(c.text));
        EXPECT_EQ(FieldTextReads(field, Q(c.text)), c.floors.has_value()) << c.text;
        TInput in;
        if (!c.floors) {
            try {
                ReadInput(pages, in);
                ADD_FAILURE() << c.text;
            } catch (const TFieldError& e) {
                EXPECT_EQ(e.Field(), "nFloors") << c.text;
                EXPECT_STREQ(e.what(), "Potreban je cijeli broj u polju: Broj nadzemnih etaža n (hala = 1)");
            }
            EXPECT_EQ(in.hs, 0) << c.text;  // the fields after it are not read
            continue;
        }
        EXPECT_EQ(GetInteger(pages, "nFloors"), *c.floors) << c.text;
        ReadInput(pages, in);
        EXPECT_EQ(in.nFloors, *c.floors) << c.text;
        if (*c.floors < 1 || *c.floors > 40) {
            TResults r;
            try {
                Calculate(in, r);
                ADD_FAILURE() << c.text;
            } catch (const TKvError& e) {
                EXPECT_STREQ(e.what(), "Neispravna geometrija građevine (B, L, h etaže, broj etaža 1-40).");
            }
        }
    }
    EXPECT_TRUE(FieldTextReads(FieldByKey("B"), Q("2,6")));  // a number field takes any number
}

// A choice value outside the list is kept as it is, with no selection, and
// refused by ReadInput naming the field (the first in page order); the
// commands that only look at the list read it as 0.
TEST(Binding, ChoicesOutsideTheirListAreKeptAndRefused)
{
    TInput in = TInput{};
    in.RoofType = 7;
    in.FloorCat = -1;
    in.EarthType = 1;
    TPageValues pages;
    WriteInput(in, pages);
    EXPECT_FALSE(pages["RoofType"].Choice);
    EXPECT_EQ(S(pages["RoofType"].Text), "7");
    EXPECT_FALSE(pages["FloorCat"].Choice);
    EXPECT_EQ(pages["EarthType"].Choice, 1);
    EXPECT_EQ(pages["EarthType"].Text, QString());
    EXPECT_EQ(GetChoice(pages, "RoofType"), 0);
    SetText(pages, "nFloors", Q("1"));
    for (const TFieldDef& f : Fields())
        if (f.Kind == fkNumber) pages.Fields[f.Index].Text = Q("1");
    auto refusal = [&] {
        TInput back;
        try {
            ReadInput(pages, back);
        } catch (const TFieldError& e) {
            return e.Field() + ": " + e.what();
        }
        return std::string("accepted");
    };
    EXPECT_EQ(refusal(), "RoofType: Neispravan odabir u polju: Oblik krova (vrijednost \"7\" nije među ponuđenima)");
    SetChoice(pages, "RoofType", 1);  // an option picked: the kept value is gone
    EXPECT_EQ(pages["RoofType"].Text, QString());
    EXPECT_EQ(refusal(),
              "FloorCat: Neispravan odabir u polju: Kategorija površina (vrijednost \"-1\" nije među ponuđenima)");
    pages["FloorCat"].Text = Q("0x7FFFFFFFFFFFFFFFF");  // too long to name
    EXPECT_EQ(refusal(), "FloorCat: Neispravan odabir u polju: Kategorija površina (vrijednost nije među ponuđenima)");
    pages["FloorCat"] = TFieldValue{};  // no selection and nothing kept
    EXPECT_EQ(refusal(),
              "FloorCat: Neispravan odabir u polju: Kategorija površina (nije odabrana nijedna ponuđena mogućnost)");
    SetChoice(pages, "FloorCat", 4);
    EXPECT_EQ(refusal(), "accepted");
}

TEST(Binding, TextsAreTrimmedOnReadAndShownUnchanged)
{
    TPageValues pages = StartPages();
    SetText(pages, "ProjectName", Q("  Kuća Đurić\t"));
    EXPECT_EQ(S(pages["ProjectName"].Text), "  Kuća Đurić\t");
    EXPECT_EQ(S(GetText(pages, "ProjectName")), "Kuća Đurić");
    TInput in;
    ReadInput(pages, in);
    EXPECT_EQ(in.ProjectName, "Kuća Đurić");
}

// --- Layer grids ---------------------------------------------------------

TEST(LayerGrids, ReadingSkipsBlankRowsAndReadsBadCellsAsZero)
{
    Separator comma(',');
    const TGridRows rows = {
        {Q(" Beton "), Q("0,2"), Q("25"), Q("5,000")},
        {Q(""), Q(""), Q("25"), Q("")},       // gamma alone: not a layer
        {Q("  "), Q(" "), Q(""), Q("\t")},   // blank
        {Q("Samo ime"), Q(""), Q(""), Q("")},  // a name alone: a layer of weight 0
        {Q("Žbuka"), Q("abc"), Q("18"), Q("0,35")},
    };
    const TLayerSet set = ReadLayerGrid(rows);
    ASSERT_EQ(set.Count, 3);
    EXPECT_EQ(set.Items[0].Name, "Beton");
    EXPECT_EQ(set.Items[1].Name, "Samo ime");
    EXPECT_EQ(set.Items[2].d, 0);
    EXPECT_EQ(set.Items[2].g, 0.35);
    EXPECT_EQ(S(LayerTotalText(rows)), "g = 5,350 kN/m2");
    EXPECT_EQ(S(LayerTotalText({})), "g = 0,000 kN/m2");

    TGridRows many(31, TGridRow{Q("sloj"), Q(""), Q(""), Q("1")});
    many[30][3] = Q("100");
    EXPECT_EQ(ReadLayerGrid(many).Count, 30);
    EXPECT_EQ(S(LayerTotalText(many)), "g = 30,000 kN/m2");
}

TEST(LayerGrids, ShowingALayerSet)
{
    Separator comma(',');
    TLayerSet set;
    AddLayer(set, "AB ploča", 0.2, 25, 0);
    AddLayer(set, "Instalacije", 0.25, 0, 1.2);  // d without gamma: g alone
    AddLayer(set, "Mala", 0.015, 23, 0);
    const TGridRows rows = ShowLayerSet(set);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0], (TGridRow{Q("AB ploča"), Q("0,2"), Q("25"), Q("5,000")}));
    EXPECT_EQ(rows[1], (TGridRow{Q("Instalacije"), Q(""), Q(""), Q("1,2")}));
    EXPECT_EQ(rows[2][3], Q("0,345"));
    EXPECT_EQ(ReadLayerGrid(rows).Items[1].d, 0);

    EXPECT_EQ(ShowLayerSet(TLayerSet{}).size(), 1u);  // always one (empty) row
    TLayerSet broken;
    broken.Count = 1000;
    EXPECT_EQ(ShowLayerSet(broken).size(), 30u);
    broken.Count = -3;
    EXPECT_EQ(ShowLayerSet(broken).size(), 1u);
}

TEST(LayerGrids, WeightCellFollowsTwoPositiveNumbers)
{
    Separator comma(',');
    EXPECT_EQ(ComputedWeightCell(Q("0,2"), Q("25")), Q("5,000"));
    EXPECT_EQ(ComputedWeightCell(Q("0.2"), Q("25")), Q("5,000"));
    EXPECT_FALSE(ComputedWeightCell(Q("0"), Q("25")));  // the g cell keeps its text
    EXPECT_FALSE(ComputedWeightCell(Q("0,2"), Q("")));
    EXPECT_FALSE(ComputedWeightCell(Q("-1"), Q("-25")));
    EXPECT_FALSE(ComputedWeightCell(Q("1e200"), Q("1e200")));  // no "inf" in a cell
}

TEST(LayerGrids, ANumberTooLargeForADoubleStopsTheCalculation)
{
    TPageValues pages = StartPages();
    pages.Grids[lsWall][1][1] = Q("1e400");
    TInput in;
    try {
        ReadInput(pages, in);
        FAIL();
    } catch (const TKvError& e) {
        EXPECT_STREQ(e.what(), "Prevelik broj u tablici slojeva \"Vanjski zid (pročelje)\", redak 2: 1e400");
    }
    EXPECT_EQ(ReadLayerGrid(pages.Grids[lsWall]).Items[1].d, 0);  // totals and file read it as 0
}

// --- Project file --------------------------------------------------------

namespace {

class ProjectFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        Dir = fs::temp_directory_path() / ("kvproject-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(Dir);
        fs::create_directories(Dir);
    }
    void TearDown() override
    {
        fs::remove_all(Dir);
        SetDecimalSeparator('.');
    }
    QString Path(const char* name) const { return QString::fromStdString((Dir / name).string()); }
    QString Write(const char* name, const std::string& bytes) const
    {
        std::ofstream(Dir / name, std::ios::binary) << bytes;
        return Path(name);
    }
    QString Fifo(const char* name) const
    {
        EXPECT_EQ(::mkfifo((Dir / name).c_str(), 0600), 0);
        return Path(name);
    }
    std::string Read(const char* name) const
    {
        std::ifstream f(Dir / name, std::ios::binary);
        return {std::istreambuf_iterator<char>(f), {}};
    }
    // Loads a file of these lines over the start pages (with the layer
    // sections it lacks, empty).
    TPageValues LoadLines(const std::string& lines, TPageValues pages = StartPages()) const
    {
        LoadProjectFile(Write("t.kvr", kv::testing::WithLayerSections(lines)), pages);
        return pages;
    }
    fs::path Dir;
};

std::string Utf8ToCp1250(const QString& text)
{
    QStringEncoder enc("windows-1250");
    const QByteArray b = enc.encode(text);
    return b.toStdString();
}

}  // namespace

// The title page's fields and the revision record through save and reopen:
// the record in a section of its own (a bar in the change kept), read alike
// by the careful reader and the batch reader; a file written before them
// opens with them empty, the default discipline too.
TEST_F(ProjectFile, TitleFieldsAndRevisionsSurviveSaveAndReopen)
{
    TPageValues pages = StartPages(1);
    SetText(pages, "Zop", Q("ZOP-17/2026"));
    SetText(pages, "Director", Q("Marko Marić"));
    SetText(pages, "IssueDate", Q("7. 3. 2026."));
    pages.Revisions = {{Q("R0"), Q("15. 1. 2026."), Q("Prvo izdanje")}, {Q(""), Q(""), Q("")},
                       {Q(" R1 "), Q("7. 3. 2026."), Q("Nagib krova 25° | kategorija terena III")}};
    SaveProjectFile(Path("r.kvr"), pages);
    const std::string file = Read("r.kvr");
    EXPECT_NE(file.find("\r\n[Revisions]\r\nCount=2\r\nR0=R0|15. 1. 2026.|Prvo izdanje\r\nR1=R1|7. 3. 2026.|Nagib krova "
                        "25\xB0 | kategorija terena III\r\n\r\n"),
              std::string::npos)
        << file;
    TPageValues back = StartPages(0);
    LoadProjectFile(Path("r.kvr"), back);
    EXPECT_EQ(back["Zop"].Text, Q("ZOP-17/2026"));
    EXPECT_EQ(back["Discipline"].Text, Q("Građevinski projekt"));
    ASSERT_EQ(back.Revisions.size(), 2u);
    EXPECT_EQ(back.Revisions[1], (TRevisionRow{Q("R1"), Q("7. 3. 2026."), Q("Nagib krova 25° | kategorija terena III")}));
    TInput in;
    ReadInput(back, in);
    EXPECT_EQ(in.Revisions.size(), 2u);
    EXPECT_EQ(in.Director, "Marko Marić");

    // A file of before: no title fields, no record.
    TPageValues old = back;
    LoadProjectFile(Write("old.kvr", kv::testing::WithLayerSections("[Korvanta]\r\nVersion=1.0\r\n[Input]\r\nProjectName=Stara\r\nB=9\r\n")), old);
    for (const char* key : {"Zop", "Director", "Discipline", "IssueDate"}) EXPECT_EQ(old[key].Text, QString()) << key;
    EXPECT_TRUE(old.Revisions.empty());
}

TEST_F(ProjectFile, LayoutSectionBySection)
{
    SetDecimalSeparator(',');
    TPageValues pages = StartPages();
    SetText(pages, "Location", Q("Zagreb"));
    SetText(pages, "B", Q("12,5"));
    pages.Grids[lsRoof] = {{Q("Beton|C25"), Q("0,2"), Q("25"), Q("5,000")},
                           {Q(""), Q(""), Q("7"), Q("")},
                           {Q("  Lim "), Q(""), Q(""), Q("0,35")}};
    pages.Grids[lsWall] = {};
    SetChoice(pages, "FloorCat", 9);
    SaveProjectFile(Path("p.kvr"), pages);
    const std::string file = Read("p.kvr");

    // Windows-1250 without a byte-order mark, every line ending in CR LF
    EXPECT_EQ(file.rfind("[Korvanta]\r\n", 0), 0u);
    EXPECT_NE(file.find("Kerami\xe8ke plo\xe8ice"), std::string::npos);
    const QString text = QStringDecoder("windows-1250").decode(QByteArray::fromStdString(file));
    EXPECT_EQ(text.count(QLatin1Char('\n')), text.count(Q("\r\n")));

    const std::string head = "[Korvanta]\r\nVersion=1.0\r\n\r\n[Input]\r\nProjectName=Novi projekt\r\n"
                             "Location=Zagreb\r\nInvestor=\r\nDesigner=\r\nFirmSeat=\r\nDirector=\r\nEngineer=\r\n"
                             "Zop=\r\nProjectNo=\r\nFolder=\r\nDiscipline=Građevinski projekt\r\nPhase=\r\n"
                             "Revision=\r\nIssuePlace=\r\nIssueDate=\r\nBuildType=0\r\nRoofType=2\r\nB=12.5\r\nL=";
    EXPECT_EQ(S(text).substr(0, head.size()), head);
    for (const char* entry :
         {"\r\nnFloors=2\r\n", "\r\nSpacing=1\r\nHasBasement=1\r\nHb=2.6\r\n", "\r\nFloorCat=9\r\n",
          "\r\nqSurch=5\r\n\r\n[Layers0]\r\nCount=2\r\nL0=Beton/C25|0.2|25|5\r\nL1=Lim|0|0|0.35\r\n\r\n"
          "[Layers1]\r\nCount=5\r\nL0=Keramičke pločice u ljepilu|0.015|23|0.345\r\n",
          "\r\n\r\n[Layers2]\r\nCount=0\r\n\r\n"})
        EXPECT_NE(S(text).find(entry), std::string::npos) << entry;
    EXPECT_TRUE(text.endsWith(Q("[Layers2]\r\nCount=0\r\n\r\n")));
    const qsizetype input = text.indexOf(Q("[Input]\r\n")), layers = text.indexOf(Q("\r\n\r\n[Layers0]"));
    EXPECT_EQ(text.mid(input, layers - input).count(Q("\r\n")), kFieldCount);

    // a line break or NUL inside a text cannot start an entry of its own or make the file unreadable
    SetText(pages, "ProjectName", QStringLiteral("a\r\n[Layers0]\nCount=0") + QChar(0) + QStringLiteral("\tb"));
    SaveProjectFile(Path("p.kvr"), pages);
    TPageValues back = StartPages();
    LoadProjectFile(Path("p.kvr"), back);
    EXPECT_EQ(back["ProjectName"].Text, QStringLiteral("a  [Layers0] Count=0 \tb"));
    EXPECT_EQ(back.Grids[lsRoof].size(), 2u);
}

TEST_F(ProjectFile, SavedAndLoadedAgainGivesTheSamePageValues)
{
    for (char separator : {',', '.'}) {
        SetDecimalSeparator(separator);
        for (int type = 0; type < 3; ++type) {
            TPageValues pages = StartPages(type);
            SetText(pages, "ProjectName", Q("Dvorana Čakovec ≤ Šđž"));  // "≤" is not in Windows-1250
            SetText(pages, "Location", Q("Đakovo, Ćićarija"));
            SetSwitch(pages, "SnowGuard", true);
            SetChoice(pages, "Surface", -1);
            SetText(pages, "qBeh", Q("abc"));  // stored as typed, reported by the calculation
            SaveProjectFile(Path("p.kvr"), pages);
            TPageValues back = StartPages(2 - type);
            LoadProjectFile(Path("p.kvr"), back);
            EXPECT_EQ(back, pages) << type << separator;
        }
    }
    // a name outside Windows-1250 is written as UTF-8 with a byte-order mark
    EXPECT_EQ(Read("p.kvr").rfind("\xEF\xBB\xBF[Korvanta]\r\n", 0), 0u);
    // so are texts whose Windows-1250 bytes are valid UTF-8 too ("ĐŠ" is D0 8A,
    // the UTF-8 of "Њ"; "Čš" is C8 9A): read back as UTF-8 they would change
    for (const char* name : {"ĐŠibenik", "Čš", "Ď\u00A0"}) {
        TPageValues pages = StartPages();
        pages.Grids = {};  // no other letter beyond ASCII in the file
        SetText(pages, "Discipline", Q(""));
        SetText(pages, "ProjectName", Q("Projekt"));
        SetText(pages, "Location", Q(name));
        SaveProjectFile(Path("p.kvr"), pages);
        TPageValues back = StartPages();
        LoadProjectFile(Path("p.kvr"), back);
        EXPECT_EQ(S(back["Location"].Text), name);
        EXPECT_EQ(Read("p.kvr").rfind("\xEF\xBB\xBF", 0), 0u) << name;
    }
    EXPECT_EQ(std::distance(fs::directory_iterator(Dir), fs::directory_iterator()), 1);  // no temporaries
}

TEST_F(ProjectFile, WindowsFileKeepsEveryCroatianLetter)
{
    SetDecimalSeparator(',');
    TPageValues pages = StartPages();
    LoadProjectFile(QStringLiteral(KV_TEST_DATA "/windows1250.kvr"), pages);
    EXPECT_EQ(S(pages["ProjectName"].Text), "Stambena zgrada Čačić-Ćorić, Đurđevac ŠŽ čćđšž");
    EXPECT_EQ(S(pages["Location"].Text), "Šibenik, Žirje - ČĆĐŠŽ");
    EXPECT_EQ(S(pages["B"].Text), "14,5");
    EXPECT_EQ(pages["Terrain"].Choice, 3);
    EXPECT_TRUE(pages["HasBasement"].Switch);
    EXPECT_EQ(S(pages.Grids[lsRoof][0][0]), "Šljunak čćđšž");
    EXPECT_EQ(S(pages.Grids[lsRoof][1][0]), "Hidroizolacija ČĆĐŠŽ");
    EXPECT_EQ(S(pages.Grids[lsFloor][1][0]), "Đuro's Spušteni strop");
    EXPECT_EQ(pages.Grids[lsWall].size(), 1u);
    EXPECT_EQ(S(pages.Grids[lsWall][0][3]), "2,250");

    TInput in;
    ReadInput(pages, in);
    TResults r;
    EXPECT_NO_THROW(Calculate(in, r));
    EXPECT_EQ(in.nFloors, 4);
    EXPECT_EQ(in.cpiNeg, -0.3);

    // written back in the same code page, byte for byte what the Windows
    // version wrote with the 13 (empty) identification entries after Location
    SaveProjectFile(Path("back.kvr"), pages);
    std::ifstream f(KV_TEST_DATA "/windows1250.kvr", std::ios::binary);
    std::string expected(std::istreambuf_iterator<char>(f), {});
    const std::size_t location = expected.find("\r\n", expected.find("Location="));
    expected.insert(location + 2, "Investor=\r\nDesigner=\r\nFirmSeat=\r\nDirector=\r\nEngineer=\r\nZop=\r\n"
                                  "ProjectNo=\r\nFolder=\r\nDiscipline=\r\nPhase=\r\nRevision=\r\nIssuePlace=\r\n"
                                  "IssueDate=\r\n");
    EXPECT_EQ(Read("back.kvr"), expected);
}

// Bytes read already (standard input, a pipe) are opened as the file they
// came from would be, and their errors name what stands for the file.
TEST_F(ProjectFile, BytesReadAlreadyOpenAsTheirFile)
{
    TPageValues fromFile = StartPages(), fromBytes = StartPages();
    LoadProjectFile(QStringLiteral(KV_TEST_DATA "/windows1250.kvr"), fromFile);
    std::ifstream f(KV_TEST_DATA "/windows1250.kvr", std::ios::binary);
    const std::string bytes(std::istreambuf_iterator<char>(f), {});
    LoadProjectBytes(QByteArray::fromStdString(bytes), QStringLiteral("-"), fromBytes);
    EXPECT_EQ(fromBytes, fromFile);

    for (const std::string& bad : {std::string("[Input]\r\nB=1\0", 13), std::string("B=1\r\n")}) {
        try {
            LoadProjectBytes(QByteArray::fromStdString(bad), QStringLiteral("-"), fromBytes);
            ADD_FAILURE() << "no error";
        } catch (const TKvError& e) {
            EXPECT_TRUE(std::string(e.what()).starts_with("Datoteka \"-\" nije projektna datoteka")) << e.what();
        }
    }
    EXPECT_EQ(fromBytes, fromFile);
}

// The identification of a submission: saved under its keys in the code page
// of the other texts, loaded back, and empty from a file that has none (the
// Windows version's files), even over pages of another project.
TEST_F(ProjectFile, IdentificationFieldsAreSavedAndLoaded)
{
    TPageValues pages = StartPages();
    const std::pair<const char*, const char*> values[] = {
        {"Investor", "Općina Žminj"}, {"Designer", "Projekt d.o.o."},
        {"Engineer", "Ivan Horvat, dipl. ing. građ., ovl. br. 1234"}, {"ProjectNo", "T.D. 12/2026"},
        {"Phase", "Glavni projekt"}, {"Revision", "R1.2"},
    };
    for (const auto& [key, value] : values) SetText(pages, key, Q(value));
    SaveProjectFile(Path("id.kvr"), pages);
    const std::string bytes = Read("id.kvr");
    EXPECT_NE(bytes.find(Utf8ToCp1250(Q("Investor=Općina Žminj\r\n"))), std::string::npos);
    EXPECT_NE(bytes.find("Revision=R1.2\r\n"), std::string::npos);

    TPageValues back = StartPages();
    LoadProjectFile(Path("id.kvr"), back);
    for (const auto& [key, value] : values) EXPECT_EQ(S(back[key].Text), value) << key;
    TInput in;
    ReadInput(back, in);
    EXPECT_EQ(in.Engineer, "Ivan Horvat, dipl. ing. građ., ovl. br. 1234");

    LoadProjectFile(QStringLiteral(KV_TEST_DATA "/windows1250.kvr"), back);
    for (const auto& [key, value] : values) EXPECT_TRUE(back[key].Text.isEmpty()) << key;
    EXPECT_FALSE(back["ProjectName"].Text.isEmpty());
}

TEST_F(ProjectFile, Utf8FilesWithAndWithoutByteOrderMark)
{
    const std::string body = "[Input]\nProjectName=Kuća Žužić\r\nLocation=Čađavica\n";
    for (const std::string& bytes : {body, "\xEF\xBB\xBF" + body}) {
        const TPageValues pages = LoadLines(bytes);
        EXPECT_EQ(S(pages["ProjectName"].Text), "Kuća Žužić");
        EXPECT_EQ(S(pages["Location"].Text), "Čađavica");
    }
    // invalid UTF-8 is read as Windows-1250
    EXPECT_EQ(S(LoadLines("[Input]\nProjectName=Ku\xe6\x61 \x8e\x75\x9e\x69\xe6\n")["ProjectName"].Text), "Kuća Žužić");
    EXPECT_EQ(Utf8ToCp1250(Q("čćđšžČĆĐŠŽ")), "\xe8\xe6\xf0\x9a\x9e\xc8\xc6\xd0\x8a\x8e");
}

TEST_F(ProjectFile, NumbersAreStoredWithAPointAndShownWithTheProgramSeparator)
{
    SetDecimalSeparator(',');
    TPageValues pages = StartPages();
    SetText(pages, "B", Q("12,5"));
    SaveProjectFile(Path("p.kvr"), pages);
    EXPECT_NE(Read("p.kvr").find("\r\nB=12.5\r\n"), std::string::npos);
    TPageValues back = StartPages();
    LoadProjectFile(Path("p.kvr"), back);
    EXPECT_EQ(S(back["B"].Text), "12,5");
    SetDecimalSeparator('.');
    LoadProjectFile(Path("p.kvr"), back);
    EXPECT_EQ(S(back["B"].Text), "12.5");
}

TEST_F(ProjectFile, ReadingRules)
{
    SetDecimalSeparator(',');
    const TPageValues start = StartPages();
    // case-insensitive sections and keys, comments, blanks, hex integers, the first entry wins
    TPageValues p = LoadLines("junk before any section\n[ input ]\n; B=99\n  b = 7.5  \nB=8\nbuildtype=0x2\n"
                              "RoofType=$1\nFloorCat=5\nTerrain=-1\nCeIdx=abc\nHeated=0x10\nSnowEdge=zz\n"
                              "SoilClass=0x100000002\nImpClass=2147483648\nnoequals\n");
    EXPECT_EQ(S(p["B"].Text), "7,5");
    EXPECT_EQ(p["BuildType"].Choice, 2);
    EXPECT_EQ(p["RoofType"].Choice, 1);
    // A choice outside the list, not an integer, or beyond 32 bits (hex
    // does not wrap into a valid index): no selection, the value kept as written.
    for (const auto& [key, kept] : {std::pair{"FloorCat", "5"}, {"Terrain", "-1"}, {"CeIdx", "abc"},
                                    {"SoilClass", "0x100000002"}, {"ImpClass", "2147483648"}}) {
        EXPECT_FALSE(p[key].Choice) << key;
        EXPECT_EQ(S(p[key].Text), kept) << key;
    }
    EXPECT_TRUE(p["Heated"].Switch);
    EXPECT_FALSE(p["SnowEdge"].Switch);
    EXPECT_EQ(p["L"], start["L"]);       // missing entries leave fields unchanged
    EXPECT_EQ(p["ProjectName"], start["ProjectName"]);
    EXPECT_EQ(p.Grids[lsRoof], TGridRows(1));  // no layer sections: empty grids
    // The calculation's reading names the first of them in page order.
    TInput in;
    try {
        ReadInput(p, in);
        ADD_FAILURE() << "accepted";
    } catch (const TFieldError& e) {
        EXPECT_EQ(e.Field(), "FloorCat");
        EXPECT_STREQ(e.what(), "Neispravan odabir u polju: Kategorija površina (vrijednost \"5\" nije među ponuđenima)");
    }
    EXPECT_EQ(in.BuildType, 2);
    // Saved again, each is written as it came, never as -1.
    const std::string saved = S(ProjectFileText(p));
    for (const char* entry : {"\r\nFloorCat=5\r\n", "\r\nTerrain=-1\r\n", "\r\nCeIdx=abc\r\n",
                              "\r\nSoilClass=0x100000002\r\n", "\r\nImpClass=2147483648\r\n"})
        EXPECT_NE(saved.find(entry), std::string::npos) << entry;
}

TEST_F(ProjectFile, LayerSections)
{
    SetDecimalSeparator(',');
    std::string full = "[Input]\r\n[Layers0]\r\nCount=30\r\n";  // as many as a table holds; L30 is no layer
    for (int j = 0; j <= 30; ++j) full += "L" + std::to_string(j) + "=s" + std::to_string(j) + "|0|0|1\r\n";
    std::string parts = "L0=Dugi|0.2|25";
    for (int j = 0; j < 37; ++j) parts += "|9";
    const std::string longName(kMaxTextLength, 'x');  // as long as a name is taken
    TPageValues p = LoadLines(full + "[LAYERS1]\nCount=4\n" + parts + "\nL1=Samo ime\nL2=\nL3=" + longName +
                              "|0,1|1e400|2\n[layers2]\nCount=0x2\nL0=a|b|c|d\nL1=\n");
    ASSERT_EQ(p.Grids[lsRoof].size(), 30u);
    EXPECT_EQ(S(p.Grids[lsRoof][29][0]), "s29");
    ASSERT_EQ(p.Grids[lsFloor].size(), 4u);
    EXPECT_EQ(p.Grids[lsFloor][0], (TGridRow{Q("Dugi"), Q("0,2"), Q("25"), Q("5,000")}));
    EXPECT_EQ(p.Grids[lsFloor][1], (TGridRow{Q("Samo ime"), Q(""), Q(""), Q("0")}));
    EXPECT_EQ(p.Grids[lsFloor][2], (TGridRow{Q("0"), Q(""), Q(""), Q("0")}));  // an empty entry
    EXPECT_EQ(p.Grids[lsFloor][3][0].size(), kMaxTextLength);
    EXPECT_EQ(S(p.Grids[lsFloor][3][3]), "2");  // 1e400 does not fit: 0, so d alone gives g
    ASSERT_EQ(p.Grids[lsWall].size(), 2u);
    EXPECT_EQ(p.Grids[lsWall][0], (TGridRow{Q("a"), Q(""), Q(""), Q("0")}));
    EXPECT_EQ(p.Grids[lsWall][1], (TGridRow{Q("0"), Q(""), Q(""), Q("0")}));

    // a control character inside a name is a blank, as a save would write it
    p = LoadLines("[Input]\n[Layers0]\nCount=1\nL0=Hidro\x16izolacija\x01x|0|0|0.1\n");
    EXPECT_EQ(S(p.Grids[lsRoof][0][0]), "Hidro izolacija x");

    for (const char* count : {"-2", "-5", "x", "0x"}) {
        p = LoadLines(std::string("[Input]\n[Layers0]\nCount=") + count + "\nL0=a|1|1|1\n");
        EXPECT_EQ(p.Grids[lsRoof], TGridRows(1)) << count;
    }
}

// A layer section of more layers than a table holds is refused, naming the
// file and the table; the pages stay as they were.
TEST_F(ProjectFile, MoreLayersThanATableHoldsAreRefused)
{
    const TPageValues start = StartPages();
    const struct {
        const char* lines;
        int set;
        const char* named;
    } cases[] = {
        {"[Layers0]\nCount=31\nL0=a|0|0|1\n", lsRoof, "\"Krov\" ima više od 30 slojeva (Count=31)."},
        {"[Layers1]\nCount=4\n[Layers2]\nCount=0x7FFFFFFF\n[Layers0]\nCount=45\n", lsRoof,
         "\"Krov\" ima više od 30 slojeva (Count=45)."},
        {"[Input]\nB=9\n[layers2]\nCount=2147483647\n", lsWall,
         "\"Vanjski zid (pročelje)\" ima više od 30 slojeva (Count=2147483647)."},
    };
    for (const auto& c : cases) {
        TPageValues pages = start;
        const QString path = Write("p.kvr", c.lines);
        try {
            LoadProjectFile(path, pages);
            ADD_FAILURE() << c.lines;
        } catch (const TFieldError& e) {
            EXPECT_EQ(e.what(), "Datoteka \"" + S(path) + "\" nije učitana: tablica slojeva " + c.named +
                                    " Tablica slojeva može imati najviše 30 slojeva.");
            EXPECT_EQ(e.Field(), "Layers");
            ASSERT_TRUE(e.Layer());
            EXPECT_EQ(e.Layer()->Set, c.set);
            EXPECT_EQ(e.Layer()->Layer, kMaxLayers);
        }
        EXPECT_EQ(pages, start) << c.lines;
    }
}

TEST_F(ProjectFile, BadFilesChangeNothing)
{
    const TPageValues start = StartPages();
    std::string garbage(4096, '\0');
    for (std::size_t i = 0; i < garbage.size(); ++i) garbage[i] = static_cast<char>((i * 7919 + 13) % 256);
    const struct {
        QString path;
        const char* message;
    } cases[] = {
        {Path("missing.kvr"), "\" ne postoji."},
        {Path(""), "je mapa"},
        {Write("nul.kvr", std::string("[Input]\nB=1\n\0\n", 14)), "nije projektna datoteka (sadrži binarne podatke)."},
        {Write("garbage.kvr", garbage), "nije projektna datoteka"},
        {Write("text.kvr", "Ovo nije projekt.\nB=5\n"), "nije projektna datoteka (nema odjeljaka"},
        {Write("big.kvr", "[Input]\r\n" + std::string(kMaxProjectFileSize, ';')), "je prevelika"},
        {Fifo("pipe.kvr"), "nije obična datoteka"},  // opening it would wait for a writer
        {Q("/dev/zero"), "nije obična datoteka"},
    };
    for (const auto& c : cases) {
        TPageValues pages = start;
        try {
            LoadProjectFile(c.path, pages);
            ADD_FAILURE() << S(c.path);
        } catch (const TKvError& e) {
            const std::string message = e.what();
            EXPECT_NE(message.find(c.message), std::string::npos) << message;
            EXPECT_NE(message.find(S(c.path)), std::string::npos) << message;  // names the file
        }
        EXPECT_EQ(pages, start) << S(c.path);
    }
    EXPECT_FALSE(fs::exists(Dir / "missing.kvr"));
}

// A file cut short or missing a section is refused, naming where, and the
// pages stay as they were; a whole file that is merely older opens and
// names once what it lacks.
TEST_F(ProjectFile, DamagedFilesAreRefusedAndOlderOnesNameWhatTheyLack)
{
    TPageValues saved = StartPages(1);  // a layer in every table
    SetText(saved, "ProjectName", Q("Zgrada"));
    const std::string file = ProjectFileBytes(saved).toStdString();
    ASSERT_EQ(file.rfind("[Korvanta]", 0), 0u);
    auto upTo = [&](const std::string& text, std::size_t extra = 0) {
        const std::size_t at = file.find(text);
        EXPECT_NE(at, std::string::npos) << text;
        return file.substr(0, at + text.size() + extra);
    };
    auto without = [&](const std::string& section) {
        const std::size_t at = file.find(section), end = file.find("\r\n\r\n", at);
        return file.substr(0, at) + file.substr(end + 4);
    };
    const std::string damaged = "Projektna datoteka je oštećena: ";
    const struct {
        const char* cut;
        std::string bytes;
        std::string message;
    } cases[] = {
        {"inside the version", upTo("Version=1"), "odjeljak [Korvanta] završava usred retka."},
        {"inside a name", upTo("ProjectName=Zgr"), "odjeljak [Input] završava usred retka."},
        {"inside a number", upTo("\r\nB=", 1), "odjeljak [Input] završava usred retka."},
        {"inside a header", upTo("[Lay"), "odjeljak [Input] završava usred retka."},
        {"after a header", upTo("[Layers0]\r\n"), "odjeljak [Layers0] nema ključa Count."},
        {"inside a count", upTo("[Layers1]\r\nCount="), "odjeljak [Layers1] završava usred retka."},
        {"after a count", upTo("[Layers1]\r\nCount=5\r\n"), "odjeljak [Layers1] ima 0 od 5 slojeva."},
        {"after two rows", file.substr(0, file.find("L2=", file.find("[Layers1]"))),
         "odjeljak [Layers1] ima 2 od 5 slojeva."},
        {"inside the last row", file.substr(0, file.rfind('|')), "odjeljak [Layers2] završava usred retka."},
        {"a section lost", without("[Layers0]"), "nema odjeljka [Layers0], a ima odjeljak [Layers1] koji se piše iza njega."},
        {"the input lost", without("[Input]"), "nema odjeljka [Input], a ima odjeljak [Layers0] koji se piše iza njega."},
        // Cut at a line end: the sections after the cut are missing.
        {"the layers lost", file.substr(0, file.find("[Layers0]")),
         "završava u odjeljku [Input]: nema odjeljaka [Layers0], [Layers1], [Layers2]."},
        {"cut after a key", upTo("\r\nAltitude=50\r\n"),
         "završava u odjeljku [Input]: nema odjeljaka [Layers0], [Layers1], [Layers2]."},
        {"the last table lost", file.substr(0, file.find("[Layers2]")), "završava u odjeljku [Layers1]: nema odjeljka [Layers2]."},
        // The revision record, when there is one, is counted like the layers.
        {"revisions cut short", file + "[Revisions]\r\nCount=3\r\nR0=A|1. 1. 2026.|Prvo izdanje\r\n",
         "odjeljak [Revisions] ima 1 od 3 redaka."},
        {"revisions without a count", file + "[Revisions]\r\nR0=A|1. 1. 2026.|Prvo izdanje\r\n",
         "odjeljak [Revisions] nema ključa Count."},
        {"more revisions than the record holds", file + "[Revisions]\r\nCount=31\r\n",
         "odjeljak [Revisions] ima više od 30 redaka."},
    };
    const TPageValues start = StartPages();
    for (const auto& c : cases) {
        TPageValues pages = start;
        try {
            LoadProjectFile(Write("cut.kvr", c.bytes), pages);
            ADD_FAILURE() << c.cut;
        } catch (const TKvError& e) {
            EXPECT_EQ(e.what(), damaged + c.message) << c.cut;
        }
        EXPECT_EQ(pages, start) << c.cut;
    }

    // Every cut of the file is refused and changes nothing; only the last
    // line end and the empty line after it may go.
    const std::size_t whole = file.find_last_not_of("\r\n") + 1;
    for (std::size_t size = 1; size < file.size(); ++size) {
        TPageValues pages = start;
        try {
            const std::string missing = LoadProjectFile(Write("cut.kvr", file.substr(0, size)), pages);
            EXPECT_GT(size, whole) << "opened a file cut at byte " << size;
            EXPECT_EQ(missing, "") << size;
        } catch (const TKvError&) {
            EXPECT_LE(size, whole) << size;
            EXPECT_EQ(pages, start) << size;
        }
    }

    // Older files: whole sections with fewer keys.
    TPageValues pages = start;
    EXPECT_EQ(LoadProjectFile(Write("whole.kvr", file), pages), "");
    EXPECT_EQ(pages, saved);
    std::string older = file;
    for (const char* key : {"\r\nInvestor=", "\r\nDesigner="}) {
        const std::size_t at = older.find(key);
        older.erase(at, older.find("\r\n", at + 2) - at);
    }
    EXPECT_EQ(LoadProjectFile(Write("older.kvr", older), pages),
              "Projektna datoteka nema ključeva Investor, Designer u odjeljku [Input].");
    EXPECT_EQ(LoadProjectFile(Write("older.kvr", "[input]\nb=5\n[layers0]\ncount=0\n[LAYERS1]\nCOUNT=0\n[Layers2]\nCount=0\n"), pages)
                  .rfind("Projektna datoteka nema ključeva ProjectName, Location, ", 0),
              0u);
}

// The batch reader goes from the bytes straight into the record; it must
// give what the careful way gives (the record or the message), or leave the
// file to it.
TEST_F(ProjectFile, BatchReaderAgreesWithTheCarefulWay)
{
    std::string many = "[Input]\n[Layers0]\nCount=45\n", full = "[Input]\n[Layers0]\nCount=30\n";
    for (int j = 0; j < 45; ++j) many += "l" + std::to_string(j) + "=s|0.1|" + std::to_string(j) + "|1\n";
    for (int j = 0; j < 31; ++j) full += "l" + std::to_string(j) + "=s|0.1|" + std::to_string(j) + "|1\n";
    const struct {
        const char* name;
        std::string bytes;
        bool batch;  // read by the batch reader, not left to the careful way
    } cases[] = {
        {"rules", "junk=1\n[ input ]\n; B=99\n  b = 7.5  \nB=8\nbuildtype=0x2\nRoofType=$1\nFloorCat=5\n"
                  "Terrain=-1\nCeIdx=abc\nHeated=0x10\nSnowEdge=zz\nSoilClass=0x100000002\nImpClass=2147483648\n"
                  "noequals\n[Other]\nL=5\n[INPUT]\nL=7,25\nL=9\n", true},
        {"line ends", "[Input]\r\rB=5\n\rL=6\r\n\r\nhs=2,5e0\r", true},
        {"rounding", "[Input]\nnFloors=2.5\nhs= 3 \nAltitude=1e-400\nqBeh=-0\nnFloors=9\n", true},
        {"huge count", "[Input]\nnFloors=1e12\n", true},
        {"bad number", "[Korvanta]\n[Input]\nhs=3\nvb0=30 m/s\nB=abc\n", true},
        {"too large", "[Input]\nqSurch=1e400\n", true},
        {"texts", "\xEF\xBB\xBF[Input]\nProjectName=  Ku\xC4\x87\x61 \x01\t\x16x \nLocation=a.b\n", true},
        {"layers", "[Input]\n[LAYERS1]\nCount=0x6\nL01=x|1|1|1\nL0= Crijep |0.02|20\nL1=|0|0|-1.5\nL2=\n"
                   "L3=a|b|c|d\nL4=d|1.23456789012|7.77777777777|0\nL5=g|0|5|1e-320\n"
                   "[layers2]\nCount=3\nL0=0|-1|2|3\nL1=\nL2=x\n[layers0]\nCount=1\nL0=a|1e400|2|4\n", true},
        {"a table full", full, true},
        {"more layers than a table holds", many, false},
        {"a choice outside its list", "[Input]\nImpClass=9\nB=7\n", true},
        {"a storey count with a fraction", "[Input]\nnFloors=2,6\n", true},
        {"shown too large", "[Input]\n[Layers0]\nCount=2\nL0=a|1|1|1\nL1=b|1.7976931348623157e308|2|0\n", true},
        {"weight overflows", "[Input]\n[Layers0]\nCount=0\n[Layers1]\nCount=0\n[Layers2]\nCount=1\nL0=a|1e300|1e300|0\n", true},
        {"g shown too large", "[Input]\n[Layers0]\nCount=1\nL0=a|0|0|1.79769313486e308\n", true},
        {"bad in order", "[Input]\nqBeh=x\n[Layers0]\nCount=1\nL0=a|1.7976931348623157e308|2|0\n", true},
        {"windows-1250", "\xEF\xBB\xBF[Input]\nProjectName=Ku\xe6\x61\nB=abc\n[Layers0]\nCount=1\nL0=\x8a\x8e|1|2\n", true},
        {"utf-8 surrogate", "[Input]\nProjectName=\xED\xA0\x80\n", true},
        {"utf-8 overlong", "[Input]\nProjectName=\xC0\xAF \xE0\x80\x80\n", true},
        {"beyond U+10FFFF", "[Input]\nProjectName=\xF4\x90\x80\x80\n", true},
        {"utf-8 cut short", "[Input]\nProjectName=\xC3\n", true},
        {"the file cut short", "[Input]\nProjectName=x", false},
        {"a table cut short", "[Input]\n[Layers0]\nCount=2\nL0=a|0|0|1\n", false},
        {"a section missing", "[Input]\n[Layers1]\nCount=0\n", false},
        {"utf-8 noncharacters", "[Input]\nProjectName=\xEF\xBF\xBE|\xF4\x8F\xBF\xBF|\xF0\x90\x80\x80\n", true},
        {"unassigned in windows-1250", "[Input]\nProjectName=\x98\x81\n", true},
        {"kelvin sign", "[\xE2\x84\xAAorvanta]\n[Input]\nB=5\n", false},
        {"key beyond ascii", "[Input]\n\xE2\x84\xAA=5\nB=5\n", false},
        {"no sections", "B=5\n", false},
        {"empty", "", false},
        {"nul", std::string("[Input]\nB=1\n\0\n", 14), false},
    };
    for (const char separator : {',', '.'}) {
        Separator pinned(separator);
        TProjectFileReader reader;
        for (const auto& c : cases) {
            // A whole file of the case's keys (a case about damage as it stands).
            const std::string path = S(Write("t.kvr", c.batch ? kv::testing::WithLayerSections(c.bytes) : c.bytes));
            const std::string careful = kv::fuzz::OpenCarefully(path, 1);
            const std::string batch = kv::fuzz::OpenInBatch(path, 1, reader);
            if (c.batch) EXPECT_EQ(batch, careful) << c.name;
            else EXPECT_EQ(batch, "careful") << c.name;
        }
        for (const char* file : {KV_TEST_DATA "/tower.kvr", KV_TEST_DATA "/windows1250.kvr"})
            EXPECT_EQ(kv::fuzz::OpenInBatch(file, 0, reader), kv::fuzz::OpenCarefully(file, 0)) << file;
        for (int type = 0; type < 3; ++type) {
            TPageValues pages = NewProjectPages(type);
            SetNumber(pages, "B", 6.5 + type);
            SetText(pages, "ProjectName", Q("Zgrada Đakovo"));
            const std::string path = S(Write("saved.kvr", ProjectFileBytes(pages).toStdString()));
            EXPECT_EQ(kv::fuzz::OpenInBatch(path, 2, reader), kv::fuzz::OpenCarefully(path, 2)) << type;
        }
        EXPECT_FALSE(reader.Read(S(Path("missing.kvr"))));
        EXPECT_FALSE(reader.Read("/dev/zero"));
    }
}

// Blanks, tabs and a byte-order mark at the ends of a text field, and quotes
// around it, read back as they were: a second save writes the same bytes.
TEST_F(ProjectFile, TextFieldsKeepTheirEndsThroughSaveAndOpen)
{
    for (const QString& text : {Q("  Kuća Đurić\t"), Q("\t"), QString(QChar(0xFEFF)) + Q("Zgrada"), Q("\"Kuća\""),
                                Q("\"\""), Q("\""), Q("\" a \"b"), Q("x\"")}) {
        TPageValues pages = StartPages();
        SetText(pages, "ProjectName", text);
        SetText(pages, "Location", text);
        SaveProjectFile(Path("first.kvr"), pages);
        TPageValues back = StartPages();
        LoadProjectFile(Path("first.kvr"), back);
        EXPECT_EQ(back["ProjectName"].Text, text) << S(text);
        EXPECT_EQ(back["Location"].Text, text) << S(text);
        SaveProjectFile(Path("second.kvr"), back);
        EXPECT_EQ(Read("first.kvr"), Read("second.kvr")) << S(text);
        TProjectFileReader reader;
        ASSERT_TRUE(reader.Read(S(Path("first.kvr"))));
        TInput in;
        ReadInput(reader.Entries(), in);
        EXPECT_EQ(in.Location, S(text));
    }
}

// A text field or a layer's name holds 500 characters: one of 500 goes
// through a save and back, one of 501 in a file is refused naming it, by the
// batch reader as well, and on the pages it stops the reading.
TEST_F(ProjectFile, TextsLongerThanTheyHoldAreRefusedNamingThem)
{
    const QString longest(kMaxTextLength, QChar(u'Ž'));
    TPageValues pages = StartPages();
    SetText(pages, "Location", longest);
    pages.Grids[lsRoof] = {{longest, Q("0,2"), Q("25"), Q("5")}};
    SaveProjectFile(Path("ok.kvr"), pages);
    TPageValues back = StartPages();
    LoadProjectFile(Path("ok.kvr"), back);
    EXPECT_EQ(back["Location"].Text, longest);
    EXPECT_EQ(back.Grids[lsRoof][0][0], longest);
    // Blanks at its ends are kept (the file quotes them) but not counted,
    // as the calculation reads the text without them.
    SetText(pages, "Location", u' ' + longest + u'\t');
    SaveProjectFile(Path("blanks.kvr"), pages);
    LoadProjectFile(Path("blanks.kvr"), back);
    EXPECT_EQ(back["Location"].Text, u' ' + longest + u'\t');
    SetText(pages, "Location", longest);

    const struct {
        const char* what;
        std::function<void(TPageValues&)> lengthen;
        const char* message;  // after the file's name or "Predug tekst: "
    } cases[] = {
        {"a field", [&](TPageValues& p) { SetText(p, "Location", longest + u'x'); },
         "polje \"Lokacija\" ima 501 znak, a prima najviše 500."},
        {"a layer", [&](TPageValues& p) { p.Grids[lsRoof][0][0] = u'x' + longest; },
         "naziv sloja u tablici slojeva \"Krov\", redak 1, ima 501 znak, a prima najviše 500."},
        {"a revision", [&](TPageValues& p) { p.Revisions = ShowRevisions({TRevision{"A", "1. 1. 2026.", std::string(502, 'x')}}); },
         "evidencija revizija, redak 1, stupac \"Opis izmjene\", ima 502 znaka, a prima najviše 500."},
    };
    for (const auto& c : cases) {
        TPageValues longer = pages;
        c.lengthen(longer);
        TInput in;
        try {
            ReadInput(longer, in);
            ADD_FAILURE() << c.what;
        } catch (const TKvError& e) {
            EXPECT_EQ(std::string(e.what()), std::string("Predug tekst: ") + c.message);
        }
        SaveProjectFile(Path("long.kvr"), longer);
        TPageValues unchanged = StartPages();
        try {
            LoadProjectFile(Path("long.kvr"), unchanged);
            ADD_FAILURE() << c.what;
        } catch (const TKvError& e) {
            EXPECT_EQ(std::string(e.what()), "Datoteka \"" + S(Path("long.kvr")) + "\" nije učitana: " + c.message);
        }
        EXPECT_EQ(unchanged, StartPages()) << c.what;
        TProjectFileReader reader;
        EXPECT_FALSE(reader.Read(S(Path("long.kvr")))) << c.what;
    }
}

// The peak of resident memory while `run` runs in a child process, less what
// the child held before; nothing where the system cannot tell.
std::optional<long> PeakMemoryOf(const std::function<void()>& run)
{
    auto kilobytes = [](const char* field) {
        std::ifstream status("/proc/self/status");
        for (std::string line; std::getline(status, line);)
            if (line.starts_with(field)) return std::stol(line.substr(std::strlen(field)));
        return -1L;
    };
    int channel[2];
    if (::pipe(channel) != 0) return std::nullopt;
    const pid_t child = ::fork();
    if (child == 0) {
        long used = -1;
        if (std::ofstream("/proc/self/clear_refs") << "5") {  // the peak starts again from here
            const long before = kilobytes("VmRSS:");
            run();
            used = kilobytes("VmHWM:") - before;
        }
        (void)!::write(channel[1], &used, sizeof used);
        ::_exit(0);
    }
    ::close(channel[1]);
    long used = -1;
    const bool got = ::read(channel[0], &used, sizeof used) == sizeof used;
    ::close(channel[0]);
    ::waitpid(child, nullptr, 0);
    if (!got || used < 0) return std::nullopt;
    return used * 1024;
}

// The largest file the limit admits, of a million one-key sections and in
// Windows-1250, is opened within a few times its size.
TEST_F(ProjectFile, TheLargestFileIsReadInAFewTimesItsSize)
{
    std::string bytes = "[Input]\r\nProjectName=Ku\xe6\x61\r\nB=7.5\r\n[Layers0]\r\nCount=0\r\n[Layers1]\r\nCount=0\r\n[Layers2]\r\nCount=0\r\n";
    for (int i = 0; bytes.size() + 40 < static_cast<std::size_t>(kMaxProjectFileSize); ++i)
        bytes += "[s" + std::to_string(i) + "]\r\nk" + std::to_string(i) + "=\x9a\r\n";
    const QString path = Write("big.kvr", bytes);
    TPageValues pages = StartPages();
    const std::optional<long> used = PeakMemoryOf([&] { LoadProjectFile(path, pages); });
    if (!used) GTEST_SKIP() << "no peak memory figure on this system";
    EXPECT_LT(*used, 4 * static_cast<long>(bytes.size())) << *used / 1024 << " KiB for " << bytes.size() / 1024 << " KiB";
    LoadProjectFile(path, pages);
    EXPECT_EQ(S(pages["ProjectName"].Text), "Kuća");
}

TEST_F(ProjectFile, SaveReplacesTheFileWholeOrFailsNamingIt)
{
    const std::string name(250, 'p');  // too long for a temporary name built from it
    const QString path = Write(name.c_str(), "old content");
    SaveProjectFile(path, StartPages());
    EXPECT_EQ(Read(name.c_str()), ProjectFileBytes(StartPages()).toStdString());
    try {
        SaveProjectFile(Path("no/such/folder.kvr"), StartPages());
        FAIL();
    } catch (const TKvError& e) {
        EXPECT_EQ(std::string(e.what()), "Datoteka \"" + S(Path("no/such/folder.kvr")) + "\" ne može se spremiti: mapa ne postoji.");
    }
    EXPECT_EQ(std::distance(fs::directory_iterator(Dir), fs::directory_iterator()), 1);
}

TEST_F(ProjectFile, SavingThroughALinkOrIntoAPipeKeepsThemWhatTheyAre)
{
    // A link to a project stays a link; the project it names is replaced.
    Write("real.kvr", "old content");
    fs::create_symlink(Dir / "real.kvr", Dir / "link.kvr");
    SaveProjectFile(Path("link.kvr"), StartPages());
    EXPECT_TRUE(fs::is_symlink(Dir / "link.kvr"));
    EXPECT_EQ(Read("real.kvr"), ProjectFileBytes(StartPages()).toStdString());

    // A pipe (as a device would be) is written, not replaced by a file.
    const QString pipe = Fifo("pipe.kvr");
    std::string received;
    std::thread reader([&] { received = Read("pipe.kvr"); });
    SaveProjectFile(pipe, StartPages());
    reader.join();
    EXPECT_TRUE(fs::is_fifo(Dir / "pipe.kvr"));
    EXPECT_EQ(received, ProjectFileBytes(StartPages()).toStdString());
}

// --- Page commands -------------------------------------------------------

TEST(PageCommands, NewProjectAndBuildingTypeDefaults)
{
    Separator comma(',');
    EXPECT_EQ(NewProjectPages(1), StartPages(1));
    EXPECT_EQ(S(NewProjectPages(0)["ProjectName"].Text), "Novi projekt");
    EXPECT_EQ(S(NewProjectPages(0)["Location"].Text), "");

    EXPECT_EQ(S(BuildingTypeQuestion(2)),
              "Učitati tipične zadane vrijednosti za \"Hala (okvirna konstrukcija)\"?\r\n"
              "(Postojeći unos slojeva i dimenzija bit će zamijenjen.)");
    TPageValues pages = StartPages();
    SetText(pages, "ProjectName", Q(" Skladište Đurić "));
    SetText(pages, "Location", Q("Osijek"));
    SetText(pages, "B", Q("99"));
    ApplyBuildingTypeDefaults(pages, 2);
    TPageValues hall = StartPages(2);
    SetText(hall, "ProjectName", Q("Skladište Đurić"));
    SetText(hall, "Location", Q("Osijek"));
    EXPECT_EQ(pages, hall);
    SetText(pages, "ProjectName", Q("  "));
    ApplyBuildingTypeDefaults(pages, 0);
    EXPECT_EQ(S(pages["ProjectName"].Text), "Novi projekt");

    SetText(pages, "qkFloor", Q("3,3"));
    SetChoice(pages, "FloorCat", fcE);
    ApplyFloorCategoryLoad(pages);
    EXPECT_EQ(S(pages["qkFloor"].Text), "7,5");
    SetChoice(pages, "FloorCat", -1);  // no selection reads as A
    ApplyFloorCategoryLoad(pages);
    EXPECT_EQ(S(pages["qkFloor"].Text), "2");
}

// --- The report's appendices -----------------------------------------------

// Appendix A lists every field of every page with the value the calculation
// used; appendix B follows it.
TEST(Appendices, InputAppendixListsEveryFieldPageByPage)
{
    Separator comma(',');
    TInput in;
    ApplyBuildingDefaults(in, btMultiStorey);
    in.hw = 1.5;
    in.Engineer = "Ivan Horvat";
    in.Terrain = 17;  // past the options: the last, as the calculation reads it
    TResults r;
    TReportLines lines;
    CalculateReport(in, r, lines);
    const auto a = std::find(lines.begin(), lines.end(), "#1 Prilog A. Ulazni podaci");
    const auto b = std::find(lines.begin(), lines.end(), "#1 Prilog B. Opterećenja po etažama");
    ASSERT_NE(a, lines.end());
    ASSERT_NE(b, lines.end());
    EXPECT_LT(a, b);
    EXPECT_TRUE((a - 1)->starts_with("Napomena: ")) << "after the closing note";
    std::vector<std::string> rows;
    for (auto l = a; l != b; ++l)
        if (l->starts_with("|") && *l != "|Podatak;Oznaka;Vrijednost;Jedinica") rows.push_back(*l);
    EXPECT_EQ(rows.size(), static_cast<std::size_t>(kFieldCount));
    for (const char* row : {"|Projektant (ime, prezime, broj ovlaštenja);-;Ivan Horvat;-",
                            "|Zapreminska težina zasićenog tla {gamma},sat;{gamma},sat;21,0;kN/m{3}",
                            "|Dubina podzemne vode od terena (99 = nema);hw;1,50;m",
                            "|Broj nadzemnih etaža n (hala = 1);n;5;-",
                            "|Kut unutarnjeg trenja {phi}';{phi}';30,0;{deg}",
                            "|cpi (pretlak);cpi,+;0,20;-",
                            "|Najviša temperatura Tmax;Tmax;38,0;{deg}C",
                            "|Građevina ima podrum (proračun tlaka tla na podrumski zid);-;da;-",
                            "|Kategorija terena;-;IV - gradsko područje (>15% izgrađeno);-"})
        EXPECT_NE(std::find(rows.begin(), rows.end(), row), rows.end()) << row;
    // Symbols, units and Greek letters as the report writes them, never the
    // program's keys or the pages' spelled-out letters.
    const std::regex programText("(;(nFloors|RoofAngle|cpiPos|cpiNeg|gSoil|gSat|phi|qkFloor|vb0);)|st\\.|kN/m[23]|"
                                 "\\b(alfa|gama|fi)\\b");
    for (const std::string& row : rows) EXPECT_FALSE(std::regex_search(row, programText)) << row;
    // The page without fields (the layer build-ups, printed in chapter 2) has no table.
    EXPECT_EQ(std::count_if(a, b, [](const std::string& l) { return l.starts_with("#2 A."); }), kPageCount - 1);
    EXPECT_NE(std::find(a, b, "#2 A.1 Opći podaci"), b);
}

// Labels and option texts are typed with decimal commas; with "." as the
// separator appendix A prints them with points, as every number of the report.
TEST(Appendices, InputAppendixNumbersFollowTheDecimalSeparator)
{
    Separator point('.');
    TInput in;
    ApplyBuildingDefaults(in, btHall);
    in.ImpClass = icIII;
    TResults r;
    TReportLines lines;
    CalculateReport(in, r, lines);
    const auto a = std::find(lines.begin(), lines.end(), "#1 Prilog A. Ulazni podaci");
    ASSERT_NE(a, lines.end());
    const std::regex decimalComma("[0-9],[0-9]");
    for (auto l = a; l != lines.end(); ++l) EXPECT_FALSE(std::regex_search(*l, decimalComma)) << *l;
    for (const char* row : {"|Pregradni zidovi qk,pr (0.5 / 0.8 / 1.2);qk,pr;0.00;kN/m{2}",
                            "|Razred važnosti;-;III - škole, dvorane ({gamma}I = 1.2);-"})
        EXPECT_NE(std::find(a, lines.end(), row), lines.end()) << row;
}
