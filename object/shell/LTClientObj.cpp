#include "object/shell/LTClientObj.h"

#include "common/Messages.h"
#include "engine/sdk/Constants.h"
#include "engine/sdk/ServerInterface.h"
#include "object/shell/ClassRecords.h"
#include "object/shell/ClassRegistration.h"

namespace {

constexpr uint32_t kPlayerFlags = OBJFLAG_SOLID | 0x40000;
constexpr uint32_t kPlayerFlags2 = 0x10;
constexpr Vector3 kPlayerBox(16.0f, 48.0f, 16.0f);
constexpr float kPush = 80.0f;
constexpr float kDamping = 0.8f;
constexpr float kRestSpeed = 0.05f;

constinit PropertyRecord g_ltClientObjProperties[] = {SentinelProperty()};
constinit ClassDefinition g_ltClientObjClass =
    ModuleClassRecord<LTClientObj>("LTClientObj", 1, g_ltClientObjProperties, 0);

} // namespace

ClassDefinition* LTClientObjClass() {
    return &g_ltClientObjClass;
}

uint32_t LTClientObj::OnEngineMessage(uint32_t id, void* data, float fData) {
    if (id == ENGINE_MSG_PRECREATE && data) {
        auto* record = static_cast<ObjectCreateRecord*>(data);
        record->_flags = kPlayerFlags;
        record->_flags2 = kPlayerFlags2;
    } else if (id == ENGINE_MSG_INITIAL_UPDATE) {
        g_serverInterface->SetObjectDims(_handle, kPlayerBox, 0);
    }
    return BaseClass::OnEngineMessage(id, data, fData);
}

void LTClientObj::UpdateMovement(uint32_t bits) {
    if (!_handle)
        return;
    ServerInterface* server = g_serverInterface;
    Rotation turn = server->Math()->EulerToRotation(0.0f, _yaw, 0.0f);
    Vector3 up, right, forward;
    server->Math()->GetRotationVectors(turn, &up, &right, &forward);

    Vector3 velocity;
    server->Physics()->GetVelocity(_handle, &velocity);
    const struct {
        uint32_t _bit;
        Vector3 _push;
    } pushes[] = {
        {INPUT_BIT_COMMAND1, forward * kPush}, {INPUT_BIT_COMMAND2, forward * -kPush},
        {INPUT_BIT_COMMAND3, right * kPush},   {INPUT_BIT_COMMAND4, right * -kPush},
        {INPUT_BIT_COMMAND5, up * kPush},      {INPUT_BIT_COMMAND6, up * -kPush},
    };
    for (const auto& push : pushes)
        if (bits & 0xFF & push._bit)
            velocity += push._push;
    velocity *= kDamping;
    if (velocity.Mag() < kRestSpeed)
        velocity = Vector3();

    server->SetObjectRotation(_handle, _rotation);
    server->Physics()->SetVelocity(_handle, velocity);
}
