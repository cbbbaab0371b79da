// The tutorial's pictures and places.
#pragma once

#include <cstdint>

constexpr const char* TUTORIAL_PAGE_IMAGE = "/Hud/Tutorials/Tutorial_%d.pcx";
constexpr const char* TUTORIAL_TAB_IMAGE = "hud/tabtut.pcx";

// The continue area: 80 x 40, 20 pixels in from the first page's bottom-right corner.
constexpr int32_t CONTINUE_FROM_RIGHT = 100;
constexpr int32_t CONTINUE_FROM_BOTTOM = 60;
constexpr int32_t CONTINUE_W = 80;
constexpr int32_t CONTINUE_H = 40;

// The tab stands to the right of the three catalogue tabs.
constexpr int32_t TAB_LEFT = 25;
constexpr int32_t TAB_FROM_BOTTOM = 30;

// The catalogue the tutorial opens on its sixth page.
constexpr const char* TUTORIAL_CATEGORY = "Tracks";
constexpr int32_t TUTORIAL_CATEGORY_X = 15;

// Pieces after which the seventh page's continue area goes on, and after which it goes on itself.
constexpr int32_t PLACEMENTS_TO_CONTINUE = 7;
constexpr int32_t PLACEMENTS_TO_ADVANCE = 10;
