// ItemId: one number space for everything the player buys or places, sent as a u32.
#pragma once

#include <cstdint>

using ItemId = uint32_t;

constexpr ItemId ITEM_ENGINE_FIRST = 0; // engines 0-7
constexpr ItemId ITEM_ENGINE_LAST = 7;
constexpr ItemId ITEM_CAR_FIRST = 50; // cars 50-68
constexpr ItemId ITEM_CAR_LAST = 68;
constexpr ItemId ITEM_TRACK_FIRST = 1000; // track pieces 1000-1007
constexpr ItemId ITEM_TRACK_LAST = 1007;
constexpr ItemId ITEM_ACCESSORY_FIRST = 2000; // accessories 2000-2037
constexpr ItemId ITEM_ACCESSORY_LAST = 2037;

constexpr bool IsEngineItem(ItemId id) {
    return id <= ITEM_ENGINE_LAST;
}
constexpr bool IsCarItem(ItemId id) {
    return id >= ITEM_CAR_FIRST && id <= ITEM_CAR_LAST;
}
constexpr bool IsTrackItem(ItemId id) {
    return id >= ITEM_TRACK_FIRST && id <= ITEM_TRACK_LAST;
}
constexpr bool IsAccessoryItem(ItemId id) {
    return id >= ITEM_ACCESSORY_FIRST && id <= ITEM_ACCESSORY_LAST;
}
