// A checker recomputes the report's lines from the numbers they print. Over
// random buildings of the whole accepted range, every formula line that ends
// in a product of printed numbers ("... = a {dot} b {dot} c = d") gives its
// printed value within the rounding of its operands, and so do the lines of
// the wind face, the roof combinations and the foundation totals.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "calc/calculate.h"
#include "tests/calc_testing.h"
#include "tests/sweep_building.h"

using namespace kv;

namespace {

using FormulaLines = testkit::CommaDecimals;

// A number as printed with a decimal comma, and half a unit of its last digit.
struct TPrinted {
    double Value = 0;
    double HalfUnit = 0;
};

// The number at the start of `text` (up to a blank, a bracket or the end);
// nothing when the text does not start with one number.
std::optional<TPrinted> LeadingNumber(std::string_view text, std::size_t* used = nullptr)
{
    std::size_t end = 0;
    while (end < text.size() && text[end] != ' ' && text[end] != ')') ++end;
    const std::string_view token = text.substr(0, end);
    if (token.empty()) return std::nullopt;
    std::string plain;
    int decimals = -1;
    for (std::size_t i = 0; i < token.size(); ++i) {
        const char c = token[i];
        if (c == '-' && i == 0) plain += c;
        else if (c >= '0' && c <= '9') {
            plain += c;
            if (decimals >= 0) ++decimals;
        } else if (c == ',' && decimals < 0) {
            plain += '.';
            decimals = 0;
        } else {
            return std::nullopt;
        }
    }
    if (plain.empty() || plain == "-") return std::nullopt;
    if (used) *used = end;
    return TPrinted{std::stod(plain), 0.5 * std::pow(10.0, -std::max(decimals, 0))};
}

// The numbers of "a {dot} b {dot} c", or nothing when it holds anything else.
std::optional<std::vector<TPrinted>> Factors(std::string_view text)
{
    std::vector<TPrinted> factors;
    constexpr std::string_view kDot = " {dot} ";
    while (true) {
        const std::size_t at = text.find(kDot);
        const std::string_view piece = text.substr(0, at);
        std::size_t used = 0;
        const std::optional<TPrinted> n = LeadingNumber(piece, &used);
        if (!n || used != piece.size()) return std::nullopt;
        factors.push_back(*n);
        if (at == std::string_view::npos) return factors;
        text.remove_prefix(at + kDot.size());
    }
}

// The largest difference the rounding of the printed factors and of the
// printed result allows between their product and the result.
double ProductTolerance(const std::vector<TPrinted>& factors, const TPrinted& result)
{
    double exact = 1, upper = 1;
    for (const TPrinted& f : factors) {
        exact *= std::fabs(f.Value);
        upper *= std::fabs(f.Value) + f.HalfUnit;
    }
    return upper - exact + result.HalfUnit + 1e-9 * std::fabs(result.Value);
}

// The number after the last occurrence of `lead` in `line`.
std::optional<TPrinted> After(const std::string& line, std::string_view lead)
{
    const std::size_t at = line.rfind(lead);
    if (at == std::string::npos) return std::nullopt;
    return LeadingNumber(std::string_view(line).substr(at + lead.size()));
}

const std::string* LineStarting(const TReportLines& lines, std::string_view prefix)
{
    for (const std::string& line : lines)
        if (line.starts_with(prefix)) return &line;
    return nullptr;
}

}  // namespace

TEST_F(FormulaLines, PrintedOperandsGiveThePrintedValues)
{
    test::TSweepBuilding sweep(20261217);
    int calculated = 0, products = 0;
    for (int n = 0; n < 1500; ++n) {
        const TInput in = sweep.Make();
        TResults r;
        TReportLines lines;
        try {
            Calculate(in, r, &lines);
        } catch (const TKvError&) {
            continue;  // out of the numeric range: refused with a message, nothing printed
        }
        ++calculated;
        const std::string what = "building " + std::to_string(n);

        // "... = a {dot} b {dot} c = d unit"
        for (const std::string& line : lines) {
            if (!line.starts_with("= ")) continue;
            const std::size_t last = line.rfind(" = ");
            if (last == std::string::npos || last == 0) continue;
            const std::size_t previous = line.rfind(" = ", last - 1);
            if (previous == std::string::npos) continue;
            const std::string_view operands = std::string_view(line).substr(previous + 3, last - previous - 3);
            if (operands.find(" {dot} ") == std::string_view::npos) continue;
            const std::optional<std::vector<TPrinted>> factors = Factors(operands);
            const std::optional<TPrinted> result = LeadingNumber(std::string_view(line).substr(last + 3));
            if (!factors || !result) continue;
            double product = 1;
            for (const TPrinted& f : *factors) product *= f.Value;
            EXPECT_NEAR(product, result->Value, ProductTolerance(*factors, *result)) << what << ": " << line;
            ++products;
        }

        // The gable: b (he + h) / 2.
        constexpr std::string_view kGable = "= Aref = b {dot} (he + h) / 2 = ";
        if (const std::string* gable = LineStarting(lines, kGable)) {
            const std::optional<TPrinted> pb = LeadingNumber(std::string_view(*gable).substr(kGable.size())),
                                          phe = After(*gable, "{dot} ("), ph = After(*gable, " + "),
                                          parea = After(*gable, ") / 2 = ");
            ASSERT_TRUE(pb && phe && ph && parea) << *gable;
            const TPrinted b = *pb, he = *phe, h = *ph, area = *parea;
            const double tolerance = (b.Value + b.HalfUnit) * (he.Value + h.Value + he.HalfUnit + h.HalfUnit) / 2 -
                                     b.Value * (he.Value + h.Value) / 2 + area.HalfUnit;
            EXPECT_NEAR(b.Value * (he.Value + h.Value) / 2, area.Value, tolerance) << what << ": " << *gable;
        }

        // The governing roof combination is the largest of those printed.
        double governing = -INFINITY;
        for (std::string_view lead : {"= Krov, GSN (6.10), snijeg vodeći: ", "= Krov, GSN (6.10), vjetar vodeći: ",
                                      "= Krov, GSN (6.10), uporabno H: "})
            if (const std::string* line = LineStarting(lines, lead)) governing = std::max(governing, After(*line, " = ")->Value);
        const std::string* roof = LineStarting(lines, "= Krov, GSN mjerodavno: ");
        ASSERT_NE(roof, nullptr) << what;
        EXPECT_EQ(After(*roof, "mjerodavno: ")->Value, governing) << what;

        // NEd from the printed Gk, Qk, Sk and factors; the governing one is the larger.
        const std::string* totals = LineStarting(lines, "= Ukupno vertikalno na temelje: ");
        ASSERT_NE(totals, nullptr) << what;
        const TPrinted Gk = *After(*totals, "Gk = "), Qk = *After(*totals, "Qk = "), Sk = *After(*totals, "Sk = ");
        double largest = -INFINITY;
        for (const std::string& line : lines) {
            if (!line.starts_with("= NEd (")) continue;
            // "= NEd (1,35 Gk + 1,50 Qk + 0,75 Sk) = N kN" or with Sk and Qk swapped
            const bool snowLeads = line.find(" Sk + ") != std::string::npos;
            const double g = After(line, "NEd (")->Value, first = After(line, "Gk + ")->Value;
            const double second = After(line, snowLeads ? "Sk + " : "Qk + ")->Value;
            const TPrinted n = *After(line, ") = ");
            const double lead = snowLeads ? Sk.Value : Qk.Value, other = snowLeads ? Qk.Value : Sk.Value;
            const double tolerance = g * Gk.HalfUnit + first * Qk.HalfUnit + second * Sk.HalfUnit + n.HalfUnit +
                                     1e-9 * std::fabs(n.Value);
            EXPECT_NEAR(g * Gk.Value + first * lead + second * other, n.Value, tolerance) << what << ": " << line;
            largest = std::max(largest, n.Value);
        }
        const std::string* ned = LineStarting(lines, "= Mjerodavno: NEd = ");
        ASSERT_NE(ned, nullptr) << what;
        EXPECT_EQ(After(*ned, "NEd = ")->Value, largest) << what;
    }
    // Most buildings of the range are calculated, and their lines were read.
    EXPECT_GT(calculated, 1400);
    EXPECT_GT(products, calculated * 10);
}
