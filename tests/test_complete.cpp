// The complete report: all nine chapters for many kinds of building, and the
// scope notes after them for a building outside a limit.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <regex>
#include <string>
#include <vector>

#include "calc/calculate.h"
#include "tests/calc_testing.h"
#include "calc/defaults.h"
#include "calc/scope.h"

using namespace kv;

namespace {

using Complete = testkit::CommaDecimals;

TInput Typical(int type) { return testkit::TypicalInput(type); }

// Every value of a record in storage order, walked with VisitFields.
struct TFlat {
    std::vector<double> Numbers;
    std::vector<std::string> Texts;
    void operator()(std::string_view, double x) { Numbers.push_back(x); }
    void operator()(std::string_view, std::int32_t i) { Numbers.push_back(i); }
    void operator()(std::string_view, bool b) { Numbers.push_back(b); }
    void operator()(std::string_view, const std::string& s) { Texts.push_back(s); }
    template <class T, std::size_t N> void operator()(std::string_view n, const std::array<T, N>& a)
    {
        for (const T& x : a) {
            if constexpr (std::is_arithmetic_v<T>) (*this)(n, x);
            else VisitFields(x, *this);
        }
    }
};

TFlat Flatten(const TResults& r)
{
    TFlat flat;
    VisitFields(r, flat);
    return flat;
}

const std::array<const char*, 9> kChapters{
    "#1 1. Opći podaci o građevini",
    "#1 2. Stalno opterećenje (G), HRN EN 1991-1-1",
    "#1 3. Uporabno opterećenje (Q), HRN EN 1991-1-1",
    "#1 4. Opterećenje snijegom (S), HRN EN 1991-1-3",
    "#1 5. Djelovanje vjetra (W), HRN EN 1991-1-4",
    "#1 6. Temperaturna djelovanja (T), HRN EN 1991-1-5",
    "#1 7. Potresno djelovanje (AE), HRN EN 1998-1",
    "#1 8. Tlak tla i uporabno opterećenje na podrumski zid, HRN EN 1997-1 / 1998-5",
    "#1 9. Pregled opterećenja i kombinacije, HRN EN 1990",
};

// Checks one calculation: nine chapters in order (and chapter 10 with one
// line per scope note when there are notes), the figure lines, the closing
// note of chapter 9, and no number that is not finite in the lines or the
// record.
void ExpectCompleteReport(const TInput& in, const std::string& what)
{
    TResults r;
    TReportLines lines;
    ASSERT_NO_THROW(Calculate(in, r, &lines)) << what;
    EXPECT_TRUE(r.Valid) << what;

    std::vector<std::string> headings, figures;
    static const std::regex notANumber("(^|[^A-Za-z])-?(nan|inf)([^A-Za-z]|$)", std::regex::icase);
    for (const std::string& line : lines) {
        if (line.rfind("#1 ", 0) == 0 && !line.starts_with("#1 Prilog")) headings.push_back(line);
        if (line.rfind("@img:", 0) == 0) figures.push_back(line.substr(5, line.find('|') - 5));
        EXPECT_FALSE(std::regex_search(line, notANumber)) << what << ": " << line;
    }
    const std::size_t notes = ScopeNotes(in, r).size();
    std::vector<std::string> chapters(kChapters.begin(), kChapters.end());
    if (notes) chapters.push_back("#1 10. Napomene o području primjene");
    EXPECT_EQ(headings, chapters) << what;
    std::vector<std::string> expectedFigures{"building", "snow", "windzones", "windframe", "spectrum", "seismic"};
    if (in.HasBasement) expectedFigures.push_back("earth");
    EXPECT_EQ(figures, expectedFigures) << what;
    // The closing note ends the chapters (chapter 10 included); only the
    // appendices follow it.
    const auto note = std::find_if(lines.begin(), lines.end(), [](const std::string& l) {
        return l.starts_with("Napomena: vrijednosti sk, vb,0, agR, Tmax i Tmin");
    });
    ASSERT_NE(note, lines.end()) << what;
    const auto last = std::find(lines.begin(), lines.end(), headings.back());
    EXPECT_LT(last, note) << what;
    EXPECT_EQ(static_cast<std::size_t>(note - last), notes ? notes + 1 : note - last) << what;
    for (auto l = note + 1; l != lines.end(); ++l) {
        if (l->starts_with("#1 ")) {
            EXPECT_TRUE(l->starts_with("#1 Prilog")) << what << ": " << *l;
        }
    }

    const TFlat flat = Flatten(r);
    for (std::size_t i = 0; i < flat.Numbers.size(); ++i)
        EXPECT_TRUE(std::isfinite(flat.Numbers[i])) << what << ": value " << i;
    EXPECT_NEAR(r.Levels[0].V, r.Fb, 1e-9 * std::fabs(r.Fb)) << what;
}

}  // namespace

TEST_F(Complete, TypicalBuildingsWithAndWithoutBasementAndGroundWater)
{
    struct Case {
        const char* what;
        int type;
        std::function<void(TInput&)> change;
    } cases[] = {
        {"house", btFamilyHouse, [](TInput&) {}},
        {"multi-storey", btMultiStorey, [](TInput&) {}},
        {"hall", btHall, [](TInput&) {}},
        {"house without basement", btFamilyHouse, [](TInput& in) { in.HasBasement = false; }},
        {"hall with basement", btHall, [](TInput& in) { in.HasBasement = true; in.Hb = 3; }},
        {"water above the foot", btMultiStorey, [](TInput& in) { in.hw = 1.2; }},
        {"water at the surface", btMultiStorey, [](TInput& in) { in.hw = 0; }},
        {"water at the foot", btMultiStorey, [](TInput& in) { in.hw = in.Hb; }},
        {"active pressure, monopitch", btFamilyHouse,
         [](TInput& in) { in.EarthType = epActive; in.RoofType = rtMonopitch; }},
        {"no seismic action", btMultiStorey, [](TInput& in) { in.agR = 0; }},
        {"all loads zero", btMultiStorey,
         [](TInput& in) {
             for (TLayerSet& set : in.Layers) set = TLayerSet{};
             in.qkFloor = in.qPart = in.qkRoof = 0;
         }},
    };
    for (const Case& c : cases) {
        TInput in = Typical(c.type);
        c.change(in);
        ExpectCompleteReport(in, c.what);
    }
}

TEST_F(Complete, EveryGroundTypeAndImportanceClass)
{
    for (int soil = gtA; soil <= gtE; ++soil) {
        for (int imp = icI; imp <= icIV; ++imp) {
            TInput in = Typical(btMultiStorey);
            in.SoilClass = soil;
            in.ImpClass = imp;
            ExpectCompleteReport(in, "ground " + std::to_string(soil) + ", class " + std::to_string(imp));
        }
    }
}

TEST_F(Complete, FortyStoreysWithThirtyLayersInEachBuildUp)
{
    TInput in = Typical(btMultiStorey);
    in.nFloors = 40;
    for (TLayerSet& set : in.Layers) {
        set = TLayerSet{};
        for (int i = 0; i < kMaxLayers; ++i) AddLayer(set, "Sloj " + std::to_string(i + 1), 0.01, 20, 0);
    }
    ExpectCompleteReport(in, "40 storeys");
    TResults r;
    Calculate(in, r);
    EXPECT_EQ(r.nLevels, 40);
    EXPECT_EQ(r.Levels[39].Caption, "krov / zadnja razina");
    EXPECT_EQ(r.Levels[38].Caption, "39. strop");
    EXPECT_GT(r.T1, r.TD);
    EXPECT_GE(r.Sd, 0.2 * r.ag);
}

TEST_F(Complete, OptionIndicesOutsideTheTables)
{
    for (int bad : {-1, 5, 99}) {
        TInput in = Typical(btMultiStorey);
        in.BuildType = in.RoofType = in.FloorCat = in.RoofCat = in.SnowMode = in.CeIdx = in.Terrain = in.Surface =
            in.Material = in.ImpClass = in.SoilClass = in.CtIdx = in.EarthType = bad;
        in.RoofAngle = 20;
        ExpectCompleteReport(in, "index " + std::to_string(bad));
    }
}

TEST_F(Complete, TwoCalculationsGiveTheSameRecordAndLines)
{
    for (int type : {btFamilyHouse, btMultiStorey, btHall}) {
        const TInput in = Typical(type);
        TResults r;
        TReportLines first, second;
        Calculate(in, r, &first);
        const TFlat one = Flatten(r);
        Calculate(in, r, &second);
        const TFlat two = Flatten(r);
        EXPECT_EQ(first, second);
        EXPECT_EQ(one.Numbers, two.Numbers);
        EXPECT_EQ(one.Texts, two.Texts);
        // Without a line list the record is the same.
        TResults quiet;
        Calculate(in, quiet);
        const TFlat three = Flatten(quiet);
        EXPECT_EQ(one.Numbers, three.Numbers);
        EXPECT_EQ(one.Texts, three.Texts);
    }
}

TEST_F(Complete, InputOfAbsurdMagnitudeStopsWithAMessage)
{
    struct Case {
        const char* what;
        std::function<void(TInput&)> change;
        const char* message;
    } cases[] = {
        {"agR 1e306", [](TInput& in) { in.agR = 1e306; },
         "Potresno djelovanje nije izračunljivo: ulazni podaci (agR, dimenzije, opterećenja) izvan su brojčanog "
         "opsega."},
        {"soil 1e307 kN/m3", [](TInput& in) { in.gSoil = 1e307; },
         "Tlak tla na podrumski zid nije izračunljiv: ulazni podaci (Hb, kut trenja, zapreminske težine tla, hw, q) "
         "izvan su brojčanog opsega."},
        {"surcharge 1e308", [](TInput& in) { in.qSurch = 1e308; },
         "Tlak tla na podrumski zid nije izračunljiv: ulazni podaci (Hb, kut trenja, zapreminske težine tla, hw, q) "
         "izvan su brojčanog opsega."},
    };
    for (const Case& c : cases) {
        TInput in = Typical(btMultiStorey);
        c.change(in);
        testkit::ExpectRejected(in, c.message, c.what);
    }
    // Large but representable values still calculate.
    TInput in = Typical(btMultiStorey);
    in.agR = 1e6;
    in.gSoil = 1e100;
    ExpectCompleteReport(in, "large values");
}

// With "." as the separator no number of a report line keeps a comma: neither
// the computed values nor the constants the formulas and option texts type.
// (Only user text, here the layer names of chapter 2, is printed as entered.)
TEST_F(Complete, EveryNumberFollowsTheDecimalSeparator)
{
    SetDecimalSeparator('.');
    const std::regex decimalComma("[0-9],[0-9]");
    std::vector<TInput> inputs;
    for (int type : {btFamilyHouse, btMultiStorey, btHall}) inputs.push_back(Typical(type));
    for (int mode : {smMediterranean, smAlpine, smCentralEast}) {
        TInput in = Typical(btFamilyHouse);
        in.SnowMode = mode;
        in.ZoneZ = 2;
        in.Altitude = 400;
        in.SnowEdge = in.SnowGuard = true;
        in.hw = 1;  // ground water behind the basement wall
        in.ImpClass = icIII;
        inputs.push_back(in);
    }
    for (const TInput& in : inputs) {
        TResults r;
        TReportLines lines;
        Calculate(in, r, &lines);
        bool layers = false;
        for (const std::string& line : lines) {
            if (line.starts_with("#1 ")) layers = line.starts_with("#1 2. ");
            if (layers && line.starts_with("|")) continue;
            EXPECT_FALSE(std::regex_search(line, decimalComma)) << line;
        }
    }
}

// Appendix B: a row per storey level from the top down and a UKUPNO row, each
// value the results record holds; the wind columns are those of the computed
// directions.
TEST_F(Complete, LevelAppendixRowsAreTheResults)
{
    for (int type : {btFamilyHouse, btMultiStorey, btHall}) {
        TInput in = Typical(type);
        if (type == btFamilyHouse) in.RoofType = rtMonopitch;  // three wind directions
        TResults r;
        TReportLines lines;
        Calculate(in, r, &lines);
        const auto b = std::find(lines.begin(), lines.end(), "#1 Prilog B. Opterećenja po etažama");
        ASSERT_NE(b, lines.end()) << type;
        std::vector<std::string> rows;
        for (auto l = b + 1; l != lines.end() && !l->starts_with("#1 "); ++l)
            if (l->starts_with("|")) rows.push_back(*l);
        std::string header = "|Razina;z [m];W [kN];Fi [kN];Vi [kN]";
        for (int d = 0; d < r.nDir; ++d) header += ";Fw({theta}=" + std::to_string(r.Wind[d].Theta) + ") [kN]";
        ASSERT_EQ(rows.size(), static_cast<std::size_t>(r.nLevels + 2)) << type;
        EXPECT_EQ(rows[0], header);
        std::vector<double> sums(r.nDir);
        for (int j = r.nLevels; j >= 1; --j) {
            const TLevel& l = r.Levels[j - 1];
            std::string row = "|" + l.Caption + ";" + FormatNum(2, l.z) + ";" + FormatNum(1, l.W) + ";" +
                              FormatNum(2, l.F) + ";" + FormatNum(2, l.V);
            for (int d = 0; d < r.nDir; ++d) {
                row += ";" + FormatNum(2, r.Wind[d].FwLevel[j]);
                sums[d] += r.Wind[d].FwLevel[j];
            }
            EXPECT_EQ(rows[r.nLevels - j + 1], row);
        }
        std::string total = "|UKUPNO;;" + FormatNum(1, r.W) + ";" + FormatNum(2, r.Fb) + ";";
        for (int d = 0; d < r.nDir; ++d) {
            total += ";" + FormatNum(2, sums[d]);
            // the level shares add up to the force less the walls of the lower half storey
            const TWindDir& w = r.Wind[d];
            EXPECT_NEAR(sums[d], w.Fw * (1 - w.b * in.hs / 2 / w.Aref), 1e-9 * std::fabs(w.Fw));
        }
        EXPECT_EQ(rows.back(), total);
    }
}
