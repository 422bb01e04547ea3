// Chapter 7: seismic action by the lateral force method, EN 1998-1 4.3.3.2,
// with the type 1 design spectrum of 3.2.2.5.
#include "seismic.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "error.h"
#include "chapters.h"

namespace kv {
namespace {

constexpr double kTD = 2.0;  // corner period TD of the type 1 spectrum [s], table 3.2
constexpr double kAmplification = 2.5;    // spectral amplification of the design spectrum, (3.13) - (3.16)
constexpr double kPeriodExponent = 0.75;  // T1 = Ct H^(3/4), (4.6)
constexpr double kLambdaReduced = 0.85;   // correction factor lambda, 4.3.3.2.2(1)

// The Sd formula of the spectrum branch of T1, as the report prints it.
void WriteSpectrumFormula(const TResults& r, TReport& w)
{
    const TNum eta = Num(1, kAmplification), sd = Num(4, r.Sd);
    switch (SpectrumBranch(r.T1, r.TB, r.TC, r.TD)) {
    case 1: w.AddFormula("Sd = ag {dot} S {dot} [2/3 + T1/TB {dot} (", eta, "/q - 2/3)] = ", sd, " g"); break;
    case 2: w.AddFormula("Sd = ag {dot} S {dot} ", eta, " / q = ", sd, " g"); break;
    case 3: w.AddFormula("Sd = ag {dot} S {dot} ", eta, "/q {dot} TC/T1 {ge} {beta} {dot} ag = ", sd, " g"); break;
    default:
        w.AddFormula("Sd = ag {dot} S {dot} ", eta, "/q {dot} TC {dot} TD/T1{2} {ge} {beta} {dot} ag = ", sd, " g");
        break;
    }
}

// Combination coefficient phi of the storeys, EN 1998-1 4.2.4 (table 4.2 of
// the national annex): 1.0 for categories D and E, 0.8 for A - C. An index
// outside the table stands for E, as its option text does.
double StoreyPhi(std::int32_t floorCategory)
{
    return (floorCategory >= fcA && floorCategory <= fcC) ? 0.8 : 1.0;
}

// The ratio Fb / W of the report, in %; a building without weight gives 0.
double BaseShearRatio(const TResults& r) { return 100 * r.Fb / std::max(r.W, 1e-9); }

// Input of absurd magnitude (agR of 1e300, loads beyond the range of a double)
// overflows the arithmetic: the run stops with a message rather than print
// "inf" or "nan".
void RequireFiniteSeismic(const TResults& r)
{
    bool finite = AllFinite(r.Levels);
    for (double x : {r.gammaI, r.ag, r.S, r.TB, r.TC, r.TD, r.T1, r.CtSeis, r.Sd, r.lambda, r.W, r.Fb, r.HT1,
                     r.phiRoof, r.phi, BaseShearRatio(r)})
        finite = finite && std::isfinite(x);
    if (!finite)
        throw TKvError("Potresno djelovanje nije izračunljivo: ulazni podaci (agR, dimenzije, opterećenja) izvan su "
                       "brojčanog opsega.");
}

}  // namespace

int SpectrumBranch(double T, double TB, double TC, double TD)
{
    if (T <= TB) return 1;
    if (T <= TC) return 2;
    if (T <= TD) return 3;
    return 4;
}

double DesignSpectrum(double T, double ag, double S, double TB, double TC, double TD, double q)
{
    const double lowerBound = kSpectrumBeta * ag;
    switch (SpectrumBranch(T, TB, TC, TD)) {
    case 1: return ag * S * (2.0 / 3.0 + T / TB * (kAmplification / q - 2.0 / 3.0));      // (3.13)
    case 2: return ag * S * kAmplification / q;                                            // (3.14)
    case 3: return std::max(ag * S * kAmplification / q * TC / T, lowerBound);             // (3.15)
    default: return std::max(ag * S * kAmplification / q * TC * TD / (T * T), lowerBound); // (3.16)
    }
}

void ComputeSeismic(const TInput& in, TResults& r)
{
    // Design ground acceleration ag = gammaI * agR (3.2.1) and the type 1
    // spectrum of the ground type (table 3.2).
    r.gammaI = OptionRow(kImportanceClasses, in.ImpClass).gammaI;
    r.ag = r.gammaI * in.agR;
    const TGroundOption& ground = OptionRow(kGroundTypes, in.SoilClass);
    r.S = ground.S;
    r.TB = ground.TB;
    r.TC = ground.TC;
    r.TD = kTD;

    // Fundamental period T1 = Ct * H^(3/4) (4.6) and its spectrum ordinate.
    r.CtSeis = OptionRow(kStructureTypes, in.CtIdx).Ct;
    r.HT1 = r.he;
    r.T1 = r.CtSeis * std::pow(r.HT1, kPeriodExponent);
    r.Sd = DesignSpectrum(r.T1, r.ag, r.S, r.TB, r.TC, r.TD, in.qBeh);

    // Correction factor lambda (4.3.3.2.2(1)).
    r.lambda = (r.T1 <= 2 * r.TC && in.nFloors > 2) ? kLambdaReduced : 1.0;

    // Seismic masses at the storey levels: sum Gk,j + sum psiE,i * Qk,i with
    // psiE = phi * psi2 (4.2.4); snow on the roof with its psi2 of the site
    // (0 up to 1000 m, 0,2 above) and phi = 1,0.
    r.phi = StoreyPhi(in.FloorCat);
    r.phiRoof = 1.0;
    r.nLevels = in.nFloors;
    r.W = 0;
    const double psiE = r.phi * r.psi2;
    const bool hall = in.BuildType == btHall;
    const bool accessibleRoof = in.RoofCat != rcH;  // category I, as the option text reads any other index
    const double wallOfStorey = r.gk[2] * r.Perim * in.hs;
    for (int j = 1; j <= r.nLevels; ++j) {
        TLevel& level = r.Levels[j - 1];
        level.z = j * in.hs;
        if (j < r.nLevels) {
            AssignPieces(level.Caption, j, ". strop");
            level.Wg = r.gk[1] * r.A + wallOfStorey;                    // one floor, one storey of wall
            level.psiEQ = psiE * (in.qkFloor + in.qPart) * r.A;
        } else {
            level.Caption = "krov / zadnja razina";
            level.Wg = r.gkRoofPlan * r.A + wallOfStorey / 2;           // the roof, half a storey of wall
            level.psiEQ = accessibleRoof ? r.phiRoof * r.psi2 * in.qkFloor * r.A : 0.0;
            level.psiEQ += r.phiRoof * r.psi2S * r.s * r.A;             // snow on the roof
            if (in.RoofType != rtFlat && !hall) {                       // attic floor under a pitched roof
                level.Wg += r.gk[1] * r.A;
                level.psiEQ += r.phiRoof * r.psi2 * in.qPart * r.A;
            }
        }
        level.W = level.Wg + level.psiEQ;
        r.W += level.W;
    }

    // Base shear Fb = Sd(T1) * m * lambda (4.5); W in kN and Sd in g give kN.
    r.Fb = r.Sd * r.lambda * r.W;

    // Distribution over the height, Fi = Fb * zi * mi / sum(zj * mj) (4.11).
    // Without weight (all loads zero) there is nothing to distribute: the
    // forces, shears and moments stay zero.
    double sumWz = 0;
    for (int j = 0; j < r.nLevels; ++j) sumWz += r.Levels[j].W * r.Levels[j].z;
    for (int j = 0; j < r.nLevels; ++j) {
        TLevel& level = r.Levels[j];
        level.F = sumWz != 0 ? r.Fb * level.W * level.z / sumWz : 0.0;
    }

    // Storey shears and the overturning moments at the bottom of each storey
    // j: V = sum over k >= j of Fk, M = sum over k >= j of Fk * (zk - (j - 1) * hs),
    // each summed from level j upwards. The sums of all storeys grow side by
    // side, level k added to each storey at or below it.
    std::array<double, kMaxFloors> V{}, M{}, storeyBottom{};
    for (int j = 0; j < r.nLevels; ++j) storeyBottom[j] = j * in.hs;
    // Two levels a pass, added in their order.
    int k = 0;
    for (; k + 1 < r.nLevels; k += 2) {
        const double F0 = r.Levels[k].F, z0 = r.Levels[k].z;
        const double F1 = r.Levels[k + 1].F, z1 = r.Levels[k + 1].z;
        for (int j = 0; j <= k; ++j) {
            V[j] = V[j] + F0 + F1;
            M[j] = M[j] + F0 * (z0 - storeyBottom[j]) + F1 * (z1 - storeyBottom[j]);
        }
        V[k + 1] += F1;
        M[k + 1] += F1 * (z1 - storeyBottom[k + 1]);
    }
    for (; k < r.nLevels; ++k) {
        const double F = r.Levels[k].F, z = r.Levels[k].z;
        for (int j = 0; j <= k; ++j) {
            V[j] += F;
            M[j] += F * (z - storeyBottom[j]);
        }
    }
    for (int j = 0; j < r.nLevels; ++j) {
        r.Levels[j].V = V[j];
        r.Levels[j].M = M[j];
    }
    RequireFiniteSeismic(r);
}

void WriteSeismic(const TInput& in, const TResults& r, const TScopeNotes& notes, TReport& w)
{
    w.AddHeading1("7. Potresno djelovanje (AE), HRN EN 1998-1");

    w.AddHeading2("7.1 Proračunski spektar");
    w.AddText("Razred važnosti: ", TTypedNumbers{OptionText(TImportanceClass(in.ImpClass))}, ". Razred tla ",
              OptionRow(kGroundTypes, in.SoilClass).Label, " (spektar tipa 1).");
    w.AddFormula("ag = {gamma}I {dot} agR = ", Num(2, r.gammaI), " {dot} ", Num(3, in.agR), " g = ", Num(3, r.ag),
                 " g");
    w.AddFormula("S = ", Num(2, r.S), ";  TB = ", Num(2, r.TB), " s;  TC = ", Num(2, r.TC), " s;  TD = ", Num(2, r.TD),
                 " s;  q = ", Num(2, in.qBeh), ";  {beta} = ", Num(1, kSpectrumBeta));

    w.AddHeading2("7.2 Osnovni period i ukupna potresna sila (metoda bočnih sila, 4.3.3.2)");
    w.AddText("Konstrukcija: ", TTypedNumbers{OptionText(TStructureType(in.CtIdx))}, ".");
    w.AddFormula("T1 = Ct {dot} H^(3/4) = ", Num(3, r.CtSeis), " {dot} ", Num(2, r.HT1), "^", Num(2, kPeriodExponent),
                 " = ", Num(3, r.T1), " s");
    WriteScopeWarnings(notes, {"seismic-period", "seismic-height"}, w);
    WriteSpectrumFormula(r, w);
    w.AddFormula("{lambda} = ", Num(2, r.lambda), "   (", Num(2, kLambdaReduced),
                 " ako T1 {le} 2TC i više od dvije etaže)");
    w.AddText("Masa za potresni proračun: {Sigma} Gk,j + {Sigma} {psi}E,i {dot} Qk,i,  {psi}E = {phi} {dot} "
              "{psi}2  ({phi} = ", Num(1, r.phi), " katovi, ", Num(1, r.phiRoof), " krov; snijeg {psi}2 = ",
              PsiNum(r.psi2S), ").");

    w.AddTableRow("Razina;z [m];Wg [kN];{psi}E{dot}Q [kN];W [kN];Fi [kN];Vi [kN];Mi [kNm]");
    for (int j = r.nLevels - 1; j >= 0; --j) {
        const TLevel& l = r.Levels[j];
        w.AddTableRow(l.Caption, ";", Num(2, l.z), ";", Num(1, l.Wg), ";", Num(1, l.psiEQ), ";", Num(1, l.W), ";",
                      Num(2, l.F), ";", Num(2, l.V), ";", Num(1, l.M));
    }
    w.AddTableRow("UKUPNO;;;;", Num(1, r.W), ";", Num(2, r.Fb), ";;");
    w.AddBlank();

    w.AddFormula("Fb = Sd(T1) {dot} m {dot} {lambda} = ", Num(4, r.Sd), " {dot} ", Num(1, r.W), " {dot} ",
                 Num(2, r.lambda), " = ", Num(2, r.Fb), " kN");
    w.AddFormula("Fi = Fb {dot} zi {dot} mi / {Sigma}(zj {dot} mj)   (4.11)");
    const double ratio = BaseShearRatio(r);
    const TWindDir& across = r.Wind[std::clamp(r.nDir - 1, 0, static_cast<int>(r.Wind.size()) - 1)];  // theta = 90
    w.AddFormula("Odnos Fb / W = ", Num(2, ratio), " %;   za usporedbu: vjetar Fw({theta}=0) = ", Num(2, r.Wind[0].Fw),
                 " kN, Fw({theta}=90) = ", Num(2, across.Fw), " kN");
    w.AddFigure("spectrum", "Slika 5. Proračunski spektar odziva i osnovni period T1");
    w.AddFigure("seismic", "Slika 6. Raspodjela potresnih sila i poprečnih sila po visini");
}

}  // namespace kv
