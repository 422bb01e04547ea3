// The limits of the simplified rules: each note fires exactly past its limit
// (a value on the limit is inside, except h = 100 m and h = 4 d, which are
// outside the range where cs cd = 1), per wind direction where the limit reads
// d, with the compared values printed; the report gets chapter 10 only then.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "calc/scope.h"
#include "tests/calc_testing.h"

using namespace kv;

namespace {

using ScopeNotesTest = testkit::CommaDecimals;

// A flat-roofed block of the typical multi-storey building: h = H = n hs,
// d = B for theta = 0 and L for theta = 90.
TInput Block(double B, double L, int floors, double hs)
{
    TInput in = testkit::TypicalInput(btMultiStorey);
    in.RoofType = rtFlat;
    in.B = B;
    in.L = L;
    in.nFloors = floors;
    in.hs = hs;
    return in;
}

TInput WithAltitude(TInput in, double altitude)
{
    in.Altitude = altitude;
    return in;
}

// Ground type A has TC = 0,4 s, so that 4 TC = 1,6 s is the period limit.
TInput OnRock(TInput in)
{
    in.SoilClass = 0;
    return in;
}

TInput Monopitch(TInput in)
{
    in.RoofType = rtMonopitch;
    in.RoofAngle = 0;
    return in;
}

// A 30 degree duopitch roof: the ridge h rises above the eaves H = n hs.
TInput Pitched(TInput in)
{
    in.RoofType = rtDuopitch;
    in.RoofAngle = 30;
    return in;
}

std::vector<TScopeNote> NotesOf(const TInput& in)
{
    TResults r;
    Calculate(in, r);
    return ScopeNotes(in, r);
}

}  // namespace

TEST_F(ScopeNotesTest, EachLimitFiresJustOutsideIt)
{
    struct Case {
        const char* what;
        TInput in;
        const char* code;
        int count;           // notes of that code
        const char* shown;   // printed in one of them
    } cases[] = {
        {"h on the wind code's limit", Block(50, 50, 40, 5), "wind-height", 0, ""},
        {"h past it, more decimals than the report's", Block(50, 50, 40, 5.0000125), "wind-height", 1,
         "h = 200,0005 m > 200 m"},
        {"h is the ridge height", Pitched(Block(50, 50, 40, 5)), "wind-height", 1, "h = 214,43 m > 200 m"},

        {"theta 0: h/d = 5", Block(4, 40, 5, 4), "wind-hd", 0, ""},
        {"theta 0: h/d past 5", Block(3.999, 40, 5, 4), "wind-hd", 1, "Smjer {theta} = 0{deg}: h/d = 5,001 > 5"},
        {"theta 90: h/d = 5", Block(40, 4, 5, 4), "wind-hd", 0, ""},
        {"theta 90: h/d past 5", Block(40, 3.999, 5, 4), "wind-hd", 1, "Smjer {theta} = 90{deg}: h/d = 5,001"},
        {"monopitch: theta 0 and 180 share d = B", Monopitch(Block(3.999, 40, 5, 4)), "wind-hd", 2,
         "Smjer {theta} = 180{deg}: h/d = 5,001"},

        {"h = 15 m, h > 4d", Block(3, 40, 5, 3), "wind-cscd", 0, ""},
        {"h past 15 m, h > 4d", Block(3, 40, 5, 3.002), "wind-cscd", 1,
         "Smjer {theta} = 0{deg}: h = 15,01 m > 15 m i h {ge} 4{dot}d = 12,00 m"},
        {"theta 0: h = 4d", Block(5, 40, 5, 4), "wind-cscd", 1, "h = 20,00 m > 15 m i h {ge} 4{dot}d = 20,00 m"},
        {"theta 0: h just below 4d", Block(5.001, 40, 5, 4), "wind-cscd", 0, ""},
        {"theta 90: h = 4d", Block(40, 5, 5, 4), "wind-cscd", 1, "Smjer {theta} = 90{deg}: h = 20,00 m"},
        {"h = 100 m, every direction", Block(200, 200, 20, 5), "wind-cscd", 2, "h = 100,00 m {ge} 100 m"},
        {"h just below 100 m, h < 4d", Block(200, 200, 20, 4.9995), "wind-cscd", 0, ""},

        {"A = 1500 m", WithAltitude(Block(14, 24, 5, 3), 1500), "snow-altitude", 0, ""},
        {"A past 1500 m", WithAltitude(Block(14, 24, 5, 3), 1500.4), "snow-altitude", 1,
         "A = 1500,4 m n.m. > 1500 m n.m."},

        {"T1 just below 2,0 s", Block(30, 30, 20, 3.98), "seismic-period", 0, ""},
        {"T1 just past 2,0 s", Block(30, 30, 20, 3.99), "seismic-period", 1,
         "T1 = 2,002 s > min(4{dot}TC; 2,0 s) = 2,000 s: metoda bočnih sila nije primjenjiva "
         "(HRN EN 1998-1, 4.3.3.2.1(2)a); potrebna je modalna analiza spektrom odziva."},
        {"T1 just below 4 TC", OnRock(Block(30, 30, 20, 2.95)), "seismic-period", 0, ""},
        {"T1 just past 4 TC", OnRock(Block(30, 30, 20, 2.96)), "seismic-period", 1, ") = 1,600 s"},

        {"H = 40 m", Block(30, 30, 10, 4), "seismic-height", 0, ""},
        {"H past 40 m", Block(30, 30, 10, 4.001), "seismic-height", 1, "H = 40,01 m > 40 m"},
        {"H is the eaves height", Pitched(Block(30, 30, 10, 4)), "seismic-height", 0, ""},
    };
    for (const Case& c : cases) {
        int count = 0;
        std::string texts;
        for (const TScopeNote& note : NotesOf(c.in)) {
            if (note.Code != c.code) continue;
            ++count;
            texts += note.Text + "\n";
        }
        EXPECT_EQ(count, c.count) << c.what << "\n" << texts;
        EXPECT_NE(texts.find(c.shown), std::string::npos) << c.what << "\n" << texts;
    }
}

// The period limit on exact values, on both branches of min(4 TC; 2,0 s).
TEST_F(ScopeNotesTest, PeriodLimitIsStrict)
{
    const TInput in = Block(14, 24, 5, 3);
    struct Case {
        double TC, T1;
        bool noted;
    } cases[] = {
        {0.5, 2.0, false},
        {0.5, std::nextafter(2.0, 3.0), true},
        {0.6, 2.2, true},  // 4 TC = 2,4 s, yet 2,0 s bounds it
        {0.4, 4 * 0.4, false},
        {0.4, std::nextafter(4 * 0.4, 2.0), true},
    };
    for (const Case& c : cases) {
        TResults r;
        r.TC = c.TC;
        r.T1 = c.T1;
        const std::vector<TScopeNote> notes = ScopeNotes(in, r);
        EXPECT_EQ(notes.size() == 1 && notes[0].Code == "seismic-period", c.noted) << c.TC << " " << c.T1;
        EXPECT_EQ(notes.size(), c.noted ? 1u : 0u);
    }
}

TEST_F(ScopeNotesTest, TypicalBuildingsHaveNone)
{
    for (int type : {btFamilyHouse, btMultiStorey, btHall})
        EXPECT_TRUE(NotesOf(testkit::TypicalInput(type)).empty()) << type;
}

// 300 m of 40 storeys on a 10 x 12 m plan at 1600 m: every check but none
// twice; its report and its notes.
struct TTowerReport {
    TInput In = WithAltitude(Block(10, 12, 40, 7.5), 1600);
    TResults R;
    TReportLines Lines;
    std::vector<TScopeNote> Notes;
    TTowerReport()
    {
        Calculate(In, R, &Lines);
        Notes = ScopeNotes(In, R);
    }
};

TEST_F(ScopeNotesTest, ChapterTenComesBeforeTheClosingNote)
{
    const TTowerReport tower;
    const TReportLines& lines = tower.Lines;
    const std::vector<TScopeNote>& notes = tower.Notes;
    std::vector<std::string> codes;
    for (const TScopeNote& note : notes) codes.push_back(note.Code);
    EXPECT_EQ(codes, (std::vector<std::string>{"wind-height", "wind-hd", "wind-hd", "wind-cscd", "wind-cscd",
                                               "snow-altitude", "seismic-period", "seismic-height"}));

    const auto chapter = std::find(lines.begin(), lines.end(), "#1 10. Napomene o području primjene");
    ASSERT_NE(chapter, lines.end());
    EXPECT_TRUE((chapter - 1)->starts_with("= Mjerodavno: NEd = ")) << "after chapter 9";
    ASSERT_GT(static_cast<std::size_t>(lines.end() - chapter), notes.size() + 1);
    for (std::size_t i = 0; i < notes.size(); ++i) EXPECT_EQ(chapter[i + 1], notes[i].Text);
    EXPECT_TRUE(chapter[notes.size() + 1].starts_with("Napomena: ")) << "the closing note follows";
    EXPECT_TRUE(chapter[notes.size() + 1].ends_with("potrebno ih je provjeriti."));
}

// Each note stands again as "Upozorenje: " right after the line that prints
// the value it concerns, and chapter 9 marks the rows of those actions.
TEST_F(ScopeNotesTest, NotesAreMarkedWhereTheValuesArePrinted)
{
    TTowerReport tower;
    TReportLines& lines = tower.Lines;
    const std::vector<TScopeNote>& notes = tower.Notes;
    auto warningsAfter = [&](auto line) {
        std::vector<std::string> found;
        for (++line; line != lines.end() && line->starts_with("Upozorenje: "); ++line) found.push_back(*line);
        return found;
    };
    auto warning = [&](std::size_t i) { return "Upozorenje: " + notes[i].Text; };
    auto find = [&](std::string_view prefix, std::size_t nth = 0) {
        auto at = lines.begin();
        for (std::size_t k = 0;; ++at) {
            if (at == lines.end()) return at;
            if (at->starts_with(prefix) && k++ == nth) return at;
        }
    };
    // notes: 0 wind-height, 1-2 wind-hd (theta 0, 90), 3-4 wind-cscd, 5 snow, 6-7 seismic
    EXPECT_EQ(warningsAfter(find("= sk = ")), std::vector<std::string>{warning(5)});
    EXPECT_EQ(warningsAfter(find("= Ukupna sila: Fw", 0)), (std::vector<std::string>{warning(0), warning(1), warning(3)}));
    EXPECT_EQ(warningsAfter(find("= Ukupna sila: Fw", 1)), (std::vector<std::string>{warning(0), warning(2), warning(4)}));
    EXPECT_EQ(warningsAfter(find("= T1 = Ct")), (std::vector<std::string>{warning(6), warning(7)}));
    // The storey loads of appendix B carry the wind and seismic ones under its heading.
    EXPECT_EQ(warningsAfter(find("#1 Prilog B.")), (std::vector<std::string>{warning(0), warning(1), warning(2),
                                                                             warning(3), warning(4), warning(6),
                                                                             warning(7)}));

    const std::string mark(kOutOfScopeMark);
    for (const char* row : {"|Snijeg na krovu", "|Vjetar - vršni tlak", "|Vjetar - privjetreni zid D",
                            "|Potres - ukupna sila"})
        EXPECT_NE(find(std::string(row) + mark + ";"), lines.end()) << row;
    const auto roofRow = find("|Vjetar - krov (odizanje, zona ");
    ASSERT_NE(roofRow, lines.end());
    EXPECT_NE(roofRow->find(")" + mark + ";we;"), std::string::npos) << *roofRow;
    for (const char* row : {"|Temperatura - širenje;", "|Stalno - krov (tlocrt);"}) EXPECT_NE(find(row), lines.end()) << row;

    // Inside every limit: no warning and no mark anywhere.
    TResults r;
    Calculate(testkit::TypicalInput(btMultiStorey), r, &lines);
    for (const std::string& line : lines) {
        EXPECT_FALSE(line.starts_with("Upozorenje: ")) << line;
        EXPECT_EQ(line.find(mark), std::string::npos) << line;
    }
}

// The overall force takes the roof, however steep: a roof rising higher
// above the eaves than the walls are tall is no note.
TEST_F(ScopeNotesTest, SteepRoofIsNoNote)
{
    TInput in = testkit::TypicalInput(btHall);
    in.RoofType = rtDuopitch;
    in.RoofAngle = 60;
    TResults r;
    TReportLines lines;
    Calculate(in, r, &lines);
    ASSERT_GT(r.h - r.he, r.he);
    EXPECT_TRUE(ScopeNotes(in, r).empty());
    for (const std::string& line : lines) EXPECT_FALSE(line.starts_with("Upozorenje: ")) << line;
}

TEST_F(ScopeNotesTest, NumbersFollowTheDecimalSeparator)
{
    SetDecimalSeparator('.');
    const TInput in = Block(30, 30, 20, 3.99);
    const std::vector<TScopeNote> notes = NotesOf(in);
    ASSERT_FALSE(notes.empty());
    EXPECT_NE(notes[0].Text.find("T1 = 2.002 s > min(4{dot}TC; 2.0 s) = 2.000 s"), std::string::npos)
        << notes[0].Text;
}
