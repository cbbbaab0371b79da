#include "object/track/LTTrackObj.h"

#include <new>

#include "common/Messages.h"
#include "engine/sdk/Constants.h"
#include "engine/sdk/ServerInterface.h"
#include "engine/sdk/StandardClasses.h"

namespace {

constexpr float ANNOUNCE_DELAY = 0.05f;
constexpr uint32_t TRACK_OBJ_CLASS_FLAGS = 1;

void ConstructTrackObj(void* memory) {
    if (memory)
        new (memory) LTTrackObj();
}

constinit PropertyRecord g_trackObjProperties[1] = {
    {PROPERTY_SENTINEL_NAME, PT_STRING, Vector3(), 0.0f, "", 0, 0, 0}};

} // namespace

static_assert(sizeof(LTTrackObj) == sizeof(BaseClass), "the track object adds no members");

constinit ClassDefinition g_trackObjClass = {"LTTrackObj",
                                             &g_baseClassDefinition,
                                             TRACK_OBJ_CLASS_FLAGS,
                                             ConstructTrackObj,
                                             DestructEngineObject,
                                             0,
                                             0,
                                             g_trackObjProperties + 1,
                                             sizeof(LTTrackObj),
                                             0,
                                             0};

uint32_t LTTrackObj::OnEngineMessage(uint32_t id, void* data, float fData) {
    const ObjectHandle self = g_serverInterface->ObjectToHandle(this);
    if (id == ENGINE_MSG_INITIAL_UPDATE) {
        Vector3 dims;
        if (g_serverInterface->GetModelDims(self, &dims, 0) == LT_OK)
            g_serverInterface->SetObjectDims(self, dims, 0);
        g_serverInterface->SetNextUpdate(self, ANNOUNCE_DELAY);
    } else if (id == ENGINE_MSG_UPDATE) {
        EngineMessage* message = g_serverInterface->CreateMessage();
        message->WriteObject(self);
        g_serverInterface->SendToClient(message, MSG_TRACK_OBJECT_READY, 0, MESSAGE_GUARANTEED);
        message->Release();
    }
    return BaseClass::OnEngineMessage(id, data, fData);
}
