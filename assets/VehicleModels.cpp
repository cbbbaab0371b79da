// Rolling stock: one model and one skin per engine and car type, built from boxes in the shape of
// its kind (a steam engine's boiler, cab and stack, a coach's windows and roof, a tanker's barrel)
// and exactly as long as the vehicle. The model's front is at -z, where a car heads at yaw 0.
// Names and lengths come from the rolling-stock table itself.
#include "assets/AssetWriter.h"
#include "object/trains/RollingStock.h"

namespace {

enum class Shape {
    Steam,
    Diesel,
    DieselBooster,
    Coach,
    Dome,
    Observation,
    OpenHopper,
    Flatcar,
    Trailer,
    Boxcar,
    Tanker,
    Caboose
};

struct VehicleLook {
    int32_t _type;
    Shape _shape;
    Vector3 _colour;
};

constexpr Vector3 BLACK{0.12f, 0.12f, 0.14f};
constexpr Vector3 MAROON{0.55f, 0.12f, 0.10f};
constexpr Vector3 GREEN{0.15f, 0.40f, 0.22f};
constexpr Vector3 SILVER{0.72f, 0.74f, 0.78f};
constexpr Vector3 YELLOW{0.85f, 0.65f, 0.10f};
constexpr Vector3 BROWN{0.40f, 0.24f, 0.14f};
constexpr Vector3 BLUE{0.16f, 0.26f, 0.55f};
constexpr Vector3 RED{0.70f, 0.14f, 0.12f};

constexpr VehicleLook LOOKS[] = {
    {0, Shape::Steam, BLACK},        {1, Shape::Diesel, YELLOW},       {2, Shape::Diesel, RED},
    {3, Shape::Steam, GREEN},        {4, Shape::Diesel, SILVER},       {5, Shape::Diesel, BLUE},
    {6, Shape::Diesel, MAROON},      {7, Shape::Steam, BLACK},         {50, Shape::Coach, MAROON},
    {51, Shape::OpenHopper, BLACK},  {52, Shape::Observation, MAROON}, {53, Shape::Flatcar, BROWN},
    {54, Shape::OpenHopper, YELLOW}, {55, Shape::Trailer, BROWN},      {56, Shape::OpenHopper, RED},
    {57, Shape::Coach, SILVER},      {58, Shape::Coach, SILVER},       {59, Shape::Observation, SILVER},
    {60, Shape::Coach, BLUE},        {61, Shape::DieselBooster, BLUE}, {62, Shape::Coach, MAROON},
    {63, Shape::Dome, MAROON},       {64, Shape::Observation, MAROON}, {65, Shape::Boxcar, BROWN},
    {66, Shape::Caboose, RED},       {67, Shape::OpenHopper, BLACK},   {68, Shape::Tanker, SILVER},
};

// Heights above the car's origin, which rides 5 units above its piece (whose top is 1.4 up).
constexpr float RAIL_TOP = -3.6f;
constexpr float DECK = -1.6f;
constexpr float HALF_WIDTH = 6.0f;

Vector3 Shade(const Vector3& colour, float k) {
    return {colour.x * k, colour.y * k, colour.z * k};
}

// A box from y0 to y1 and from z0 to z1 (front is -z), centred across the track.
void AddBlock(ModelFile* model, float halfWidth, float y0, float y1, float z0, float z1,
              const Vector3& colour) {
    AddBox(model, {0.0f, (y0 + y1) * 0.5f, (z0 + z1) * 0.5f}, {halfWidth, (y1 - y0) * 0.5f, (z1 - z0) * 0.5f},
           colour);
}

// Frame and two trucks, common to every vehicle.
void AddRunningGear(ModelFile* model, float half) {
    AddBlock(model, HALF_WIDTH - 0.5f, DECK - 0.6f, DECK, -half, half, BLACK);
    for (float at : {-half * 0.65f, half * 0.65f})
        AddBlock(model, HALF_WIDTH - 1.5f, RAIL_TOP, DECK - 0.6f, at - 3.0f, at + 3.0f, Shade(BLACK, 0.7f));
}

// Passenger bodies: walls with a window band and a wider roof.
void AddCoachBody(ModelFile* model, float z0, float z1, const Vector3& colour) {
    AddBlock(model, HALF_WIDTH - 0.5f, DECK, 6.0f, z0, z1, colour);
    AddBlock(model, HALF_WIDTH - 0.3f, 2.5f, 4.5f, z0 + 1.5f, z1 - 1.5f, {0.85f, 0.9f, 0.95f});
    AddBlock(model, HALF_WIDTH, 6.0f, 7.2f, z0, z1, Shade(colour, 0.6f));
}

void AddShape(ModelFile* model, Shape shape, float half, const Vector3& colour) {
    switch (shape) {
    case Shape::Steam:
        AddBlock(model, 3.5f, DECK, 5.0f, -half, half * 0.35f, colour);             // boiler
        AddBlock(model, HALF_WIDTH - 0.5f, DECK, 8.5f, half * 0.35f, half, colour); // cab
        AddBlock(model, HALF_WIDTH, 8.5f, 9.2f, half * 0.3f, half, Shade(colour, 0.6f));
        AddBlock(model, 1.2f, 5.0f, 9.0f, -half + 2.0f, -half + 4.5f, Shade(colour, 0.5f));  // stack
        AddBlock(model, 1.5f, 5.0f, 6.5f, -half * 0.1f - 1.5f, -half * 0.1f + 1.5f, colour); // dome
        break;
    case Shape::Diesel:
        AddBlock(model, HALF_WIDTH - 1.0f, DECK, 5.5f, -half, half, colour);                // long hood
        AddBlock(model, HALF_WIDTH - 0.5f, DECK, 8.0f, -half + 2.0f, -half + 8.0f, colour); // cab
        AddBlock(model, HALF_WIDTH - 0.3f, 5.5f, 7.0f, -half + 2.2f, -half + 7.8f, {0.85f, 0.9f, 0.95f});
        break;
    case Shape::DieselBooster:
        AddBlock(model, HALF_WIDTH - 1.0f, DECK, 6.0f, -half, half, colour);
        AddBlock(model, HALF_WIDTH - 1.5f, 6.0f, 6.8f, -half + 3.0f, half - 3.0f, Shade(colour, 0.6f));
        break;
    case Shape::Coach:
        AddCoachBody(model, -half, half, colour);
        break;
    case Shape::Dome:
        AddCoachBody(model, -half, half, colour);
        AddBlock(model, HALF_WIDTH - 1.5f, 7.2f, 9.5f, -half * 0.3f, half * 0.3f, {0.85f, 0.9f, 0.95f});
        break;
    case Shape::Observation:
        AddCoachBody(model, -half, half - 4.0f, colour);
        AddBlock(model, HALF_WIDTH - 1.0f, DECK, 1.0f, half - 4.0f, half,
                 Shade(colour, 0.8f)); // open platform
        break;
    case Shape::OpenHopper:
        AddBlock(model, HALF_WIDTH - 0.5f, DECK, 4.0f, -half, -half + 0.8f, colour);
        AddBlock(model, HALF_WIDTH - 0.5f, DECK, 4.0f, half - 0.8f, half, colour);
        AddBlock(model, HALF_WIDTH - 0.5f, DECK, 4.0f, -half, half, Shade(colour, 0.9f));
        AddBlock(model, HALF_WIDTH - 1.2f, 4.0f, 4.8f, -half + 1.0f, half - 1.0f,
                 {0.08f, 0.08f, 0.08f}); // load
        break;
    case Shape::Flatcar:
        AddBlock(model, HALF_WIDTH, DECK, DECK + 0.8f, -half, half, colour);
        break;
    case Shape::Trailer:
        AddBlock(model, HALF_WIDTH, DECK, DECK + 0.8f, -half, half, colour);
        AddBlock(model, HALF_WIDTH - 1.5f, DECK + 0.8f, 6.5f, -half * 0.8f, half * 0.8f,
                 SILVER); // trailer box
        break;
    case Shape::Boxcar:
        AddBlock(model, HALF_WIDTH - 0.3f, DECK, 7.5f, -half, half, colour);
        AddBlock(model, HALF_WIDTH, 2.0f, 5.0f, -2.5f, 2.5f, Shade(colour, 0.6f)); // sliding door
        break;
    case Shape::Tanker:
        AddBlock(model, HALF_WIDTH, DECK, DECK + 0.6f, -half, half, BLACK);
        AddBlock(model, HALF_WIDTH - 1.0f, 0.0f, 5.0f, -half + 1.0f, half - 1.0f, colour); // barrel
        AddBlock(model, HALF_WIDTH - 2.5f, -1.0f, 6.0f, -half + 1.0f, half - 1.0f, colour);
        AddBlock(model, 1.5f, 6.0f, 7.0f, -1.5f, 1.5f, Shade(colour, 0.7f)); // dome
        break;
    case Shape::Caboose:
        AddBlock(model, HALF_WIDTH - 0.5f, DECK, 6.0f, -half + 2.0f, half - 2.0f, colour);
        AddBlock(model, HALF_WIDTH, 6.0f, 7.0f, -half + 1.5f, half - 1.5f, Shade(colour, 0.6f));
        AddBlock(model, HALF_WIDTH - 2.0f, 7.0f, 9.5f, -3.0f, 3.0f, colour); // cupola
        break;
    }
}

ModelFile VehicleModel(const RollingStockInfo& info, const VehicleLook& look) {
    float half = info._length * 0.5f;
    ModelFile model;
    model._halfExtents = {HALF_WIDTH, 9.5f, half};
    AddRunningGear(&model, half);
    AddShape(&model, look._shape, half, look._colour);
    return model;
}

void WriteVehicleModels(AssetWriter& writer) {
    auto channel = [](float c) { return static_cast<uint8_t>(c * 255.0f); };
    for (const VehicleLook& look : LOOKS) {
        const RollingStockInfo* info = FindRollingStock(look._type);
        if (!info)
            continue;
        writer.Model("models/" + std::string(info->_modelStem) + ".ltb", VehicleModel(*info, look));
        writer.Texture(
            "textures/" + std::string(info->_skin) + ".dtx",
            PlainTexture(channel(look._colour.x), channel(look._colour.y), channel(look._colour.z)));
    }
}

} // namespace

FERROLAN_ASSET_FAMILY(Vehicles, WriteVehicleModels);
