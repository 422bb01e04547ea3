// Chapter 4: snow loads S, HRN EN 1991-1-3.
//
// Ground snow load sk from the national map or from the regional formulas of
// Annex C, shape coefficient mu1 of table 5.2, roof load s = mu1 Ce Ct sk
// (5.3.3) with the drifted arrangements of a duopitch roof (figure 5.3),
// snow overhanging the eaves (6.3) and the force on snow guards (6.4).
#include <algorithm>
#include <cmath>
#include <string>

#include "calculate.h"
#include "chapters.h"

namespace kv {
namespace {

constexpr double kGammaSnow = 3.0;  // unit weight of snow for 6.3 and 6.4 [kN/m3]
constexpr double kMu1Low = 0.8;     // mu1 up to 30 degrees, table 5.2
constexpr double kMu1FromAngle = 30, kMu1ToAngle = 60;  // mu1 falls linearly between these [degrees]

bool IsDuopitch(const TInput& in) { return RoofShape(in) == rtDuopitch; }

// Width of the slope in plan that a snow guard holds back [m].
double SlopeWidth(const TInput& in) { return IsDuopitch(in) ? in.B / 2 : in.B; }

bool IsRegion(std::int32_t mode)
{
    return mode == smMediterranean || mode == smAlpine || mode == smCentralEast;
}

// sk = (a Z + b) [1 + (A / A0)^2] of Annex C for the region of the input,
// before a negative value is replaced by 0.
double RegionFormula(const TInput& in)
{
    const TSnowModeOption& region = kSnowModes[in.SnowMode];
    const double altitude = in.Altitude / region.A0;
    return (region.a * in.ZoneZ + region.b) * (1 + altitude * altitude);
}

}  // namespace

void ComputeSnow(const TInput& in, TResults& r)
{
    const double alpha = EffectiveRoofAngle(in);

    // Ground snow load: the map value, or sk = (a Z + b) [1 + (A / A0)^2] of Annex C.
    // Any mode that is not one of the three regions is the map value.
    r.sk = IsRegion(in.SnowMode) ? RegionFormula(in) : in.skManual;
    if (!(r.sk > 0)) r.sk = 0;

    // Shape coefficient, table 5.2.
    if (alpha <= kMu1FromAngle)
        r.mu1 = kMu1Low;
    else if (alpha < kMu1ToAngle)
        r.mu1 = kMu1Low * (kMu1ToAngle - alpha) / (kMu1ToAngle - kMu1FromAngle);
    else
        r.mu1 = 0;

    r.Ce = OptionRow(kExposures, in.CeIdx).Ce;
    r.s = r.mu1 * r.Ce * in.Ct * r.sk;
    r.sHalf = 0.5 * r.s;
    r.sFrame = r.s * in.Spacing;

    // Snow overhanging the edge, 6.3: se = k s^2 / gamma, k = 3/d limited to d gamma.
    if (r.s > 0) {
        const double d = r.s / kGammaSnow;  // depth of the snow layer [m]
        r.kEdge = std::min(3 / d, d * kGammaSnow);
        r.se = r.s * r.s * r.kEdge / kGammaSnow;
    }

    // Force on snow guards, 6.4: Fs = s b sin alpha.
    r.Fs = r.s * SlopeWidth(in) * std::sin(Radians(alpha));

    // Combination factors of the site, EN 1990 table A1.1.
    const TPsiFactors& psi = SnowPsi(in.Altitude);
    r.psi0S = psi.psi0;
    r.psi1S = psi.psi1;
    r.psi2S = psi.psi2;

    // Input of absurd magnitude (a zone number of 1e200, Ct of 1e300)
    // overflows the arithmetic: the run stops with a message rather than
    // print "inf" or "nan".
    for (double x : {r.sk, r.s, r.sHalf, r.sFrame, r.kEdge, r.se, r.Fs})
        if (!std::isfinite(x))
            throw TKvError("Opterećenje snijegom nije izračunljivo: ulazni podaci (sk, Z, nadmorska visina, Ct, "
                           "širina, razmak okvira) izvan su brojčanog opsega.");
}

void WriteSnow(const TInput& in, const TResults& r, const TScopeNotes& notes, TReport& w)
{
    const double alpha = EffectiveRoofAngle(in);
    const std::string Z = FormatNumTrimmed(2, in.ZoneZ);
    const TNum A = Num(0, in.Altitude);
    const TNum s = Num(3, r.s);

    w.AddHeading1("4. Opterećenje snijegom (S), HRN EN 1991-1-3");
    if (IsRegion(in.SnowMode)) {
        // sk = (a Z + b) [1 + (A/A0)^2] with the region's coefficients.
        const TSnowModeOption& region = kSnowModes[in.SnowMode];
        const TNum a = Num(3, region.a), b = Num(3, std::fabs(region.b)), A0 = Num(0, region.A0);
        const std::string_view sign = region.b < 0 ? " - " : " + ";
        // A negative value of the formula is shown before the zero that replaces it.
        const double formula = RegionFormula(in);
        std::string value;
        if (formula < 0) AppendPieces(value, "max(0; ", Num(3, formula), ") = ");
        AppendPieces(value, Num(3, r.sk));
        if (in.SnowMode == smMediterranean)
            w.AddFormula("sk = (", a, " {dot} Z", sign, b, ") {dot} [1 + (A/", A0, "){2}] = (", a, " {dot} ", Z, sign,
                         b, ") {dot} [1 + (", A, "/", A0, "){2}] = ", value, " kN/m{2}");
        else
            w.AddFormula("sk = (", a, " {dot} Z", sign, b, ") {dot} [1 + (A/", A0, "){2}] = ", value,
                         " kN/m{2}  (Z = ", Z, ", A = ", A, " m)");
    } else {
        w.AddFormula("sk = ", Num(3, r.sk), " kN/m{2}  (očitano s karte snijega HRN EN 1991-1-3/NA za A = ", A,
                     " m n.m.)");
    }
    WriteScopeWarnings(notes, {"snow-altitude"}, w);

    w.AddText("Koeficijent izloženosti: ", TTypedNumbers{OptionText(TExposure(in.CeIdx))}, "; toplinski koeficijent Ct = ",
              Num(2, in.Ct), ".");
    const TNum low = Num(1, kMu1Low), from = Num(0, kMu1FromAngle), to = Num(0, kMu1ToAngle);
    const TNum mu1 = Num(3, r.mu1);
    if (alpha <= kMu1FromAngle)
        w.AddFormula("0{deg} {le} {alpha} {le} ", from, "{deg}  {to}  {mu}1 = ", low, " = ", mu1, "   (tablica 5.2)");
    else if (alpha < kMu1ToAngle)
        w.AddFormula(from, "{deg} < {alpha} < ", to, "{deg}  {to}  {mu}1 = ", low, " {dot} (", to, " - {alpha}) / ",
                     Num(0, kMu1ToAngle - kMu1FromAngle), " = ", mu1, "   (tablica 5.2)");
    else
        w.AddFormula("{alpha} {ge} ", to, "{deg}  {to}  {mu}1 = 0 = ", mu1, "   (tablica 5.2)");
    w.AddFormula("s = {mu}1 {dot} Ce {dot} Ct {dot} sk = ", Num(3, r.mu1), " {dot} ", Num(2, r.Ce), " {dot} ",
                 Num(2, in.Ct), " {dot} ", Num(3, r.sk), " = ", s, " kN/m{2}");

    if (IsDuopitch(in)) {
        const TNum half = Num(3, r.sHalf);
        w.AddText("Dvostrešni krov - promatraju se tri rasporeda (slika 5.3):");
        w.AddTableRow("Slučaj;Lijeva ploha [kN/m{2}];Desna ploha [kN/m{2}]");
        w.AddTableRow("(i) jednoliko;", s, ";", s);
        w.AddTableRow("(ii) nanos;", half, ";", s);
        w.AddTableRow("(iii) nanos;", s, ";", half);
        w.AddBlank();
    }

    w.AddFormula("Linijsko opterećenje: s {dot} e0 = ", s, " {dot} ", Num(2, in.Spacing), " = ", Num(3, r.sFrame),
                 " kN/m (tlocrtna projekcija)");

    if (in.SnowEdge && r.s > 0) {
        const TNum k = Num(3, r.kEdge);
        w.AddText("Snijeg koji visi preko ruba krova (6.3), {gamma}s = ", Num(1, kGammaSnow), " kN/m{3}:");
        w.AddFormula("d = s / {gamma}s = ", Num(3, r.s / kGammaSnow), " m;   k = 3/d {le} d {dot} {gamma}s  {to}  k = ",
                     k);
        w.AddFormula("se = k {dot} s{2} / {gamma}s = ", k, " {dot} ", s, "{2} / ", Num(0, kGammaSnow), " = ", Num(3, r.se), " kN/m");
    }

    if (in.SnowGuard && alpha > 0) {
        const double b = SlopeWidth(in);
        w.AddText("Sila na snjegobrane (6.4):");
        w.AddFormula("Fs = s {dot} b {dot} sin {alpha} = ", s, " {dot} ", Num(2, b), " {dot} sin ", Num(1, alpha),
                     "{deg} = ", Num(3, r.Fs), " kN/m");
    }

    std::string lead;
    AssignPieces(lead, "Faktori kombinacije (A ", std::string_view(in.Altitude > kSnowHighAltitude ? ">" : "{le}"), " ",
                 Num(0, kSnowHighAltitude), " m): ");
    WritePsiFactors(lead, SnowPsi(in.Altitude), w);
    w.AddFigure("snow", "Slika 2. Raspodjela opterećenja snijegom na krovu");
}

}  // namespace kv
