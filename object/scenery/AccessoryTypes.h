// The accessory types: each id's model, skins, scale and flag words. Plain data with no engine
// calls, so the asset generator builds the models from the same table.
#pragma once

#include <cstdint>

constexpr int32_t ACCESSORY_TYPE_FIRST = 2000;
constexpr int32_t ACCESSORY_TYPE_LAST = 2037;
constexpr int32_t ACCESSORY_TYPE_COUNT = ACCESSORY_TYPE_LAST - ACCESSORY_TYPE_FIRST + 1;
constexpr int ACCESSORY_MAX_SKINS = 3;

// The constants of one accessory type.
struct AccessoryTypeInfo {
    int32_t _id;
    const char* _className;
    const char* _model;
    const char* _skins[ACCESSORY_MAX_SKINS]; // unused slots are null
    float _scale;
    uint32_t _flags;
    uint32_t _flags2;
};

// The row of an accessory type, or null outside 2000-2037.
const AccessoryTypeInfo* FindAccessoryType(int32_t id);
