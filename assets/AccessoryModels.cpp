// Scenery accessories: a model for every model file the accessory types name and a skin for every
// texture they wear. Sizes are before the type's scale; scaled, each kind has about its real size
// at the layout's scale (a house some 33 units high, a tree 50, a bush 6).
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>
#include <string>

#include "assets/AssetWriter.h"
#include "assets/ModelShapes.h"
#include "object/scenery/AccessoryTypes.h"

using engine::ModelFile;
using engine::TextureFile;

namespace {

// The kind of shape a model has.
enum class Shape {
    Bush,        // a rounded clump of leaves
    Forest,      // a stand of trees of several heights
    Tree,        // a trunk under a round crown
    Conifer,     // a trunk under tiers of pointed crown
    Barn,        // a long gabled barn with a big door
    FarmSilo,    // a barn with a round silo at one end
    House,       // walls, windows, a door, a gabled roof and a chimney
    PostOffice,  // two floors under a flat roof with a cornice
    Station,     // a platform, the station building behind it and a canopy over it
    Shelter,     // a platform with a back wall and a canopy on posts
    Tower,       // a round tank with a pointed roof on four legs
    Gate,        // a post with a long striped arm
    Signal,      // a pole carrying a lamp head
    CrossingSign // a pole carrying two crossed boards
};

struct AccessoryModel {
    const char* _file;
    Shape _shape;
    Vector3 _halfExtents; // the whole model, before the scale
    Vector3 _colour;      // walls and leaves: white takes the skin's colour
};

// White triangles take the colour of the object's skin, so one model serves many skins.
constexpr Vector3 SKIN{1.0f, 1.0f, 1.0f};
constexpr Vector3 METAL{0.50f, 0.50f, 0.55f};
constexpr Vector3 WOOD{0.40f, 0.28f, 0.16f};
constexpr Vector3 ROOF{0.36f, 0.20f, 0.17f};
constexpr Vector3 SLATE{0.30f, 0.32f, 0.36f};
constexpr Vector3 GLASS{0.16f, 0.20f, 0.27f};
constexpr Vector3 DOOR{0.30f, 0.18f, 0.10f};
constexpr Vector3 STONE{0.60f, 0.58f, 0.54f};
constexpr Vector3 PLATFORM{0.55f, 0.53f, 0.50f};
constexpr Vector3 TRIM{0.92f, 0.90f, 0.84f};
constexpr Vector3 RED{0.85f, 0.12f, 0.10f};
constexpr Vector3 DARK{0.12f, 0.12f, 0.13f};

#define MODEL(NAME) "models/accessories/" NAME ".ltb"
const AccessoryModel ACCESSORY_MODELS[] = {
    {MODEL("bush1"), Shape::Bush, {0.4f, 0.3f, 0.4f}, SKIN}, // scale 10: 8 wide, 6 high
    {MODEL("bush2"), Shape::Bush, {0.5f, 0.35f, 0.5f}, SKIN},
    {MODEL("forestsmall"), Shape::Forest, {2.0f, 1.25f, 2.0f}, SKIN}, // 40 across, 25 high
    {MODEL("forestmedium"), Shape::Forest, {3.0f, 1.5f, 3.0f}, SKIN},
    {MODEL("forestlarge"), Shape::Forest, {4.5f, 1.75f, 4.5f}, SKIN},
    {MODEL("shrub1"), Shape::Bush, {0.25f, 0.2f, 0.25f}, SKIN},
    {MODEL("shrub2"), Shape::Bush, {0.3f, 0.25f, 0.3f}, SKIN},
    {MODEL("shrub3"), Shape::Bush, {0.35f, 0.3f, 0.35f}, SKIN},
    {MODEL("tree1"), Shape::Tree, {0.5f, 1.0f, 0.5f}, SKIN}, // scale 25: 50 high
    {MODEL("tree2"), Shape::Conifer, {0.6f, 0.9f, 0.6f}, SKIN},
    {MODEL("farm1"), Shape::Barn, {6.5f, 2.75f, 4.0f}, SKIN}, // scale 6: a barn 78 long
    {MODEL("farm2"), Shape::FarmSilo, {5.0f, 3.0f, 6.0f}, SKIN},
    {MODEL("house1"), Shape::House, {3.4f, 2.75f, 2.75f}, SKIN}, // 41 wide, 33 high
    {MODEL("house2"), Shape::House, {4.0f, 2.5f, 3.0f}, SKIN},
    {MODEL("house3"), Shape::House, {3.0f, 3.5f, 3.0f}, SKIN},
    {MODEL("postoffice"), Shape::PostOffice, {7.0f, 4.5f, 5.0f}, SKIN}, // scale 4: 56 wide
    {MODEL("station1"), Shape::Station, {15.0f, 3.5f, 5.0f}, SKIN},     // 120 long, beside the track
    {MODEL("station2"), Shape::Shelter, {10.0f, 2.0f, 3.0f}, SKIN},     // a platform shelter
    {MODEL("watertower1"), Shape::Tower, {1.4f, 4.0f, 1.4f}, SKIN},     // scale 6: 48 high
    {MODEL("watertower2"), Shape::Tower, {1.6f, 4.5f, 1.6f}, SKIN},
    {MODEL("crossinggate1"), Shape::Gate, {1.25f, 0.25f, 0.1f}, METAL}, // scale 10: an arm 25 long
    {MODEL("crossinggate2"), Shape::Gate, {1.5f, 0.25f, 0.1f}, METAL},
    {MODEL("stopsignal1"), Shape::Signal, {0.25f, 2.6f, 0.25f}, METAL}, // scale 4: 21 high
    {MODEL("stopsignal2"), Shape::Signal, {0.3f, 2.6f, 0.3f}, METAL},
    {MODEL("crossingsign1"), Shape::CrossingSign, {0.25f, 0.7f, 0.1f}, METAL}, // scale 10: 14 high
    {MODEL("crossingsign2"), Shape::CrossingSign, {0.3f, 0.7f, 0.1f}, METAL},
    {MODEL("crossingsign3"), Shape::CrossingSign, {0.25f, 0.8f, 0.1f}, METAL},
};
#undef MODEL

// A rounded clump standing on y0, radius r, up to y1: an octagon widening and closing over.
void Clump(ModelBuilder& b, float cx, float cz, float r, float y0, float y1, const Vector3& colour) {
    const float mid = y0 + (y1 - y0) * 0.45f;
    b.Prism(b.Round(cx, cz, r * 0.75f, 8, 0.0f), Axis::Y, y0, mid, colour, false, false, 1.0f / 0.75f, cx,
            cz);
    b.Prism(b.Round(cx, cz, r, 8, 0.0f), Axis::Y, mid, y1, colour, false, true, 0.45f, cx, cz);
}

// A pointed crown: a cone from radius r at y0 to its tip at y1.
void Cone(ModelBuilder& b, float cx, float cz, float r, float y0, float y1, const Vector3& colour) {
    b.Prism(b.Round(cx, cz, r, 7, 0.0f), Axis::Y, y0, y1, colour, true, false, 0.0f, cx, cz);
}

// A gabled roof, its ridge along x, from the eaves at `eaves` to the ridge at `ridge`.
void GableRoof(ModelBuilder& b, float halfX, float halfZ, float eaves, float ridge, const Vector3& colour) {
    b.Prism({{-halfZ, eaves}, {halfZ, eaves}, {0.0f, ridge}}, Axis::X, -halfX, halfX, colour);
}

// Windows across a wall facing +z or -z (facing = +1 or -1) at z, `count` of them in a row.
void WindowsZ(ModelBuilder& b, float z, float facing, float halfX, float y0, float y1, int count,
              float width) {
    for (int k = 0; k < count; ++k) {
        const float c = -halfX + 2.0f * halfX * (float(k) + 0.5f) / float(count);
        b.Panel({{c - width, y0, z}, {c + width, y0, z}, {c + width, y1, z}, {c - width, y1, z}},
                {0, 0, facing}, GLASS);
    }
}

// Windows along a wall facing +x or -x at x.
void WindowsX(ModelBuilder& b, float x, float facing, float halfZ, float y0, float y1, int count,
              float width) {
    for (int k = 0; k < count; ++k) {
        const float c = -halfZ + 2.0f * halfZ * (float(k) + 0.5f) / float(count);
        b.Panel({{x, y0, c - width}, {x, y0, c + width}, {x, y1, c + width}, {x, y1, c - width}},
                {facing, 0, 0}, GLASS);
    }
}

void DoorZ(ModelBuilder& b, float z, float facing, float cx, float halfWidth, float y0, float y1,
           const Vector3& colour) {
    b.Panel(
        {{cx - halfWidth, y0, z}, {cx + halfWidth, y0, z}, {cx + halfWidth, y1, z}, {cx - halfWidth, y1, z}},
        {0, 0, facing}, colour);
}

// A body of walls and windows on both long sides and both ends.
void Walls(ModelBuilder& b, float wx, float wz, float y0, float y1, const Vector3& colour, int along,
           int across) {
    b.Box({-wx, y0, -wz}, {wx, y1, wz}, colour);
    const float w0 = y0 + (y1 - y0) * 0.45f, w1 = y0 + (y1 - y0) * 0.8f;
    for (float facing : {-1.0f, 1.0f}) {
        WindowsZ(b, facing * (wz + 0.01f), facing, wx, w0, w1, along, wx * 0.1f);
        WindowsX(b, facing * (wx + 0.01f), facing, wz, w0, w1, across, wz * 0.12f);
    }
}

void Build(ModelBuilder& b, const AccessoryModel& m) {
    const Vector3 h = m._halfExtents;
    const float bottom = -h.y, top = h.y;
    switch (m._shape) {
    case Shape::Bush:
        Clump(b, 0.0f, 0.0f, std::min(h.x, h.z), bottom, top, m._colour);
        break;
    case Shape::Forest: {
        // Seven trees on a ring and one in the middle, tallest in the middle, each its own size.
        const float r = std::min(h.x, h.z) * 0.28f;
        Cone(b, 0.0f, 0.0f, r, bottom + (top - bottom) * 0.15f, top, m._colour);
        b.Cylinder(Axis::Y, 0.0f, 0.0f, r * 0.15f, bottom, bottom + (top - bottom) * 0.2f, 5, WOOD, false,
                   false);
        for (int k = 0; k < 7; ++k) {
            const float a = 6.2831853f * float(k) / 7.0f + 0.3f;
            const float ring = std::min(h.x, h.z) - r;
            const float cx = ring * std::cos(a), cz = ring * std::sin(a);
            const float height = (top - bottom) * (0.62f + 0.25f * float((k * 3) % 4) / 3.0f);
            Cone(b, cx, cz, r, bottom + height * 0.15f, bottom + height, m._colour);
            b.Cylinder(Axis::Y, cx, cz, r * 0.15f, bottom, bottom + height * 0.2f, 5, WOOD, false, false);
        }
        break;
    }
    case Shape::Tree: // the trunk to 40 %, a round crown above
        b.Cylinder(Axis::Y, 0.0f, 0.0f, h.x * 0.14f, bottom, bottom + 2.0f * h.y * 0.45f, 6, WOOD, false,
                   false);
        Clump(b, 0.0f, 0.0f, std::min(h.x, h.z), bottom + 2.0f * h.y * 0.3f, top, m._colour);
        break;
    case Shape::Conifer: // tiers of pointed crown on a short trunk
        b.Cylinder(Axis::Y, 0.0f, 0.0f, h.x * 0.12f, bottom, bottom + 2.0f * h.y * 0.25f, 6, WOOD, false,
                   false);
        Cone(b, 0.0f, 0.0f, std::min(h.x, h.z), bottom + 2.0f * h.y * 0.15f, bottom + 2.0f * h.y * 0.7f,
             m._colour);
        Cone(b, 0.0f, 0.0f, std::min(h.x, h.z) * 0.72f, bottom + 2.0f * h.y * 0.45f, top, m._colour);
        break;
    case Shape::Barn:
    case Shape::FarmSilo: {
        const bool silo = m._shape == Shape::FarmSilo;
        const float siloR = silo ? h.x * 0.28f : 0.0f;
        const float x0 = -h.x + (silo ? 2.0f * siloR + 0.1f : 0.0f);
        const float eaves = bottom + 2.0f * h.y * 0.55f;
        const float ridge = silo ? bottom + 2.0f * h.y * 0.85f : top;
        // The barn between x0 and h.x: its roof reaches the box, its walls stand just inside.
        const float half = (h.x - x0) * 0.5f, cx = (h.x + x0) * 0.5f;
        b.Box({x0 + 0.15f, bottom, -h.z * 0.9f}, {h.x - 0.15f, eaves, h.z * 0.9f}, m._colour);
        b.Prism({{-h.z, eaves}, {h.z, eaves}, {0.0f, ridge}}, Axis::X, x0, h.x, ROOF);
        for (float facing : {-1.0f, 1.0f}) {
            const float z = facing * (h.z * 0.9f + 0.01f);
            DoorZ(b, z, facing, cx, half * 0.22f, bottom, bottom + (eaves - bottom) * 0.75f, DOOR);
            DoorZ(b, z, facing, cx, half * 0.26f, bottom + (eaves - bottom) * 0.75f,
                  bottom + (eaves - bottom) * 0.82f, TRIM);
        }
        WindowsX(b, h.x - 0.14f, 1.0f, h.z * 0.9f, eaves - 0.9f, eaves - 0.3f, 2, 0.3f);
        if (silo) {
            const float sx = -h.x + siloR, sz = -h.z + siloR + 0.2f;
            b.Cylinder(Axis::Y, sx, sz, siloR, bottom, top - siloR, 10, STONE, false, false);
            b.Prism(b.Round(sx, sz, siloR, 10, 3.1415927f / float(b.Sides(10, siloR))), Axis::Y, top - siloR,
                    top, SLATE, false, true, 0.2f, sx, sz);
        }
        break;
    }
    case Shape::House: {
        const float eaves = bottom + 2.0f * h.y * 0.58f;
        const float wx = h.x * 0.9f, wz = h.z * 0.85f;
        Walls(b, wx, wz, bottom, eaves, m._colour, 2, 2);
        GableRoof(b, h.x, h.z, eaves, top - 2.0f * h.y * 0.04f, ROOF);
        DoorZ(b, -wz - 0.02f, -1.0f, 0.0f, wx * 0.12f, bottom, bottom + (eaves - bottom) * 0.6f, DOOR);
        // The chimney rises through the roof near one end.
        b.Box({wx * 0.45f, eaves, -h.z * 0.15f}, {wx * 0.65f, top, h.z * 0.15f}, STONE);
        break;
    }
    case Shape::PostOffice: {
        const float roof = bottom + 2.0f * h.y * 0.88f;
        const float wx = h.x * 0.95f, wz = h.z * 0.92f;
        b.Box({-wx, bottom, -wz}, {wx, roof, wz}, m._colour);
        b.Box({-h.x, roof, -h.z}, {h.x, top - 0.15f, h.z}, TRIM); // the cornice
        b.Box({-h.x * 0.85f, top - 0.3f, -h.z * 0.85f}, {h.x * 0.85f, top, h.z * 0.85f}, SLATE);
        const float floor = bottom + (roof - bottom) * 0.5f;
        for (float facing : {-1.0f, 1.0f}) {
            WindowsZ(b, facing * (wz + 0.01f), facing, wx, bottom + (floor - bottom) * 0.35f, floor - 0.4f, 4,
                     wx * 0.08f);
            WindowsZ(b, facing * (wz + 0.01f), facing, wx, floor + 0.5f, roof - 0.6f, 4, wx * 0.08f);
            WindowsX(b, facing * (wx + 0.01f), facing, wz, floor + 0.5f, roof - 0.6f, 3, wz * 0.1f);
        }
        DoorZ(b, -wz - 0.02f, -1.0f, 0.0f, wx * 0.1f, bottom, floor - 0.4f, DOOR);
        DoorZ(b, -wz - 0.02f, -1.0f, 0.0f, wx * 0.35f, floor - 0.3f, floor + 0.2f, RED); // the sign board
        break;
    }
    case Shape::Station: {
        // The platform on the -z side, along the track; the building behind it.
        const float deck = bottom + 0.7f;
        b.Box({-h.x, bottom, -h.z}, {h.x, deck, h.z}, PLATFORM);
        b.Box({-h.x, deck, -h.z}, {h.x, deck + 0.02f, -h.z + 0.3f}, TRIM); // the platform edge
        const float bx = h.x * 0.45f, z0 = -h.z * 0.05f, z1 = h.z * 0.95f;
        const float eaves = deck + (top - deck) * 0.6f;
        b.Box({-bx, deck, z0}, {bx, eaves, z1}, m._colour);
        b.Prism({{z0 - 0.3f, eaves}, {h.z, eaves}, {(z0 + h.z) * 0.5f, top}}, Axis::X, -bx - 0.3f, bx + 0.3f,
                SLATE);
        WindowsZ(b, z0 - 0.01f, -1.0f, bx, deck + 0.9f, eaves - 0.5f, 6, bx * 0.05f);
        DoorZ(b, z0 - 0.02f, -1.0f, 0.0f, bx * 0.08f, deck, eaves - 0.4f, DOOR);
        // The canopy over the platform on a row of posts.
        const float canopy = deck + (top - deck) * 0.5f;
        b.Prism(
            {{-h.z * 0.75f, canopy}, {z0, canopy + 0.5f}, {z0, canopy + 0.8f}, {-h.z * 0.75f, canopy + 0.3f}},
            Axis::X, -h.x * 0.8f, h.x * 0.8f, SLATE);
        for (int k = 0; k < 5; ++k) {
            const float x = -h.x * 0.7f + h.x * 1.4f * float(k) / 4.0f;
            b.Box({x - 0.12f, deck, -h.z * 0.6f - 0.12f}, {x + 0.12f, canopy, -h.z * 0.6f + 0.12f}, WOOD);
        }
        b.Box({-h.x * 0.3f, deck, -h.z * 0.2f}, {-h.x * 0.15f, deck + 0.4f, -h.z * 0.1f}, WOOD); // a bench
        break;
    }
    case Shape::Shelter: {
        const float deck = bottom + 0.35f * 2.0f * h.y * 0.25f;
        b.Box({-h.x, bottom, -h.z}, {h.x, deck, h.z}, PLATFORM);
        b.Box({-h.x, deck, -h.z}, {h.x, deck + 0.02f, -h.z + 0.25f}, TRIM);
        const float wall = top - 0.35f;
        b.Box({-h.x * 0.6f, deck, h.z * 0.55f}, {h.x * 0.6f, wall, h.z * 0.7f}, m._colour);
        b.Prism({{-h.z * 0.2f, wall - 0.15f},
                 {h.z * 0.85f, wall + 0.2f},
                 {h.z * 0.85f, top},
                 {-h.z * 0.2f, wall + 0.1f}},
                Axis::X, -h.x * 0.65f, h.x * 0.65f, SLATE);
        for (float x : {-h.x * 0.55f, h.x * 0.55f}) {
            b.Box({x - 0.1f, deck, -h.z * 0.1f}, {x + 0.1f, wall - 0.1f, h.z * 0.1f - 0.1f}, WOOD);
        }
        b.Box({-h.x * 0.4f, deck, h.z * 0.3f}, {h.x * 0.4f, deck + 0.35f, h.z * 0.5f}, WOOD); // the bench
        break;
    }
    case Shape::Tower: { // legs to 55 %, the round tank, its pointed roof and the spout
        const float tank0 = bottom + 2.0f * h.y * 0.55f, tank1 = bottom + 2.0f * h.y * 0.86f;
        for (float sx : {-1.0f, 1.0f}) {
            for (float sz : {-1.0f, 1.0f}) {
                b.Box({sx * h.x * 0.7f - h.x * 0.08f, bottom, sz * h.z * 0.7f - h.z * 0.08f},
                      {sx * h.x * 0.7f + h.x * 0.08f, tank0, sz * h.z * 0.7f + h.z * 0.08f}, WOOD);
            }
        }
        b.Box({-h.x * 0.75f, tank0 - 0.2f, -h.z * 0.75f}, {h.x * 0.75f, tank0, h.z * 0.75f},
              WOOD); // the deck
        b.Cylinder(Axis::Y, 0.0f, 0.0f, std::min(h.x, h.z) * 0.92f, tank0, tank1, 10, m._colour, false,
                   false);
        b.Prism(
            b.Round(0.0f, 0.0f, std::min(h.x, h.z), 10, 3.1415927f / float(b.Sides(10, std::min(h.x, h.z)))),
            Axis::Y, tank1, top, SLATE, true, false, 0.0f);
        b.Box({h.x * 0.6f, tank0 - 0.6f, -0.08f}, {h.x, tank0 - 0.35f, 0.08f}, DARK); // the spout
        break;
    }
    case Shape::Gate: { // the post at -x, the arm along x striped red and white
        b.Box({-h.x, bottom, -h.z}, {-h.x * 0.8f, top, h.z}, m._colour);
        const int stripes = 6;
        for (int k = 0; k < stripes; ++k) {
            const float x0 = -h.x * 0.8f + h.x * 1.8f * float(k) / float(stripes);
            const float x1 = -h.x * 0.8f + h.x * 1.8f * float(k + 1) / float(stripes);
            b.Box({x0, h.y * 0.4f, -h.z * 0.5f}, {x1, h.y * 0.8f, h.z * 0.5f}, k % 2 ? TRIM : RED);
        }
        break;
    }
    case Shape::Signal: { // the pole, the head at the top with a red lamp over a green one
        b.Cylinder(Axis::Y, 0.0f, 0.0f, h.x * 0.18f, bottom, top * 0.55f, 6, m._colour, false, false);
        b.Box({-h.x * 0.6f, top * 0.55f, -h.z * 0.5f}, {h.x * 0.6f, top, h.z * 0.5f}, DARK);
        b.Disc(Axis::Z, -h.z * 0.5f - 0.01f, 0.0f, top * 0.88f, h.x * 0.38f, 8, -1.0f, RED);
        b.Disc(Axis::Z, -h.z * 0.5f - 0.01f, 0.0f, top * 0.68f, h.x * 0.38f, 8, -1.0f, {0.1f, 0.75f, 0.25f});
        b.Box({-h.x, bottom, -h.z}, {h.x, bottom + 0.15f, h.z}, STONE); // the footing
        break;
    }
    case Shape::CrossingSign: { // the pole and two white boards crossed at the top
        b.Box({-h.x * 0.1f, bottom, -h.z * 0.3f}, {h.x * 0.1f, top * 0.7f, h.z * 0.3f}, m._colour);
        const float cy = top * 0.5f, arm = h.x, thick = h.y * 0.05f;
        for (float s : {-1.0f, 1.0f}) {
            // A board turned 45 degrees about z: its four corners in the (x, y) plane.
            const float c = 0.70710678f * arm * 0.98f, t = 0.70710678f * thick;
            b.Prism({{-c + s * t, cy - s * c - t},
                     {c + s * t, cy + s * c - t},
                     {c - s * t, cy + s * c + t},
                     {-c - s * t, cy - s * c + t}},
                    Axis::Z, -h.z * 0.3f, -h.z * 0.6f, TRIM);
        }
        break;
    }
    }
}

const AccessoryModel* FindModel(const std::string& file) {
    for (const AccessoryModel& model : ACCESSORY_MODELS) {
        if (file == model._file) {
            return &model;
        }
    }
    return nullptr;
}

// A skin's colour, by what its name says it shows; skins of one kind differ a little by their
// number, so a row of trees or houses is not all one colour.
TextureFile SkinFor(const std::string& name) {
    auto has = [&](const char* word) { return name.find(word) != std::string::npos; };
    int number = 0;
    for (char c : name) {
        if (c >= '0' && c <= '9') {
            number = c - '0';
        }
    }
    const int shift = (number * 7) % 5 - 2; // -2 to 2
    auto tone = [&](int r, int g, int b, int step) {
        return PlainTexture(uint8_t(std::clamp(r + shift * step, 0, 255)),
                            uint8_t(std::clamp(g + shift * step, 0, 255)),
                            uint8_t(std::clamp(b + shift * step / 2, 0, 255)));
    };
    if (has("Cactus")) {
        return tone(95, 150, 80, 8);
    }
    if (has("Pine")) {
        return PlainTexture(40, 95, 55);
    }
    if (has("Bush") || has("Shrub")) {
        return tone(70, 135, 55, 9);
    }
    if (has("Tree")) {
        return tone(75, 145, 55, 10);
    }
    if (has("Farm")) {
        return tone(165, 60, 42, 8);
    }
    if (has("Crossing") || has("Signal")) {
        return PlainTexture(220, 220, 220);
    }
    if (has("WaterTower")) {
        return number == 2 ? PlainTexture(150, 105, 65) : PlainTexture(150, 150, 158);
    }
    if (has("House")) {
        return tone(215, 190, 150, 14);
    }
    if (has("Station")) {
        return PlainTexture(200, 165, 120);
    }
    return PlainTexture(195, 120, 90); // the post office, in brick
}

ModelFile AccessoryForm(const AccessoryModel& shape, float smallest) {
    ModelFile model;
    model._halfExtents = shape._halfExtents;
    ModelBuilder builder(&model);
    builder.Coarse(smallest);
    Build(builder, shape);
    return model;
}

// The full accessory and its lower-detail forms, made as the vehicles' are: below 16 and 8 pixels
// the parts under a pixel across there are left out and round parts have fewer sides (within
// half a pixel).
ModelFile AccessoryWithDetails(const AccessoryModel& shape) {
    return WithPixelForms([&](float smallest) { return AccessoryForm(shape, smallest); });
}

void WriteAccessoryModels(AssetWriter& writer) {
    std::set<std::string> models;
    std::set<std::string> skins;
    for (int32_t id = ACCESSORY_TYPE_FIRST; id <= ACCESSORY_TYPE_LAST; ++id) {
        const AccessoryTypeInfo& type = *FindAccessoryType(id);
        models.insert(type._model);
        for (const char* skin : type._skins) {
            if (skin) {
                skins.insert(skin);
            }
        }
    }
    for (const std::string& file : models) {
        if (const AccessoryModel* shape = FindModel(file)) {
            writer.Model(file, AccessoryWithDetails(*shape));
        } else {
            std::fprintf(stderr, "assets: no accessory shape for %s\n", file.c_str());
        }
    }
    for (const std::string& skin : skins) {
        writer.Texture(skin, SkinFor(skin));
    }
}

} // namespace

FERROLAN_ASSET_FAMILY(Accessories, WriteAccessoryModels);
