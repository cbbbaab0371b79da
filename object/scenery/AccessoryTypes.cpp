/*
 * Holds the constants of the accessory types and finds a type's row by its id. The rows are
 * addressed by position, not searched, so they must stay in id order without gaps. CreateAs takes
 * the model, skins, scale and flags of a new engine object from here. Several types share a model
 * and differ in skin or scale: Tree4 and Pine both use tree1, at scales 25 and 30.
 */
#include "object/scenery/AccessoryTypes.h"

namespace {

// Adjacent string literals are joined, so MODEL("bush1") is "models/accessories/bush1.ltb". The
// argument must itself be a literal; a variable would not compile.
#define MODEL(NAME) "models/accessories/" NAME ".ltb"
// Works like MODEL: SKIN("Pine") gives "textures/accessories/Pine.dtx".
#define SKIN(NAME) "textures/accessories/" NAME ".dtx"
// Fills all three skin slots, the most a row can hold; the three forest sizes share it. SKIN is
// expanded where this macro is used, so it must stay defined until the table ends.
#define FOREST_SKINS                                                                                         \
    { SKIN("Shrub1"), SKIN("Shrub2"), SKIN("Shrub3") }

// Flag words: 0x1 visible, 0x1000 ray hit, 0x2000 solid; 0x100, 0x200 and the flags2 bits other
// than chroma key (0x2) are engine bits passed as they are.
constexpr AccessoryTypeInfo ACCESSORY_TYPES[ACCESSORY_TYPE_COUNT] = {
    {2000, "Bush1", MODEL("bush1"), {SKIN("Bush1")}, 10, 0x1301, 0xc02},
    {2001, "Bush2", MODEL("bush2"), {SKIN("Bush2")}, 10, 0x3101, 0xc02},
    {2002, "ForestSmall", MODEL("forestsmall"), FOREST_SKINS, 10, 0x1101, 0xc02},
    {2003, "ForestMedium", MODEL("forestmedium"), FOREST_SKINS, 10, 0x3101, 0xc02},
    {2004, "ForestLarge", MODEL("forestlarge"), FOREST_SKINS, 10, 0x3101, 0xc02},
    {2005, "Shrub1", MODEL("shrub1"), {SKIN("Shrub1")}, 10, 0x3101, 0xc02},
    {2006, "Shrub2", MODEL("shrub2"), {SKIN("Shrub2")}, 10, 0x3101, 0xc02},
    {2007, "Shrub3", MODEL("shrub3"), {SKIN("Shrub3")}, 10, 0x3101, 0xc02},
    {2008, "Tree1", MODEL("tree1"), {SKIN("Tree1")}, 25, 0x3101, 0xc02},
    {2009, "Tree2", MODEL("tree2"), {SKIN("Tree2")}, 25, 0x3101, 0xc02},
    {2010, "Tree3", MODEL("tree2"), {SKIN("Tree3")}, 15, 0x3101, 0xc02},
    {2011, "Tree4", MODEL("tree1"), {SKIN("Tree4")}, 25, 0x3101, 0xc02},
    {2012, "Tree5", MODEL("tree1"), {SKIN("Tree5")}, 25, 0x3101, 0xc02},
    {2013, "Tree6", MODEL("tree1"), {SKIN("Tree6")}, 15, 0x3101, 0xc02},
    {2014, "Tree7", MODEL("tree1"), {SKIN("Tree7")}, 25, 0x3101, 0xc02},
    {2015, "Cactus1", MODEL("tree1"), {SKIN("Cactus1")}, 15, 0x3101, 0xc02},
    {2016, "Cactus2", MODEL("tree1"), {SKIN("Cactus2")}, 15, 0x3101, 0xc02},
    {2017, "Cactus3", MODEL("tree1"), {SKIN("Cactus3")}, 25, 0x3101, 0xc02},
    {2018, "Cactus4", MODEL("tree1"), {SKIN("Cactus4")}, 15, 0x3101, 0xc02},
    {2019, "Cactus5", MODEL("tree1"), {SKIN("Cactus5")}, 10, 0x3101, 0xc02},
    {2020, "Pine", MODEL("tree1"), {SKIN("Pine")}, 30, 0x3101, 0xc02},
    {2021, "Farm1", MODEL("farm1"), {SKIN("Farm1")}, 6, 0x2301, 0},
    {2022, "Farm2", MODEL("farm2"), {SKIN("Farm2")}, 6, 0x3301, 0xc02},
    {2023, "House1", MODEL("house1"), {SKIN("House1")}, 6, 0x3101, 0xc02},
    {2024, "House2", MODEL("house2"), {SKIN("House2")}, 6, 0x3101, 0xc02},
    {2025, "House3", MODEL("house3"), {SKIN("House3")}, 6, 0x3101, 0xc02},
    {2026, "PostOffice", MODEL("postoffice"), {SKIN("PostOffice")}, 4, 0x3101, 0xc02},
    {2027, "Station1", MODEL("station1"), {SKIN("Station1")}, 4, 0x3101, 0xc02},
    {2028, "Station2", MODEL("station2"), {SKIN("Station2")}, 4, 0x1101, 0x800},
    {2029, "WaterTower1", MODEL("watertower1"), {SKIN("WaterTower1")}, 6, 0x3101, 0xc02},
    {2030, "WaterTower2", MODEL("watertower2"), {SKIN("WaterTower2")}, 6, 0x1301, 0xc02},
    {2031, "CrossingGate1", MODEL("crossinggate1"), {SKIN("CrossingGate1")}, 10, 0x3101, 0xc02},
    {2032, "CrossingGate2", MODEL("crossinggate2"), {SKIN("CrossingGate2")}, 10, 0x3101, 0xc02},
    {2033, "StopSignal1", MODEL("stopsignal1"), {SKIN("StopSignal1")}, 4, 0x3101, 0xc02},
    {2034, "StopSignal2", MODEL("stopsignal2"), {SKIN("StopSignal2")}, 4, 0x3101, 0xc02},
    {2035, "CrossingSign1", MODEL("crossingsign1"), {SKIN("CrossingSign1")}, 10, 0x3101, 0xc02},
    // The second crossing sign wears the second crossing gate's skin; it has none of its own.
    {2036, "CrossingSign2", MODEL("crossingsign2"), {SKIN("CrossingGate2")}, 10, 0x3101, 0xc02},
    {2037, "CrossingSign3", MODEL("crossingsign3"), {SKIN("CrossingSign3")}, 10, 0x3101, 0xc02},
};

#undef FOREST_SKINS
#undef SKIN
#undef MODEL

} // namespace

// The pointer leads into constant static data: it stays valid for the whole run and the caller
// must not free it.
const AccessoryTypeInfo* FindAccessoryType(int32_t id) {
    // Both ends are valid ids. The check has to come before the subtraction below, which would
    // otherwise index outside the table.
    if (id < ACCESSORY_TYPE_FIRST || id > ACCESSORY_TYPE_LAST) {
        return nullptr;
    }
    // Id 2028 gives index 28, the 29th row, which is Station2. A row inserted in the middle would
    // shift each later type onto the wrong constants.
    return &ACCESSORY_TYPES[id - ACCESSORY_TYPE_FIRST];
}
