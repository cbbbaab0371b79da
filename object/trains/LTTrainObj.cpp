/*
 * Drives one vehicle from the engine's update messages. The initial update sizes the object and
 * books the first tick; each tick then moves the car, books the next one and sends a puff for
 * smoke engines. The object and its car point at each other, so whichever goes first has to clear
 * the other's pointer.
 */
#include "object/trains/LTTrainObj.h"

#include "common/Messages.h"
#include "engine/sdk/Constants.h"
#include "engine/sdk/ServerInterface.h"
#include "object/base/ClassRegistration.h"
#include "object/base/ClientMessages.h"
#include "object/trains/TrainCar.h"

namespace {

constexpr float PUFF_RAISE = 10.0f;

// These are the types whose _smoke is set in the rolling stock table; the two must agree, or puffs
// start without a stack offset.
bool IsSmokeEngine(int32_t type) {
    return type == 0 || type == 3 || type == 7;
}
constexpr int32_t EMITTER_ENGINE = 1;

constinit PropertyRecord g_trainObjProperties[] = {SentinelProperty()};

} // namespace

constinit ClassDefinition g_trainObjClass =
    ModuleClassRecord<LTTrainObj>(TRAIN_OBJECT_CLASS, 1, g_trainObjProperties, 0);

// Needs a unit quaternion. A half turn about y (y = 1, the rest 0) takes the offset (0, 10, -15)
// to (0, 10, 15).
Vector3 TurnOffset(const Rotation& q, const Vector3& v) {
    float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
    float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
    float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
    return {(1 - 2 * (yy + zz)) * v.x + 2 * (xy - wz) * v.y + 2 * (xz + wy) * v.z,
            2 * (xy + wz) * v.x + (1 - 2 * (xx + zz)) * v.y + 2 * (yz - wx) * v.z,
            2 * (xz - wy) * v.x + 2 * (yz + wx) * v.y + (1 - 2 * (xx + yy)) * v.z};
}

// The car may outlive its object and must not keep a pointer to it.
LTTrainObj::~LTTrainObj() {
    if (_car) {
        _car->_model = nullptr;
    }
}

uint32_t LTTrainObj::OnEngineMessage(uint32_t id, void* data, float fData) {
    if (id == ENGINE_MSG_INITIAL_UPDATE) {
        InitialUpdate();
    } else if (id == ENGINE_MSG_UPDATE) {
        Update();
    }
    return BaseClass::OnEngineMessage(id, data, fData);
}

uint32_t LTTrainObj::OnObjectMessage(ObjectHandle sender, uint32_t id, EngineMessage* message) {
    // A relayed object (OBJMSG_RELAYED_OBJECT) is accepted and has no effect.
    return BaseClass::OnObjectMessage(sender, id, message);
}

void LTTrainObj::InitialUpdate() {
    Vector3 dims;
    // If the model's dimensions can't be read, the object keeps the ones it has.
    if (g_serverInterface->GetModelDims(_handle, &dims, 0) == LT_OK) {
        g_serverInterface->SetObjectDims(_handle, dims, 0);
    }
    g_serverInterface->SetNextUpdate(_handle, TRAIN_UPDATE_INTERVAL);
    _announceSmoke = 1;
    _updateCount = 0;
}

void LTTrainObj::Update() {
    // The flag waits until a car is set and is cleared before sending, so the emitter is announced
    // once. For other types it stays set without effect.
    if (_announceSmoke && _car && _car->GetType() == EMITTER_ENGINE) {
        _announceSmoke = 0;
        SendSmokeEmitter();
    }
    ++_updateCount;
    // A vehicle removed during its own motion step has taken this object with it: stop here.
    if (_car && !_car->Move()) {
        return;
    }
    // Booked only after the move succeeded, since a failed one means _handle may no longer be
    // used.
    g_serverInterface->SetNextUpdate(_handle, TRAIN_UPDATE_INTERVAL);
    if (_handle && _car && IsSmokeEngine(_car->GetType())) {
        SendSmokePuff();
    }
}

void LTTrainObj::SendSmokeEmitter() {
    SendToAllClients(MSG_SMOKE_EMITTER, [this](EngineMessage* message) {
        message->WriteObject(_handle);
        message->WriteString("textures/smoke.dtx");
        message->WriteDWord(0);
        message->WriteFloat(0.0f);
        message->WriteFloat(10.0f);
    });
}

// Needs a car, which Update has tested. The stack offset is turned with the car, so the smoke
// stays at the stack through curves.
void LTTrainObj::SendSmokePuff() {
    Vector3 position;
    Rotation rotation;
    g_serverInterface->GetObjectPos(_handle, &position);
    g_serverInterface->GetObjectRotation(_handle, &rotation);
    position.y += PUFF_RAISE;
    SendToAllClients(MSG_SMOKE_PUFF, [&](EngineMessage* message) {
        message->WriteVector(position);
        message->WriteRotation(rotation);
        message->WriteFloat(_car->_speed);
        message->WriteVector(TurnOffset(rotation, _car->_smokeOffset));
        message->WriteFloat(static_cast<float>(_updateCount));
    });
}
