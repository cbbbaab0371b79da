// The rules of picking that need no engine: which ray hit counts and wins, and how flat the ground
// around a point is.
#pragma once

#include <cstddef>

#include "engine/sdk/Types.h"

// Hits this far below the lowest placing height count again, as low hits.
constexpr float LOW_HIT_BAND = 60.0f;
// Ground whose four probe heights differ by this much or more is too steep; a difference of
// LEVEL_IGNORE or more is a probe that missed or fell off an edge and is left out.
constexpr float MAX_SLOPE_SPREAD = 0.2f;
constexpr float LEVEL_IGNORE = 10.0f;

enum class HitCount { None, Counts, Low };

inline HitCount CountHit(bool hit, float y, float minPlaceHeight) {
    if (!hit) {
        return HitCount::None;
    }
    if (y >= minPlaceHeight) {
        return HitCount::Counts;
    }
    return y < minPlaceHeight - LOW_HIT_BAND ? HitCount::Low : HitCount::None;
}

// The index of the counting hit with the greatest y (the earlier on equal y), or count when none
// counts.
inline size_t PickWinner(const HitCount* counts, const float* ys, size_t count) {
    size_t winner = count;
    for (size_t i = 0; i < count; ++i) {
        if (counts[i] != HitCount::None && (winner == count || ys[i] > ys[winner])) {
            winner = i;
        }
    }
    return winner;
}

// The largest difference below LEVEL_IGNORE between any two of the heights (0 when none).
inline float SlopeSpread(const float* heights, size_t count) {
    float spread = 0.0f;
    for (size_t i = 0; i < count; ++i) {
        for (size_t j = i + 1; j < count; ++j) {
            const float difference =
                heights[i] > heights[j] ? heights[i] - heights[j] : heights[j] - heights[i];
            if (difference < LEVEL_IGNORE && difference > spread) {
                spread = difference;
            }
        }
    }
    return spread;
}

// Walks from p along d × 1000 in 100000 steps to where the ray comes down to the base height;
// false when it never does.
inline bool WalkToBase(const Vector3& p, const Vector3& d, float baseHeight, Vector3* point) {
    constexpr int STEPS = 100000;
    constexpr float STEP = 0.00001f;
    const Vector3 along = d * 1000.0f;
    for (int i = 0; i < STEPS; ++i) {
        const float t = float(i) * STEP;
        const Vector3 next = p + along * (t + STEP);
        if (next.y <= baseHeight) {
            *point = p + along * t;
            point->y = baseHeight;
            return true;
        }
    }
    return false;
}
