// Scenery accessories: one model per model file (several types share tree1 and tree2) and one
// skin per texture. Sizes are before the type's scale, which the accessory applies.
#include "assets/AssetWriter.h"

namespace {

struct AccessoryModel {
    const char* _file;
    Vector3 _halfExtents;
    Vector3 _colour;
};

constexpr Vector3 GREEN{0.20f, 0.45f, 0.15f};
constexpr Vector3 BUILDING{0.70f, 0.62f, 0.50f};
constexpr Vector3 METAL{0.50f, 0.50f, 0.55f};

const AccessoryModel ACCESSORY_MODELS[] = {
    {"models/accessories/bush1.ltb", {0.5f, 0.4f, 0.5f}, GREEN},
    {"models/accessories/bush2.ltb", {0.6f, 0.5f, 0.6f}, GREEN},
    {"models/accessories/forestsmall.ltb", {2.0f, 1.5f, 2.0f}, GREEN},
    {"models/accessories/forestmedium.ltb", {3.0f, 2.0f, 3.0f}, GREEN},
    {"models/accessories/forestlarge.ltb", {4.5f, 2.5f, 4.5f}, GREEN},
    {"models/accessories/shrub1.ltb", {0.4f, 0.5f, 0.4f}, GREEN},
    {"models/accessories/shrub2.ltb", {0.5f, 0.6f, 0.5f}, GREEN},
    {"models/accessories/shrub3.ltb", {0.6f, 0.7f, 0.6f}, GREEN},
    {"models/accessories/tree1.ltb", {0.4f, 1.2f, 0.4f}, GREEN},
    {"models/accessories/tree2.ltb", {0.5f, 1.0f, 0.5f}, GREEN},
    {"models/accessories/farm1.ltb", {5.0f, 3.0f, 4.0f}, BUILDING},
    {"models/accessories/farm2.ltb", {4.0f, 3.0f, 5.0f}, BUILDING},
    {"models/accessories/house1.ltb", {3.0f, 2.5f, 3.0f}, BUILDING},
    {"models/accessories/house2.ltb", {3.5f, 2.5f, 3.0f}, BUILDING},
    {"models/accessories/house3.ltb", {3.0f, 3.0f, 3.5f}, BUILDING},
    {"models/accessories/postoffice.ltb", {5.0f, 3.0f, 4.0f}, BUILDING},
    {"models/accessories/station1.ltb", {8.0f, 3.0f, 3.0f}, BUILDING},
    {"models/accessories/station2.ltb", {8.0f, 2.5f, 3.0f}, BUILDING},
    {"models/accessories/watertower1.ltb", {1.5f, 4.0f, 1.5f}, METAL},
    {"models/accessories/watertower2.ltb", {1.5f, 4.5f, 1.5f}, METAL},
    {"models/accessories/crossinggate1.ltb", {2.0f, 1.5f, 0.3f}, METAL},
    {"models/accessories/crossinggate2.ltb", {2.0f, 1.5f, 0.3f}, METAL},
    {"models/accessories/stopsignal1.ltb", {0.5f, 5.0f, 0.5f}, METAL},
    {"models/accessories/stopsignal2.ltb", {0.5f, 5.0f, 0.5f}, METAL},
    {"models/accessories/crossingsign1.ltb", {0.3f, 1.5f, 0.3f}, METAL},
    {"models/accessories/crossingsign2.ltb", {0.3f, 1.5f, 0.3f}, METAL},
    {"models/accessories/crossingsign3.ltb", {0.3f, 1.5f, 0.3f}, METAL},
};

const char* const ACCESSORY_SKINS[] = {
    "Bush1",       "Bush2",       "Shrub1",        "Shrub2",        "Shrub3",        "Tree1",
    "Tree2",       "Tree3",       "Tree4",         "Tree5",         "Tree6",         "Tree7",
    "Cactus1",     "Cactus2",     "Cactus3",       "Cactus4",       "Cactus5",       "Pine",
    "Farm1",       "Farm2",       "House1",        "House2",        "House3",        "PostOffice",
    "Station1",    "Station2",    "WaterTower1",   "WaterTower2",   "CrossingGate1", "CrossingGate2",
    "StopSignal1", "StopSignal2", "CrossingSign1", "CrossingSign3",
};

void WriteAccessoryModels(AssetWriter& writer) {
    for (const AccessoryModel& model : ACCESSORY_MODELS)
        writer.Model(model._file, BoxModel(model._halfExtents, model._colour));
    for (const char* skin : ACCESSORY_SKINS)
        writer.Texture("textures/accessories/" + std::string(skin) + ".dtx", PlainTexture(90, 130, 70));
}

} // namespace

FERROLAN_ASSET_FAMILY(Accessories, WriteAccessoryModels);
