#include "defaults.h"

namespace kv {
namespace {

struct TDefaultLayer {
    TLayerSetKind Set;
    const char* Name;
    double d, gamma, g;  // [m], [kN/m3], [kN/m2]
};

constexpr TDefaultLayer kHouseLayers[] = {
    {lsRoof, "Crijep", 0, 0, 0.55},
    {lsRoof, "Letve i kontraletve", 0, 0, 0.05},
    {lsRoof, "Paropropusna folija", 0, 0, 0.01},
    {lsRoof, "Drveni rogovi 10/16 cm, e = 80 cm", 0, 0, 0.12},
    {lsRoof, "Mineralna vuna", 0.2, 1.0, 0},
    {lsRoof, "Gips-kartonske ploče na potkonstrukciji", 0, 0, 0.2},
    {lsFloor, "Keramičke pločice u ljepilu", 0.015, 23.0, 0},
    {lsFloor, "Cementni estrih", 0.05, 22.0, 0},
    {lsFloor, "Zvučna izolacija (EPS-T)", 0.03, 0.3, 0},
    {lsFloor, "AB ploča", 0.16, 25.0, 0},
    {lsFloor, "Žbuka stropa", 0.015, 18.0, 0},
    {lsWall, "Unutarnja žbuka", 0.02, 18.0, 0},
    {lsWall, "Blok opeka 25 cm", 0.25, 9.0, 0},
    {lsWall, "Toplinska izolacija EPS", 0.12, 0.3, 0},
    {lsWall, "Fasadna žbuka", 0.01, 18.0, 0},
};

constexpr TDefaultLayer kMultiStoreyLayers[] = {
    {lsRoof, "Šljunak", 0.05, 18.0, 0},
    {lsRoof, "Hidroizolacija (2 sloja)", 0, 0, 0.1},
    {lsRoof, "Toplinska izolacija XPS", 0.16, 0.4, 0},
    {lsRoof, "Beton za pad", 0.06, 22.0, 0},
    {lsRoof, "AB ploča", 0.2, 25.0, 0},
    {lsRoof, "Žbuka stropa", 0.015, 18.0, 0},
    {lsFloor, "Parket", 0.02, 7.0, 0},
    {lsFloor, "Cementni estrih", 0.06, 22.0, 0},
    {lsFloor, "Zvučna izolacija", 0.04, 0.3, 0},
    {lsFloor, "AB ploča", 0.2, 25.0, 0},
    {lsFloor, "Spušteni strop + instalacije", 0, 0, 0.3},
    {lsWall, "Unutarnja žbuka", 0.02, 18.0, 0},
    {lsWall, "AB zid / blok opeka (prosjek)", 0.2, 18.0, 0},
    {lsWall, "Kamena vuna", 0.14, 1.2, 0},
    {lsWall, "Ventilirana fasada (ploče + potkonstr.)", 0, 0, 0.35},
};

constexpr TDefaultLayer kHallLayers[] = {
    {lsRoof, "Sendvič panel PUR 100 mm", 0, 0, 0.15},
    {lsRoof, "Podrožnice (čelik)", 0, 0, 0.12},
    {lsRoof, "Instalacije", 0, 0, 0.25},
    {lsRoof, "Spregovi", 0, 0, 0.03},
    {lsRoof, "Vlastita težina okvira (procjena)", 0, 0, 0.3},
    {lsFloor, "Industrijski pod (nije u masi)", 0, 0, 0},
    {lsWall, "Fasadni sendvič panel 100 mm", 0, 0, 0.15},
    {lsWall, "Fasadne podrožnice", 0, 0, 0.08},
};

void SetCommonValues(TInput& in)
{
    in.Overhang = 0.5;
    in.Altitude = 50.0;
    in.HasBasement = false;
    in.Hb = 2.8;
    in.FloorCat = fcA;
    in.qkFloor = 2.0;
    in.qPart = 0.8;
    in.RoofCat = rcH;
    in.qkRoof = 0.4;
    in.QRoofPt = 1.0;
    in.SnowMode = smManual;
    in.skManual = 0.5;
    in.ZoneZ = 2.0;
    in.CeIdx = ceNormal;
    in.Ct = 1.0;
    in.SnowGuard = false;
    in.SnowEdge = true;
    in.vb0 = 30.0;
    in.cdir = 1.0;
    in.cseason = 1.0;
    in.c0 = 1.0;
    in.Terrain = tcIII;
    in.cpiPos = 0.2;
    in.cpiNeg = -0.3;
    in.Tmax = 38.0;
    in.Tmin = -10.0;
    in.T0 = 10.0;
    in.TinS = 25.0;
    in.TinW = 20.0;
    in.Heated = true;
    in.Surface = scLightColoured;
    in.Material = mtConcrete;
    in.agR = 0.22;
    in.ImpClass = icII;
    in.SoilClass = gtB;
    in.gSoil = 19.0;
    in.gSat = 21.0;
    in.phi = 30.0;
    in.qSurch = 5.0;
    in.hw = 99.0;
    in.EarthType = epAtRest;
}

void SetFamilyHouse(TInput& in)
{
    in.B = 10.0;
    in.L = 12.0;
    in.hs = 2.9;
    in.nFloors = 2;
    in.RoofType = rtDuopitch;
    in.RoofAngle = 30.0;
    in.Spacing = 1.0;
    in.HasBasement = true;
    in.Hb = 2.6;
    in.Material = mtMasonry;
    in.CtIdx = stOther;
    in.qBeh = 1.5;
}

void SetMultiStorey(TInput& in)
{
    in.B = 14.0;
    in.L = 24.0;
    in.hs = 3.0;
    in.nFloors = 5;
    in.RoofType = rtFlat;
    in.RoofAngle = 0.0;
    in.Spacing = 1.0;
    in.HasBasement = true;
    in.Hb = 3.0;
    in.FloorCat = fcB;
    in.qkFloor = 3.0;
    in.qPart = 1.2;
    in.Terrain = tcIV;
    in.Material = mtConcrete;
    in.CtIdx = stConcreteFrame;
    in.qBeh = 3.0;
}

void SetHall(TInput& in)
{
    in.B = 20.0;
    in.L = 48.0;
    in.hs = 6.0;
    in.nFloors = 1;
    in.RoofType = rtDuopitch;
    in.RoofAngle = 8.0;
    in.Overhang = 0.0;
    in.Spacing = 6.0;
    in.FloorCat = fcE;
    in.qkFloor = 7.5;
    in.qPart = 0.0;
    in.Terrain = tcII;
    in.Heated = false;
    in.Surface = scLightColoured;
    in.Material = mtSteel;
    in.CtIdx = stSteelFrame;
    in.qBeh = 2.0;
}

template <std::size_t N>
void AppendLayers(TInput& in, const TDefaultLayer (&layers)[N])
{
    for (const TDefaultLayer& l : layers) AddLayer(in.Layers[l.Set], l.Name, l.d, l.gamma, l.g);
}

}  // namespace

void ApplyBuildingDefaults(TInput& Input, std::int32_t Type)
{
    for (TLayerSet& set : Input.Layers) set = TLayerSet{};
    if (Input.ProjectName.empty()) Input.ProjectName = "Novi projekt";
    Input.BuildType = Type;
    SetCommonValues(Input);
    switch (Type) {
    case btFamilyHouse:
        SetFamilyHouse(Input);
        AppendLayers(Input, kHouseLayers);
        break;
    case btMultiStorey:
        SetMultiStorey(Input);
        AppendLayers(Input, kMultiStoreyLayers);
        break;
    default:
        SetHall(Input);
        AppendLayers(Input, kHallLayers);
        break;
    }
}

}  // namespace kv
