// Chapter 8: earth pressure, ground water, surcharge and the seismic increment
// on the basement wall (EN 1997-1, EN 1998-5 annex E), and the wall strip as a
// beam fixed in the foundation and propped by the ground-floor slab.
#include "basement.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "error.h"
#include "chapters.h"

namespace kv {
namespace {

constexpr double kGammaWater = 10.0;  // unit weight of water [kN/m3]
constexpr double kStripWidth = 1.0;    // the wall strip analysed [m]
constexpr int kSegments = kWallStations - 1;

// The smallest moment below zero, else 0.
double MostNegative(const TWallArray& M)
{
    double lowest = 0;
    for (double m : M) lowest = m < lowest ? m : lowest;
    return lowest;
}

// Input of absurd magnitude (unit weights or a surcharge beyond the range of a
// double) overflows the arithmetic: the run stops with a message rather than
// print "inf" or "nan".
void RequireFiniteWall(const TResults& r)
{
    bool finite = AllFinite(r.zWall) && AllFinite(r.ehG) && AllFinite(r.uW) && AllFinite(r.ehQ) &&
                  AllFinite(r.ehAE) && AllFinite(r.MWallULS) && AllFinite(r.MWallAE);
    for (double x : {r.K0, r.Ka, r.K, r.Hb, r.dPd, r.deh, r.EhG, r.Uw, r.EhQ, r.RTopULS, r.MBaseULS, r.MSpanULS,
                     r.RTopAE, r.MBaseAE, r.MSpanAE})
        finite = finite && std::isfinite(x);
    if (!finite)
        throw TKvError("Tlak tla na podrumski zid nije izračunljiv: ulazni podaci (Hb, kut trenja, zapreminske "
                       "težine tla, hw, q) izvan su brojčanog opsega.");
}

}  // namespace

double TrapezoidIntegral(const TWallArray& a, double dz)
{
    double sum = 0;
    for (int i = 0; i < kSegments; ++i) sum += (a[i] + a[i + 1]) * 0.5 * dz;
    return sum;
}

// Force method with the slab reaction R as the redundant: the free cantilever
// fixed at the foundation gives V0 and M0; zero deflection at the slab gives
// R * Hb^3 / 3 = integral of M0(z) * z dz, so R = 3 D / Hb^3.
TWallBeam WallBeamAnalysis(const TWallArray& p, const TWallArray& z, double Hb, double dz)
{
    TWallArray V{}, M0{};
    for (int i = 0; i < kSegments; ++i) {
        V[i + 1] = V[i] + (p[i] + p[i + 1]) * 0.5 * dz;
        M0[i + 1] = M0[i] + (V[i] + V[i + 1]) * 0.5 * dz;
    }
    double D = 0;
    for (int i = 0; i <= kSegments; ++i) {
        const double weight = (i == 0 || i == kSegments) ? 0.5 * dz : dz;
        D += M0[i] * z[i] * weight;
    }
    TWallBeam beam;
    beam.R = 3 * D / (Hb * Hb * Hb);
    for (int i = 0; i <= kSegments; ++i) beam.M[i] = M0[i] - beam.R * z[i];
    return beam;
}

void ComputeBasementWall(const TInput& in, TResults& r)
{
    // Earth pressure coefficients: at rest K0 = 1 - sin phi' (EN 1997-1 (9.1)),
    // active Ka = tan^2(45 - phi'/2) (Rankine).
    r.K0 = 1 - std::sin(Radians(in.phi));
    r.Ka = std::pow(std::tan(Radians(45 - in.phi / 2)), 2);
    r.K = in.EarthType == epAtRest ? r.K0 : r.Ka;
    if (!in.HasBasement) {
        RequireFiniteWall(r);
        return;
    }

    r.Hb = in.Hb;
    const double dz = r.Hb / kSegments;
    const bool water = in.hw < r.Hb;  // a water table at or below the foot leaves the wall dry
    for (int i = 0; i <= kSegments; ++i) {
        const double z = i * dz;
        double sigmaV = in.gSoil * z;  // effective vertical stress
        double u = 0;                  // water pressure
        if (water && z > in.hw) {
            sigmaV = in.gSoil * in.hw + (z - in.hw) * (in.gSat - kGammaWater);
            u = (z - in.hw) * kGammaWater;
        }
        r.zWall[i] = z;
        r.ehG[i] = r.K * sigmaV;
        r.uW[i] = u;
        r.ehQ[i] = r.K * in.qSurch;
    }

    // Seismic increment on a rigid wall (EN 1998-5 E.9): dPd = ag * S * gamma * Hb^2,
    // spread uniformly over the height.
    r.dPd = r.ag * r.S * in.gSoil * r.Hb * r.Hb;
    r.deh = r.dPd / r.Hb;
    r.ehAE.fill(r.deh);

    // The three resultants, each summed as TrapezoidIntegral sums it, side
    // by side in one pass.
    r.EhG = r.Uw = r.EhQ = 0;
    for (int i = 0; i < kSegments; ++i) {
        r.EhG += (r.ehG[i] + r.ehG[i + 1]) * 0.5 * dz;
        r.Uw += (r.uW[i] + r.uW[i + 1]) * 0.5 * dz;
        r.EhQ += (r.ehQ[i] + r.ehQ[i + 1]) * 0.5 * dz;
    }

    // ULS gammaG (G + U) + gammaQ Q and seismic G + U + psi2 Q + AE.
    TWallArray pULS{}, pAE{};
    for (int i = 0; i <= kSegments; ++i) {
        pULS[i] = kGammaG * (r.ehG[i] + r.uW[i]) + kGammaQ * r.ehQ[i];
        pAE[i] = r.ehG[i] + r.uW[i] + kPsi2Surcharge * r.ehQ[i] + r.ehAE[i];
    }
    const TWallBeam uls = WallBeamAnalysis(pULS, r.zWall, r.Hb, dz);
    const TWallBeam ae = WallBeamAnalysis(pAE, r.zWall, r.Hb, dz);
    r.MWallULS = uls.M;
    r.RTopULS = uls.R;
    r.MBaseULS = uls.M[kSegments];
    r.MSpanULS = MostNegative(uls.M);
    r.MWallAE = ae.M;
    r.RTopAE = ae.R;
    r.MBaseAE = ae.M[kSegments];
    r.MSpanAE = MostNegative(ae.M);
    RequireFiniteWall(r);
}

void WriteBasementWall(const TInput& in, const TResults& r, TReport& w)
{
    w.AddHeading1("8. Tlak tla i uporabno opterećenje na podrumski zid, HRN EN 1997-1 / 1998-5");
    if (!in.HasBasement) {
        w.AddText("Građevina nema podrum - poglavlje se ne primjenjuje.");
        return;
    }
    // The text says which pressure the wall is designed for.
    if (in.EarthType == epAtRest)
        w.AddText("Podrumski zid pridržan je stropnom pločom na vrhu i upet u temelj; zid se ne pomiče pa je "
                  "mjerodavan tlak mirovanja.");
    else
        w.AddText("Podrumski zid smije se pomaknuti dovoljno za aktivno stanje; mjerodavan je aktivni tlak Ka.");
    w.AddFormula("K0 = 1 - sin {phi}' = 1 - sin ", Num(1, in.phi), "{deg} = ", Num(3, r.K0),
                 ";   Ka = tan{2}(45{deg} - {phi}'/2) = ", Num(3, r.Ka));
    const bool water = in.hw < r.Hb;
    const std::string_view pressure = OptionText(TEarthPressureType(in.EarthType));
    if (water)
        w.AddText("Usvojeno: K = ", Num(3, r.K), " (", pressure, "); {gamma} = ", Num(1, in.gSoil), " kN/m{3}; Hb = ",
                  Num(2, r.Hb), " m; {gamma}sat = ", Num(1, in.gSat), " kN/m{3}.");
    else
        w.AddText("Usvojeno: K = ", Num(3, r.K), " (", pressure, "); {gamma} = ", Num(1, in.gSoil), " kN/m{3}; Hb = ",
                  Num(2, r.Hb), " m.");
    if (water)  // below the water table the soil weighs gamma,sat less the water
        w.AddFormula("eh,G(Hb) = K {dot} ({gamma} {dot} hw + ({gamma}sat - ", Num(0, kGammaWater),
                     ") {dot} (Hb - hw)) = ", Num(3, r.K), " {dot} (", Num(1, in.gSoil), " {dot} ", Num(2, in.hw),
                     " + (", Num(1, in.gSat), " - ", Num(0, kGammaWater), ") {dot} ", Num(2, r.Hb - in.hw), ") = ",
                     Num(2, r.ehG[kSegments]), " kPa;   Eh,G = ", Num(2, r.EhG), " kN/m");
    else
        w.AddFormula("eh,G(Hb) = K {dot} {gamma} {dot} Hb = ", Num(2, r.ehG[kSegments]), " kPa;   Eh,G = ",
                     Num(2, r.EhG), " kN/m");
    if (water)
        w.AddFormula("Podzemna voda od dubine hw = ", Num(2, in.hw), " m:  u(Hb) = ", Num(2, r.uW[kSegments]),
                     " kPa;  Uw = ", Num(2, r.Uw), " kN/m");
    else
        w.AddText("Podzemna voda ispod razine temelja - hidrostatski tlak ne djeluje.");
    w.AddFormula("Uporabno na terenu q = ", Num(2, in.qSurch), " kN/m{2}:  eh,Q = K {dot} q = ", Num(2, r.ehQ[0]),
                 " kPa;  Eh,Q = ", Num(2, r.EhQ), " kN/m");
    w.AddFormula("Potres (krut zid, EN 1998-5 E.9): {Delta}Pd = ag {dot} S {dot} {gamma} {dot} Hb{2} = ", Num(3, r.ag),
                 " {dot} ", Num(2, r.S), " {dot} ", Num(1, in.gSoil), " {dot} ", Num(2, r.Hb), "{2} = ", Num(2, r.dPd),
                 " kN/m  {to}  {Delta}eh = ", Num(2, r.deh), " kPa");
    w.AddText("Utjecaji u traci zida ", Num(1, kStripWidth), " m (sustav: upeto na temelju, zglobno pridržano pločom):");
    w.AddTableRow("Kombinacija;R ploča [kN/m];M temelj [kNm/m];M polje [kNm/m]");
    w.AddTableRow("GSN: ", Num(2, kGammaG), " (G + U) + ", Num(2, kGammaQ), " Q;", Num(2, r.RTopULS), ";",
                  Num(2, r.MBaseULS), ";", Num(2, r.MSpanULS));
    w.AddTableRow("Potres: G + U + ", Num(1, kPsi2Surcharge), " Q + AE;", Num(2, r.RTopAE), ";", Num(2, r.MBaseAE),
                  ";", Num(2, r.MSpanAE));
    w.AddBlank();
    w.AddText("Predznak: pozitivan moment - vlak na strani tla (uz temelj); negativan - vlak na unutarnjem licu "
              "(polje).");
    w.AddFigure("earth", "Slika 7. Tlakovi na podrumski zid i momenti savijanja");
}

}  // namespace kv
