// The limits of the simplified rules the calculation applies, one row per
// limit: where the wind code stops (EN 1991-1-4 1.1(2)), the range of the
// wall table 7.1, when cs cd = 1 may be taken (6.2(1)), the altitude the snow
// code covers (EN 1991-1-3 1.1), and the range of the lateral force method
// and of its period formula (EN 1998-1 4.3.3.2.1(2)a, 4.3.3.2.2(3)).
// A value equal to a limit is inside it, with two exceptions: 6.2(1) allows
// cs cd = 1 only below 100 m and below 4 d, so h = 100 m and h = 4 d are
// outside.
#include "scope.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "chapters.h"

namespace kv {
namespace {

constexpr double kWindMaxHeight = 200;         // buildings the wind code covers, 1.1(2)     [m]
constexpr double kWallTableMaxHd = kWallHd.back(); // last column of table 7.1
constexpr double kCsCdLowHeight = 15;          // cs cd = 1 at any height up to this, 6.2(1)a [m]
constexpr double kCsCdMaxHeight = 100;         // ... and below this when h < 4 d, 6.2(1)b   [m]
constexpr double kCsCdDepthFactor = 4;         // h < 4 d, 6.2(1)b
constexpr double kSnowMaxAltitude = 1500;      // sites the snow code covers, 1.1            [m a.s.l.]
constexpr double kLateralForceTCFactor = 4;    // T1 <= min(4 TC; 2,0 s), 4.3.3.2.1(2)a
constexpr double kLateralForceMaxPeriod = 2.0; //                                            [s]
constexpr double kPeriodFormulaMaxHeight = 40; // T1 = Ct H^(3/4) up to this height, 4.3.3.2.2(3) [m]

// A value past a limit printed with the decimals the report gives it may
// round to the limit itself ("200,00 m > 200 m"); it then gets more decimals
// until the two read differently. The limit keeps no decimals when it had
// none.
constexpr int kMostDecimals = 9;
struct TCompared {
    std::string Value, Limit;
};
TCompared Compared(double value, int decimals, double limit, int limitDecimals)
{
    int d = decimals;
    while (d < kMostDecimals && FormatNum(d, value) == FormatNum(d, limit)) ++d;
    return {FormatNum(d, value), FormatNum(limitDecimals == 0 ? 0 : d, limit)};
}

// What one check looks at: the building, and for a check of each wind
// direction that direction (its d and h/d as chapter 5 prints them).
struct TScopeCase {
    const TInput& In;
    const TResults& R;
    const TWindDir* Dir = nullptr;
};

// A note of pieces, put together in one buffer.
template <class... P> std::string Note(const P&... pieces)
{
    std::string note;
    AppendPieces(note, pieces...);
    return note;
}

std::string DirectionLabel(const TWindDir& dir) { return Note("Smjer {theta} = ", dir.Theta, "{deg}: "); }

double LateralForceMaxPeriod(const TResults& r)
{
    return std::min(kLateralForceTCFactor * r.TC, kLateralForceMaxPeriod);
}

// cs cd = 1 holds for h <= 15 m, or for h < 100 m and h < 4 d.
bool CsCdNotUnity(double h, double d)
{
    return h > kCsCdLowHeight && !(h < kCsCdMaxHeight && h < kCsCdDepthFactor * d);
}

std::string WindHeightNote(const TScopeCase& c)
{
    const TCompared h = Compared(c.R.h, 2, kWindMaxHeight, 0);
    return Note("h = ", h.Value, " m > ", h.Limit, " m: pravila za djelovanje vjetra vrijede za zgrade visine do ",
                h.Limit, " m (HRN EN 1991-1-4, 1.1(2)); djelovanje vjetra potrebno je odrediti posebnim razmatranjem.");
}

std::string WindHdNote(const TScopeCase& c)
{
    const TCompared hd = Compared(c.Dir->hd, 3, kWallTableMaxHd, 0);
    std::string note = DirectionLabel(*c.Dir);
    AppendPieces(note, "h/d = ", hd.Value, " > ", hd.Limit, ": koeficijenti cpe,10 vertikalnih zidova dani su do h/d = ",
                 hd.Limit, " (HRN EN 1991-1-4, 7.2.2, tablica 7.1); uzete su vrijednosti za h/d = ", hd.Limit, ".");
    return note;
}

std::string WindCsCdNote(const TScopeCase& c)
{
    const double h = c.R.h, d = c.Dir->d;
    const TNum low = Num(0, kCsCdLowHeight), high = Num(0, kCsCdMaxHeight), factor = Num(0, kCsCdDepthFactor);
    std::string note = DirectionLabel(*c.Dir);
    if (h >= kCsCdMaxHeight) {
        AppendPieces(note, "h = ", Num(2, h), " m {ge} ", high, " m");
    } else {
        const TCompared above = Compared(h, 2, kCsCdLowHeight, 0);
        AppendPieces(note, "h = ", above.Value, " m > ", above.Limit, " m i h {ge} ", factor, "{dot}d = ",
                     Num(2, kCsCdDepthFactor * d), " m");
    }
    AppendPieces(note, ": cs{dot}cd = 1 smije se uzeti samo za h {le} ", low, " m ili za h < ", high, " m i h < ",
                 factor, "{dot}d (HRN EN 1991-1-4, 6.2(1)); faktor konstrukcije cs{dot}cd potrebno je odrediti "
                 "prema 6.3.");
    return note;
}

std::string SnowAltitudeNote(const TScopeCase& c)
{
    const TCompared a = Compared(c.In.Altitude, 0, kSnowMaxAltitude, 0);
    return Note("A = ", a.Value, " m n.m. > ", a.Limit, " m n.m.: pravila za opterećenje snijegom ne obuhvaćaju "
                "lokacije iznad ", a.Limit, " m n.m. (HRN EN 1991-1-3, 1.1); vrijednost sk potrebno je provjeriti "
                "prema nacionalnom dodatku.");
}

std::string SeismicPeriodNote(const TScopeCase& c)
{
    const TCompared t = Compared(c.R.T1, 3, LateralForceMaxPeriod(c.R), 3);
    return Note("T1 = ", t.Value, " s > min(", Num(0, kLateralForceTCFactor), "{dot}TC; ",
                Num(1, kLateralForceMaxPeriod), " s) = ", t.Limit,
                " s: metoda bočnih sila nije primjenjiva (HRN EN 1998-1, 4.3.3.2.1(2)a); potrebna je modalna analiza "
                "spektrom odziva.");
}

std::string SeismicHeightNote(const TScopeCase& c)
{
    const TCompared h = Compared(c.R.HT1, 2, kPeriodFormulaMaxHeight, 0);
    return Note("H = ", h.Value, " m > ", h.Limit, " m: izraz T1 = Ct {dot} H^(3/4) vrijedi za zgrade visine do ",
                h.Limit, " m (HRN EN 1998-1, 4.3.3.2.2(3)); osnovni period T1 potrebno je odrediti drugim postupkom.");
}

struct TScopeCheck {
    std::string_view Code;
    bool EachWindDirection;  // checked, and noted, once per wind direction
    bool (*Holds)(const TScopeCase&);
    std::string (*Note)(const TScopeCase&);
};

// The checks in the order the notes are printed.
constexpr std::array<TScopeCheck, 6> kScopeChecks{{
    {"wind-height", false, [](const TScopeCase& c) { return c.R.h > kWindMaxHeight; }, WindHeightNote},
    {"wind-hd", true, [](const TScopeCase& c) { return c.Dir->hd > kWallTableMaxHd; }, WindHdNote},
    {"wind-cscd", true, [](const TScopeCase& c) { return CsCdNotUnity(c.R.h, c.Dir->d); }, WindCsCdNote},
    {"snow-altitude", false, [](const TScopeCase& c) { return c.In.Altitude > kSnowMaxAltitude; }, SnowAltitudeNote},
    {"seismic-period", false, [](const TScopeCase& c) { return c.R.T1 > LateralForceMaxPeriod(c.R); },
     SeismicPeriodNote},
    {"seismic-height", false, [](const TScopeCase& c) { return c.R.HT1 > kPeriodFormulaMaxHeight; },
     SeismicHeightNote},
}};

}  // namespace

std::vector<std::string_view> ScopeNoteCodes()
{
    std::vector<std::string_view> codes;
    for (const TScopeCheck& row : kScopeChecks) codes.push_back(row.Code);
    return codes;
}

std::vector<TScopeNote> ScopeNotes(const TInput& in, const TResults& r)
{
    std::vector<TScopeNote> notes;
    auto check = [&](const TScopeCheck& row, const TScopeCase& c, int direction = -1) {
        if (row.Holds(c)) notes.push_back({std::string(row.Code), row.Note(c), direction});
    };
    const int directions = std::clamp(r.nDir, 0, static_cast<int>(r.Wind.size()));
    for (const TScopeCheck& row : kScopeChecks) {
        if (!row.EachWindDirection) {
            check(row, {in, r});
            continue;
        }
        for (int i = 0; i < directions; ++i) check(row, {in, r, &r.Wind[i]}, i);
    }
    return notes;
}

void WriteScopeNotes(const std::vector<TScopeNote>& notes, TReport& w)
{
    if (notes.empty()) return;
    w.AddHeading1("10. Napomene o području primjene");
    for (const TScopeNote& note : notes) w.AddText(note.Text);
}

bool HasScopeNote(const TScopeNotes& notes, std::initializer_list<std::string_view> codes)
{
    for (const TScopeNote& note : notes)
        if (std::find(codes.begin(), codes.end(), note.Code) != codes.end()) return true;
    return false;
}

void WriteScopeWarnings(const TScopeNotes& notes, std::initializer_list<std::string_view> codes, TReport& w,
                        int direction)
{
    for (const TScopeNote& note : notes)
        if (std::find(codes.begin(), codes.end(), note.Code) != codes.end() &&
            (note.Direction < 0 || note.Direction == direction))
            w.AddText("Upozorenje: ", note.Text);
}

}  // namespace kv
