/*
 * Makes the engine object that shows a flag. CreateObject has FillCreateRecord describe the model
 * at _position, then keeps only a handle to what the engine returns.
 */
#include "object/flags/NavFlag.h"

#include <cstdio>

#include "engine/sdk/Constants.h"
#include "engine/sdk/ServerInterface.h"

NavFlag::NavFlag(const Vector3& position) : _position(position) {
    // The initialiser list has already set _position, which the create record copies.
    CreateObject("BaseClass", NAVFLAG_SKIN_RED);
}

void NavFlag::FillCreateRecord(ObjectCreateRecord* record, const char* skin) const {
    ResetCreateRecord(record);
    record->_objectType = OBJTYPE_MODEL;
    record->_flags = NAVFLAG_OBJECT_FLAGS;
    record->_position = _position;
    record->_scale = Vector3(NAVFLAG_SCALE, NAVFLAG_SCALE, NAVFLAG_SCALE);
    std::snprintf(record->_fileName, sizeof record->_fileName, "%s", NAVFLAG_MODEL);
    std::snprintf(record->_skinNames[0], sizeof record->_skinNames[0], "%s", skin);
}

void NavFlag::CreateObject(const char* className, const char* skin) {
    ObjectCreateRecord record;
    FillCreateRecord(&record, skin);
    ServerInterface* server = g_serverInterface;
    BaseClass* object = server->CreateObject(server->FindClass(className), &record);
    // The old handle is overwritten, so a caller replacing an object must deal with it first.
    _handle = server->ObjectToHandle(object);
}
