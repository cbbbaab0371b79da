// One camera the manager keeps under a numbered preset, and the manager's current state.
#pragma once

#include <cstdint>

#include "engine/sdk/Types.h"

constexpr int32_t CAMERA_MODE_FOLLOW = 0; // sits on the player's object
constexpr int32_t CAMERA_MODE_FIXED = 1;  // stays where it was made

struct CameraPreset {
    int32_t _mode = CAMERA_MODE_FOLLOW;
    ObjectHandle _camera = 0;
    ObjectHandle _target = 0;
    Vector3 _offset;    // the position given at creation (fixed camera)
    Rotation _rotation; // the rotation given at creation (fixed camera)
};
