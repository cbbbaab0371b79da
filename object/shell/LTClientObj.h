// The player's body in the world: an invisible object moved every client frame by the movement
// commands the client reports. The client's follow camera rides on it.
#pragma once

#include <cstdint>

#include "engine/sdk/BaseClass.h"
#include "engine/sdk/Records.h"

class LTClientObj : public BaseClass {
public:
    uint32_t OnEngineMessage(uint32_t id, void* data, float fData) override;

    // Pushes 80 along each held direction (turned by _yaw only), damps by 0.8 and stops below
    // 0.05; the object takes the full _rotation. Nothing happens before the object has a handle.
    void UpdateMovement(uint32_t bits);

    Rotation _rotation; // last rotation from the client
    float _yaw = 0.0f;  // last yaw from the client, radians
};

// The class record the module registers under "LTClientObj".
extern ClassDefinition g_ltClientObjClass;
