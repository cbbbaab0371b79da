/*
 * Turns a world file's property values into flag bits of the creation record, reading them through
 * the shared interface pointer, which starts null.
 */
#include "engine/sdk/BaseClass.h"

#include "engine/sdk/Constants.h"
#include "engine/sdk/Records.h"
#include "engine/sdk/ServerInterface.h"

ServerInterface* g_serverInterface = nullptr;

namespace {

void ApplyBoolProperty(const char* name, uint32_t bit, uint32_t* word) {
    float value = 0.0f;
    // A property the world file omits leaves the bit as the record already had it.
    if (g_serverInterface->GetPropReal(name, &value) != LT_OK) {
        return;
    }
    // Any nonzero value sets the bit; "Visible" 0 turns flags 0x2001 into 0x2000.
    if (value != 0.0f) {
        *word |= bit;
    } else {
        *word &= ~bit;
    }
}

} // namespace

uint32_t BaseClass::OnEngineMessage(uint32_t id, void* data, float fData) {
    if (id == ENGINE_MSG_PRECREATE && fData == 1.0f && data && g_serverInterface) {
        auto* record = static_cast<ObjectCreateRecord*>(data);
        ApplyBoolProperty("Visible", OBJFLAG_VISIBLE, &record->_flags);
        ApplyBoolProperty("Solid", OBJFLAG_SOLID, &record->_flags);
        ApplyBoolProperty("Chromakey", OBJFLAG2_CHROMAKEY, &record->_flags2);
    }
    return 0;
}

uint32_t BaseClass::OnObjectMessage(ObjectHandle, uint32_t, EngineMessage*) {
    return 0;
}
