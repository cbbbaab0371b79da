// The engine object of a static game model placed by the server: every laid track piece and the
// recoloured navigation flags. Its box takes the model's size, and 0.05 s after creation it tells
// every client once that it exists.
#pragma once

#include <cstdint>

#include "engine/sdk/BaseClass.h"
#include "engine/sdk/Records.h"

class LTTrackObj : public BaseClass {
public:
    uint32_t OnEngineMessage(uint32_t id, void* data, float fData) override;
};

// The class record the module registers under "LTTrackObj".
extern ClassDefinition g_trackObjClass;
