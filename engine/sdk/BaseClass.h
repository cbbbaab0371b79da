// The base of every engine object class. Also usable as a plain value (default-constructible,
// copyable, and its destructor makes no engine call).
#pragma once

#include <cstdint>

#include "engine/sdk/EngineMessage.h"
#include "engine/sdk/Types.h"

class BaseClass {
public:
    BaseClass() = default;
    BaseClass(const BaseClass&) = default;
    BaseClass& operator=(const BaseClass&) = default;
    virtual ~BaseClass() = default;

    // Default handling: PRECREATE from a world file (fData 1.0) applies "Visible", "Solid" and
    // "Chromakey" to the record's flags; everything else does nothing. Returns 0.
    virtual uint32_t OnEngineMessage(uint32_t id, void* data, float fData);
    virtual uint32_t OnObjectMessage(ObjectHandle sender, uint32_t id, EngineMessage* message);

    void* _aggregates = nullptr; // always null
    ObjectHandle _handle = 0;    // set by the engine when the object is made
    uint8_t _engineType = 0;     // the object type the engine made it with
};
