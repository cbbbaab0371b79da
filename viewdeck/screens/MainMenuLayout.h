// The main menu's pictures, steps and hot spots (in the 640x480 design, from the UiOrigin).
#pragma once

#include <cstdint>

constexpr const char* MAINMENU_IMAGES[4] = {"hud/logo_publisher.pcx", "hud/logo_vantorel.pcx",
                                            "hud/logo_engine.pcx", "hud/mainmenu.pcx"};
constexpr int32_t FIRST_LOGO_SECONDS = 5;
constexpr int32_t SECOND_LOGO_SECONDS = 3;
constexpr int32_t ENGINE_LOGO_SECONDS = 3;

constexpr const char* THEME_FILE = "sounds/ferrolan_maintheme.wav";
constexpr uint32_t THEME_FLAGS = 0x45;

// Inclusive design rectangles: left, top, right, bottom.
struct HotSpot {
    int32_t _left, _top, _right, _bottom;
};
constexpr HotSpot HOTSPOT_MISSIONS{395, 15, 465, 85};
constexpr HotSpot HOTSPOT_FREE_BUILD{450, 110, 515, 160};
constexpr HotSpot HOTSPOT_SETTINGS{485, 195, 550, 255};
constexpr HotSpot HOTSPOT_CREDITS{505, 300, 570, 360};
constexpr HotSpot HOTSPOT_QUIT{515, 385, 580, 450};
