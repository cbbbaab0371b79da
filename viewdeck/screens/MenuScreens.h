// Whether one of the full-screen menus that hide the game's bottom bar is up: the main menu,
// the level menu or the credits (found by their registration names).
#pragma once

bool MenuScreenVisible();
