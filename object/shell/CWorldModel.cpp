/*
 * Sets the type, flags and file name of a world model while it is being created, and its
 * translucency once it exists. The pre-create message reads "Alpha" into _alpha, and the initial
 * update puts that value into the object's colour, so the two have to arrive in that order. Both
 * messages then go on to BaseClass.
 */
#include "object/shell/CWorldModel.h"

#include "engine/sdk/Constants.h"
#include "engine/sdk/ServerInterface.h"
#include "object/base/ClassRegistration.h"

namespace {

constinit PropertyRecord g_cWorldModelProperties[] = {
    SentinelProperty(),
    {"Visible", PT_BOOL, Vector3(), 1.0f, nullptr, 0, 0, 0},
    {"Solid", PT_BOOL, Vector3(), 0.0f, nullptr, 0, 0, 0},
    {"Chromakey", PT_BOOL, Vector3(), 0.0f, nullptr, 0, 0, 0},
    {"Alpha", PT_REAL, Vector3(), 1.0f, "", 0, 0, 0},
};
} // namespace

constinit ClassDefinition g_cWorldModelClass =
    ModuleClassRecord<CWorldModel>("CWorldModel", 8, g_cWorldModelProperties, 4);

uint32_t CWorldModel::OnEngineMessage(uint32_t id, void* data, float fData) {
    if (id == ENGINE_MSG_PRECREATE && data) {
        auto* record = static_cast<ObjectCreateRecord*>(data);
        record->_objectType = OBJTYPE_WORLD_MODEL;
        record->_flags |= OBJFLAG_VISIBLE;
        if (fData == 1.0f) {
            g_serverInterface->GetPropString("Name", record->_fileName, MAX_CS_FILENAME_LEN - 1);
        }
        _alpha = 1.0f;
        g_serverInterface->GetPropReal("Alpha", &_alpha);
    } else if (id == ENGINE_MSG_INITIAL_UPDATE) {
        float r = 1.0f, g = 1.0f, b = 1.0f, a = 1.0f;
        // The current colour is read first so that only its alpha changes.
        g_serverInterface->GetObjectColor(_handle, &r, &g, &b, &a);
        g_serverInterface->SetObjectColor(_handle, r, g, b, _alpha);
    }
    return BaseClass::OnEngineMessage(id, data, fData);
}
