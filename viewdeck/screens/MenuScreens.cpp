/*
 * Looks up three screens by name and stops at the first visible one; a name not found counts as
 * hidden.
 */
#include "viewdeck/screens/MenuScreens.h"

#include "viewdeck/hud/HudManager.h"

bool MenuScreenVisible() {
    for (const char* name : {"mainmenu", "levelmenu", "credits"}) {
        Widget* screen = g_hudManager.FindChild(name);
        if (screen != nullptr && screen->IsVisible()) {
            return true;
        }
    }
    return false;
}
