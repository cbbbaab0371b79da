// The 27 rolling-stock types: eight engines built on a track piece and nineteen cars coupled behind
// the last vehicle. Each type only fixes its constants, answers its id and names its model files.
#pragma once

#include <cstdint>

#include "object/trains/TrainCar.h"

constexpr float TRAIN_CAR_HEIGHT = 5.0f;

// The constants of one type. Cars leave the engine-only fields empty.
struct RollingStockInfo {
    int32_t _type;
    int32_t _nameNotice;
    const char* _modelStem;
    const char* _skin;
    float _length;
    const char* _soundFolder;  // engines: sounds live in "sounds//<folder>//"; cars: null
    bool _smoke;               // stack offset (0, 10, -15)
    int32_t _requiredFollower; // -1: no follower rule
    int32_t _followerNotice;
    uint8_t _endCar;
};

constexpr RollingStockInfo ROLLING_STOCK[] = {
    {0, 49, "velloran_engine", "velloran_engine", 22.0f, "velloran", true, 51, 26, 0},
    {1, 54, "kv7_engine", "kv7_engine", 35.0f, "brenmoor", false, 54, 25, 0},
    {2, 59, "qp_engine", "qp_engine", 27.5f, "qp", false, 56, 27, 0},
    {3, 60, "460_engine", "460_engine", 27.0f, "krv", true, -1, -1, 0},
    {4, 63, "lumenor_engine", "lumenor_engine", 32.0f, "solenne", false, -1, -1, 0},
    {5, 66, "tarvic_unit_a", "tarvic_unit_a", 28.0f, "tvc", false, 61, 28, 0},
    {6, 70, "ht9_engine", "ht9_engine", 25.0f, "ost", false, -1, -1, 0},
    {7, 75, "280_engine", "280_engine", 24.0f, "280", true, 67, 29, 0},
    {50, 47, "velloran_coach", "velloran_coach", 30.0f, nullptr, false, -1, -1, 0},
    {51, 48, "velloran_coal", "velloran_coal", 18.0f, nullptr, false, -1, -1, 0},
    {52, 50, "velloran_obs", "velloran_obs", 25.5f, nullptr, false, -1, -1, 1},
    {53, 55, "kv7_flatcar", "kv7_flatcar", 29.0f, nullptr, false, -1, -1, 0},
    {54, 56, "kv7_bayhopper", "kv7_bay_hopper", 30.0f, nullptr, false, -1, -1, 0},
    {55, 57, "kv7_flatcar_trailer", "kv7_flatcar_trailer", 27.0f, nullptr, false, -1, -1, 0},
    {56, 58, "qp_coal", "qp_coal", 20.0f, nullptr, false, -1, -1, 0},
    {57, 61, "lumenor_coach", "lumenor_coach", 32.0f, nullptr, false, -1, -1, 0},
    {58, 62, "lumenor_dinner", "lumenor_dinner", 32.0f, nullptr, false, -1, -1, 0},
    {59, 64, "lumenor_obs", "lumenor_obs", 32.0f, nullptr, false, -1, -1, 1},
    {60, 65, "tarvic_coach", "tarvic_coach", 32.0f, nullptr, false, -1, -1, 0},
    {61, 67, "tarvic_unit_b", "tarvic_unit_b", 30.0f, nullptr, false, -1, -1, 0},
    {62, 68, "ht9_coach", "ht9_coach", 32.0f, nullptr, false, -1, -1, 0},
    {63, 69, "ht9_dome", "ht9_dome", 32.0f, nullptr, false, -1, -1, 0},
    {64, 71, "ht9_obs", "ht9_obs", 32.0f, nullptr, false, -1, -1, 1},
    {65, 72, "280_boxcar", "280_boxcar", 28.0f, nullptr, false, -1, -1, 0},
    {66, 73, "280_caboose", "280_caboose", 20.0f, nullptr, false, -1, -1, 0},
    {67, 74, "280_coalcar", "280_coalcar", 20.0f, nullptr, false, -1, -1, 0},
    {68, 76, "280_tanker", "280_tanker", 26.0f, nullptr, false, -1, -1, 0},
};

constexpr int ROLLING_STOCK_COUNT = sizeof(ROLLING_STOCK) / sizeof(ROLLING_STOCK[0]);

// The constants of a type; null for an id that names no vehicle.
constexpr const RollingStockInfo* FindRollingStock(int32_t type) {
    for (const RollingStockInfo& info : ROLLING_STOCK) {
        if (info._type == type) {
            return &info;
        }
    }
    return nullptr;
}

// What every type shares: its constants are stored before it is placed, since placing raises the
// vehicle by its height.
class RollingStock : public TrainCar {
public:
    bool CreateModel() override { return CreateModelFiles(_info._modelStem, _info._skin); }

protected:
    explicit RollingStock(const RollingStockInfo& info);

private:
    const RollingStockInfo& _info;
};

template <int32_t Type> class EngineStock : public RollingStock {
public:
    explicit EngineStock(TrackPiece* piece) : RollingStock(*FindRollingStock(Type)) { PlaceOnPiece(piece); }
    int32_t GetType() const override { return Type; }
};

// The piece is accepted and not used: a car takes its piece from the vehicle in front.
template <int32_t Type> class CarStock : public RollingStock {
public:
    CarStock(TrackPiece*, TrainCar* previous) : RollingStock(*FindRollingStock(Type)) {
        AttachBehind(previous);
    }
    int32_t GetType() const override { return Type; }
};

// clang-format off
class VelloranEngine final : public EngineStock<0> { public: using EngineStock::EngineStock; };
class BrenmoorEngine final : public EngineStock<1> { public: using EngineStock::EngineStock; };
class QPEngine final : public EngineStock<2> { public: using EngineStock::EngineStock; };
class KRVEngine final : public EngineStock<3> { public: using EngineStock::EngineStock; };
class LumenorEngine final : public EngineStock<4> { public: using EngineStock::EngineStock; };
class TarvicEngine final : public EngineStock<5> { public: using EngineStock::EngineStock; };
class OstrelleEngine final : public EngineStock<6> { public: using EngineStock::EngineStock; };
class Engine280 final : public EngineStock<7> { public: using EngineStock::EngineStock; };

class VelloranCoach final : public CarStock<50> { public: using CarStock::CarStock; };
class VelloranCoal final : public CarStock<51> { public: using CarStock::CarStock; };
class VelloranOBS final : public CarStock<52> { public: using CarStock::CarStock; };
class BrenmoorFlatcar final : public CarStock<53> { public: using CarStock::CarStock; };
class BrenmoorHopper final : public CarStock<54> { public: using CarStock::CarStock; };
class BrenmoorTrailer final : public CarStock<55> { public: using CarStock::CarStock; };
class QPCoal final : public CarStock<56> { public: using CarStock::CarStock; };
class LumenorCoach final : public CarStock<57> { public: using CarStock::CarStock; };
class LumenorDinner final : public CarStock<58> { public: using CarStock::CarStock; };
class LumenorOBS final : public CarStock<59> { public: using CarStock::CarStock; };
class TarvicCoach final : public CarStock<60> { public: using CarStock::CarStock; };
class TarvicUnitB final : public CarStock<61> { public: using CarStock::CarStock; };
class OstrelleCoach final : public CarStock<62> { public: using CarStock::CarStock; };
class OstrelleDome final : public CarStock<63> { public: using CarStock::CarStock; };
class OstrelleOBS final : public CarStock<64> { public: using CarStock::CarStock; };
class Boxcar280 final : public CarStock<65> { public: using CarStock::CarStock; };
class Caboose280 final : public CarStock<66> { public: using CarStock::CarStock; };
class CoalCar280 final : public CarStock<67> { public: using CarStock::CarStock; };
class Tanker280 final : public CarStock<68> { public: using CarStock::CarStock; };
// clang-format on

// Builds the vehicle of a type: an engine on the piece, or a car behind previous. Null for an id
// that names no vehicle, for a car without a previous vehicle, and when memory runs out.
TrainCar* NewRollingStock(int32_t type, TrackPiece* piece, TrainCar* previous);
