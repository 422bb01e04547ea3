#include "project/fields.h"

#include <algorithm>
#include <type_traits>

#include "calc/error.h"
#include "calc/reportframe.h"

namespace kv {
namespace {

// The option texts of enumeration E, in value order.
template <class E>
constexpr auto MakeOptionTexts()
{
    constexpr const auto& rows = TOptionTable<E>::Rows;
    std::array<std::string_view, std::tuple_size_v<std::remove_cvref_t<decltype(rows)>>> texts{};
    for (std::size_t i = 0; i < texts.size(); ++i) texts[i] = rows[i].Text;
    return texts;
}
template <class E>
constexpr auto kOptionTexts = MakeOptionTexts<E>();

// One line of the page table below: a page start, a layout step or a field.
enum TEntryKind { ekPage, ekRow };
struct TEntry {
    TEntryKind Kind = ekRow;
    TRowKind Row = rkHeading;
    std::string_view Text;  // page caption, heading or hint
    TFieldDef Field{};
};

constexpr TEntry Page(std::string_view caption) { return {ekPage, rkHeading, caption, {}}; }
constexpr TEntry Heading(std::string_view text) { return {ekRow, rkHeading, text, {}}; }
constexpr TEntry Hint(std::string_view text) { return {ekRow, rkHint, text, {}}; }
constexpr TEntry NextColumn() { return {ekRow, rkNextColumn, {}, {}}; }
constexpr TEntry LayerGrids() { return {ekRow, rkLayerGrids, {}, {}}; }
constexpr TEntry Revisions() { return {ekRow, rkRevisions, {}, {}}; }
constexpr TEntry FieldEntry(TFieldDef f) { return {ekRow, rkField, {}, f}; }

constexpr TEntry Text(std::string_view key, std::string TInput::*m, std::string_view label)
{
    TFieldDef f;
    f.Key = key, f.Kind = fkText, f.Label = label, f.TextMember = m, f.MaxLength = kMaxTextLength;
    return FieldEntry(f);
}
constexpr TEntry Choice(std::string_view key, std::int32_t TInput::*m, std::span<const std::string_view> options,
                        std::string_view label)
{
    TFieldDef f;
    f.Key = key, f.Kind = fkChoice, f.Label = label, f.Options = options, f.IntMember = m;
    return FieldEntry(f);
}
constexpr TEntry Number(std::string_view key, double TInput::*m, std::string_view label, std::string_view unit,
                        std::string_view symbol, int decimals)
{
    TFieldDef f;
    f.Key = key, f.Kind = fkNumber, f.Label = label, f.Unit = unit, f.NumberMember = m;
    f.Symbol = symbol, f.Decimals = decimals;
    return FieldEntry(f);
}
constexpr TEntry Integer(std::string_view key, std::int32_t TInput::*m, std::string_view label, std::string_view unit,
                         std::string_view symbol)
{
    TFieldDef f;
    f.Key = key, f.Kind = fkInteger, f.Label = label, f.Unit = unit, f.IntMember = m, f.Symbol = symbol;
    return FieldEntry(f);
}
constexpr TEntry Switch(std::string_view key, bool TInput::*m, std::string_view caption)
{
    TFieldDef f;
    f.Key = key, f.Kind = fkSwitch, f.Label = caption, f.SwitchMember = m;
    return FieldEntry(f);
}

// The clause of the standard that the report cites for a field.
constexpr TEntry Cited(TEntry e, std::string_view clause)
{
    e.Field.Clause = clause;
    return e;
}

// A field of the report's identification block, with the key, label and
// member that block gives it.
constexpr TEntry Identification(std::size_t i)
{
    const TIdentificationField& f = kIdentificationFields[i];
    return Text(f.Key, f.Member, f.Label);
}

// Each key is written once: the macro gives both its text and its member.
#define KV_TEXT(key, label) Text(#key, &TInput::key, label)
#define KV_CHOICE(key, E, label) Choice(#key, &TInput::key, kOptionTexts<E>, label)
// A number carries the symbol and the decimals the report prints it with.
#define KV_NUMBER(key, label, unit, symbol, decimals) Number(#key, &TInput::key, label, unit, symbol, decimals)
#define KV_INTEGER(key, label, unit, symbol) Integer(#key, &TInput::key, label, unit, symbol)
#define KV_SWITCH(key, caption) Switch(#key, &TInput::key, caption)

// The eight input pages, row by row, in construction order.
constexpr TEntry kTable[] = {
    Page("Opći podaci"),
    Heading("Projekt"),
    KV_TEXT(ProjectName, "Građevina:"),
    KV_TEXT(Location, "Lokacija:"),
    Identification(0),  // Investor ... IssueDate: kIdentificationFields in order
    Identification(1),
    Identification(2),
    Identification(3),
    Identification(4),
    Identification(5),
    Identification(6),
    Identification(7),
    Identification(8),
    Identification(9),
    Identification(10),
    Identification(11),
    Identification(12),
    NextColumn(),
    Heading("Geometrija građevine"),
    KV_CHOICE(BuildType, TBuildingType, "Vrsta građevine:"),
    KV_CHOICE(RoofType, TRoofType, "Oblik krova:"),
    KV_NUMBER(B, "Širina / raspon B", "m", "B", 2),
    KV_NUMBER(L, "Duljina L", "m", "L", 2),
    KV_INTEGER(nFloors, "Broj nadzemnih etaža n (hala = 1)", "-", "n"),
    KV_NUMBER(hs, "Visina etaže hs (hala: visina strehe)", "m", "hs", 2),
    Heading("Krov i lokacija"),
    KV_NUMBER(RoofAngle, "Nagib krova alfa", "st.", "{alpha}", 1),
    KV_NUMBER(Overhang, "Prepust krova", "m", "-", 2),
    KV_NUMBER(Altitude, "Nadmorska visina A", "m n.m.", "A", 0),
    KV_NUMBER(Spacing, "Razmak okvira / utjecajna širina e0", "m", "e0", 2),
    Heading("Podrum"),
    KV_SWITCH(HasBasement, "Građevina ima podrum (proračun tlaka tla na podrumski zid)"),
    KV_NUMBER(Hb, "Visina podrumskog zida Hb", "m", "Hb", 2),
    Heading("Evidencija revizija"),
    Revisions(),
    Hint("Promjenom vrste građevine učitavaju se tipične zadane vrijednosti i slojevi "
         "(obiteljska kuća, zgrada, hala)."),

    Page("Stalno (G)"),
    LayerGrids(),

    Page("Uporabno (Q)"),
    Heading("Međukatne konstrukcije - HRN EN 1991-1-1, tablice 6.1 i 6.2"),
    Cited(KV_CHOICE(FloorCat, TFloorCategory, "Kategorija površina:"), "HRN EN 1991-1-1, tablice 6.1 i 6.2"),
    Cited(KV_NUMBER(qkFloor, "Uporabno opterećenje qk", "kN/m2", "qk", 2), "HRN EN 1991-1-1, 6.3.1.2"),
    Cited(KV_NUMBER(qPart, "Pregradni zidovi qk,pr (0,5 / 0,8 / 1,2)", "kN/m2", "qk,pr", 2), "HRN EN 1991-1-1, 6.3.1.2(8)"),
    Hint("Pregradni zidovi: vlastite težine <= 1,0 kN/m -> 0,5; <= 2,0 kN/m -> 0,8; "
         "<= 3,0 kN/m -> 1,2 kN/m2 (6.3.1.2(8))."),
    Heading("Krov - tablice 6.9 i 6.10"),
    Cited(KV_CHOICE(RoofCat, TRoofCategory, "Kategorija krova:"), "HRN EN 1991-1-1, tablica 6.9"),
    Cited(KV_NUMBER(qkRoof, "Uporabno krova qk (kat. H)", "kN/m2", "qk,krov", 2), "HRN EN 1991-1-1, tablica 6.10"),
    Cited(KV_NUMBER(QRoofPt, "Koncentrirana sila Qk (kat. H)", "kN", "Qk", 2), "HRN EN 1991-1-1, tablica 6.10"),

    Page("Snijeg (S)"),
    Heading("Karakteristično opterećenje snijegom na tlu - HRN EN 1991-1-3"),
    KV_CHOICE(SnowMode, TSnowMode, "Određivanje sk:"),
    Cited(KV_NUMBER(skManual, "sk (ručni unos s karte)", "kN/m2", "sk", 3), "HRN EN 1991-1-3/NA"),
    Cited(KV_NUMBER(ZoneZ, "Broj zone Z (Dodatak C)", "-", "Z", 2), "HRN EN 1991-1-3, dodatak C"),
    KV_CHOICE(CeIdx, TExposure, "Izloženost Ce:"),
    KV_NUMBER(Ct, "Toplinski koeficijent Ct", "-", "Ct", 2),
    Cited(KV_SWITCH(SnowEdge, "Proračun snijega koji visi preko ruba krova (6.3)"), "HRN EN 1991-1-3, 6.3"),
    Cited(KV_SWITCH(SnowGuard, "Proračun sile na snjegobrane (6.4)"), "HRN EN 1991-1-3, 6.4"),
    Hint("Vrijednost sk za lokaciju očitajte s karte nacionalnog dodatka HRN EN 1991-1-3/NA "
         "(ovisno o području i nadmorskoj visini)."),

    Page("Vjetar (W)"),
    Heading("Osnovna brzina vjetra - HRN EN 1991-1-4"),
    Cited(KV_NUMBER(vb0, "Temeljna vrijednost osnovne brzine vb,0", "m/s", "vb,0", 1), "HRN EN 1991-1-4/NA"),
    KV_NUMBER(cdir, "Faktor smjera cdir (NA: 1,0)", "-", "cdir", 2),
    KV_NUMBER(cseason, "Faktor godišnjeg doba cseason (NA: 1,0)", "-", "cseason", 2),
    KV_NUMBER(c0, "Faktor orografije c0", "-", "c0", 2),
    KV_CHOICE(Terrain, TTerrainCategory, "Kategorija terena:"),
    Heading("Unutarnji tlak"),
    KV_NUMBER(cpiPos, "cpi (pretlak)", "-", "cpi,+", 2),
    KV_NUMBER(cpiNeg, "cpi (podtlak)", "-", "cpi,-", 2),
    Hint("vb,0 očitajte s karte vjetra HRN EN 1991-1-4/NA (kontinent tipično 20-25 m/s, "
         "priobalje 25-35 m/s, posebna područja i više)."),

    Page("Temperatura (T)"),
    Heading("Temperature zraka u sjeni - HRN EN 1991-1-5"),
    Cited(KV_NUMBER(Tmax, "Najviša temperatura Tmax", "st.C", "Tmax", 1), "HRN EN 1991-1-5, tablica 5.2"),
    Cited(KV_NUMBER(Tmin, "Najniža temperatura Tmin", "st.C", "Tmin", 1), "HRN EN 1991-1-5, tablica 5.2"),
    KV_NUMBER(T0, "Početna temperatura T0", "st.C", "T0", 1),
    KV_SWITCH(Heated, "Grijana građevina (unutarnja temperatura prema tablici 5.1)"),
    Cited(KV_NUMBER(TinS, "Unutarnja temperatura - ljeto T2", "st.C", "Tin,ljeto", 1), "HRN EN 1991-1-5, tablica 5.1"),
    Cited(KV_NUMBER(TinW, "Unutarnja temperatura - zima T1", "st.C", "Tin,zima", 1), "HRN EN 1991-1-5, tablica 5.1"),
    KV_CHOICE(Surface, TSurfaceColour, "Vanjska površina:"),
    KV_CHOICE(Material, TMaterial, "Materijal konstrukcije:"),

    Page("Potres (AE)"),
    Heading("Seizmičko djelovanje - HRN EN 1998-1"),
    KV_NUMBER(agR, "Referentno vršno ubrzanje agR (Tp = 475 god.)", "g", "agR", 3),
    KV_CHOICE(ImpClass, TImportanceClass, "Razred važnosti:"),
    KV_CHOICE(SoilClass, TGroundType, "Razred tla:"),
    Cited(KV_CHOICE(CtIdx, TStructureType, "Konstrukcijski sustav (Ct):"), "HRN EN 1998-1, 4.3.3.2"),
    KV_NUMBER(qBeh, "Faktor ponašanja q", "-", "q", 2),
    Hint("agR očitajte s karte potresnih područja RH (http://seizkarta.gfz.hr/) "
         "za povratni period 475 godina."),

    Page("Tlak tla - podrum"),
    Heading("Tlo iza podrumskog zida - HRN EN 1997-1"),
    KV_NUMBER(gSoil, "Zapreminska težina tla gama", "kN/m3", "{gamma}", 1),
    KV_NUMBER(gSat, "Zapreminska težina zasićenog tla gama,sat", "kN/m3", "{gamma},sat", 1),
    KV_NUMBER(phi, "Kut unutarnjeg trenja fi'", "st.", "{phi}'", 1),
    KV_CHOICE(EarthType, TEarthPressureType, "Bočni tlak:"),
    KV_NUMBER(hw, "Dubina podzemne vode od terena (99 = nema)", "m", "hw", 2),
    Heading("Uporabno opterećenje na terenu uz zid"),
    KV_NUMBER(qSurch, "Jednoliko opterećenje q (promet, skladištenje)", "kN/m2", "q", 2),
    Hint("Pješaci/vrt 2-5 kN/m2, osobna vozila 5-10 kN/m2, teretna vozila 10-20 kN/m2. "
         "Potresni prirast prema EN 1998-5, E.9 (krut zid)."),
};

#undef KV_TEXT
#undef KV_CHOICE
#undef KV_NUMBER
#undef KV_INTEGER
#undef KV_SWITCH

constexpr int Count(TEntryKind kind, TRowKind row = rkHeading, bool anyRow = true)
{
    int n = 0;
    for (const TEntry& e : kTable)
        if (e.Kind == kind && (anyRow || e.Row == row)) ++n;
    return n;
}
static_assert(Count(ekPage) == kPageCount);
static_assert(Count(ekRow, rkField, false) == kFieldCount);

// The fields in table order, each with its page and index.
constexpr std::array<TFieldDef, kFieldCount> kFields = [] {
    std::array<TFieldDef, kFieldCount> fields{};
    int page = -1, n = 0;
    for (const TEntry& e : kTable) {
        if (e.Kind == ekPage) ++page;
        if (e.Kind == ekRow && e.Row == rkField) {
            fields[n] = e.Field;
            fields[n].Page = page;
            fields[n].Index = n;
            ++n;
        }
    }
    return fields;
}();

// The layout rows without the page starts; fields by their index.
constexpr int kRowCount = Count(ekRow);
constexpr std::array<TPageRow, kRowCount> kRows = [] {
    std::array<TPageRow, kRowCount> rows{};
    int r = 0, field = 0;
    for (const TEntry& e : kTable) {
        if (e.Kind != ekRow) continue;
        rows[r++] = {e.Row, e.Text, e.Row == rkField ? field++ : -1};
    }
    return rows;
}();

constexpr std::array<TPageDef, kPageCount> kPages = [] {
    std::array<TPageDef, kPageCount> pages{};
    int page = -1, r = 0, first = 0;
    for (const TEntry& e : kTable) {
        if (e.Kind == ekPage) {
            if (page >= 0) pages[page].Rows = std::span<const TPageRow>(kRows.data() + first, r - first);
            ++page;
            pages[page].Caption = e.Text;
            first = r;
        } else {
            ++r;
        }
    }
    pages[page].Rows = std::span<const TPageRow>(kRows.data() + first, r - first);
    return pages;
}();

bool SameKey(std::string_view a, std::string_view b)
{
    auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) {
               return lower(x) == lower(y);
           });
}

}  // namespace

std::span<const TFieldDef, kFieldCount> Fields() { return kFields; }
std::span<const TPageDef, kPageCount> Pages() { return kPages; }

std::string FieldToolTip(const TFieldDef& field)
{
    std::string_view label = field.Label;
    if (label.ends_with(':')) label.remove_suffix(1);
    std::string tip(label);
    if (!field.Unit.empty()) tip += " [" + std::string(field.Unit) + "]";
    if (!field.Clause.empty()) tip += "\n" + std::string(field.Clause);
    return tip;
}

int FindField(std::string_view key)
{
    for (const TFieldDef& f : kFields)
        if (SameKey(f.Key, key)) return f.Index;
    return -1;
}

const TFieldDef& FieldByKey(std::string_view key)
{
    const int i = FindField(key);
    if (i < 0) throw TKvError("Interna greška: nepoznato polje " + std::string(key));
    return kFields[i];
}

std::string LayerGridCaption(int k)
{
    std::string caption(OptionText(static_cast<TLayerSetKind>(k)));
    if (k == lsRoof) caption += "  (po m2 kosine krova)";
    if (k == lsWall) caption += "  (po m2 zida)";
    return caption;
}

std::string LayerCapacityText()
{
    return "Tablica slojeva može imati najviše " + std::to_string(kMaxLayers) + " slojeva.";
}

}  // namespace kv
