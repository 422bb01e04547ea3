// The results record: every intermediate and final value of one calculation.
//
// A plain value record, reset to all zero at the start of every calculation.
// Units are those the report prints. Count fields say how many array entries
// are in use; entries beyond them stay zero.
#pragma once

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <string>

namespace kv {

inline constexpr int kMaxFloors = 40;
inline constexpr int kWallStations = 101;

// One vertical-wall pressure zone, EN 1991-1-4 7.2.2.
struct TWallZone {
    std::string Zone;  // "A" .. "E"
    double Len = 0;    // extent along the wall in the wind direction; b for D and E [m]
    double cpe = 0;    // cpe,10
    double we = 0;     // qp * cpe [kN/m2]
};

// One roof pressure zone, EN 1991-1-4 7.2.3 - 7.2.5.
struct TRoofZone {
    std::string Zone;   // "F" .. "J"
    std::string Descr;  // position of the zone
    double cpeMin = 0, cpeMax = 0;  // the smaller and larger cpe,10
    double weMin = 0, weMax = 0;    // qp * cpe [kN/m2]
};

// One wind direction.
struct TWindDir {
    std::string Caption;
    std::int32_t Theta = 0;  // 0, 90 or 180 [degrees]
    double b = 0;            // dimension across the wind [m]
    double d = 0;            // dimension along the wind  [m]
    double e = 0;            // min(b; 2h)                [m]
    double hd = 0;           // h/d
    double rhoCorr = 0;      // lack of correlation, 0.85 .. 1.0
    std::int32_t nWall = 0;
    std::int32_t nRoof = 0;
    std::array<TWallZone, 5> WallZones{};
    std::array<TRoofZone, 6> RoofZones{};
    double Aref = 0;  // the face the wind meets: walls, and the roof or gable above the eaves [m2]
    double zF = 0;    // height of the centroid of Aref above the foundation [m]
    double Fw = 0;    // total horizontal force           [kN]
    double Mw = 0;    // overturning moment at foundation [kNm]
    std::array<double, kMaxFloors + 1> FwLevel{};  // per storey level 1..nFloors [kN]
};

// One wind load case on the frame or strip of width e0.
struct TFrameWind {
    std::string Caption;
    double cpi = 0;
    double wD = 0, wE = 0, wRoof1 = 0, wRoof2 = 0;  // net line loads [kN/m]
    double cpeRoof1 = 0, cpeRoof2 = 0;
};

// One storey level of the lateral force method.
struct TLevel {
    double z = 0;      // height above the foundation [m]
    double Wg = 0;     // permanent weight            [kN]
    double psiEQ = 0;  // psiE * Q part               [kN]
    double W = 0;      // Wg + psiEQ                  [kN]
    double F = 0;      // lateral force               [kN]
    double V = 0;      // shear below the level       [kN]
    double M = 0;      // overturning moment          [kNm]
    std::string Caption;
};

using TWallArray = std::array<double, kWallStations>;

struct TResults {
    bool Valid = false;
    // general data
    double he = 0, hTop = 0, h = 0, cosAlpha = 0, A = 0, Perim = 0, Ak = 0, Az = 0;
    // permanent and imposed loads
    std::array<double, 3> gk{};
    double gkRoofPlan = 0, psi0 = 0, psi1 = 0, psi2 = 0, alphaN = 0;
    // snow
    double sk = 0, mu1 = 0, Ce = 0, s = 0, sHalf = 0, se = 0, kEdge = 0, Fs = 0, sFrame = 0;
    double psi0S = 0, psi1S = 0, psi2S = 0;  // combination factors of snow at the site's altitude
    // wind
    double z0 = 0, zmin = 0, ze = 0, kr = 0, cr = 0, vb = 0, vm = 0, Iv = 0, qb = 0, qp = 0;
    std::int32_t nDir = 0;
    std::array<TWindDir, 3> Wind{};
    std::array<TFrameWind, 2> Frame{};
    // thermal actions
    double alphaT = 0, T3 = 0, ToutS = 0, ToutW = 0, TS = 0, TW = 0, dTNexp = 0, dTNcon = 0,
           dLexp = 0, dLcon = 0, dTMS = 0, dTMW = 0;
    // seismic action
    double gammaI = 0, ag = 0, S = 0, TB = 0, TC = 0, TD = 0, T1 = 0, CtSeis = 0, Sd = 0,
           lambda = 0, W = 0, Fb = 0, HT1 = 0, phiRoof = 0, phi = 0;
    std::int32_t nLevels = 0;
    std::array<TLevel, kMaxFloors> Levels{};
    // basement wall
    double K0 = 0, Ka = 0, K = 0, Hb = 0, dPd = 0, deh = 0;
    TWallArray zWall{}, ehG{}, uW{}, ehQ{}, ehAE{}, MWallULS{}, MWallAE{};
    double EhG = 0, Uw = 0, EhQ = 0, RTopULS = 0, MBaseULS = 0, MSpanULS = 0, RTopAE = 0,
           MBaseAE = 0, MSpanAE = 0;
    // combinations
    double qRoofULS = 0, qRoofUplift = 0, qFloorULS = 0, qFloorChar = 0, qRoofChar = 0;
    // characteristic totals on the foundations and the governing design load [kN]
    double Gk = 0, Qk = 0, Sk = 0, NEd = 0;
};

// --- Field visitors --------------------------------------------------------
// Each calls v(name, field) for every field in storage order; writers of the
// record (the JSON output, the tests) walk it through these, so a field added
// to a record is added here once.

template <class V> void VisitFields(const TWallZone& z, V&& v)
{
    v("Zone", z.Zone); v("Len", z.Len); v("cpe", z.cpe); v("we", z.we);
}

template <class V> void VisitFields(const TRoofZone& z, V&& v)
{
    v("Zone", z.Zone); v("Descr", z.Descr);
    v("cpeMin", z.cpeMin); v("cpeMax", z.cpeMax); v("weMin", z.weMin); v("weMax", z.weMax);
}

template <class V> void VisitFields(const TWindDir& w, V&& v)
{
    v("Caption", w.Caption); v("Theta", w.Theta); v("b", w.b); v("d", w.d); v("e", w.e);
    v("hd", w.hd); v("rhoCorr", w.rhoCorr); v("nWall", w.nWall); v("nRoof", w.nRoof);
    v("WallZones", w.WallZones); v("RoofZones", w.RoofZones);
    v("Aref", w.Aref); v("zF", w.zF); v("Fw", w.Fw); v("Mw", w.Mw); v("FwLevel", w.FwLevel);
}

template <class V> void VisitFields(const TFrameWind& f, V&& v)
{
    v("Caption", f.Caption); v("cpi", f.cpi); v("wD", f.wD); v("wE", f.wE);
    v("wRoof1", f.wRoof1); v("wRoof2", f.wRoof2); v("cpeRoof1", f.cpeRoof1); v("cpeRoof2", f.cpeRoof2);
}

template <class V> void VisitFields(const TLevel& l, V&& v)
{
    v("z", l.z); v("Wg", l.Wg); v("psiEQ", l.psiEQ); v("W", l.W); v("F", l.F); v("V", l.V);
    v("M", l.M); v("Caption", l.Caption);
}

template <class V> void VisitFields(const TResults& r, V&& v)
{
    v("Valid", r.Valid);
    v("he", r.he); v("hTop", r.hTop); v("h", r.h); v("cosAlpha", r.cosAlpha); v("A", r.A);
    v("Perim", r.Perim); v("Ak", r.Ak); v("Az", r.Az);
    v("gk", r.gk); v("gkRoofPlan", r.gkRoofPlan); v("psi0", r.psi0); v("psi1", r.psi1);
    v("psi2", r.psi2); v("alphaN", r.alphaN);
    v("sk", r.sk); v("mu1", r.mu1); v("Ce", r.Ce); v("s", r.s); v("sHalf", r.sHalf); v("se", r.se);
    v("kEdge", r.kEdge); v("Fs", r.Fs); v("sFrame", r.sFrame);
    v("psi0S", r.psi0S); v("psi1S", r.psi1S); v("psi2S", r.psi2S);
    v("z0", r.z0); v("zmin", r.zmin); v("ze", r.ze); v("kr", r.kr); v("cr", r.cr); v("vb", r.vb);
    v("vm", r.vm); v("Iv", r.Iv); v("qb", r.qb); v("qp", r.qp);
    v("nDir", r.nDir); v("Wind", r.Wind); v("Frame", r.Frame);
    v("alphaT", r.alphaT); v("T3", r.T3); v("ToutS", r.ToutS); v("ToutW", r.ToutW); v("TS", r.TS);
    v("TW", r.TW); v("dTNexp", r.dTNexp); v("dTNcon", r.dTNcon); v("dLexp", r.dLexp);
    v("dLcon", r.dLcon); v("dTMS", r.dTMS); v("dTMW", r.dTMW);
    v("gammaI", r.gammaI); v("ag", r.ag); v("S", r.S); v("TB", r.TB); v("TC", r.TC); v("TD", r.TD);
    v("T1", r.T1); v("CtSeis", r.CtSeis); v("Sd", r.Sd); v("lambda", r.lambda); v("W", r.W);
    v("Fb", r.Fb); v("HT1", r.HT1); v("phiRoof", r.phiRoof); v("phi", r.phi);
    v("nLevels", r.nLevels); v("Levels", r.Levels);
    v("K0", r.K0); v("Ka", r.Ka); v("K", r.K); v("Hb", r.Hb); v("dPd", r.dPd); v("deh", r.deh);
    v("zWall", r.zWall); v("ehG", r.ehG); v("uW", r.uW); v("ehQ", r.ehQ); v("ehAE", r.ehAE);
    v("MWallULS", r.MWallULS); v("MWallAE", r.MWallAE);
    v("EhG", r.EhG); v("Uw", r.Uw); v("EhQ", r.EhQ); v("RTopULS", r.RTopULS);
    v("MBaseULS", r.MBaseULS); v("MSpanULS", r.MSpanULS); v("RTopAE", r.RTopAE);
    v("MBaseAE", r.MBaseAE); v("MSpanAE", r.MSpanAE);
    v("qRoofULS", r.qRoofULS); v("qRoofUplift", r.qRoofUplift); v("qFloorULS", r.qFloorULS);
    v("qFloorChar", r.qFloorChar); v("qRoofChar", r.qRoofChar);
    v("Gk", r.Gk); v("Qk", r.Qk); v("Sk", r.Sk); v("NEd", r.NEd);
}

// True when every number of a record, its sub-records and arrays included,
// is finite.
namespace detail {
struct TFiniteCheck {
    // A number is finite when its exponent bits are not all set: adding one
    // to the exponent carries into the sign bit only then. Integer steps
    // without a compare or a branch: nearly every record is finite.
    static constexpr std::uint64_t kExponent = 0x7FF0000000000000, kOne = 0x0010000000000000;
    static std::uint64_t Carry(double x) { return (std::bit_cast<std::uint64_t>(x) & kExponent) + kOne; }
    std::uint64_t Carries = 0;
    bool Finite() const { return (Carries >> 63) == 0; }

    void operator()(const char*, double x) { Carries |= Carry(x); }
    void operator()(const char*, std::int32_t) {}
    void operator()(const char*, bool) {}
    void operator()(const char*, const std::string&) {}
    // Four independent lanes, which the compiler turns into vector steps.
    template <std::size_t N> void operator()(const char*, const std::array<double, N>& xs)
    {
        std::uint64_t lanes[4] = {};
        std::size_t i = 0;
        for (; i + 4 <= N; i += 4)
            for (std::size_t k = 0; k < 4; ++k) lanes[k] |= Carry(xs[i + k]);
        for (; i < N; ++i) lanes[0] |= Carry(xs[i]);
        Carries |= lanes[0] | lanes[1] | lanes[2] | lanes[3];
    }
    template <class T, std::size_t N> void operator()(const char* name, const std::array<T, N>& items)
    {
        for (const T& item : items) (*this)(name, item);
    }
    template <class R> void operator()(const char*, const R& record) { VisitFields(record, *this); }
};

// The bits of every field in storage order, texts with their length.
struct TFieldBits {
    std::string Bits;
    template <class T> void Raw(const T& x) { Bits.append(reinterpret_cast<const char*>(&x), sizeof x); }
    void operator()(const char*, double x) { Raw(x); }
    void operator()(const char*, std::int32_t x) { Raw(x); }
    void operator()(const char*, bool x) { Raw(x); }
    void operator()(const char*, const std::string& s)
    {
        Raw(s.size());
        Bits += s;
    }
    template <class T, std::size_t N> void operator()(const char* name, const std::array<T, N>& items)
    {
        for (const T& item : items) (*this)(name, item);
    }
    template <class R> void operator()(const char*, const R& record) { VisitFields(record, *this); }
};
}  // namespace detail

template <class R> bool AllFinite(const R& record)
{
    detail::TFiniteCheck check;
    check("", record);
    return check.Finite();
}

// True when two records hold the same bits in every field (a NaN equals the
// same NaN, 0 and -0 differ).
template <class R> bool SameBits(const R& a, const R& b)
{
    detail::TFieldBits x, y;
    x("", a);
    y("", b);
    return x.Bits == y.Bits;
}

}  // namespace kv
