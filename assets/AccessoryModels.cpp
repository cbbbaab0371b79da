// Scenery accessories: a model for every model file the accessory types name and a skin for every
// texture they wear. Sizes are before the type's scale; scaled, each kind has about its real size
// at the layout's scale (a house some 33 units high, a tree 50, a bush 6).
#include <cstdio>
#include <set>
#include <string>

#include "assets/AssetWriter.h"
#include "object/scenery/AccessoryTypes.h"

namespace {

// How a model is put together from boxes.
enum class Shape {
    Block,    // one box: bushes, shrubs, forests
    Tree,     // a trunk under a crown
    Building, // a body under a narrower roof
    Tower,    // four legs under a tank
    Post,     // a pole with a board at the top
    Gate,     // a low post with a long arm
};

struct AccessoryModel {
    const char* _file;
    Shape _shape;
    Vector3 _halfExtents; // the whole model, before the scale
    Vector3 _colour;
};

constexpr Vector3 LEAVES{0.20f, 0.45f, 0.15f};
constexpr Vector3 WALLS{0.72f, 0.62f, 0.48f};
constexpr Vector3 BARN{0.60f, 0.22f, 0.16f};
constexpr Vector3 METAL{0.50f, 0.50f, 0.55f};
constexpr Vector3 WOOD{0.40f, 0.28f, 0.16f};
constexpr Vector3 ROOF{0.35f, 0.20f, 0.18f};

#define MODEL(NAME) "models/accessories/" NAME ".ltb"
const AccessoryModel ACCESSORY_MODELS[] = {
    {MODEL("bush1"), Shape::Block, {0.4f, 0.3f, 0.4f}, LEAVES}, // scale 10: 8 wide, 6 high
    {MODEL("bush2"), Shape::Block, {0.5f, 0.35f, 0.5f}, LEAVES},
    {MODEL("forestsmall"), Shape::Block, {2.0f, 1.25f, 2.0f}, LEAVES}, // 40 across, 25 high
    {MODEL("forestmedium"), Shape::Block, {3.0f, 1.5f, 3.0f}, LEAVES},
    {MODEL("forestlarge"), Shape::Block, {4.5f, 1.75f, 4.5f}, LEAVES},
    {MODEL("shrub1"), Shape::Block, {0.25f, 0.2f, 0.25f}, LEAVES},
    {MODEL("shrub2"), Shape::Block, {0.3f, 0.25f, 0.3f}, LEAVES},
    {MODEL("shrub3"), Shape::Block, {0.35f, 0.3f, 0.35f}, LEAVES},
    {MODEL("tree1"), Shape::Tree, {0.5f, 1.0f, 0.5f}, LEAVES}, // scale 25: 50 high
    {MODEL("tree2"), Shape::Tree, {0.6f, 0.9f, 0.6f}, LEAVES},
    {MODEL("farm1"), Shape::Building, {6.5f, 2.75f, 4.0f}, BARN}, // scale 6: a barn 78 long
    {MODEL("farm2"), Shape::Building, {5.0f, 3.0f, 6.0f}, BARN},
    {MODEL("house1"), Shape::Building, {3.4f, 2.75f, 2.75f}, WALLS}, // 41 wide, 33 high
    {MODEL("house2"), Shape::Building, {4.0f, 2.5f, 3.0f}, WALLS},
    {MODEL("house3"), Shape::Building, {3.0f, 3.5f, 3.0f}, WALLS},
    {MODEL("postoffice"), Shape::Building, {7.0f, 4.5f, 5.0f}, WALLS}, // scale 4: 56 wide
    {MODEL("station1"), Shape::Building, {15.0f, 3.5f, 5.0f}, WALLS},  // 120 long, beside the track
    {MODEL("station2"), Shape::Building, {10.0f, 2.0f, 3.0f}, WALLS},  // a platform shelter
    {MODEL("watertower1"), Shape::Tower, {1.4f, 4.0f, 1.4f}, METAL},   // scale 6: 48 high
    {MODEL("watertower2"), Shape::Tower, {1.6f, 4.5f, 1.6f}, WOOD},
    {MODEL("crossinggate1"), Shape::Gate, {1.25f, 0.25f, 0.1f}, METAL}, // scale 10: an arm 25 long
    {MODEL("crossinggate2"), Shape::Gate, {1.5f, 0.25f, 0.1f}, METAL},
    {MODEL("stopsignal1"), Shape::Post, {0.25f, 2.6f, 0.25f}, METAL}, // scale 4: 21 high
    {MODEL("stopsignal2"), Shape::Post, {0.3f, 2.6f, 0.3f}, METAL},
    {MODEL("crossingsign1"), Shape::Post, {0.25f, 0.7f, 0.1f}, METAL}, // scale 10: 14 high
    {MODEL("crossingsign2"), Shape::Post, {0.3f, 0.7f, 0.1f}, METAL},
    {MODEL("crossingsign3"), Shape::Post, {0.25f, 0.8f, 0.1f}, METAL},
};
#undef MODEL

// The boxes of one model; every shape fills exactly its half extents.
ModelFile Build(const AccessoryModel& m) {
    const Vector3 h = m._halfExtents;
    ModelFile model;
    model._halfExtents = h;
    switch (m._shape) {
    case Shape::Block:
        AddBox(&model, {}, h, m._colour);
        break;
    case Shape::Tree: // trunk in the lower third, crown above
        AddBox(&model, {0, -h.y * 2 / 3, 0}, {h.x * 0.15f, h.y / 3, h.z * 0.15f}, WOOD);
        AddBox(&model, {0, h.y / 3, 0}, {h.x, h.y * 2 / 3, h.z}, m._colour);
        break;
    case Shape::Building: // walls up to 70 %, a roof over the middle
        AddBox(&model, {0, -h.y * 0.3f, 0}, {h.x, h.y * 0.7f, h.z}, m._colour);
        AddBox(&model, {0, h.y * 0.7f, 0}, {h.x, h.y * 0.3f, h.z * 0.6f}, ROOF);
        break;
    case Shape::Tower: // legs to 60 %, the tank above
        for (float sx : {-1.0f, 1.0f})
            for (float sz : {-1.0f, 1.0f})
                AddBox(&model, {sx * h.x * 0.8f, -h.y * 0.4f, sz * h.z * 0.8f},
                       {h.x * 0.1f, h.y * 0.6f, h.z * 0.1f}, WOOD);
        AddBox(&model, {0, h.y * 0.6f, 0}, {h.x, h.y * 0.4f, h.z}, m._colour);
        break;
    case Shape::Post: // a thin pole, the board in the top fifth
        AddBox(&model, {0, -h.y * 0.2f, 0}, {h.x * 0.2f, h.y * 0.8f, h.z * 0.5f}, METAL);
        AddBox(&model, {0, h.y * 0.8f, 0}, {h.x, h.y * 0.2f, h.z}, {0.9f, 0.9f, 0.9f});
        break;
    case Shape::Gate: // a post at one end, the arm along x at the top
        AddBox(&model, {-h.x * 0.9f, 0, 0}, {h.x * 0.1f, h.y, h.z}, METAL);
        AddBox(&model, {h.x * 0.1f, h.y * 0.6f, 0}, {h.x * 0.9f, h.y * 0.2f, h.z * 0.5f}, {0.9f, 0.1f, 0.1f});
        break;
    }
    return model;
}

const AccessoryModel* FindModel(const std::string& file) {
    for (const AccessoryModel& model : ACCESSORY_MODELS)
        if (file == model._file)
            return &model;
    return nullptr;
}

// A skin's colour, by what its name says it shows.
TextureFile SkinFor(const std::string& name) {
    auto has = [&](const char* word) { return name.find(word) != std::string::npos; };
    if (has("Cactus"))
        return PlainTexture(80, 140, 70);
    if (has("Pine"))
        return PlainTexture(30, 90, 50);
    if (has("Bush") || has("Shrub") || has("Tree"))
        return PlainTexture(60, 130, 50);
    if (has("Farm"))
        return PlainTexture(150, 60, 40);
    if (has("Crossing") || has("Signal"))
        return PlainTexture(220, 220, 220);
    if (has("WaterTower"))
        return PlainTexture(120, 110, 100);
    return PlainTexture(190, 170, 140); // houses, the post office, stations
}

void WriteAccessoryModels(AssetWriter& writer) {
    std::set<std::string> models;
    std::set<std::string> skins;
    for (int32_t id = ACCESSORY_TYPE_FIRST; id <= ACCESSORY_TYPE_LAST; ++id) {
        const AccessoryTypeInfo& type = *FindAccessoryType(id);
        models.insert(type._model);
        for (const char* skin : type._skins)
            if (skin)
                skins.insert(skin);
    }
    for (const std::string& file : models) {
        if (const AccessoryModel* model = FindModel(file))
            writer.Model(file, Build(*model));
        else
            std::fprintf(stderr, "assets: no accessory shape for %s\n", file.c_str());
    }
    for (const std::string& skin : skins)
        writer.Texture(skin, SkinFor(skin));
}

} // namespace

FERROLAN_ASSET_FAMILY(Accessories, WriteAccessoryModels);
