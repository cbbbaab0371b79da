// The load dialog's pictures, places and texts (positions from the dialog's corner).
#pragma once

#include <cstdint>

// Fixes the load dialog's texts and pictures and the geometry that its drawing and its page bar
// clicks share.
constexpr const char* LOADDIALOG_IMAGE = "/hud/loaddialog.pcx";
constexpr const char* LOADDIALOG_OK = "/hud/ok.pcx";
constexpr const char* LOADDIALOG_CANCEL = "/hud/cancel.pcx";
constexpr const char* LOADDIALOG_SCROLL_UP = "/hud/scrollup.pcx";
constexpr const char* LOADDIALOG_SCROLL_DOWN = "/hud/scrolldn.pcx";
constexpr const char* LOADDIALOG_SLIDER = "/hud/slide.pcx";

constexpr int32_t OK_X = 576, OK_Y = 435;
constexpr int32_t CANCEL_X = 96, CANCEL_Y = 435;
// Step and height are equal, so rows touch without overlapping; the twentieth starts at 73 + 19 *
// 17 = 396.
constexpr int32_t ROW_X = 96, ROW_Y = 73, ROW_STEP = 17, ROW_W = 502, ROW_H = 17;
constexpr int32_t SCROLL_UP_X = 600, SCROLL_UP_Y = 73;
constexpr int32_t SCROLL_DOWN_X = 600, SCROLL_DOWN_Y = 396;
// Top, travel and height add up to BAR_BOTTOM: 89 + 256 + 51 = 396, where the down arrow starts.
// Change them together.
constexpr int32_t SLIDER_X = 601, SLIDER_TOP = 89, SLIDER_TRAVEL = 256, SLIDER_W = 15, SLIDER_H = 51;
constexpr int32_t BAR_BOTTOM = 396;
constexpr int32_t TITLE_X = 116, TITLE_Y = 33, TITLE_W = 522, TITLE_H = 17;

constexpr const char* LOADDIALOG_TITLE = "Select a Saved Layout";
constexpr const char* LOADDIALOG_ROW = "Load Slot Number %d";
constexpr const char* LOADDIALOG_EMPTY = "No Saved Layouts for this Landscape";
