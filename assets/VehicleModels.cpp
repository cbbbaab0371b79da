// Rolling stock: one model and one skin per engine and car type, boxes of the vehicle's length.
#include "assets/AssetWriter.h"

namespace {

struct VehicleModel {
    const char* _stem;
    const char* _skin; // same as the stem unless given
    float _length;
    Vector3 _colour;
};

constexpr Vector3 ENGINE_COLOUR{0.15f, 0.15f, 0.18f};
constexpr Vector3 COACH_COLOUR{0.55f, 0.12f, 0.10f};
constexpr Vector3 FREIGHT_COLOUR{0.35f, 0.25f, 0.15f};

const VehicleModel VEHICLE_MODELS[] = {
    {"velloran_engine", nullptr, 22.0f, ENGINE_COLOUR},
    {"kv7_engine", nullptr, 35.0f, ENGINE_COLOUR},
    {"qp_engine", nullptr, 27.5f, ENGINE_COLOUR},
    {"460_engine", nullptr, 27.0f, ENGINE_COLOUR},
    {"lumenor_engine", nullptr, 32.0f, ENGINE_COLOUR},
    {"tarvic_unit_a", nullptr, 28.0f, ENGINE_COLOUR},
    {"ht9_engine", nullptr, 25.0f, ENGINE_COLOUR},
    {"280_engine", nullptr, 24.0f, ENGINE_COLOUR},
    {"velloran_coach", nullptr, 30.0f, COACH_COLOUR},
    {"velloran_coal", nullptr, 18.0f, FREIGHT_COLOUR},
    {"velloran_obs", nullptr, 25.5f, COACH_COLOUR},
    {"kv7_flatcar", nullptr, 29.0f, FREIGHT_COLOUR},
    {"kv7_bayhopper", "kv7_bay_hopper", 30.0f, FREIGHT_COLOUR},
    {"kv7_flatcar_trailer", nullptr, 27.0f, FREIGHT_COLOUR},
    {"qp_coal", nullptr, 20.0f, FREIGHT_COLOUR},
    {"lumenor_coach", nullptr, 32.0f, COACH_COLOUR},
    {"lumenor_dinner", nullptr, 32.0f, COACH_COLOUR},
    {"lumenor_obs", nullptr, 32.0f, COACH_COLOUR},
    {"tarvic_coach", nullptr, 32.0f, COACH_COLOUR},
    {"tarvic_unit_b", nullptr, 30.0f, ENGINE_COLOUR},
    {"ht9_coach", nullptr, 32.0f, COACH_COLOUR},
    {"ht9_dome", nullptr, 32.0f, COACH_COLOUR},
    {"ht9_obs", nullptr, 32.0f, COACH_COLOUR},
    {"280_boxcar", nullptr, 28.0f, FREIGHT_COLOUR},
    {"280_caboose", nullptr, 20.0f, COACH_COLOUR},
    {"280_coalcar", nullptr, 20.0f, FREIGHT_COLOUR},
    {"280_tanker", nullptr, 26.0f, FREIGHT_COLOUR},
};

void WriteVehicleModels(AssetWriter& writer) {
    for (const VehicleModel& vehicle : VEHICLE_MODELS) {
        std::string stem = vehicle._stem;
        writer.Model("models/" + stem + ".ltb",
                     BoxModel({6.0f, 7.0f, vehicle._length * 0.5f}, vehicle._colour));
        auto channel = [](float c) { return static_cast<uint8_t>(c * 255.0f); };
        writer.Texture(
            "textures/" + std::string(vehicle._skin ? vehicle._skin : vehicle._stem) + ".dtx",
            PlainTexture(channel(vehicle._colour.x), channel(vehicle._colour.y), channel(vehicle._colour.z)));
    }
}

} // namespace

FERROLAN_ASSET_FAMILY(Vehicles, WriteVehicleModels);
