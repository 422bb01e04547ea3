// The partial and combination factors the combinations use, each typed once
// here; the computation and the report's text both take them from here, so
// that a change of one changes the numbers and the printed formulas together.
// The imposed floor loads carry their psi values in the category table
// (input.h, table A1.1).
#pragma once

namespace kv {

// Partial factors for actions, HRN EN 1990 table A1.2(B) (STR/GEO, set B).
inline constexpr double kGammaG = 1.35;     // permanent, unfavourable
inline constexpr double kGammaGInf = 1.00;  // permanent, favourable
inline constexpr double kGammaQ = 1.50;     // variable
// Static equilibrium (EQU), table A1.2(A): permanent destabilising and stabilising.
inline constexpr double kGammaGEquSup = 1.10;
inline constexpr double kGammaGEquInf = 0.90;

// Combination factors psi0 / psi1 / psi2, HRN EN 1990 table A1.1.
struct TPsiFactors {
    double psi0, psi1, psi2;
};
inline constexpr TPsiFactors kPsiSnow{0.5, 0.2, 0.0};      // snow, sites up to 1000 m a.s.l.
inline constexpr TPsiFactors kPsiSnowHigh{0.7, 0.5, 0.2};  // snow, sites above 1000 m a.s.l.
inline constexpr double kSnowHighAltitude = 1000;          // [m a.s.l.]
inline constexpr TPsiFactors kPsiWind{0.6, 0.2, 0.0};     // wind
inline constexpr TPsiFactors kPsiThermal{0.6, 0.5, 0.0};  // temperature (non-fire)
inline constexpr TPsiFactors kPsiRoofH{0.0, 0.0, 0.0};    // roofs, category H

// An accompanying action of the fundamental combination (6.10) enters with
// gammaQ psi0, a factor of two decimals (1,5 * 0,6 is 0,9 exactly, not the
// double just below it).
constexpr double FactorProduct(double a, double b) { return static_cast<long long>(a * b * 100 + 0.5) / 100.0; }
inline constexpr double kWindAccompanying = FactorProduct(kGammaQ, kPsiWind.psi0);  // 0,9
static_assert(kWindAccompanying == 0.9 && FactorProduct(kGammaQ, kPsiSnowHigh.psi0) == 1.05);

// The snow factors of a site, table A1.1: the higher ones above 1000 m.
constexpr const TPsiFactors& SnowPsi(double altitude)
{
    return altitude > kSnowHighAltitude ? kPsiSnowHigh : kPsiSnow;
}

// Seismic action in two horizontal directions, EN 1998-1 4.3.3.5.1(3):
// E,x "+" 0,30 E,y and E,y "+" 0,30 E,x.
inline constexpr double kSeismicSecondary = 0.30;
// Accidental eccentricity of the storey masses, EN 1998-1 4.3.2(1):
// e = +-0,05 L, L the plan dimension across the seismic action.
inline constexpr double kAccidentalEccentricity = 0.05;
// Eccentricity of the wind force on a rectangular plan, EN 1991-1-4
// 7.1.2(2): e = +-b/10, b the dimension across the wind.
inline constexpr double kWindEccentricity = 0.10;

// The surcharge beside a basement wall (traffic areas, category F) in the
// seismic combination G + U + psi2 Q + AE, table A1.1.
inline constexpr double kPsi2Surcharge = 0.6;

}  // namespace kv
