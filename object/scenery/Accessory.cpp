/*
 * Turns a type id into an accessory and gives that accessory its engine object. NewAccessory picks
 * the subclass, whose Create calls CreateAs with its own id. CreateAs fills a creation record from
 * the type table, makes the object, measures the model and raises it so that it stands on the
 * given point. ApplyRotation comes after that, once _yaw has been set.
 */
#include "object/scenery/Accessory.h"

#include <cstring>
#include <new>

#include "engine/sdk/Constants.h"
#include "engine/sdk/Records.h"
#include "engine/sdk/ServerInterface.h"
#include "object/scenery/LTAccObj.h"

namespace {

constexpr int32_t STATION2_TYPE = 2028;

// Copies at most 126 characters and terminates, as every name field of a creation record takes.
void CopyName(char* field, const char* text) {
    // strncpy writes no terminator when the text fills the whole limit, so the next line has to
    // add one.
    std::strncpy(field, text, MAX_CS_FILENAME_LEN - 2);
    field[MAX_CS_FILENAME_LEN - 2] = '\0';
}

} // namespace

bool Accessory::CreateAs(int32_t id, float x, float y, float z) {
    const AccessoryTypeInfo& info = *FindAccessoryType(id);
    ObjectCreateRecord record;
    ResetCreateRecord(&record);
    CopyName(record._fileName, info._model);
    // Stops at the first null slot: Bush1 copies one skin name, ForestSmall all three.
    for (int i = 0; i < ACCESSORY_MAX_SKINS && info._skins[i]; ++i) {
        CopyName(record._skinNames[i], info._skins[i]);
    }
    record._objectType = OBJTYPE_MODEL;
    record._flags = info._flags;
    record._flags2 = info._flags2;
    record._position = Vector3(x, y, z);
    record._scale = Vector3(info._scale, info._scale, info._scale);

    ClassHandle objectClass = g_serverInterface->FindClass(LTACCOBJ_CLASS_NAME);
    if (!objectClass) {
        return false;
    }
    BaseClass* object = g_serverInterface->CreateObject(objectClass, &record);
    if (!object) {
        return false;
    }
    static_cast<LTAccObj*>(object)->_owner = this;
    _object = g_serverInterface->ObjectToHandle(object);
    _type = id;
    if (!_object) {
        return false;
    }

    // Zero extents when the engine cannot report the model's size.
    Vector3 dims;
    g_serverInterface->Common()->GetModelDims(_object, &dims, 0);
    _halfExtents = Vector3(dims.x * info._scale, dims.y * info._scale, dims.z * info._scale);
    // The engine places a model by its centre. With a reported half height of 2 and scale 10 the
    // centre goes 20 above y, which puts the foot on y.
    g_serverInterface->SetObjectPos(_object, Vector3(x, y + _halfExtents.y, z));
    if (id == STATION2_TYPE) {
        g_serverInterface->SetObjectColor(_object, 1.0f, 1.0f, 1.0f, 1.0f);
    }
    return true;
}

void Accessory::ApplyRotation() {
    Rotation rotation = g_serverInterface->Math()->EulerToRotation(0.0f, _yaw, 0.0f);
    if (_object) {
        g_serverInterface->SetObjectRotation(_object, rotation);
    }
}

// A failed allocation gives null just like an unknown id, so callers need a single check.
Accessory* NewAccessory(int32_t id) {
    switch (id) {
#define FERROLAN_NEW_ACCESSORY(NAME, ID)                                                                     \
    case ID:                                                                                                 \
        return new (std::nothrow) NAME();
        FERROLAN_ACCESSORY_TYPES(FERROLAN_NEW_ACCESSORY)
#undef FERROLAN_NEW_ACCESSORY
    default:
        return nullptr;
    }
}
