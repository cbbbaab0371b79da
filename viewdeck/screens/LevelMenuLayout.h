// The level menu's pictures, places, colours and fonts (positions from the menu's corner).
#pragma once

#include <cstdint>

// Fixes where LevelMenu puts its widgets, which pictures and texts they carry, and the index
// ranges and money its two modes use.
constexpr const char* LEVELMENU_IMAGE = "hud/levelmenu.pcx";
// The number is padded to two digits, so 3 becomes "mission_03.pcx".
constexpr const char* LEVELMENU_ENTRY_PICTURE = "/hud/mission_%02d.pcx";
constexpr const char* LEVELMENU_STAMP = "/hud/complete.pcx";
constexpr const char* LEVELMENU_PREVIOUS = "/hud/missionback.pcx";
constexpr const char* LEVELMENU_NEXT = "/hud/missionnext.pcx";
constexpr const char* LEVELMENU_START = "/hud/start.pcx";
constexpr const char* LEVELMENU_BACK = "/hud/back.pcx";
constexpr const char* LEVELMENU_LOAD = "/hud/load.pcx";

// The stamp is placed here too, but it is drawn into the picture's surface from its top left
// corner.
constexpr int32_t PICTURE_X = 223, PICTURE_Y = 40, PICTURE_W = 270, PICTURE_H = 216;
constexpr int32_t PREVIOUS_X = 97, PREVIOUS_Y = 412;
constexpr int32_t NEXT_X = 167, NEXT_Y = 412;
constexpr int32_t START_X = 371, START_Y = 392;
constexpr int32_t TITLE_X = 97, TITLE_Y = 274, TITLE_W = 500, TITLE_H = 240;
constexpr int32_t DESCRIPTION_X = 97, DESCRIPTION_Y = 292, DESCRIPTION_W = 524, DESCRIPTION_H = 119;
constexpr int32_t BACK_X = 13, BACK_Y = 420;
constexpr int32_t LOAD_X = 518, LOAD_Y = 5;
constexpr int16_t DESCRIPTION_LINE_SPACING = 2;

// Entry 0 is the tutorial, so missions run from 1 to 12. Free build uses indexes 1 to 6 of the
// same entry table.
constexpr int32_t LAST_MISSION = 12;
constexpr int32_t FIRST_LANDSCAPE = 1;
constexpr int32_t LAST_LANDSCAPE = 6;
// An ordinary finite amount given to SetCash, for the tutorial and for free build.
constexpr float UNLIMITED_FUNDS = 99999.0f;

constexpr const char* LEVELMENU_FIRST_TITLE = "Mission Selection";
constexpr const char* FREE_BUILD_TITLE = "Landscape %d";
constexpr const char* FREE_BUILD_TEXT = "You have unlimited funds to build whatever you want.";
constexpr const char* LOAD_CAPTION = "Select a Saved Layout";
