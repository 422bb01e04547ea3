// Chapter 6: thermal actions T, HRN EN 1991-1-5, simplified for the whole
// building.
//
// Outside temperatures of the envelope from the shade air temperatures and
// the solar increment of the surface colour (table 5.2), element temperatures
// of a heated or unheated building (table 5.1), uniform temperature changes
// against the initial temperature T0 (6.1.3) with the lengthening and
// shortening of the building, and the difference through the envelope.
#include <cmath>
#include <string>

#include "calculate.h"
#include "chapters.h"

namespace kv {

void ComputeThermal(const TInput& in, TResults& r)
{
    r.alphaT = OptionRow(kMaterials, in.Material).alphaT;
    r.T3 = OptionRow(kSurfaceColours, in.Surface).T3;
    r.ToutS = in.Tmax + r.T3;
    r.ToutW = in.Tmin;
    if (in.Heated) {
        r.TS = (in.TinS + r.ToutS) / 2;
        r.TW = (in.TinW + r.ToutW) / 2;
        r.dTMS = r.ToutS - in.TinS;
        r.dTMW = r.ToutW - in.TinW;
    } else {  // an unheated element takes the outside temperature
        r.TS = r.ToutS;
        r.TW = r.ToutW;
        r.dTMS = 0;
        r.dTMW = 0;
    }
    r.dTNexp = r.TS - in.T0;
    r.dTNcon = r.TW - in.T0;
    r.dLexp = r.alphaT * r.dTNexp * in.L * 1000;  // [mm]
    r.dLcon = r.alphaT * r.dTNcon * in.L * 1000;  // negative: a shortening

    // Temperatures or a length of absurd magnitude overflow the arithmetic.
    for (double x : {r.ToutS, r.ToutW, r.TS, r.TW, r.dTNexp, r.dTNcon, r.dLexp, r.dLcon, r.dTMS, r.dTMW})
        if (!std::isfinite(x))
            throw TKvError("Temperaturna djelovanja nisu izračunljiva: ulazni podaci (temperature, duljina) izvan su "
                           "brojčanog opsega.");
}

void WriteThermal(const TInput& in, const TResults& r, TReport& w)
{
    w.AddHeading1("6. Temperaturna djelovanja (T), HRN EN 1991-1-5");
    w.AddText("Materijal: ", OptionText(TMaterial(in.Material)), ", {alpha}T = ", Num(1, r.alphaT * 1e6),
              "{dot}10^-6 1/K. Površina: ", OptionText(TSurfaceColour(in.Surface)), ".");
    w.AddFormula("Tmax = ", Num(1, in.Tmax), " {deg}C;  Tmin = ", Num(1, in.Tmin),
                 " {deg}C (karte izotermi, NA);  T0 = ", Num(1, in.T0), " {deg}C");
    w.AddFormula("Ljeto: Tout = Tmax + T3 = ", Num(1, in.Tmax), " + ", Num(0, r.T3), " = ", Num(1, r.ToutS),
                 " {deg}C;   Zima: Tout = Tmin = ", Num(1, r.ToutW), " {deg}C (tablica 5.2)");
    if (in.Heated) {
        w.AddFormula("Tin,ljeto = ", Num(1, in.TinS), " {deg}C;  Tin,zima = ", Num(1, in.TinW),
                     " {deg}C (tablica 5.1)");
        w.AddFormula("T,ljeto = (Tin + Tout)/2 = ", Num(2, r.TS), " {deg}C;   T,zima = ", Num(2, r.TW), " {deg}C");
    } else {
        w.AddText("Negrijana građevina - temperatura elementa jednaka je vanjskoj: T,ljeto = ", Num(1, r.TS),
                  " {deg}C, T,zima = ", Num(1, r.TW), " {deg}C.");
    }
    w.AddFormula("{Delta}TN,exp = T,ljeto - T0 = ", Num(2, r.dTNexp), " K;   {Delta}TN,con = T,zima - T0 = ",
                 Num(2, r.dTNcon), " K");
    w.AddFormula("{Delta}L = {alpha}T {dot} {Delta}T {dot} L:   produljenje = ", Num(1, r.dLexp), " mm;   skraćenje = ",
                 Num(1, r.dLcon), " mm  (L = ", Num(1, in.L), " m)");
    if (in.Heated)
        w.AddFormula("Gradijent kroz krovnu/vanjsku konstrukciju: {Delta}TM,ljeto = ", Num(1, r.dTMS),
                     " K;   {Delta}TM,zima = ", Num(1, r.dTMW), " K");
    // Long concrete and steel buildings need expansion joints or a check of the restraint forces.
    if ((in.Material == mtConcrete && in.L > 50) || (in.Material == mtSteel && in.L > 80))
        w.AddText("Preporuka: duljina građevine je velika - predvidjeti dilatacijske razdjelnice ili obuhvatiti "
                  "prisilne sile proračunom.");
    WritePsiFactors("Faktori kombinacije: ", kPsiThermal, w);
}

}  // namespace kv
