// The eight kinds of track section and the geometry of each at yaw 0, in the piece's own frame
// (origin at the piece's reference point, axes parallel to the world's). Plain data: the asset
// generator builds the track models from the same table.
#pragma once

#include <cstdint>

#include "engine/sdk/Types.h"

// Track piece type ids (the track range of ItemId).
constexpr int32_t TRACK_STRAIGHT_10 = 1000;
constexpr int32_t TRACK_STRAIGHT_55 = 1001;
constexpr int32_t TRACK_STRAIGHT_425 = 1002;
constexpr int32_t TRACK_STRAIGHT_35 = 1003;
constexpr int32_t TRACK_CURVE = 1004;
constexpr int32_t TRACK_CURVE_FLIP = 1005;
constexpr int32_t TRACK_HALF_CURVE = 1006;
constexpr int32_t TRACK_HALF_CURVE_FLIP = 1007;
constexpr int TRACK_TYPE_COUNT = 8;

// Every piece costs the same; a refused or removed piece gives it back.
constexpr float TRACK_PRICE = 3.5f;
constexpr float TRACK_REFUND = -3.5f;

constexpr const char* TRACK_SKIN = "textures/track.dtx";
constexpr const char* TRACK_OBJECT_CLASS = "LTTrackObj";

// The player's rotate step: pi/8 as a 32-bit float.
constexpr float TRACK_ROTATE_STEP = 0.3926991f;

// The geometry of one piece type at yaw 0, in the piece's own frame.
struct TrackTypeInfo {
    int32_t _type;
    const char* _modelFile;
    float _length;        // centre-line length
    Vector3 _halfExtents; // box half extents (a straight's z half extent is its full length)
    Vector3 _endPositions[2];
    Vector3 _endDirections[2];
    float _arcDegrees; // 0 for a straight, else the swept angle
    int _bend;         // running from end 0 to end 1: -1 bends towards -x, +1 towards +x, 0 straight
    int _reportRow;    // row of the bill of materials
};

// The table of the eight types, in type order; null for an id outside 1000-1007.
const TrackTypeInfo* FindTrackType(int32_t type);
