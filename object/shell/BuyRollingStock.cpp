// The purchase of an engine or a car: the checks in their order, the charge, the vehicle on the
// track, the step that opens the gap for a car, its model, and its place in the train.
#include <cstdint>

#include "common/Items.h"
#include "common/Notices.h"
#include "engine/sdk/ServerInterface.h"
#include "object/base/ClientMessages.h"
#include "object/shell/ServerShell.h"
#include "object/track/TrackPiece.h"
#include "object/trains/RollingStock.h"
#include "object/trains/TrainCar.h"
#include "object/trains/TrainManager.h"

namespace {

struct VehiclePrice {
    int32_t _type;
    double _price; // the cash test compares against the decimal price
};

constexpr VehiclePrice VEHICLE_PRICES[] = {
    {0, 100.95}, {1, 174.95}, {2, 100.95}, {3, 199.95}, {4, 149.95}, {5, 139.95}, {6, 224.95},
    {7, 100.95}, {50, 39.95}, {51, 99.00}, {52, 39.95}, {53, 29.95}, {54, 34.95}, {55, 34.95},
    {56, 99.00}, {57, 44.95}, {58, 44.95}, {59, 44.95}, {60, 49.95}, {61, 59.95}, {62, 44.95},
    {63, 44.95}, {64, 44.95}, {65, 24.95}, {66, 39.95}, {67, 99.00}, {68, 24.95},
};

// The price of the vehicle an id names; false for an id that names none.
bool FindVehiclePrice(uint32_t id, double* price) {
    for (const VehiclePrice& entry : VEHICLE_PRICES) {
        if (static_cast<uint32_t>(entry._type) == id) {
            *price = entry._price;
            return true;
        }
    }
    return false;
}

// Why a car may not be coupled behind the last vehicle: a notice code, 0 when it may, -1 when the
// purchase is refused without a word.
int32_t CarRefusal(const TrainCar* last, uint32_t id) {
    if (!last) {
        return -1;
    }
    const TrainCar* engine = last->_engine;
    if (engine->_stepToGo != 0.0f || engine->_speed != 0.0f) {
        return -1;
    }
    if (last->_endCar) {
        return NOTICE_END_CAR_LAST;
    }
    if (last->_hasFollowerRule && id != static_cast<uint32_t>(last->_requiredFollower)) {
        return last->_followerNotice;
    }
    return 0;
}

void DiscardPurchase(TrainManager& train, TrainCar* vehicle) {
    train.CancelStep();
    SendCashDelta(vehicle->_refund);
    DeleteVehicle(vehicle);
}

} // namespace

void ServerShell::BuyRollingStock(uint32_t id, ObjectHandle pieceObject) {
    TrainManager& train = _trackLayout._trainManager;
    if (train.AnyEngineStopped()) {
        return;
    }
    int32_t index = -1;
    TrackPiece* piece = _trackLayout.FindTrackByObject(pieceObject, &index);
    TrainCar* last = train.Back();
    double price = 0.0;
    if (!piece || !FindVehiclePrice(id, &price)) {
        return;
    }
    bool engine = IsEngineItem(id);
    if (engine && last) {
        return;
    }
    if (!engine) {
        int32_t refusal = CarRefusal(last, id);
        if (refusal < 0) {
            return;
        }
        if (refusal > 0) {
            SendClientNotice(static_cast<uint32_t>(refusal));
            return;
        }
    }
    if (static_cast<double>(_clientCash) < price) {
        SendClientNotice(NOTICE_NOT_ENOUGH_CASH);
        return;
    }
    float charge = static_cast<float>(price);
    SendCashDelta(charge);
    TrainCar* vehicle = NewRollingStock(static_cast<int32_t>(id), piece, engine ? nullptr : last);
    if (!vehicle) {
        SendCashDelta(-charge);
        return;
    }
    vehicle->_refund = -charge;
    if (!engine) {
        train.SetStep(vehicle->_length + last->_length);
    }
    // A vehicle that gets no model, or no place in the train, leaves the train as it was.
    if (!vehicle->CreateModel()) {
        DiscardPurchase(train, vehicle);
        return;
    }
    if (!train.Add(vehicle)) {
        g_serverInterface->RemoveObject(vehicle->_object);
        DiscardPurchase(train, vehicle);
    }
}
