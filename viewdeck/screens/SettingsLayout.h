// The settings screen's pictures, places and fonts (positions from the screen's corner).
#pragma once

#include <cstdint>

// Fixed data for the settings screen, read by its constructor, its button layout and its click
// handling.
constexpr const char* SETTINGS_IMAGE = "hud/levelmenu.pcx";
constexpr const char* SETTINGS_BACK = "/hud/back.pcx";
constexpr int32_t SETTINGS_BACK_X = 13, SETTINGS_BACK_Y = 420;
constexpr int32_t OPTION_W = 95, OPTION_H = 20;

struct SettingsLabel {
    const char* _text;
    int32_t _x, _y, _w, _h;
};
constexpr SettingsLabel SETTINGS_LABELS[] = {
    {"Resolution", 80, 200, 110, 20},
    {"Bit Depth", 80, 220, 100, 20},
    {"Music", 80, 260, 100, 20},
    {"Sound", 80, 280, 100, 20},
};

struct DisplayMode {
    float _width, _height;
};
// The rows must keep the order of the modes array in SettingsScreen::OnCommand, which pairs button
// and size by index.
constexpr DisplayMode SETTINGS_MODES[] = {{640, 480}, {800, 600}, {1024, 768}, {1280, 960}};
