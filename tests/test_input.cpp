#include <gtest/gtest.h>

#include "calc/defaults.h"
#include "calc/input.h"

using namespace kv;

TEST(Layers, WeightIsProductOnlyWhenThicknessAndUnitWeightArePositive)
{
    struct Case {
        double d, gamma, g, weight;
    } cases[] = {
        {0.2, 0, 0.4, 0.4},   // no unit weight: the stored g
        {0.2, 25, 9, 5.0},    // d * gamma wins over g
        {-0.2, 25, 0.7, 0.7}, // negative thickness: the stored g
        {0, 0, -1.5, -1.5},   // a negative g is taken as it is
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(LayerWeight(TLayer{"x", c.d, c.gamma, c.g}), c.weight) << c.d << " " << c.gamma;
}

TEST(Layers, AddLayerStopsAtThirtyAndKeepsTheLastLayer)
{
    TLayerSet set;
    EXPECT_EQ(LayerSetTotal(set), 0.0);
    for (int i = 0; i < 30; ++i) AddLayer(set, "L" + std::to_string(i), 0, 0, 1.0);
    AddLayer(set, "extra", 0, 0, 100.0);
    EXPECT_EQ(set.Count, 30);
    EXPECT_EQ(set.Items[29].Name, "L29");
    EXPECT_DOUBLE_EQ(LayerSetTotal(set), 30.0);
}

TEST(Layers, TotalNeverReadsPastTheTable)
{
    TLayerSet set;
    set.Count = 1000;
    EXPECT_DOUBLE_EQ(LayerSetTotal(set), 0.0);
    set.Count = -4;
    EXPECT_DOUBLE_EQ(LayerSetTotal(set), 0.0);
}

TEST(Options, ValuesPastTheListNameTheLastOption)
{
    EXPECT_EQ(OptionText(TSnowMode(3)), "Srednja istočna Europa (Dodatak C)");
    EXPECT_EQ(OptionText(TSnowMode(9)), "Srednja istočna Europa (Dodatak C)");
    EXPECT_EQ(OptionText(TFloorCategory(7)), "E - skladišta");
    EXPECT_EQ(OptionText(TFloorCategory(-1)), "E - skladišta");
    EXPECT_EQ(OptionText(TRoofCategory(5)), "I - pristupačan krov (prema kategoriji kata)");
    EXPECT_EQ(OptionText(TLayerSetKind(lsFloor)), "Međukatna konstrukcija");
    EXPECT_EQ(OptionText(TImportanceClass(icII)), "II - obične zgrade ({gamma}I = 1,0)");
    EXPECT_EQ(OptionRow(kGroundTypes, 42).S, 1.4);
    EXPECT_EQ(OptionRow(kTerrainCategories, -3).Label, "IV");
}

TEST(Options, DefaultFloorLoadOfEachCategory)
{
    const double expected[] = {2.0, 3.0, 4.0, 5.0, 7.5};
    for (int c = 0; c < 5; ++c) EXPECT_DOUBLE_EQ(DefaultFloorLoad(c), expected[c]);
    EXPECT_DOUBLE_EQ(DefaultFloorLoad(-2), 7.5);
    EXPECT_DOUBLE_EQ(DefaultFloorLoad(12), 7.5);
}

TEST(Defaults, LayerTotalsOfTheThreeBuildingTypes)
{
    struct Case {
        int type;
        double roof, floor, wall;
    } cases[] = {
        {btFamilyHouse, 1.13, 5.724, 2.826},
        {btMultiStorey, 7.654, 6.772, 4.478},
        {btHall, 0.85, 0.0, 0.23},
    };
    for (const Case& c : cases) {
        TInput in;
        ApplyBuildingDefaults(in, c.type);
        EXPECT_NEAR(LayerSetTotal(in.Layers[lsRoof]), c.roof, 1e-12) << c.type;
        EXPECT_NEAR(LayerSetTotal(in.Layers[lsFloor]), c.floor, 1e-12) << c.type;
        EXPECT_NEAR(LayerSetTotal(in.Layers[lsWall]), c.wall, 1e-12) << c.type;
    }
}

TEST(Defaults, ProjectNameIsKeptOrBecomesNoviProjekt)
{
    TInput named;
    named.ProjectName = "Kuća Horvat";
    named.Location = "Zagreb";
    ApplyBuildingDefaults(named, btFamilyHouse);
    EXPECT_EQ(named.ProjectName, "Kuća Horvat");
    EXPECT_EQ(named.Location, "Zagreb");

    TInput fresh;
    ApplyBuildingDefaults(fresh, btFamilyHouse);
    EXPECT_EQ(fresh.ProjectName, "Novi projekt");
}

TEST(Defaults, HallAfterHouseResetsTheCommonValues)
{
    TInput in;
    ApplyBuildingDefaults(in, btFamilyHouse);
    ApplyBuildingDefaults(in, btHall);
    EXPECT_EQ(in.Hb, 2.8);
    EXPECT_FALSE(in.HasBasement);
    EXPECT_EQ(in.Overhang, 0.0);
    EXPECT_FALSE(in.Heated);
    EXPECT_EQ(in.Layers[lsRoof].Count, 5);
    EXPECT_EQ(in.Layers[lsFloor].Count, 1);
    EXPECT_EQ(in.Layers[lsFloor].Items[0].Name, "Industrijski pod (nije u masi)");
    EXPECT_EQ(in.Layers[lsFloor].Items[1].Name, "");  // nothing left of the house floor
    EXPECT_EQ(in.Layers[lsWall].Count, 2);
}

TEST(Defaults, UnknownTypeGivesTheHallSetWithItsOwnNumber)
{
    TInput in;
    ApplyBuildingDefaults(in, 7);
    EXPECT_EQ(in.BuildType, 7);
    EXPECT_EQ(in.B, 20.0);
    EXPECT_EQ(in.L, 48.0);
    EXPECT_EQ(in.Material, mtSteel);
    EXPECT_EQ(in.Layers[lsRoof].Items[0].Name, "Sendvič panel PUR 100 mm");
}

TEST(Defaults, MultiStoreyValues)
{
    TInput in;
    ApplyBuildingDefaults(in, btMultiStorey);
    EXPECT_EQ(in.nFloors, 5);
    EXPECT_EQ(in.RoofType, rtFlat);
    EXPECT_EQ(in.FloorCat, fcB);
    EXPECT_EQ(in.qPart, 1.2);
    EXPECT_EQ(in.Terrain, tcIV);
    EXPECT_EQ(in.CtIdx, stConcreteFrame);
    EXPECT_EQ(in.qBeh, 3.0);
    EXPECT_EQ(in.Hb, 3.0);
    EXPECT_EQ(in.Layers[lsWall].Items[3].Name, "Ventilirana fasada (ploče + potkonstr.)");
}
