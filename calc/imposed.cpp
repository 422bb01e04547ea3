// Chapter 3: imposed loads Q, HRN EN 1991-1-1.
//
// Floors: the category of table 6.1 with qk of table 6.2, plus the allowance
// for movable partitions of 6.3.1.2(8); combination factors psi of
// HRN EN 1990 table A1.1; reduction alpha_n for columns and walls carrying
// several storeys, 6.3.1.2(11). Roofs: category H or I of table 6.9.
#include <cmath>
#include <string>

#include "error.h"
#include "chapters.h"

namespace kv {

void ComputeImposedLoads(const TInput& in, TResults& r)
{
    const TFloorCategoryOption& category = OptionRow(kFloorCategories, in.FloorCat);
    r.psi0 = category.psi0;
    r.psi1 = category.psi1;
    r.psi2 = category.psi2;

    // alpha_n = [2 + (n - 2) psi0] / n for n > 2 storeys of categories A to D
    const int n = in.nFloors;
    // Any value that is not A to D stands for category E, as its factors do.
    const bool categoryE = !(in.FloorCat >= fcA && in.FloorCat <= fcD);
    r.alphaN = (in.BuildType == btHall || n < 3 || categoryE) ? 1.0 : (2 + (n - 2) * r.psi0) / n;

    // Loads of absurd magnitude overflow the total or the line load.
    const double qkTotal = in.qkFloor + in.qPart;
    if (!std::isfinite(qkTotal) || !std::isfinite(qkTotal * in.Spacing))
        throw TKvError("Uporabno opterećenje nije izračunljivo: ulazni podaci (qk, pregradni zidovi, razmak okvira) "
                       "izvan su brojčanog opsega.");
}

void WriteImposedLoads(const TInput& in, const TResults& r, TReport& w)
{
    w.AddHeading1("3. Uporabno opterećenje (Q), HRN EN 1991-1-1");

    if (in.BuildType == btHall) {
        w.AddText("Hala bez međukatnih konstrukcija - uporabno opterećenje poda prenosi se izravno na tlo.");
    } else {
        const double qkTotal = in.qkFloor + in.qPart;  // qk,uk: floor load with the partition allowance
        w.AddText("Kategorija površina: ", OptionText(TFloorCategory(in.FloorCat)), " (tablica 6.1, 6.2).");
        w.AddFormula("qk = ", Num(2, in.qkFloor), " kN/m{2};   pregradni zidovi qk,pr = ", Num(2, in.qPart),
                     " kN/m{2} (6.3.1.2)");
        w.AddFormula("qk,uk = ", Num(2, qkTotal), " kN/m{2};   qk,uk {dot} e0 = ", Num(3, qkTotal * in.Spacing),
                     " kN/m");
        w.AddText("Faktori kombinacije (HRN EN 1990, tablica A1.1): {psi}0 = ", Num(1, r.psi0), ";  {psi}1 = ",
                  Num(1, r.psi1), ";  {psi}2 = ", Num(1, r.psi2), ".");
        if (r.alphaN < 1)
            w.AddFormula("Redukcija za stupove/zidove (6.3.1.2(11)): {alpha}n = [2 + (n - 2) {dot} {psi}0] / n = ",
                         Num(3, r.alphaN));
    }

    w.AddText("Krov: ", OptionText(TRoofCategory(in.RoofCat)), ".");
    if (in.RoofCat == rcH) {
        w.AddFormula("qk,krov = ", Num(2, in.qkRoof), " kN/m{2};   Qk = ", Num(2, in.QRoofPt), " kN (tablica 6.10)");
        w.AddText("Uporabno opterećenje krova kategorije H ne kombinira se istodobno sa snijegom ni vjetrom "
                  "(3.3.2(1)).");
    }
    // A category-I roof carries the imposed load of the floor category.
}

}  // namespace kv
