// Chapter 2: permanent actions G, HRN EN 1991-1-1.
//
// Each build-up (roof, intermediate floor, external wall) is the sum of its
// layers, g = d * gamma (tables A.1 - A.12) or a weight given per m2. The roof
// build-up is entered per m2 of slope and turned into a load per m2 of plan.
#include <algorithm>
#include <cmath>
#include <string>

#include "calculate.h"
#include "chapters.h"

namespace kv {

void ComputePermanentLoads(const TInput& in, TResults& r)
{
    for (int k = lsRoof; k <= lsWall; ++k) r.gk[k] = LayerSetTotal(in.Layers[k]);
    r.gkRoofPlan = r.gk[lsRoof] / r.cosAlpha;  // cos alpha >= cos 75 deg, checked on input

    // Layers or widths of absurd magnitude overflow the arithmetic: the run
    // stops with a message rather than print "inf" or "nan".
    for (double x : {r.gk[lsRoof], r.gk[lsFloor], r.gk[lsWall], r.gkRoofPlan, r.gkRoofPlan * in.Spacing,
                     r.gk[lsFloor] * in.Spacing, r.gk[lsWall] * in.hs})
        if (!std::isfinite(x))
            throw TKvError("Stalno opterećenje nije izračunljivo: ulazni podaci (slojevi, razmak okvira, visina etaže) "
                           "izvan su brojčanog opsega.");
}

void WritePermanentLoads(const TInput& in, const TResults& r, TReport& w)
{
    const bool hall = in.BuildType == btHall;
    const double alpha = EffectiveRoofAngle(in);

    w.AddHeading1("2. Stalno opterećenje (G), HRN EN 1991-1-1");
    w.AddText("Vlastite težine slojeva određene su kao g = d {dot} {gamma} (debljina {x} zapreminska težina, "
              "tablice A.1-A.12) ili su zadane izravno po m{2}.");

    int section = 0;
    for (int k = lsRoof; k <= lsWall; ++k) {
        // A hall has no intermediate floor: an empty floor build-up is left
        // out, and the sections after it close up (the wall is 2.2).
        if (k == lsFloor && hall && r.gk[lsFloor] == 0) continue;
        const std::string_view perSlope = k == lsRoof ? " (po m{2} kosine krova)" : "";
        w.AddHeading2("2.", ++section, " ", OptionText(TLayerSetKind(k)), perSlope);

        w.AddTableRow("Sloj;d [m];{gamma} [kN/m{3}];g [kN/m{2}]");
        const TLayerSet& set = in.Layers[k];
        const int count = std::clamp<std::int32_t>(set.Count, 0, kMaxLayers);
        for (int i = 0; i < count; ++i) {
            const TLayer& layer = set.Items[i];
            const TNum g = Num(3, LayerWeight(layer));
            if (layer.d > 0 && layer.gamma > 0)
                w.AddTableRow(TCell{layer.Name}, ";", Num(3, layer.d), ";", Num(2, layer.gamma), ";", g);
            else
                w.AddTableRow(TCell{layer.Name}, ";-;-;", g);
        }
        w.AddTableRow("UKUPNO;;;", Num(3, r.gk[k]));
        w.AddBlank();
    }

    if (alpha > 0)
        w.AddFormula("gk,krov (tlocrt) = gk / cos {alpha} = ", Num(3, r.gk[lsRoof]), " / cos ", Num(1, alpha),
                     "{deg} = ", Num(3, r.gkRoofPlan), " kN/m{2}");

    const TNum e0 = Num(2, in.Spacing);
    w.AddText("Linijsko opterećenje na okvir / gredu (utjecajna širina e0 = ", e0, " m):");
    w.AddFormula("gk,krov {dot} e0 = ", Num(3, r.gkRoofPlan), " {dot} ", e0, " = ", Num(3, r.gkRoofPlan * in.Spacing),
                 " kN/m");
    if (!hall)
        w.AddFormula("gk,strop {dot} e0 = ", Num(3, r.gk[lsFloor]), " {dot} ", e0, " = ",
                     Num(3, r.gk[lsFloor] * in.Spacing), " kN/m");
    w.AddFormula("gk,zid {dot} hs = ", Num(3, r.gk[lsWall]), " {dot} ", Num(2, in.hs), " = ",
                 Num(3, r.gk[lsWall] * in.hs), " kN/m (po m duljine zida, jedna etaža)");
}

}  // namespace kv
