// Chapter 5, section 5.1: basic and peak velocity pressure,
// EN 1991-1-4 4.2 to 4.5, at the reference height ze = max(zmin; h).
#include <algorithm>
#include <cmath>

#include "chapters.h"

namespace kv {
namespace {

constexpr double kRho = 1.25;          // air density [kg/m3]
constexpr double kI = 1.0;             // turbulence factor
constexpr double kZ0II = 0.05;         // roughness length of terrain category II [m]
constexpr double kKr = 0.19;           // terrain factor kr = 0,19 (z0 / z0,II)^0,07, (4.5)
constexpr double kKrExponent = 0.07;
constexpr double kHalf = 0.5;          // q = 1/2 rho v^2
constexpr double kPerKilo = 1000;      // N/m2 in a kN/m2

// Dynamic pressure 1/2 rho v^2 in kN/m2 for v in m/s.
double VelocityPressure(double v) { return kHalf * kRho * v * v / kPerKilo; }

}  // namespace

void ComputePeakPressure(const TInput& in, TResults& r)
{
    const TTerrainOption& terrain = OptionRow(kTerrainCategories, in.Terrain);  // table 4.1
    r.z0 = terrain.z0;
    r.zmin = terrain.zmin;
    r.ze = std::max(r.zmin, r.h);                        // never below zmin, no upper bound
    r.kr = kKr * std::pow(r.z0 / kZ0II, kKrExponent);    // (4.5)
    r.cr = r.kr * std::log(r.ze / r.z0);                 // (4.4)
    r.vb = in.cdir * in.cseason * in.vb0;                // (4.1)
    r.vm = r.cr * in.c0 * r.vb;                          // (4.3)
    r.Iv = kI / (in.c0 * std::log(r.ze / r.z0));         // (4.7)
    r.qb = VelocityPressure(r.vb);                       // (4.10)
    r.qp = (1 + 7 * r.Iv) * VelocityPressure(r.vm);      // (4.8)
}

void WritePeakPressure(const TInput& in, const TResults& r, TReport& w)
{
    w.AddHeading1("5. Djelovanje vjetra (W), HRN EN 1991-1-4");
    w.AddHeading2("5.1 Tlak pri vršnoj brzini");
    w.AddFormula("vb = cdir {dot} cseason {dot} vb,0 = ", Num(2, in.cdir), " {dot} ", Num(2, in.cseason), " {dot} ",
                 Num(1, in.vb0), " = ", Num(2, r.vb), " m/s");
    w.AddFormula("qb = {half} {dot} {rho} {dot} vb{2} = ", Num(1, kHalf), " {dot} ", Num(2, kRho), " {dot} ",
                 Num(2, r.vb), "{2} / ", Num(0, kPerKilo), " = ", Num(3, r.qb), " kN/m{2}");
    w.AddText("Kategorija terena ", OptionRow(kTerrainCategories, in.Terrain).Label, ": z0 = ", Num(3, r.z0),
              " m; zmin = ", Num(0, r.zmin), " m. Referentna visina ze = max(zmin; h) = ", Num(2, r.ze), " m.");
    w.AddFormula("kr = ", Num(2, kKr), " {dot} (z0 / ", Num(2, kZ0II), ")^", Num(2, kKrExponent), " = ", Num(4, r.kr));
    w.AddFormula("cr(ze) = kr {dot} ln(ze / z0) = ", Num(4, r.kr), " {dot} ln(", Num(2, r.ze), " / ", Num(3, r.z0),
                 ") = ", Num(4, r.cr));
    w.AddFormula("vm(ze) = cr {dot} c0 {dot} vb = ", Num(4, r.cr), " {dot} ", Num(2, in.c0), " {dot} ", Num(2, r.vb),
                 " = ", Num(2, r.vm), " m/s");
    w.AddFormula("Iv(ze) = kI / [c0 {dot} ln(ze / z0)] = ", Num(4, r.Iv));
    w.AddFormula("qp(ze) = [1 + 7 {dot} Iv] {dot} {half} {dot} {rho} {dot} vm{2} = ", Num(3, r.qp), " kN/m{2}");
}

}  // namespace kv
