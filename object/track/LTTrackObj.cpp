/*
 * Reacts to two engine messages: the initial update fits the object's box to its model and
 * schedules an update, and that update announces the object's handle to the clients.
 */
#include "object/track/LTTrackObj.h"

#include "common/Messages.h"
#include "engine/sdk/Constants.h"
#include "engine/sdk/ServerInterface.h"
#include "object/base/ClassRegistration.h"
#include "object/base/ClientMessages.h"

namespace {

constexpr float ANNOUNCE_DELAY = 0.05f;
constexpr uint32_t TRACK_OBJ_CLASS_FLAGS = 1;

constinit PropertyRecord g_trackObjProperties[] = {SentinelProperty()};

} // namespace

static_assert(sizeof(LTTrackObj) == sizeof(BaseClass), "the track object adds no members");

constinit ClassDefinition g_trackObjClass =
    ModuleClassRecord<LTTrackObj>("LTTrackObj", TRACK_OBJ_CLASS_FLAGS, g_trackObjProperties, 0);

uint32_t LTTrackObj::OnEngineMessage(uint32_t id, void* data, float fData) {
    // The engine sets the object's own handle before its first update (none yet at pre-create).
    const ObjectHandle self = _handle;
    if (id == ENGINE_MSG_INITIAL_UPDATE) {
        Vector3 dims;
        // If the model's size cannot be read, the box stays as it was and the announcement is
        // still scheduled.
        if (g_serverInterface->GetModelDims(self, &dims, 0) == LT_OK) {
            g_serverInterface->SetObjectDims(self, dims, 0);
        }
        g_serverInterface->SetNextUpdate(self, ANNOUNCE_DELAY);
    } else if (id == ENGINE_MSG_UPDATE) {
        // No further update is requested here, so one initial update leads to one announcement.
        SendToAllClients(MSG_TRACK_OBJECT_READY,
                         [self](EngineMessage* message) { message->WriteObject(self); });
    }
    // Handled or not, every message goes on to the base class, which supplies the result.
    return BaseClass::OnEngineMessage(id, data, fData);
}
