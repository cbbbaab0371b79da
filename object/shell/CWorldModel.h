// World models placed in a level's world file; the level designer may make one translucent with
// its "Alpha" property.
#pragma once

#include <cstdint>

#include "engine/sdk/BaseClass.h"
#include "engine/sdk/Records.h"

class CWorldModel : public BaseClass {
public:
    uint32_t OnEngineMessage(uint32_t id, void* data, float fData) override;

    float _alpha = 0.0f; // the colour alpha given to the object at its initial update
};

// The class record the module registers under "CWorldModel".
extern ClassDefinition g_cWorldModelClass;
