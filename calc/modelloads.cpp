// Load cases, combinations and storey table for the structural model,
// appendices C and D of the report.
#include "calc/modelloads.h"

#include <algorithm>
#include <array>
#include <functional>
#include <set>

#include "calc/chapters.h"

namespace kv {
namespace {

constexpr double kGravity = 9.81;  // W [kN] / g [m/s2] = m [t]

constexpr std::array<std::string_view, 4> kCaseKinds{"stalno", "promjenjivo", "izvanredno", "potresno"};

template <class... P> std::string Text(const P&... pieces)
{
    std::string text;
    AppendPieces(text, pieces...);
    return text;
}

// --- Load cases -------------------------------------------------------------

// The direction of a wind direction's force in the model's axes: theta = 0
// blows onto the long side (+y), 180 onto its other side (-y), 90 onto the
// gable (+x).
void AlongWind(const TWindDir& dir, double force, TCaseLevel& level)
{
    if (dir.Theta == 90)
        level.Fx = force;
    else
        level.Fy = dir.Theta == 180 ? -force : force;
}

std::string Signed(int sign) { return sign > 0 ? "+e" : "-e"; }

struct TCaseIndex {
    int G = -1, Q = -1, QH = -1, S = -1, S2 = -1, Tplus = -1, Tminus = -1;
    std::vector<int> W;             // per direction: +e, -e
    std::array<int, 4> E{-1, -1, -1, -1};  // Ex+e, Ex-e, Ey+e, Ey-e
};

TCaseIndex AddLoadCases(const TInput& in, const TResults& r, TModelLoads& m)
{
    TCaseIndex at;
    const int n = r.nLevels;
    const bool hall = in.BuildType == btHall;
    auto add = [&](TLoadCase c) {
        m.Cases.push_back(std::move(c));
        return static_cast<int>(m.Cases.size()) - 1;
    };
    auto perLevel = [&] { return std::vector<TCaseLevel>(static_cast<std::size_t>(n) + 1); };

    // G: the permanent weights of the levels; at the base the lower half of
    // the ground storey's walls and the slab over a basement.
    TLoadCase g{"G", "Vlastita težina i stalno opterećenje", ckPermanent, "", perLevel()};
    g.Levels[0].Fz = r.gk[2] * r.Perim * in.hs / 2 + (in.HasBasement ? r.gk[1] * r.A : 0.0);
    for (int j = 1; j <= n; ++j) g.Levels[j].Fz = r.Levels[j - 1].Wg;
    g.Holds = Text("Wg po razinama, na temelju donja polovina zidova prizemlja",
                   std::string_view(in.HasBasement ? " i ploča nad podrumom" : ""), ", ukupno Gk = ", Num(1, r.Gk),
                   " kN");
    at.G = add(std::move(g));

    // Q: the imposed floor load of each level, as the seismic masses take it
    // (an accessible roof with the floor's qk, an attic under a pitched roof
    // with its partitions), and the slab over a basement; not reduced by alphaN.
    const bool accessibleRoof = in.RoofCat != rcH;
    if (!hall || accessibleRoof) {
        TLoadCase q{"Q", "Uporabno opterećenje katova", ckVariable, "", perLevel()};
        const double floor = (in.qkFloor + in.qPart) * r.A;
        if (in.HasBasement && !hall) q.Levels[0].Fz = floor;
        for (int j = 1; j < n; ++j) q.Levels[j].Fz = floor;
        q.Levels[n].Fz = accessibleRoof ? in.qkFloor * r.A : 0.0;
        if (in.RoofType != rtFlat && !hall) q.Levels[n].Fz += in.qPart * r.A;
        q.Holds = Text("(qk + qk,pr) {dot} Ap = ", Num(1, floor), " kN po katu", 
                       std::string_view(in.HasBasement && !hall ? " i na ploči nad podrumom" : ""),
                       std::string_view(accessibleRoof ? ", pristupačan krov qk {dot} A" : ""),
                       ", bez redukcije {alpha}n (u pogl. 9 Qk = ", Num(1, r.Qk), " kN)");
        at.Q = add(std::move(q));
    }
    if (in.RoofCat == rcH) {
        TLoadCase qh{"QH", "Uporabno opterećenje krova (kategorija H)", ckVariable, "", perLevel()};
        qh.Levels[n].Fz = in.qkRoof * r.A;
        qh.Holds = Text("qk = ", Num(2, in.qkRoof), " kN/m{2} na tlocrt krova, ne djeluje zajedno sa snijegom i "
                        "vjetrom");
        at.QH = add(std::move(qh));
    }

    // S: the uniform snow and, on a duopitch roof, the drifted arrangement.
    TLoadCase s{"S", "Snijeg - jednoliko", ckVariable, "", perLevel()};
    s.Levels[n].Fz = r.s * r.A;
    s.Holds = Text("s = ", Num(3, r.s), " kN/m{2} na tlocrt krova, ukupno Sk = ", Num(1, r.Sk), " kN");
    at.S = add(std::move(s));
    if (RoofShape(in) == rtDuopitch) {
        TLoadCase s2{"S2", "Snijeg - nanos", ckVariable, "", perLevel()};
        s2.Levels[n].Fz = (r.s + r.sHalf) / 2 * r.A;
        s2.Holds = Text("jedna ploha ", Num(3, r.s), ", druga ", Num(3, r.sHalf),
                        " kN/m{2} (rasporedi (ii) i (iii), obje strane)");
        at.S2 = add(std::move(s2));
    }

    // W: the storey forces of each direction with the torsion of e = +-b/10,
    // the base taking the lower half of the ground storey's walls.
    for (int i = 0; i < r.nDir; ++i) {
        const TWindDir& dir = r.Wind[i];
        const double e = kWindEccentricity * dir.b;
        for (int sign : {1, -1}) {
            TLoadCase w{Text("W", dir.Theta, Signed(sign)), Text("Vjetar {theta} = ", dir.Theta, "{deg}, ", Signed(sign)),
                        ckVariable, "", perLevel()};
            double above = 0;
            for (int j = 1; j <= n; ++j) {
                AlongWind(dir, dir.FwLevel[j], w.Levels[j]);
                w.Levels[j].Mz = sign * dir.FwLevel[j] * e;
                above += dir.FwLevel[j];
            }
            AlongWind(dir, dir.Fw - above, w.Levels[0]);
            w.Levels[0].Mz = sign * (dir.Fw - above) * e;
            w.Holds = Text("Fw = ", Num(2, dir.Fw), " kN u smjeru ", std::string_view(dir.Theta == 90 ? "+x" : dir.Theta == 180 ? "-y" : "+y"),
                           ", e = ", std::string_view(sign > 0 ? "+" : "-"), "b/10 = ", Num(2, sign * e), " m");
            at.W.push_back(add(std::move(w)));
        }
    }
    // W1, W2: the net line loads of one frame.
    for (const TFrameWind& f : r.Frame) {
        TLoadCase w{&f == &r.Frame[0] ? "W1" : "W2", f.Caption, ckVariable, "", {}, false};
        w.Holds = Text("okvir e0 = ", Num(2, in.Spacing), " m: zid D ", Num(3, f.wD), ", zid E ", Num(3, f.wE),
                       ", krov ", Num(3, f.wRoof1), " / ", Num(3, f.wRoof2), " kN/m, umjesto W0 u ravninskom modelu");
        add(std::move(w));
    }

    // T: the uniform temperature components.
    at.Tplus = add({"T+", "Jednolika temperatura - širenje", ckVariable,
                    Text("{Delta}TN,exp = ", Num(1, r.dTNexp), " K"), {}});
    at.Tminus = add({"T-", "Jednolika temperatura - skupljanje", ckVariable,
                     Text("{Delta}TN,con = ", Num(1, r.dTNcon), " K"), {}});

    // E: the lateral forces in x and y with the accidental eccentricity.
    for (int axis = 0; axis < 2; ++axis) {
        const double e = axis == 0 ? m.eEx : m.eEy;
        for (int sign : {1, -1}) {
            TLoadCase c{Text("E", std::string_view(axis == 0 ? "x" : "y"), Signed(sign)),
                        Text("Potres u smjeru ", std::string_view(axis == 0 ? "x" : "y"), ", ", Signed(sign)), ckSeismic,
                        "", perLevel()};
            for (int j = 1; j <= n; ++j) {
                const double F = r.Levels[j - 1].F;
                (axis == 0 ? c.Levels[j].Fx : c.Levels[j].Fy) = F;
                c.Levels[j].Mz = sign * F * e;
            }
            c.Holds = Text("Fi po razinama, Fb = ", Num(2, r.Fb), " kN, e = ", std::string_view(sign > 0 ? "+" : "-"),
                           Num(2, kAccidentalEccentricity), std::string_view(axis == 0 ? "B" : "L"), " = ",
                           Num(2, sign * e), " m");
            at.E[static_cast<std::size_t>(axis * 2 + (sign > 0 ? 0 : 1))] = add(std::move(c));
        }
    }
    return at;
}

// --- Combinations -------------------------------------------------------------

// A variable action of the combinations: its cases are alternatives, one at
// a time. Imposed load on a roof of category H is not combined with snow
// or wind (EN 1991-1-1 3.3.2(1)).
struct TAction {
    std::vector<int> Cases;
    TPsiFactors Psi;
    bool RoofH = false, Climatic = false;
};

bool Together(const TAction& a, const TAction& b) { return !((a.RoofH && b.Climatic) || (a.Climatic && b.RoofH)); }

class TCombinationBuilder {
public:
    TCombinationBuilder(TModelLoads& m, std::vector<TAction> actions, int g)
        : M(m), Actions(std::move(actions)), G(g) {}

    // Every variable action leading in turn (each of its cases), the others
    // accompanying with one case at a time; combinations that come out
    // alike are kept once. An action whose leading factor is 0 (psi1 of a
    // roof of category H) leads none.
    void Leading(std::string_view kind, std::string_view prefix, double gamma, double (*lead)(const TPsiFactors&),
                 double (*accompanying)(const TPsiFactors&))
    {
        Start(kind, prefix);
        for (std::size_t a = 0; a < Actions.size(); ++a)
            for (int c : Actions[a].Cases) {
                if (lead(Actions[a].Psi) == 0) continue;
                std::vector<double> f(M.Cases.size(), 0.0);
                f[static_cast<std::size_t>(G)] = gamma;
                f[static_cast<std::size_t>(c)] = lead(Actions[a].Psi);
                Accompany(f, a, 0, accompanying, M.Cases[static_cast<std::size_t>(c)].Code);
            }
    }

    // All variable actions accompanying (no leading one).
    void Accompanying(std::string_view kind, std::string_view prefix, double gamma,
                      double (*accompanying)(const TPsiFactors&))
    {
        Start(kind, prefix);
        std::vector<double> f(M.Cases.size(), 0.0);
        f[static_cast<std::size_t>(G)] = gamma;
        Accompany(f, Actions.size(), 0, accompanying, "");
    }

    // One combination of its own.
    void Add(std::vector<double> f, std::string leading)
    {
        if (!Seen.insert(f).second) return;
        M.Combinations.push_back({Text(Prefix, "-", ++Number), Kind, std::move(leading), std::move(f), {}});
    }
    void Start(std::string_view kind, std::string_view prefix)
    {
        Kind = kind;
        Prefix = prefix;
        Number = 0;
        Seen.clear();
    }

private:
    void Accompany(std::vector<double>& f, std::size_t leading, std::size_t next,
                   double (*accompanying)(const TPsiFactors&), const std::string& leadCode)
    {
        if (next == Actions.size()) {
            Add(f, leadCode);
            return;
        }
        const TAction& a = Actions[next];
        const double factor = accompanying(a.Psi);
        if (next == leading || factor == 0 || (leading < Actions.size() && !Together(Actions[leading], a))) {
            Accompany(f, leading, next + 1, accompanying, leadCode);
            return;
        }
        for (int c : a.Cases) {
            f[static_cast<std::size_t>(c)] = factor;
            Accompany(f, leading, next + 1, accompanying, leadCode);
            f[static_cast<std::size_t>(c)] = 0;
        }
    }

    TModelLoads& M;
    std::vector<TAction> Actions;
    int G;
    std::string Kind, Prefix;
    int Number = 0;
    std::set<std::vector<double>> Seen;
};

double UlsLead(const TPsiFactors&) { return kGammaQ; }
double UlsAccompanying(const TPsiFactors& p) { return FactorProduct(kGammaQ, p.psi0); }
double One(const TPsiFactors&) { return 1.0; }
double Psi0(const TPsiFactors& p) { return p.psi0; }
double Psi1(const TPsiFactors& p) { return p.psi1; }
double Psi2(const TPsiFactors& p) { return p.psi2; }

// The first combination of a kind whose leading case is `code`.
TCombination* FirstLed(TModelLoads& m, std::string_view kind, std::string_view code)
{
    for (TCombination& c : m.Combinations)
        if (c.Kind == kind && c.Leading == code) return &c;
    return nullptr;
}

constexpr std::string_view kUls = "GSN (6.10)";
constexpr std::string_view kUplift = "GSN (6.10), G povoljno - odizanje";
constexpr std::string_view kEqu = "EQU - prevrtanje (tablica A1.2(A))";
constexpr std::string_view kSeismic = "Potresna (6.12b)";
constexpr std::string_view kCharacteristic = "GSU karakteristična (6.14b)";
constexpr std::string_view kFrequent = "GSU česta (6.15b)";
constexpr std::string_view kQuasi = "GSU nazovistalna (6.16b)";

void AddCombinations(const TInput& in, const TResults& r, const TCaseIndex& at, TModelLoads& m)
{
    const TPsiFactors floors{r.psi0, r.psi1, r.psi2};
    const TPsiFactors snow{r.psi0S, r.psi1S, r.psi2S};
    std::vector<TAction> actions;
    if (at.Q >= 0) actions.push_back({{at.Q}, floors});
    if (at.QH >= 0) actions.push_back({{at.QH}, kPsiRoofH, true, false});
    std::vector<int> snowCases{at.S};
    if (at.S2 >= 0) snowCases.push_back(at.S2);
    actions.push_back({snowCases, snow, false, true});
    actions.push_back({at.W, kPsiWind, false, true});
    actions.push_back({{at.Tplus, at.Tminus}, kPsiThermal});

    TCombinationBuilder b(m, actions, at.G);
    b.Leading(kUls, "GSN", kGammaG, UlsLead, UlsAccompanying);

    // Wind against the permanent load: uplift of the roof (STR, G
    // favourable) and overturning of the whole building (EQU).
    for (auto [kind, prefix, gamma] : {std::tuple{kUplift, "ODZ", kGammaGInf}, std::tuple{kEqu, "EQU", kGammaGEquInf}}) {
        b.Start(kind, prefix);
        for (int w : at.W) {
            std::vector<double> f(m.Cases.size(), 0.0);
            f[static_cast<std::size_t>(at.G)] = gamma;
            f[static_cast<std::size_t>(w)] = kGammaQ;
            b.Add(f, m.Cases[static_cast<std::size_t>(w)].Code);
        }
    }

    // Seismic: G + psi2 Q + E,x "+" 0,3 E,y and E,y "+" 0,3 E,x, each with
    // both signs of the accidental eccentricity and of the second direction.
    b.Start(kSeismic, "AE");
    for (int main = 0; main < 2; ++main)
        for (int torsion = 0; torsion < 2; ++torsion)
            for (double second : {kSeismicSecondary, -kSeismicSecondary}) {
                std::vector<double> f(m.Cases.size(), 0.0);
                f[static_cast<std::size_t>(at.G)] = 1.0;
                if (at.Q >= 0) f[static_cast<std::size_t>(at.Q)] = floors.psi2;
                if (at.QH >= 0) f[static_cast<std::size_t>(at.QH)] = kPsiRoofH.psi2;
                f[static_cast<std::size_t>(at.S)] = snow.psi2;
                const int mainCase = at.E[static_cast<std::size_t>(main * 2 + torsion)];
                const int otherCase = at.E[static_cast<std::size_t>((1 - main) * 2 + torsion)];
                f[static_cast<std::size_t>(mainCase)] = 1.0;
                f[static_cast<std::size_t>(otherCase)] = second;
                b.Add(f, m.Cases[static_cast<std::size_t>(mainCase)].Code);
            }

    b.Leading(kCharacteristic, "GSU-K", 1.0, One, Psi0);
    b.Leading(kFrequent, "GSU-C", 1.0, Psi1, Psi2);
    b.Accompanying(kQuasi, "GSU-N", 1.0, Psi2);

    // The report's own values, beside the combination that gives them.
    const TRoofCombinations roof = RoofCombinations(in, r);
    auto name = [&](std::string_view kind, int caseIndex, TNamedResult result) {
        if (caseIndex < 0) return;
        if (TCombination* c = FirstLed(m, kind, m.Cases[static_cast<std::size_t>(caseIndex)].Code))
            c->Results.push_back(std::move(result));
    };
    const bool hall = in.BuildType == btHall;
    if (!hall) {
        name(kUls, at.Q, {"NEd", FoundationFloorsLeading(r), 1, "kN"});
        name(kUls, at.Q, {"međukatna", r.qFloorULS, 3, "kN/m{2}"});
        name(kCharacteristic, at.Q, {"međukatna", r.qFloorChar, 3, "kN/m{2}"});
    }
    name(kUls, at.S, {"NEd", FoundationSnowLeading(r), 1, "kN"});
    name(kUls, at.S, {"krov", roof.snowLeading, 3, "kN/m{2}"});
    if (!at.W.empty()) name(kUls, at.W.front(), {"krov", roof.windLeading, 3, "kN/m{2}"});
    if (roof.hasImposedH) name(kUls, at.QH, {"krov", roof.imposedH, 3, "kN/m{2}"});
    name(kCharacteristic, at.S, {"krov", r.qRoofChar, 3, "kN/m{2}"});
    const TRoofSuction suction = RoofSuction(in, r);
    if (!at.W.empty())
        name(kUplift, at.W[static_cast<std::size_t>(std::max(suction.Direction, 0)) * 2],
             {"krov", r.qRoofUplift, 3, "kN/m{2}"});
}

// --- Storeys ------------------------------------------------------------------

void AddStoreys(const TInput& in, const TResults& r, TModelLoads& m)
{
    for (int j = 1; j <= r.nLevels; ++j) {
        const TLevel& l = r.Levels[j - 1];
        TModelStorey s{l.Caption, l.z, l.W / kGravity, in.L / 2, in.B / 2, l.F, l.V, l.M, l.F * m.eEx, l.F * m.eEy,
                       {}, {}};
        for (int i = 0; i < r.nDir; ++i) {
            s.Fw.push_back(r.Wind[i].FwLevel[j]);
            s.MtW.push_back(r.Wind[i].FwLevel[j] * kWindEccentricity * r.Wind[i].b);
        }
        m.Storeys.push_back(std::move(s));
    }
}

// --- Scalar results -----------------------------------------------------------

void AddScalars(const TInput& in, const TResults& r, TModelLoads& m)
{
    auto add = [&](std::string_view chapter, std::string_view symbol, std::string_view name, double value, int decimals,
                   std::string_view unit) {
        m.Scalars.push_back({std::string(symbol), std::string(name), value, decimals, std::string(unit),
                             std::string(chapter)});
    };
    const bool hall = in.BuildType == btHall;
    add("1", "h", "visina sljemena", r.h, 2, "m");
    add("1", "A", "tlocrtna površina", r.A, 2, "m{2}");
    add("2", "gk,krov", "stalno - krov (tlocrt)", r.gkRoofPlan, 3, "kN/m{2}");
    if (!hall) add("2", "gk,strop", "stalno - međukatna konstrukcija", r.gk[1], 3, "kN/m{2}");
    add("2", "gk,zid", "stalno - vanjski zid", r.gk[2], 3, "kN/m{2}");
    add("4", "sk", "snijeg na tlu", r.sk, 3, "kN/m{2}");
    add("4", "s", "snijeg na krovu", r.s, 3, "kN/m{2}");
    add("5.1", "qb", "osnovni tlak vjetra", r.qb, 3, "kN/m{2}");
    add("5.1", "qp", "tlak pri vršnoj brzini", r.qp, 3, "kN/m{2}");
    for (int i = 0; i < r.nDir; ++i) {
        const TWindDir& dir = r.Wind[i];
        const std::string chapter = Text("5.", i + 2), theta = Text(" ({theta} = ", dir.Theta, "{deg})");
        add(chapter, "Aref" + theta, "ploha na koju djeluje vjetar", dir.Aref, 2, "m{2}");
        add(chapter, "Fw" + theta, "ukupna sila vjetra", dir.Fw, 2, "kN");
        add(chapter, "Mw" + theta, "moment prevrtanja na razini temelja", dir.Mw, 2, "kNm");
    }
    add("6", "{Delta}TN,exp", "jednolika temperatura - širenje", r.dTNexp, 1, "K");
    add("6", "{Delta}TN,con", "jednolika temperatura - skupljanje", r.dTNcon, 1, "K");
    add("7", "ag", "proračunsko ubrzanje tla", r.ag, 3, "g");
    add("7", "T1", "osnovni period", r.T1, 3, "s");
    add("7", "Sd(T1)", "ordinata proračunskog spektra", r.Sd, 4, "g");
    add("7", "W", "težina za potresni proračun", r.W, 1, "kN");
    add("7", "Fb", "ukupna potresna sila", r.Fb, 2, "kN");
    if (in.HasBasement) {
        add("8", "Eh,G", "tlak tla na podrumski zid", r.EhG, 2, "kN/m");
        add("8", "Uw", "hidrostatski tlak", r.Uw, 2, "kN/m");
        add("8", "Eh,Q", "tlak od opterećenja na terenu", r.EhQ, 2, "kN/m");
        add("8", "M temelj (GSN)", "moment zida uz temelj, GSN", r.MBaseULS, 2, "kNm/m");
        add("8", "M polje (GSN)", "moment zida u polju, GSN", r.MSpanULS, 2, "kNm/m");
        add("8", "M temelj (potres)", "moment zida uz temelj, potres", r.MBaseAE, 2, "kNm/m");
        add("8", "M polje (potres)", "moment zida u polju, potres", r.MSpanAE, 2, "kNm/m");
    }
    add("9", "qRoof,GSN", "krov, GSN mjerodavno", r.qRoofULS, 3, "kN/m{2}");
    add("9", "qRoof,odizanje", "krov, GSN odizanje vjetrom", r.qRoofUplift, 3, "kN/m{2}");
    add("9", "qRoof,GSU", "krov, GSU karakteristična", r.qRoofChar, 3, "kN/m{2}");
    if (!hall) {
        add("9", "qFloor,GSN", "međukatna konstrukcija, GSN", r.qFloorULS, 3, "kN/m{2}");
        add("9", "qFloor,GSU", "međukatna konstrukcija, GSU", r.qFloorChar, 3, "kN/m{2}");
    }
    add("9", "Gk", "stalno na temelje", r.Gk, 1, "kN");
    add("9", "Qk", "uporabno na temelje", r.Qk, 1, "kN");
    add("9", "Sk", "snijeg na temelje", r.Sk, 1, "kN");
    add("9", "NEd", "proračunsko vertikalno na temelje, mjerodavno", r.NEd, 1, "kN");
}

// --- Report -------------------------------------------------------------------

void WriteLoadCases(const TInput& in, const TResults& r, const TModelLoads& m, TReport& w)
{
    w.AddHeading1("Prilog C. Slučajevi opterećenja za model konstrukcije");
    w.AddText("Osi modela: x uzduž duljine L, y uzduž širine B, z prema gore; ishodište na razini temelja u kutu "
              "tlocrta gdje se sastaju privjetreni dulji zid za {theta} = 0{deg} i privjetreni zabat za {theta} = "
              "90{deg} (vjetar {theta} = 0{deg} djeluje u smjeru +y, {theta} = 90{deg} u smjeru +x). Fz djeluje "
              "prema dolje, Fx i Fy u smjeru pozitivnih osi, Mz oko osi z (pozitivan suprotno od "
              "kazaljke sata gledano odozgo).");
    w.AddText("Središte mase svake razine uzeto je u središtu tlocrta, x = L/2 = ", Num(2, in.L / 2), " m, y = B/2 = ",
              Num(2, in.B / 2), " m (pretpostavka jednoliko raspodijeljene mase).");
    w.AddTableRow("Oznaka;Slučaj;Vrsta;Sadržaj");
    for (const TLoadCase& c : m.Cases) w.AddTableRow(c.Code, ";", c.Name, ";", CaseKindText(c.Kind), ";", c.Holds);
    w.AddBlank();

    // The vertical cases per level.
    std::vector<const TLoadCase*> vertical;
    for (const TLoadCase& c : m.Cases)
        if (!c.Levels.empty() && std::any_of(c.Levels.begin(), c.Levels.end(), [](const TCaseLevel& l) { return l.Fz != 0; }))
            vertical.push_back(&c);
    w.AddHeading2("C.1 Vertikalna opterećenja po razinama");
    TRowText row;
    AssignPieces(row, "Razina;z [m]");
    for (const TLoadCase* c : vertical) AppendPieces(row, ";", c->Code, " [kN]");
    w.AddTableRow(row);
    std::vector<double> sums(vertical.size());
    for (int j = r.nLevels; j >= 0; --j) {
        if (j > 0)
            AssignPieces(row, r.Levels[j - 1].Caption, ";", Num(2, r.Levels[j - 1].z));
        else
            AssignPieces(row, "temelj;", Num(2, 0.0));
        for (std::size_t k = 0; k < vertical.size(); ++k) {
            const double Fz = vertical[k]->Levels[static_cast<std::size_t>(j)].Fz;
            AppendPieces(row, ";", Num(1, Fz));
            sums[k] += Fz;
        }
        w.AddTableRow(row);
    }
    AssignPieces(row, "UKUPNO;");
    for (double sum : sums) AppendPieces(row, ";", Num(1, sum));
    w.AddTableRow(row);
    w.AddBlank();

    w.AddHeading2("C.2 Mase, potresne sile i slučajna torzija po razinama");
    w.AddText("Slučajna ekscentričnost (HRN EN 1998-1, 4.3.2): potres u smjeru x e = {pm}", Num(2, kAccidentalEccentricity),
              " {dot} B = {pm}", Num(2, m.eEx), " m, u smjeru y e = {pm}", Num(2, kAccidentalEccentricity),
              " {dot} L = {pm}", Num(2, m.eEy), " m; Mt,i = Fi {dot} e; m = W / g (g = ", Num(2, kGravity), " m/s{2}).");
    w.AddTableRow("Razina;z [m];m [t];Fi [kN];Vi [kN];Mi [kNm];Mt,x [kNm];Mt,y [kNm]");
    for (auto s = m.Storeys.rbegin(); s != m.Storeys.rend(); ++s)
        w.AddTableRow(s->Caption, ";", Num(2, s->z), ";", Num(2, s->Mass), ";", Num(2, s->F), ";", Num(2, s->V), ";",
                      Num(1, s->M), ";", Num(2, s->MtEx), ";", Num(2, s->MtEy));
    w.AddBlank();

    w.AddHeading2("C.3 Sile vjetra po razinama i torzija");
    w.AddText("Ekscentričnost sile vjetra (HRN EN 1991-1-4, 7.1.2): e = {pm}b/10; Mt = Fw {dot} b/10. Temelj prima "
              "donju polovinu zidova prizemlja.");
    AssignPieces(row, "Razina;z [m]");
    for (int i = 0; i < r.nDir; ++i)
        AppendPieces(row, ";Fw({theta}=", r.Wind[i].Theta, ") [kN];Mt({theta}=", r.Wind[i].Theta, ") [kNm]");
    w.AddTableRow(row);
    for (auto s = m.Storeys.rbegin(); s != m.Storeys.rend(); ++s) {
        AssignPieces(row, s->Caption, ";", Num(2, s->z));
        for (std::size_t i = 0; i < s->Fw.size(); ++i) AppendPieces(row, ";", Num(2, s->Fw[i]), ";", Num(2, s->MtW[i]));
        w.AddTableRow(row);
    }
    AssignPieces(row, "temelj;", Num(2, 0.0));
    for (int i = 0; i < r.nDir; ++i) {
        double above = 0;
        for (const TModelStorey& s : m.Storeys) above += s.Fw[static_cast<std::size_t>(i)];
        const double base = r.Wind[i].Fw - above;
        AppendPieces(row, ";", Num(2, base), ";", Num(2, base * kWindEccentricity * r.Wind[i].b));
    }
    w.AddTableRow(row);
    AssignPieces(row, "UKUPNO;");
    for (int i = 0; i < r.nDir; ++i)
        AppendPieces(row, ";", Num(2, r.Wind[i].Fw), ";", Num(2, r.Wind[i].Fw * kWindEccentricity * r.Wind[i].b));
    w.AddTableRow(row);
    w.AddBlank();
}

void WriteCombinations(const TModelLoads& m, TReport& w)
{
    w.AddHeading1("Prilog D. Kombinacije opterećenja (HRN EN 1990)");
    w.AddText("Faktori: {gamma}G = ", Num(2, kGammaG), " (nepovoljno), ", Num(2, kGammaGInf), " (povoljno), EQU ",
              Num(2, kGammaGEquSup), " / ", Num(2, kGammaGEquInf), "; {gamma}Q = ", Num(2, kGammaQ),
              "; {psi} prema pogl. 9 (snijeg prema nadmorskoj visini). U kombinaciji djeluje po jedan slučaj svakog "
              "djelovanja; prazno polje: slučaj ne sudjeluje. Ispod tablice: vrijednosti iz izvještaja koje daje "
              "kombinacija. Potres: E,x + ", Num(2, kSeismicSecondary),
              " E,y i E,y + ", Num(2, kSeismicSecondary), " E,x (HRN EN 1998-1, 4.3.3.5); suprotni predznak "
              "svih potresnih slučajeva daje zrcalne rezultate linearnog proračuna.");
    w.AddText("Ravninski model okvira: slučajevi W1 i W2 zamjenjuju W0+e i W0-e s istim faktorima.");
    int section = 0;
    for (std::size_t first = 0; first < m.Combinations.size();) {
        const std::string& kind = m.Combinations[first].Kind;
        std::size_t end = first;
        while (end < m.Combinations.size() && m.Combinations[end].Kind == kind) ++end;
        // The columns of the cases that take part in this kind.
        std::vector<std::size_t> columns;
        for (std::size_t c = 0; c < m.Cases.size(); ++c)
            for (std::size_t k = first; k < end; ++k)
                if (m.Combinations[k].Factors[c] != 0) {
                    columns.push_back(c);
                    break;
                }
        w.AddHeading2("D.", ++section, " ", kind);
        TRowText row;
        AssignPieces(row, "Oznaka");
        for (std::size_t c : columns) AppendPieces(row, ";", m.Cases[c].Code);
        w.AddTableRow(row);
        for (std::size_t k = first; k < end; ++k) {
            const TCombination& comb = m.Combinations[k];
            AssignPieces(row, comb.Code);
            for (std::size_t c : columns) {
                AppendPieces(row, ";");
                if (comb.Factors[c] != 0) AppendPieces(row, Num(2, comb.Factors[c]));
            }
            w.AddTableRow(row);
        }
        w.AddBlank();
        // The report's own values beside the combinations that give them.
        for (std::size_t k = first; k < end; ++k) {
            const TCombination& comb = m.Combinations[k];
            if (comb.Results.empty()) continue;
            AssignPieces(row, comb.Code, ": ");
            for (std::size_t i = 0; i < comb.Results.size(); ++i) {
                const TNamedResult& res = comb.Results[i];
                AppendPieces(row, std::string_view(i ? "; " : ""), res.Name, " = ", Num(res.Decimals, res.Value), " ",
                             res.Unit);
            }
            w.AddText(row);
        }
        first = end;
    }
}

}  // namespace

std::string_view CaseKindText(std::int32_t kind)
{
    return kCaseKinds[static_cast<std::size_t>(std::clamp<std::int32_t>(kind, 0, kCaseKinds.size() - 1))];
}

TModelLoads ModelLoads(const TInput& in, const TResults& r)
{
    TModelLoads m;
    m.eEx = kAccidentalEccentricity * in.B;  // E along x: across it lies B
    m.eEy = kAccidentalEccentricity * in.L;
    const TCaseIndex at = AddLoadCases(in, r, m);
    AddCombinations(in, r, at, m);
    AddStoreys(in, r, m);
    AddScalars(in, r, m);
    return m;
}

void WriteModelLoadAppendices(const TInput& in, const TResults& r, const TModelLoads& loads, TReport& w)
{
    WriteLoadCases(in, r, loads, w);
    WriteCombinations(loads, w);
}

}  // namespace kv
