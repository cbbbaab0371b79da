/*
 * Holds the constant geometry of the track types and finds a row by type id. The rows must stay in
 * id order without gaps, because the lookup turns the id straight into an index and never compares
 * it with _type.
 */
#include "object/track/TrackTypes.h"

namespace {

// Unit directions pointing out of the piece: end 0 faces +z, and a straight's end 1 faces -z. A
// curve's end 1 is BACK turned by the swept angle, hence 0.7071 for 45 degrees.
constexpr Vector3 FORWARD(0.0f, 0.0f, 1.0f);
constexpr Vector3 BACK(0.0f, 0.0f, -1.0f);

// clang-format off
constexpr TrackTypeInfo TRACK_TYPES[TRACK_TYPE_COUNT] = {
    // type, model, length, half extents, end 0 / end 1 positions, end 0 / end 1 directions, arc, bend, row
    {TRACK_STRAIGHT_10, "models/10_0_straight_dim.ltb", 50.0f, {8.0f, 1.4f, 50.0f},
     {{0.0f, 0.0f, 25.0f}, {0.0f, 0.0f, -25.0f}}, {FORWARD, BACK}, 0.0f, 0, 0},
    {TRACK_STRAIGHT_55, "models/5_5_straight_dim.ltb", 27.8f, {8.0f, 1.4f, 27.8f},
     {{0.0f, 0.0f, 13.9f}, {0.0f, 0.0f, -13.9f}}, {FORWARD, BACK}, 0.0f, 0, 1},
    {TRACK_STRAIGHT_425, "models/4_25_straight_dim.ltb", 21.6f, {8.0f, 1.4f, 21.6f},
     {{0.0f, 0.0f, 10.8f}, {0.0f, 0.0f, -10.8f}}, {FORWARD, BACK}, 0.0f, 0, 2},
    {TRACK_STRAIGHT_35, "models/3_5_straight_dim.ltb", 18.0f, {8.0f, 1.4f, 18.0f},
     {{0.0f, 0.0f, 9.0f}, {0.0f, 0.0f, -9.0f}}, {FORWARD, BACK}, 0.0f, 0, 3},
    {TRACK_CURVE, "models/0_31l.ltb", 56.97f, {20.0f, 1.6f, 27.9f},
     {{5.654f, 0.0f, 27.969f}, {-15.401f, 0.0f, -22.868f}}, {FORWARD, {-0.7071f, 0.0f, -0.7071f}}, 45.0f, -1, 4},
    {TRACK_CURVE_FLIP, "models/0_31l_flip.ltb", 56.97f, {20.0f, 1.6f, 27.9f},
     {{-5.654f, 0.0f, 27.969f}, {15.401f, 0.0f, -22.868f}}, {FORWARD, {0.7071f, 0.0f, -0.7071f}}, 45.0f, 1, 4},
    {TRACK_HALF_CURVE, "models/0_31l_half.ltb", 29.0f, {15.0f, 1.6f, 14.4f},
     {{1.453f, 0.0f, 14.42f}, {-4.201f, 0.0f, -13.549f}}, {FORWARD, {-0.3826f, 0.0f, -0.9238f}}, 22.5f, -1, 5},
    {TRACK_HALF_CURVE_FLIP, "models/0_31l_half_flip.ltb", 29.0f, {15.0f, 1.6f, 14.4f},
     {{-1.453f, 0.0f, 14.42f}, {4.201f, 0.0f, -13.549f}}, {FORWARD, {0.3826f, 0.0f, -0.9238f}}, 22.5f, 1, 5},
};
// clang-format on

} // namespace

const TrackTypeInfo* FindTrackType(int32_t type) {
    // Keeps the index within 0 to 7: 1005 finds row 5, while 999 and 1008 give null.
    if (type < TRACK_STRAIGHT_10 || type > TRACK_HALF_CURVE_FLIP) {
        return nullptr;
    }
    return &TRACK_TYPES[type - TRACK_STRAIGHT_10];
}
