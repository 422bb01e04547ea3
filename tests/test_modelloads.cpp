// Load cases, combinations and storey table for the structural model.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

#include "calc/calculate.h"
#include "calc/chapters.h"
#include "calc/modelloads.h"
#include "tests/calc_testing.h"

using namespace kv;

namespace {

using ModelLoadsTest = testkit::CommaDecimals;

struct TModel {
    TInput In;
    TResults R;
    TReportLines Lines;
    TModelLoads M;
    explicit TModel(const TInput& in) : In(in)
    {
        Calculate(In, R, &Lines);
        M = ModelLoads(In, R);
    }
    int Case(std::string_view code) const
    {
        for (std::size_t i = 0; i < M.Cases.size(); ++i)
            if (M.Cases[i].Code == code) return static_cast<int>(i);
        return -1;
    }
    const TCombination* Combination(std::string_view code) const
    {
        for (const TCombination& c : M.Combinations)
            if (c.Code == code) return &c;
        return nullptr;
    }
};

double Sum(const TLoadCase& c, double TCaseLevel::*component)
{
    double sum = 0;
    for (const TCaseLevel& l : c.Levels) sum += l.*component;
    return sum;
}

TInput Monopitch()
{
    TInput in = testkit::TypicalInput(btHall);
    in.RoofType = rtMonopitch;
    in.RoofAngle = 15;
    return in;
}

}  // namespace

// Each case's storey values add up to the total the report prints: G to
// Gk, S to Sk, every wind case to its Fw (the base with the lower half of
// the ground storey's walls), every seismic case to Fb; torsion takes the
// sign of its eccentricity.
TEST_F(ModelLoadsTest, CasesAddUpToTheReportsTotals)
{
    for (const TInput& in : {testkit::TypicalInput(btFamilyHouse), testkit::TypicalInput(btMultiStorey), Monopitch()}) {
        const TModel m(in);
        const TResults& r = m.R;
        const std::string what = OptionText(TBuildingType(in.BuildType)).data();
        EXPECT_NEAR(Sum(m.M.Cases[m.Case("G")], &TCaseLevel::Fz), r.Gk, 1e-9 * r.Gk) << what;
        EXPECT_NEAR(Sum(m.M.Cases[m.Case("S")], &TCaseLevel::Fz), r.Sk, 1e-9 * r.Sk + 1e-12) << what;
        EXPECT_EQ(m.Case("S2") >= 0, RoofShape(in) == rtDuopitch) << what;
        for (int i = 0; i < r.nDir; ++i) {
            const TWindDir& dir = r.Wind[i];
            for (std::string_view sign : {"+e", "-e"}) {
                const int c = m.Case("W" + std::to_string(dir.Theta) + std::string(sign));
                ASSERT_GE(c, 0) << what << dir.Theta << sign;
                const TLoadCase& w = m.M.Cases[c];
                const double along = dir.Theta == 90 ? Sum(w, &TCaseLevel::Fx) : Sum(w, &TCaseLevel::Fy);
                EXPECT_NEAR(along, dir.Theta == 180 ? -dir.Fw : dir.Fw, 1e-9 * dir.Fw) << what << w.Code;
                EXPECT_EQ(dir.Theta == 90 ? Sum(w, &TCaseLevel::Fy) : Sum(w, &TCaseLevel::Fx), 0) << w.Code;
                const double torsion = (sign == "+e" ? 1 : -1) * dir.Fw * dir.b / 10;
                EXPECT_NEAR(Sum(w, &TCaseLevel::Mz), torsion, 1e-9 * dir.Fw * dir.b) << what << w.Code;
            }
        }
        const std::map<std::string_view, std::pair<double TCaseLevel::*, double>> seismic{
            {"Ex+e", {&TCaseLevel::Fx, 0.05 * in.B}}, {"Ex-e", {&TCaseLevel::Fx, -0.05 * in.B}},
            {"Ey+e", {&TCaseLevel::Fy, 0.05 * in.L}}, {"Ey-e", {&TCaseLevel::Fy, -0.05 * in.L}}};
        for (const auto& [code, axis] : seismic) {
            const TLoadCase& e = m.M.Cases[m.Case(code)];
            EXPECT_EQ(e.Kind, ckSeismic);
            EXPECT_NEAR(Sum(e, axis.first), r.Fb, 1e-9 * r.Fb) << code;
            EXPECT_NEAR(Sum(e, &TCaseLevel::Mz), r.Fb * axis.second, 1e-9 * r.Fb * in.L) << code;
            for (int j = 1; j <= r.nLevels; ++j)
                EXPECT_DOUBLE_EQ(e.Levels[j].Mz, r.Levels[j - 1].F * axis.second) << code << j;
        }
        // The storey table: mass W/g, centre of the plan, the torsion of both
        // eccentricities, the wind of each direction.
        ASSERT_EQ(m.M.Storeys.size(), static_cast<std::size_t>(r.nLevels));
        for (int j = 0; j < r.nLevels; ++j) {
            const TModelStorey& s = m.M.Storeys[j];
            EXPECT_DOUBLE_EQ(s.Mass, r.Levels[j].W / 9.81);
            EXPECT_DOUBLE_EQ(s.xM, in.L / 2);
            EXPECT_DOUBLE_EQ(s.yM, in.B / 2);
            EXPECT_DOUBLE_EQ(s.MtEx, r.Levels[j].F * 0.05 * in.B);
            EXPECT_DOUBLE_EQ(s.MtEy, r.Levels[j].F * 0.05 * in.L);
            ASSERT_EQ(s.Fw.size(), static_cast<std::size_t>(r.nDir));
            for (int i = 0; i < r.nDir; ++i) EXPECT_DOUBLE_EQ(s.MtW[i], r.Wind[i].FwLevel[j + 1] * r.Wind[i].b / 10);
        }
    }
}

// The report's own named values equal their combination's factors times the
// cases' characteristic values: NEd from Gk, Qk and Sk of chapter 9.
TEST_F(ModelLoadsTest, NamedResultsAreTheirFactorsTimesTheCases)
{
    for (const TInput& in : {testkit::TypicalInput(btFamilyHouse), testkit::TypicalInput(btMultiStorey), Monopitch()}) {
        const TModel m(in);
        const TResults& r = m.R;
        int checked = 0;
        for (const TCombination& c : m.M.Combinations)
            for (const TNamedResult& result : c.Results) {
                if (result.Name != "NEd") continue;
                const double q = m.Case("Q") >= 0 ? c.Factors[m.Case("Q")] * r.Qk : 0.0;
                const double s = c.Factors[m.Case("S")] * r.Sk;
                EXPECT_NEAR(result.Value, c.Factors[m.Case("G")] * r.Gk + q + s, 1e-9 * result.Value) << c.Code;
                ++checked;
            }
        EXPECT_EQ(checked, in.BuildType == btHall ? 1 : 2);
        EXPECT_DOUBLE_EQ(std::max(FoundationFloorsLeading(r), FoundationSnowLeading(r)), r.NEd);
    }
}

// Every variable action leads in turn with gammaQ, the others accompany with
// gammaQ psi0 of the report; the seismic combinations add 0,3 of the other
// direction with both signs; EQU holds the building with 0,90 G.
TEST_F(ModelLoadsTest, CombinationFactorsFollowEN1990)
{
    TInput in = testkit::TypicalInput(btMultiStorey);
    in.Altitude = 1200;  // snow psi0 = 0,7
    const TModel m(in);
    const int G = m.Case("G"), Q = m.Case("Q"), S = m.Case("S"), W = m.Case("W0+e"), T = m.Case("T+");
    ASSERT_TRUE(G >= 0 && Q >= 0 && S >= 0 && W >= 0 && T >= 0);
    struct Case {
        const char* lead;
        int leadCase;
        std::map<int, double> factors;  // the combination with these factors exists
    } cases[] = {
        {"Q", Q, {{G, 1.35}, {Q, 1.5}, {S, 1.05}, {W, 0.9}, {T, 0.9}}},
        {"S", S, {{G, 1.35}, {Q, 1.05}, {S, 1.5}, {W, 0.9}, {T, 0.9}}},
        {"W0+e", W, {{G, 1.35}, {Q, 1.05}, {S, 1.05}, {W, 1.5}, {T, 0.9}}},
        {"T+", T, {{G, 1.35}, {Q, 1.05}, {S, 1.05}, {W, 0.9}, {T, 1.5}}},
    };
    for (const Case& c : cases) {
        const bool found = std::any_of(m.M.Combinations.begin(), m.M.Combinations.end(), [&](const TCombination& k) {
            if (k.Kind != "GSN (6.10)" || k.Leading != c.lead) return false;
            for (std::size_t i = 0; i < k.Factors.size(); ++i) {
                const auto f = c.factors.find(static_cast<int>(i));
                if (k.Factors[i] != (f == c.factors.end() ? 0.0 : f->second)) return false;
            }
            return true;
        });
        EXPECT_TRUE(found) << c.lead;
    }
    // The roof of category H is not combined with snow or wind.
    const int QH = m.Case("QH");
    ASSERT_GE(QH, 0);
    for (const TCombination& k : m.M.Combinations) {
        if (k.Factors[QH] == 0) continue;
        for (const TLoadCase& c : m.M.Cases) {
            if (c.Code[0] == 'S' || c.Code[0] == 'W') {
                EXPECT_EQ(k.Factors[&c - m.M.Cases.data()], 0) << k.Code << " " << c.Code;
            }
        }
    }
    // No two combinations of a kind alike.
    for (std::size_t a = 0; a < m.M.Combinations.size(); ++a)
        for (std::size_t b = a + 1; b < m.M.Combinations.size(); ++b) {
            if (m.M.Combinations[a].Kind == m.M.Combinations[b].Kind) {
                EXPECT_NE(m.M.Combinations[a].Factors, m.M.Combinations[b].Factors)
                    << m.M.Combinations[a].Code << " " << m.M.Combinations[b].Code;
            }
        }
    // Seismic: G + psi2 Q + psi2 S + E,x +- 0,3 E,y (same eccentricity sign).
    const TCombination* ae = m.Combination("AE-2");
    ASSERT_NE(ae, nullptr);
    EXPECT_EQ(ae->Factors[G], 1.0);
    EXPECT_EQ(ae->Factors[Q], m.R.psi2);
    EXPECT_EQ(ae->Factors[S], 0.2);
    EXPECT_EQ(ae->Factors[m.Case("Ex+e")], 1.0);
    EXPECT_EQ(ae->Factors[m.Case("Ey+e")], -0.3);
    EXPECT_EQ(std::count_if(m.M.Combinations.begin(), m.M.Combinations.end(),
                            [](const TCombination& k) { return k.Kind == "Potresna (6.12b)"; }),
              8);
    const TCombination* equ = m.Combination("EQU-1");
    ASSERT_NE(equ, nullptr);
    EXPECT_EQ(equ->Factors[G], 0.9);
    EXPECT_EQ(equ->Factors[W], 1.5);
    // A leading case always takes part (psi1 = 0 of the roof H leads no frequent combination).
    for (const TCombination& k : m.M.Combinations) {
        if (!k.Leading.empty()) {
            EXPECT_NE(k.Factors[m.Case(k.Leading)], 0) << k.Code;
        }
    }
    // Quasi-permanent: psi2 of every action, wind and temperature none.
    const TCombination* quasi = m.Combination("GSU-N-1");
    ASSERT_NE(quasi, nullptr);
    EXPECT_EQ(quasi->Factors[Q], m.R.psi2);
    EXPECT_EQ(quasi->Factors[W], 0);
}

// The appendices follow appendix B: the case table, the vertical loads that
// add up to the report's totals, the storey table and one matrix per kind.
TEST_F(ModelLoadsTest, AppendicesCAndD)
{
    const TModel m(testkit::TypicalInput(btFamilyHouse));
    const TReportLines& lines = m.Lines;
    auto at = [&](std::string_view line) { return std::find(lines.begin(), lines.end(), line) - lines.begin(); };
    const auto b = at("#1 Prilog B. Opterećenja po etažama");
    const auto c = at("#1 Prilog C. Slučajevi opterećenja za model konstrukcije");
    const auto d = at("#1 Prilog D. Kombinacije opterećenja (HRN EN 1990)");
    EXPECT_LT(b, c);
    EXPECT_LT(c, d);
    EXPECT_LT(d, static_cast<long>(lines.size()));
    const long end = static_cast<long>(lines.size());
    EXPECT_LT(at("|Oznaka;Slučaj;Vrsta;Sadržaj"), end);
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const std::string& l) {
        return l.starts_with("|UKUPNO;;" + FormatNum(1, m.R.Gk) + ";");
    }));
    EXPECT_LT(at("#2 D.1 GSN (6.10)"), end);
    EXPECT_LT(at("#2 D.4 Potresna (6.12b)"), end);
    // Every table row of appendix D has as many cells as its header.
    std::size_t cells = 0;
    for (auto line = lines.begin() + d; line != lines.end(); ++line) {
        if (!line->starts_with("|")) {
            cells = 0;
            continue;
        }
        const auto n = static_cast<std::size_t>(std::count(line->begin(), line->end(), ';'));
        if (cells == 0) cells = n;
        EXPECT_EQ(n, cells) << *line;
    }
}
