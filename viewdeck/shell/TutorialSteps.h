// The tutorial's steps and triggers that the shell's input, commands and clicks drive.
#pragma once

#include <cstdint>

constexpr int32_t TUTORIAL_STEP_SCROLL = 2;       // triggers 1-4: scroll left, right, up, down
constexpr int32_t TUTORIAL_STEP_MOVE = 3;         // triggers 5-8: movement commands 1-4
constexpr int32_t TUTORIAL_STEP_FIRST_PIECE = 6;  // trigger 11: a piece of item 1000 placed
constexpr int32_t TUTORIAL_STEP_MORE_PIECES = 7;  // placements counted
constexpr int32_t TUTORIAL_STEP_RUNTIME_MENU = 9; // triggers 13, 14: the menu opened, closed
constexpr int32_t TUTORIAL_STEP_TRAIN = 10;       // triggers 15, 16: stock bought, faster

constexpr int TRIGGER_FIRST_PIECE = 11;
constexpr int TRIGGER_MENU_OPENED = 13;
constexpr int TRIGGER_MENU_CLOSED = 14;
constexpr int TRIGGER_STOCK_BOUGHT = 15;
constexpr int TRIGGER_FASTER = 16;
