// What the client's 3-D side copies of a server object each frame: enough to draw it and to hit
// it with a segment. Only visible objects are copied; the others are never drawn nor hit.
#pragma once

#include <cstdint>
#include <string>

#include "engine/sdk/Types.h"

namespace engine {

struct MirrorObject {
    ObjectHandle _handle = 0;
    uint32_t _flags = 0;
    uint32_t _flags2 = 0;
    Vector3 _position;
    Rotation _rotation;
    Vector3 _scale{1.0f, 1.0f, 1.0f};
    Vector3 _dims;                               // the server's half extents, used without a model
    float _colour[4] = {1.0f, 1.0f, 1.0f, 1.0f}; // 0-1; alpha below 1 draws it translucent
    std::string _modelFile;
    std::string _skin; // the first skin, "" for none
};

} // namespace engine
