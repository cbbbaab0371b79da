/*
 * Registers the engine class behind an accessory and handles its updates: the first one sizes the
 * box, and both kinds of update message then go on to the base class.
 */
#include "object/scenery/LTAccObj.h"

#include "engine/sdk/Constants.h"
#include "engine/sdk/ServerInterface.h"
#include "object/base/ClassRegistration.h"

namespace {

constexpr float ACCESSORY_UPDATE_DELAY = 0.01f;

// A lone sentinel stands for an empty property list and matches the count of 0 in the class
// record.
constinit PropertyRecord g_propsLTAccObj[] = {SentinelProperty()};

} // namespace

constinit ClassDefinition g_classLTAccObj =
    ModuleClassRecord<LTAccObj>(LTACCOBJ_CLASS_NAME, 1, g_propsLTAccObj, 0);

LTAccObj::~LTAccObj() {
    _owner = nullptr;
}

uint32_t LTAccObj::OnEngineMessage(uint32_t id, void* data, float fData) {
    if (id == ENGINE_MSG_INITIAL_UPDATE || id == ENGINE_MSG_UPDATE) {
        ObjectHandle self = g_serverInterface->ObjectToHandle(this);
        if (id == ENGINE_MSG_INITIAL_UPDATE) {
            // The box is the model's own size, not scaled; without one the engine's box stays.
            Vector3 dims;
            if (g_serverInterface->GetModelDims(self, &dims, 0) == LT_OK) {
                g_serverInterface->SetObjectDims(self, dims, 0);
            }
        }
        // The initial update starts the chain and each later update continues it.
        g_serverInterface->SetNextUpdate(self, ACCESSORY_UPDATE_DELAY);
    }
    return BaseClass::OnEngineMessage(id, data, fData);
}

uint32_t LTAccObj::OnObjectMessage(ObjectHandle sender, uint32_t id, EngineMessage* message) {
    return BaseClass::OnObjectMessage(sender, id, message);
}
