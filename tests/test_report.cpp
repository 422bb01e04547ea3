#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "calc/blocks.h"
#include "calc/calculate.h"
#include "calc/defaults.h"
#include "calc/report.h"
#include "calc/reportframe.h"

using namespace kv;

class Report : public ::testing::Test {
protected:
    void SetUp() override { SetDecimalSeparator(','); }
    void TearDown() override { SetDecimalSeparator('.'); }
};

TEST_F(Report, FormatNumWorkedCases)
{
    struct Case {
        int decimals;
        double x;
        const char* text;
    } cases[] = {
        {2, -0.004, "0,00"},  {2, -0.006, "-0,01"}, {2, 1234.5, "1234,50"}, {0, 0.4, "0"},
        {3, 12.5, "12,500"},  {0, -0.4, "0"},       {1, -0.04, "0,0"},       {2, 1e-300, "0,00"},
        {0, 1234567.0, "1234567"}, {4, -2.71828, "-2,7183"}, {2, 0.126, "0,13"},
    };
    for (const Case& c : cases) EXPECT_EQ(FormatNum(c.decimals, c.x), c.text) << c.x;
}

TEST_F(Report, FormatNumFollowsTheDecimalSetting)
{
    SetDecimalSeparator('.');
    EXPECT_EQ(FormatNum(3, 1.5), "1.500");
    EXPECT_EQ(FormatNum(2, -0.001), "0.00");
}

TEST_F(Report, FormatNumOfHugeValuesIsScientific)
{
    const std::string text = FormatNum(2, 1.5e20);
    EXPECT_NE(text.find('e'), std::string::npos) << text;
    EXPECT_EQ(FormatNum(0, 999999999999999.0), "999999999999999");
}

TEST(PlainText, ReplacesTheTokensInTableOrder)
{
    EXPECT_EQ(PlainText("0{deg} {le} {alpha} {le} 30{deg}  {to}  {mu}1 = 0,8"),
              "0 st. <= alfa <= 30 st.  ->  mi1 = 0,8");
    EXPECT_EQ(PlainText("{Sigma}F = {sum}F {gamma}{3} {x} {half} {approx}{pm}{dot}{sqrt}{ge}"),
              "SumaF = SumaF gama^3 x 1/2 ~+/-*sqrt>=");
    EXPECT_EQ(PlainText("{foo} {Alpha} {alpha"), "{foo} {Alpha} {alpha");
    EXPECT_EQ(PlainText("no tokens here"), "no tokens here");
}

TEST(PlainText, EveryTokenHasItsReplacement)
{
    ASSERT_EQ(kSymbolTokens.size(), 26u);
    for (const TSymbolToken& t : kSymbolTokens) {
        EXPECT_EQ(PlainText(t.Token), t.Plain);
        EXPECT_EQ(t.Token.front(), '{');
        EXPECT_EQ(t.Token.back(), '}');
    }
}

TEST(ReportWriter, WritesTheLinePrefixes)
{
    TReportLines lines;
    TReport w(&lines);
    w.AddHeading1("1. A");
    w.AddHeading2("1.1 B");
    w.AddText("t");
    w.AddFormula("x = 1");
    w.AddTableRow("a;b");
    w.AddBlank();
    w.AddFigure("snow", "Slika 2. S");
    const TReportLines expected = {"#1 1. A", "#2 1.1 B", "t", "= x = 1", "|a;b", "", "@img:snow|Slika 2. S"};
    EXPECT_EQ(lines, expected);

    TReport none;
    none.AddText("nowhere");  // a writer without a list accepts and drops
}

TEST(ReportWriter, UserTextInACellCannotOpenAColumn)
{
    EXPECT_EQ(CellText("Split; Riva 1;"), "Split, Riva 1,");
}

TEST_F(Report, LinesAreBuiltFromTextsNumbersAndCells)
{
    TReportLines lines;
    TReport w(&lines);
    w.AddTableRow(TCell{"Riva; 1"}, ";", Num(2, -0.004), ";", Num(3, 12.5), ";", 40, ";", std::string("m{2}"));
    w.AddFormula("x = ", Num(0, -2.5e20), " = ", Num(1, 0.05));
    EXPECT_EQ(lines, (TReportLines{"|Riva, 1;0,00;12,500;40;m{2}",
                                   "= x = " + FormatNum(0, -2.5e20) + " = " + FormatNum(1, 0.05)}));
}

// With a number record, the writer notes where each number of a table row
// went, one built ahead (TRowText) included; other lines are not noted.
TEST_F(Report, NotesTheExactValuesOfTableNumbers)
{
    TReportLines lines;
    TTableNumbers numbers{{7, 0, 1, Num(0, 1)}};  // emptied first
    {
        TReport w(&lines, &numbers);
        w.AddFormula("x = ", Num(2, 1.0 / 3));
        w.AddTableRow("a;+", Num(1, 36.54), " / ", Num(1, -5.0), ";", 40);
        TRowText row;
        AssignPieces(row, "b;", Num(3, 2.0 / 3));
        AppendPieces(row, ";", Num(2, 1e-9));
        w.AddTableRow(row, ";x");
    }
    EXPECT_EQ(lines, (TReportLines{"= x = 0,33", "|a;+36,5 / -5,0;40", "|b;0,667;0,00;x"}));
    struct Expected {
        std::size_t line;
        std::string_view text;
        double value;
    } expected[] = {{1, "36,5", 36.54}, {1, "-5,0", -5.0}, {2, "0,667", 2.0 / 3}, {2, "0,00", 1e-9}};
    ASSERT_EQ(numbers.size(), std::size(expected));
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        const TTableNumber& n = numbers[i];
        EXPECT_EQ(n.Line, expected[i].line);
        EXPECT_EQ(std::string_view(lines[n.Line]).substr(n.Begin, n.End - n.Begin), expected[i].text);
        EXPECT_EQ(n.Number.Value, expected[i].value);
    }
}

// In a whole report every noted number stands in a table row as it prints.
TEST_F(Report, EveryNotedNumberOfAReportIsItsText)
{
    for (int type = btFamilyHouse; type <= btHall; ++type) {
        TInput in;
        ApplyBuildingDefaults(in, type);
        in.HasBasement = 1;
        TResults r;
        TReportLines lines;
        TTableNumbers numbers;
        Calculate(in, r, &lines, nullptr, &numbers);
        EXPECT_GT(numbers.size(), 100u);
        for (const TTableNumber& n : numbers) {
            ASSERT_LT(n.Line, lines.size());
            EXPECT_TRUE(lines[n.Line].starts_with(kTableRowPrefix)) << lines[n.Line];
            EXPECT_EQ(lines[n.Line].substr(n.Begin, n.End - n.Begin), FormatNum(n.Number.Decimals, n.Number.Value))
                << lines[n.Line];
        }
    }
}

TEST(ReportWriter, WritesOverTheListItIsGivenAndDropsTheRest)
{
    TReportLines lines{"old 1", "old 2", "old 3"};
    {
        TReport w(&lines);
        w.AddText("new");
        w.AddBlank();
    }
    EXPECT_EQ(lines, (TReportLines{"new", ""}));
}

TEST(RenderReport, RendersEachLineKind)
{
    const TReportLines lines = {
        "#1 Stalno opterećenje",
        "#2 5.1 Tlak",
        "= qp = 1,0",
        "|a;b;c",
        "|;;",
        "@img:snow|Slika 2. Snijeg",
        "@img:earth",
        "",
        "#1",
        "obični tekst {alpha}",
        "={deg}5",  // the kind is read after the tokens are replaced
    };
    const std::vector<std::string> expected = {
        "ANALIZA OPTEREĆENJA - Kuća",
        std::string(70, '='),
        "",
        "STALNO OPTEREĆENJE",
        std::string(18, '-'),
        "",
        "5.1 Tlak",
        "    qp = 1,0",
        "  a | b | c",
        "   |  | ",
        "  [Slika 2. Snijeg]",
        "  [@img:earth]",
        "",
        "#1",
        "obični tekst alfa",
        "    st.5",
    };
    EXPECT_EQ(RenderReport(lines, "  Kuća \t"), expected);
}

namespace {

// A block in short: "H1 text", "P text", "F text" (formula), "B" (blank),
// "IMG name|caption" ("IMG name" without a caption), and a table as
// "T<columns> " + its rows, "/" between rows, each cell in brackets, a total
// row ending in "*".
std::string Describe(const TReportBlock& b)
{
    switch (b.Kind) {
    case TBlockKind::Heading: return "H" + std::to_string(b.Level) + " " + b.Text;
    case TBlockKind::Paragraph: return "P " + b.Text;
    case TBlockKind::Formula: return "F " + b.Text;
    case TBlockKind::Blank: return "B";
    case TBlockKind::Figure: return "IMG " + b.Name + (b.Captioned ? "|" + b.Caption : "");
    case TBlockKind::Table: {
        std::string text = "T" + std::to_string(b.Columns) + " ";
        for (std::size_t r = 0; r < b.Rows.size(); ++r) {
            if (r > 0) text += "/";
            for (const std::string& cell : b.Rows[r].Cells) text += "[" + cell + "]";
            if (b.Rows[r].Total) text += "*";
        }
        return text;
    }
    }
    return "?";
}

}  // namespace

TEST(ParseReport, LinesBecomeBlocks)
{
    using V = std::vector<std::string>;
    const struct {
        V lines;
        V blocks;
    } cases[] = {
        {{}, {}},
        // Each prefix needs its blank: "#1" alone, "=x" are text.
        {{"#1 1. Opći podaci", "#1", "#1x", "#2 1.1 Geometrija", "#2", "= x = 1", "=x", "", "t", " #1 a"},
         {"H1 1. Opći podaci", "P #1", "P #1x", "H2 1.1 Geometrija", "P #2", "F x = 1", "P =x", "B", "P t", "P  #1 a"}},
        // Rows of 2, 3 and 1 cells make one table of three columns; a blank
        // line ends it and starts another, whose last row is its total.
        {{"|a;b", "|1;2;3", "|x", "", "|C;D", "|UKUPNO;;;5"},
         {"T3 [a][b]/[1][2][3]/[x]", "B", "T4 [C][D]/[UKUPNO][][][5]*"}},
        // Only the last row can be the total, and only with "UKUPNO" at its
        // start; any other line ends a table.
        {{"|UKUPNO;1", "|a;b", "tekst", "|h", "|a UKUPNO;1", "#1 A", "|h", "|UKUPNO x", "@img:snow|S"},
         {"T2 [UKUPNO][1]/[a][b]", "P tekst", "T2 [h]/[a UKUPNO][1]", "H1 A", "T1 [h]/[UKUPNO x]*", "IMG snow|S"}},
        // Empty cells: a bar and two separators are three of them.
        {{"|;;", "", "|", "", "|a;"}, {"T3 [][][]", "B", "T1 []", "B", "T2 [a][]"}},
        // The name ends at the first bar; without one the caption is empty.
        {{"@img:snow|Slika 2. Raspodjela opterećenja snijegom na krovu", "@img:earth", "@img:a|b|c", "@img:", "@img"},
         {"IMG snow|Slika 2. Raspodjela opterećenja snijegom na krovu", "IMG earth", "IMG a|b|c", "IMG ", "P @img"}},
        // Tokens stay in the block texts.
        {{"#2 5.1 {alpha}", "|{gamma};m{3}"}, {"H2 5.1 {alpha}", "T2 [{gamma}][m{3}]"}},
    };
    for (const auto& c : cases) {
        V actual;
        for (const TReportBlock& b : ParseReport(c.lines)) actual.push_back(Describe(b));
        EXPECT_EQ(actual, c.blocks) << (c.lines.empty() ? "(none)" : c.lines.front());
    }
}

TEST(ParseReport, TokensTypesetAsTheirCharacters)
{
    EXPECT_EQ(TypesetText("0{deg} {le} {alpha} {le} 30{deg} {to} {mu}1"), "0° ≤ α ≤ 30° → μ1");
    EXPECT_EQ(TypesetText("{ALPHA} {foo} {{2} {alpha"), "{ALPHA} {foo} {² {alpha");
    for (const TSymbolToken& t : kSymbolTokens) {
        std::string expected;
        AppendUtf8(expected, t.Character);
        EXPECT_EQ(TypesetText(t.Token), expected) << t.Token;
    }
}

TEST(RenderReport, TitleWithEmptyProjectName)
{
    const auto text = RenderReport({}, "");
    ASSERT_EQ(text.size(), 2u);
    EXPECT_EQ(text[0], "ANALIZA OPTEREĆENJA - ");
    EXPECT_EQ(text[1], std::string(70, '='));
}

TEST(RenderReport, UpperCaseKeepsCroatianLetters)
{
    EXPECT_EQ(ToUpperUtf8("čćđšž opći građevina ľŕőű"), "ČĆĐŠŽ OPĆI GRAĐEVINA ĽŔŐŰ");
    EXPECT_EQ(Utf8Length("ČĆĐŠŽ"), 5u);
    EXPECT_EQ(ToUpperUtf8("a\xff" "b"), "A\xff" "B");  // a stray byte survives
}

namespace {

// FormatNum as first written: every value goes the long way through 15
// significant digits. The faster FormatNum must print exactly the same.
std::string FormatNumReference(int decimals, double x)
{
    decimals = decimals < 0 ? 0 : (decimals > 30 ? 30 : decimals);
    if (0.5 * std::pow(10.0, -decimals) > std::fabs(x)) x = 0;
    char buf[400];
    std::to_chars_result res{};
    if (std::isfinite(x) && std::fabs(x) >= 1e15) {
        res = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::scientific, 14);
    } else {
        if (std::isfinite(x)) {
            char sig[40];
            auto s = std::to_chars(sig, sig + sizeof sig, x, std::chars_format::scientific, 14);
            std::from_chars(sig, s.ptr, x);
        }
        res = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::fixed, decimals);
    }
    std::string text(buf, res.ptr);
    for (char& c : text)
        if (c == '.') c = DecimalSeparator();
    const std::string zeroDigits{'0', DecimalSeparator()};
    if (text.size() > 1 && text[0] == '-' && text.find_first_not_of(zeroDigits, 1) == std::string::npos)
        text.erase(0, 1);
    return text;
}

}  // namespace

TEST(FormatNum, SameDigitsAsTheFifteenDigitRoundTripEverywhere)
{
    SetDecimalSeparator(',');
    std::vector<double> values{0.0, -0.0, 0.375, 0.37499999999999994, 2.675, 1.005, -0.005, -0.0049999999999999,
                               0.125, 1e15, -1e15, 999999999999999.9, 1e300, 5e-324, NAN, INFINITY, -INFINITY};
    // Values a few ulps around every half unit of the last decimal.
    for (int n = 0; n <= 6; ++n) {
        for (long k = -1200; k <= 1200; k += 7) {
            const double half = (k + 0.5) / std::pow(10.0, n);
            double below = half, above = half;
            for (int u = 0; u < 4; ++u) {
                values.push_back(below);
                values.push_back(above);
                below = std::nextafter(below, -INFINITY);
                above = std::nextafter(above, INFINITY);
            }
            values.push_back(half * (1 + 3e-15));
            values.push_back(half * (1 - 3e-15));
            values.push_back(half * (1 + 2e-12));
        }
    }
    // The edges of the short path: 10^8 units, a unit's 10^-4 margin around a
    // half unit, the whole numbers of a double (2^52, 2^53) and values too
    // small to show.
    for (int n = 0; n <= 8; ++n) {
        const double unit = std::pow(10.0, -n);
        for (double units : {99999998.5, 99999998.9999, 99999999.0, 99999999.4999, 99999999.5, 99999999.6, 1e8,
                             100000000.5, 123456.4999, 123456.49989, 123456.5001, 123456.50011, 7.4999, 7.50009})
            for (double sign : {1.0, -1.0}) values.push_back(sign * units * unit);
    }
    for (double x : {0x1p52, 0x1p52 + 1, 0x1p53, 0x1p53 + 2, -0x1p53, 0x1p63, 1e-8, -4.9999e-8, -5e-8, 1e-300, -1e-300})
        values.push_back(x);
    // And a spread of magnitudes from a fixed pseudo-random sequence.
    std::uint64_t seed = 12345;
    for (int i = 0; i < 20000; ++i) {
        seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
        const double mantissa = static_cast<double>(seed >> 11) / 9007199254740992.0;  // [0, 1)
        const int exponent = static_cast<int>((seed >> 3) % 36) - 18;
        values.push_back((seed & 1 ? -1 : 1) * mantissa * std::pow(10.0, exponent));
    }
    int compared = 0;
    for (double x : values) {
        for (int n : {-1, 0, 1, 2, 3, 4, 6, 7, 8, 15, 16, 22, 30}) {
            ASSERT_EQ(FormatNum(n, x), FormatNumReference(n, x)) << n << " decimals of " << x;
            ++compared;
        }
    }
    EXPECT_GT(compared, 300000);
    // The round trip decides here: one ulp below 0,375 reads as 0,375.
    EXPECT_EQ(FormatNum(2, 0.37499999999999994), "0,38");
    SetDecimalSeparator('.');
}

// A table's number follows its section: the section's number for its only
// table, counted within it for several, the chapter's count outside any
// section; never twice the same number in a report.
TEST(TableTitles, NumbersFollowTheSections)
{
    for (const TBuildingType type : {btFamilyHouse, btMultiStorey, btHall}) {
        TInput in;
        ApplyBuildingDefaults(in, type);
        TResults r;
        TReportLines lines;
        Calculate(in, r, &lines);
        const std::vector<TReportBlock> blocks = ParseReport(lines);
        const std::vector<std::string> titles = TableTitles(blocks);
        std::vector<std::string> numbers;
        std::string heading;  // the number of the last numbered heading
        for (std::size_t i = 0; i < blocks.size(); ++i) {
            const TReportBlock& b = blocks[i];
            if (b.Kind == TBlockKind::Heading && !b.Text.empty() && std::isdigit(static_cast<unsigned char>(b.Text[0])))
                heading = b.Text.substr(0, b.Text.find(' '));
            if (titles[i].empty()) continue;
            const std::string number = titles[i].substr(8, titles[i].find(' ', 8) - 8);
            EXPECT_TRUE(number.starts_with(heading.ends_with('.') ? heading : heading + ".") || number == heading)
                << titles[i] << " under " << heading;
            EXPECT_EQ(std::count(numbers.begin(), numbers.end(), number), 0) << titles[i];
            numbers.push_back(number);
        }
        // The flat roof of the multi-storey building has one snow layout, no table.
        std::vector<std::string> expected{"1.1", "2.1", "2.2", "2.3", "4.1", "5.2.1", "5.2.2", "5.3.1", "5.3.2", "5.4", "7.2", "8.1", "9.1"};
        if (type == btHall) expected = {"1.1", "2.1", "2.2", "4.1", "5.2.1", "5.2.2", "5.3.1", "5.3.2", "5.4", "7.2", "9.1"};
        if (type == btMultiStorey) std::erase(expected, "4.1");
        EXPECT_EQ(numbers, expected);
    }
}

// The header prints one "T.D." whatever way the number was typed with it; a
// number that merely starts with the letters keeps them.
TEST(ReportHeader, OneProjectNumberPrefix)
{
    const struct {
        const char* typed;
        const char* printed;
    } cases[] = {
        {"27/2024", "T.D. 27/2024"},     {"T.D. 27/2024", "T.D. 27/2024"}, {"T.D.12/2026", "T.D. 12/2026"},
        {"t. d. 3/2026", "T.D. 3/2026"}, {"TD 5/2025", "T.D. 5/2025"},     {"TDK-12", "T.D. TDK-12"},
        {"TD12", "T.D. TD12"},
    };
    for (const auto& c : cases) {
        const std::string header = ReportHeaderText("Zgrada", "Program", c.typed);
        EXPECT_NE(header.find(std::string("  |  ") + c.printed + "  |  "), std::string::npos) << header;
    }
    // A number too long for the line is shortened like a name: the header
    // keeps its width, the name and every separator.
    const auto bytes = [](std::string_view text) { return static_cast<double>(text.size()); };
    const std::string header = ReportHeaderText("Zgrada", "Program", std::string(440, '7'), bytes, 100);
    EXPECT_LE(header.size(), 100u) << header;
    EXPECT_TRUE(header.starts_with("Zgrada  |  T.D. 777")) << header;
    EXPECT_TRUE(header.ends_with("…  |  Analiza opterećenja  |  Program")) << header;
}
