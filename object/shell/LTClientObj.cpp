/*
 * Sets up the player's body when the engine creates it and turns the client's held commands into
 * velocity. The dispatcher stores the client's rotation and yaw in the object and then calls
 * UpdateMovement, which changes the velocity the physics already holds, so speed carries over from
 * one call to the next.
 */
#include "object/shell/LTClientObj.h"

#include "common/Messages.h"
#include "engine/sdk/Constants.h"
#include "engine/sdk/ServerInterface.h"
#include "object/base/ClassRegistration.h"

namespace {

constexpr uint32_t PLAYER_FLAGS = OBJFLAG_SOLID | 0x40000;
constexpr uint32_t PLAYER_FLAGS2 = 0x10;
constexpr Vector3 BODY_BOX(16.0f, 48.0f, 16.0f);
constexpr float DIRECTION_PUSH = 80.0f;
constexpr float VELOCITY_DAMPING = 0.8f;
constexpr float REST_SPEED = 0.05f;

constinit PropertyRecord g_ltClientObjProperties[] = {SentinelProperty()};
} // namespace

constinit ClassDefinition g_ltClientObjClass =
    ModuleClassRecord<LTClientObj>("LTClientObj", 1, g_ltClientObjProperties, 0);

uint32_t LTClientObj::OnEngineMessage(uint32_t id, void* data, float fData) {
    if (id == ENGINE_MSG_PRECREATE && data) {
        auto* record = static_cast<ObjectCreateRecord*>(data);
        // Assigned rather than added, so flags already in the record are dropped.
        record->_flags = PLAYER_FLAGS;
        record->_flags2 = PLAYER_FLAGS2;
    } else if (id == ENGINE_MSG_INITIAL_UPDATE) {
        g_serverInterface->SetObjectDims(_handle, BODY_BOX, 0);
    }
    return BaseClass::OnEngineMessage(id, data, fData);
}

void LTClientObj::UpdateMovement(uint32_t bits) {
    if (!_handle) {
        return;
    }
    ServerInterface* server = g_serverInterface;
    Rotation turn = server->Math()->EulerToRotation(0.0f, _yaw, 0.0f);
    Vector3 up, right, forward;
    server->Math()->GetRotationVectors(turn, &up, &right, &forward);

    Vector3 velocity;
    server->Physics()->GetVelocity(_handle, &velocity);
    // Pushes add up: opposite commands cancel, and two at right angles give about 113 rather than
    // 80.
    const struct {
        uint32_t _bit;
        Vector3 _push;
    } pushes[] = {
        {INPUT_BIT_COMMAND1, forward * DIRECTION_PUSH}, {INPUT_BIT_COMMAND2, forward * -DIRECTION_PUSH},
        {INPUT_BIT_COMMAND3, right * DIRECTION_PUSH},   {INPUT_BIT_COMMAND4, right * -DIRECTION_PUSH},
        {INPUT_BIT_COMMAND5, up * DIRECTION_PUSH},      {INPUT_BIT_COMMAND6, up * -DIRECTION_PUSH},
    };
    for (const auto& push : pushes) {
        if (bits & 0xFF & push._bit) {
            velocity += push._push;
        }
    }
    // From rest, one held direction gives (0 + 80) * 0.8 = 64, then (64 + 80) * 0.8 = 115.2, and
    // levels off at 320 if nothing else alters the velocity.
    velocity *= VELOCITY_DAMPING;
    // Damping alone would never reach zero; from 320 this cut-off ends the drift after 40 calls.
    if (velocity.Mag() < REST_SPEED) {
        velocity = Vector3();
    }

    server->SetObjectRotation(_handle, _rotation);
    server->Physics()->SetVelocity(_handle, velocity);
}
