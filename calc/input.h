// The project input record: everything the engineer enters for one building.
//
// TInput is a plain value record. Each field's name is also its key on the
// input pages and in the project file. Enumerations are stored as 0-based
// option indices in 32-bit signed integers; the option tables below give each
// option's text and the code values the calculation ties to it.
//
// Out-of-range option indices (possible from a hand-edited project file) are
// clamped the way the option texts are: any value that is not one of the
// earlier options stands for the last option. No lookup ever reads outside a
// table.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kv {

// --- Layers of a permanent-load build-up -----------------------------------

struct TLayer {
    std::string Name;
    double d = 0;      // thickness                                   [m]
    double gamma = 0;  // unit weight                                 [kN/m3]
    double g = 0;      // weight per m2 when d or gamma is not given  [kN/m2]
};

inline constexpr int kMaxLayers = 30;

struct TLayerSet {
    std::int32_t Count = 0;  // layers in use, 0..30
    std::array<TLayer, kMaxLayers> Items{};
};

// Effective weight per m2: d * gamma when both are positive, else the stored g.
double LayerWeight(const TLayer& layer);
// Sum of LayerWeight over the used layers (at most 30, never a negative count).
double LayerSetTotal(const TLayerSet& set);
// Appends a layer; a full set (30 layers) is left unchanged.
void AddLayer(TLayerSet& set, std::string name, double d, double gamma, double g);

// --- Enumerations ----------------------------------------------------------

enum TBuildingType : std::int32_t { btFamilyHouse, btMultiStorey, btHall };
enum TRoofType : std::int32_t { rtFlat, rtMonopitch, rtDuopitch };
enum TFloorCategory : std::int32_t { fcA, fcB, fcC, fcD, fcE };
enum TRoofCategory : std::int32_t { rcH, rcI };
enum TSnowMode : std::int32_t { smManual, smMediterranean, smAlpine, smCentralEast };
enum TExposure : std::int32_t { ceWindswept, ceNormal, ceSheltered };
enum TTerrainCategory : std::int32_t { tc0, tcI, tcII, tcIII, tcIV };
enum TSurfaceColour : std::int32_t { scLight, scLightColoured, scDark };
enum TMaterial : std::int32_t { mtConcrete, mtSteel, mtTimber, mtMasonry };
enum TImportanceClass : std::int32_t { icI, icII, icIII, icIV };
enum TGroundType : std::int32_t { gtA, gtB, gtC, gtD, gtE };
enum TStructureType : std::int32_t { stSteelFrame, stConcreteFrame, stOther };
enum TEarthPressureType : std::int32_t { epAtRest, epActive };
enum TLayerSetKind : std::int32_t { lsRoof, lsFloor, lsWall };

// --- Option tables with their tied values ----------------------------------

struct TTextOption {
    std::string_view Text;
};
struct TFloorCategoryOption {
    std::string_view Text;
    double qk;  // default imposed floor load [kN/m2]
    double psi0, psi1, psi2;  // HRN EN 1990, table A1.1
};
struct TSnowModeOption {
    std::string_view Text;
    double a, b, A0;  // regional sk = (a*Z + b) * [1 + (A/A0)^2], EN 1991-1-3 Annex C
};
struct TExposureOption {
    std::string_view Text;
    double Ce;
};
struct TTerrainOption {
    std::string_view Text;
    std::string_view Label;
    double z0;    // roughness length [m]
    double zmin;  // minimum height   [m]
};
struct TSurfaceOption {
    std::string_view Text;
    double T3;  // solar increment [degrees C]
};
struct TMaterialOption {
    std::string_view Text;
    double alphaT;  // linear thermal expansion [1/K]
};
struct TImportanceOption {
    std::string_view Text;
    double gammaI;
};
struct TGroundOption {
    std::string_view Text;
    std::string_view Label;
    double S, TB, TC;  // type 1 spectrum, EN 1998-1 table 3.2 [-, s, s]
};
struct TStructureOption {
    std::string_view Text;
    double Ct;  // T1 = Ct * H^(3/4)
};

inline constexpr std::array<TTextOption, 3> kBuildingTypes{{
    {"Obiteljska kuća"},
    {"Višekatna zgrada"},
    {"Hala (okvirna konstrukcija)"},
}};
inline constexpr std::array<TTextOption, 3> kRoofTypes{{
    {"Ravni krov"},
    {"Jednostrešni krov"},
    {"Dvostrešni krov"},
}};
inline constexpr std::array<TFloorCategoryOption, 5> kFloorCategories{{
    {"A - stambeni prostori", 2.0, 0.7, 0.5, 0.3},
    {"B - uredski prostori", 3.0, 0.7, 0.5, 0.3},
    {"C - prostori za okupljanje", 4.0, 0.7, 0.7, 0.6},
    {"D - trgovački prostori", 5.0, 0.7, 0.7, 0.6},
    {"E - skladišta", 7.5, 1.0, 0.9, 0.8},
}};
inline constexpr std::array<TTextOption, 2> kRoofCategories{{
    {"H - krov nepristupačan (osim održavanja)"},
    {"I - pristupačan krov (prema kategoriji kata)"},
}};
inline constexpr std::array<TSnowModeOption, 4> kSnowModes{{
    {"Ručni unos sk (karta HRN EN 1991-1-3/NA)", 0, 0, 0},
    {"Mediteransko područje (Dodatak C)", 0.498, -0.209, 452},
    {"Alpsko područje (Dodatak C)", 0.642, 0.009, 728},
    {"Srednja istočna Europa (Dodatak C)", 0.264, -0.002, 256},
}};
inline constexpr std::array<TExposureOption, 3> kExposures{{
    {"izloženo vjetru (Ce = 0,8)", 0.8},
    {"normalno (Ce = 1,0)", 1.0},
    {"zaklonjeno (Ce = 1,2)", 1.2},
}};
inline constexpr std::array<TTerrainOption, 5> kTerrainCategories{{
    {"0 - more, obalno područje", "0", 0.003, 1},
    {"I - jezera, ravno bez prepreka", "I", 0.01, 1},
    {"II - niska vegetacija, pojedinačne prepreke", "II", 0.05, 2},
    {"III - sela, predgrađa, šume", "III", 0.3, 5},
    {"IV - gradsko područje (>15% izgrađeno)", "IV", 1.0, 10},
}};
inline constexpr std::array<TSurfaceOption, 3> kSurfaceColours{{
    {"svijetla površina (T3 = 18 °C)", 18},
    {"svijetlo obojena (T3 = 30 °C)", 30},
    {"tamna površina (T3 = 42 °C)", 42},
}};
inline constexpr std::array<TMaterialOption, 4> kMaterials{{
    {"armirani beton", 10e-6},
    {"čelik", 12e-6},
    {"drvo (uzduž vlakanaca)", 5e-6},
    {"zidano (opeka)", 7e-6},
}};
inline constexpr std::array<TImportanceOption, 4> kImportanceClasses{{
    {"I - manje važne zgrade ({gamma}I = 0,8)", 0.8},
    {"II - obične zgrade ({gamma}I = 1,0)", 1.0},
    {"III - škole, dvorane ({gamma}I = 1,2)", 1.2},
    {"IV - bolnice, vatrogasci ({gamma}I = 1,4)", 1.4},
}};
inline constexpr std::array<TGroundOption, 5> kGroundTypes{{
    {"A - stijena", "A", 1.0, 0.15, 0.4},
    {"B - vrlo zbijeni pijesak/šljunak, kruta glina", "B", 1.2, 0.15, 0.5},
    {"C - srednje zbijeni pijesak/šljunak", "C", 1.15, 0.2, 0.6},
    {"D - rahlo nekoherentno / meko koherentno tlo", "D", 1.35, 0.2, 0.8},
    {"E - površinski aluvijalni sloj", "E", 1.4, 0.15, 0.5},
}};
inline constexpr std::array<TStructureOption, 3> kStructureTypes{{
    {"čelični okviri (Ct = 0,085)", 0.085},
    {"AB okviri, ekscentr. spregovi (Ct = 0,075)", 0.075},
    {"ostale konstrukcije, zidane, AB zidovi (Ct = 0,050)", 0.050},
}};
inline constexpr std::array<TTextOption, 2> kEarthPressureTypes{{
    {"tlak mirovanja K0"},
    {"aktivni tlak Ka (Rankine)"},
}};
inline constexpr std::array<TTextOption, 3> kLayerSetKinds{{
    {"Krov"},
    {"Međukatna konstrukcija"},
    {"Vanjski zid (pročelje)"},
}};

// The row of an option table for a stored index: any value that is not one
// of the earlier options gives the last row.
template <class Row, std::size_t N>
constexpr const Row& OptionRow(const std::array<Row, N>& table, std::int32_t value)
{
    return (value >= 0 && value < static_cast<std::int32_t>(N)) ? table[value] : table[N - 1];
}

// Option table of each enumeration, for code that walks all options in order
// (the drop-down lists of the input pages).
template <class E> struct TOptionTable;
#define KV_OPTION_TABLE(E, table)                                     \
    template <> struct TOptionTable<E> {                              \
        static constexpr const auto& Rows = table;                    \
    };                                                                \
    inline std::string_view OptionText(E value) { return OptionRow(table, value).Text; }
KV_OPTION_TABLE(TBuildingType, kBuildingTypes)
KV_OPTION_TABLE(TRoofType, kRoofTypes)
KV_OPTION_TABLE(TFloorCategory, kFloorCategories)
KV_OPTION_TABLE(TRoofCategory, kRoofCategories)
KV_OPTION_TABLE(TSnowMode, kSnowModes)
KV_OPTION_TABLE(TExposure, kExposures)
KV_OPTION_TABLE(TTerrainCategory, kTerrainCategories)
KV_OPTION_TABLE(TSurfaceColour, kSurfaceColours)
KV_OPTION_TABLE(TMaterial, kMaterials)
KV_OPTION_TABLE(TImportanceClass, kImportanceClasses)
KV_OPTION_TABLE(TGroundType, kGroundTypes)
KV_OPTION_TABLE(TStructureType, kStructureTypes)
KV_OPTION_TABLE(TEarthPressureType, kEarthPressureTypes)
KV_OPTION_TABLE(TLayerSetKind, kLayerSetKinds)
#undef KV_OPTION_TABLE

// Default imposed floor load qk of a category [kN/m2]; 7.5 for anything past D.
inline double DefaultFloorLoad(std::int32_t category) { return OptionRow(kFloorCategories, category).qk; }

// --- The input record ------------------------------------------------------

// One row of the project's revision record: its mark ("R1"), date and what
// changed, as typed.
struct TRevision {
    std::string Mark, Date, Change;
    friend bool operator==(const TRevision&, const TRevision&) = default;
};

struct TInput {
    std::string ProjectName;
    std::string Investor;   // who the building is designed for
    std::string Location;
    std::string Designer;   // design firm
    std::string Engineer;   // responsible engineer with licence number
    std::string ProjectNo;  // project number (T.D.)
    std::string Phase;      // design phase, e.g. "Glavni projekt"
    std::string Revision;
    // The title page of a submitted project (the regulation on the content
    // of projects): common project mark, folder, discipline, the firm's seat
    // and OIB, its director, and where and when the project is issued (an
    // empty date: the day the document is written).
    std::string Zop;
    std::string Folder;      // number and name of the folder ("mapa")
    std::string Discipline;  // e.g. "Građevinski projekt"
    std::string FirmSeat;
    std::string Director;
    std::string IssuePlace;
    std::string IssueDate;
    std::int32_t BuildType = btFamilyHouse;  // TBuildingType
    double B = 0;          // width (span), across the ridge        [m]
    double L = 0;          // length                                [m]
    double hs = 0;         // storey height; eaves height of a hall [m]
    std::int32_t nFloors = 0;  // storeys above ground, 1..40
    std::int32_t RoofType = rtFlat;  // TRoofType
    double RoofAngle = 0;  // roof pitch alpha, ignored for a flat roof [degrees]
    double Overhang = 0;   // roof overhang on every side          [m]
    double Altitude = 0;   // site altitude A                      [m a.s.l.]
    double Spacing = 0;    // frame spacing / tributary width e0   [m]
    bool HasBasement = false;
    double Hb = 0;         // basement wall height                 [m]
    std::array<TLayerSet, 3> Layers{};  // indexed by TLayerSetKind
    std::int32_t FloorCat = fcA;  // TFloorCategory
    double qkFloor = 0;    // imposed floor load qk                [kN/m2]
    double qPart = 0;      // movable partitions allowance qk,pr  [kN/m2]
    std::int32_t RoofCat = rcH;  // TRoofCategory
    double qkRoof = 0;     // imposed load of a category-H roof    [kN/m2]
    double QRoofPt = 0;    // concentrated load of a category-H roof [kN]
    std::int32_t SnowMode = smManual;  // TSnowMode
    double skManual = 0;   // sk from the national snow map        [kN/m2]
    double ZoneZ = 0;      // snow zone number Z
    std::int32_t CeIdx = ceWindswept;  // TExposure
    double Ct = 0;         // snow thermal coefficient
    bool SnowGuard = false;
    bool SnowEdge = false;
    double vb0 = 0;        // fundamental basic wind velocity      [m/s]
    double cdir = 0;       // directional factor
    double cseason = 0;    // season factor
    double c0 = 0;         // orography factor
    std::int32_t Terrain = tc0;  // TTerrainCategory
    double cpiPos = 0;     // internal pressure, overpressure case
    double cpiNeg = 0;     // internal pressure, suction case
    double Tmax = 0;       // maximum shade air temperature        [degrees C]
    double Tmin = 0;       // minimum shade air temperature        [degrees C]
    double T0 = 0;         // initial temperature                  [degrees C]
    double TinS = 0;       // inside temperature, summer (T2)      [degrees C]
    double TinW = 0;       // inside temperature, winter (T1)      [degrees C]
    bool Heated = false;
    std::int32_t Surface = scLight;  // TSurfaceColour
    std::int32_t Material = mtConcrete;  // TMaterial
    double agR = 0;        // reference peak ground acceleration   [g]
    std::int32_t ImpClass = icI;  // TImportanceClass
    std::int32_t SoilClass = gtA;  // TGroundType
    std::int32_t CtIdx = stSteelFrame;  // TStructureType
    double qBeh = 0;       // behaviour factor q
    double gSoil = 0;      // unit weight of the soil              [kN/m3]
    double gSat = 0;       // unit weight of the saturated soil    [kN/m3]
    double phi = 0;        // angle of internal friction phi'      [degrees]
    double qSurch = 0;     // surcharge beside the wall            [kN/m2]
    double hw = 0;         // groundwater depth, 99 = none         [m]
    std::int32_t EarthType = epAtRest;  // TEarthPressureType
    std::vector<TRevision> Revisions;  // the revision record, oldest first
};

}  // namespace kv
