// The first screen: three logo pictures one after another, then the main menu picture with its
// five hot spots (missions, free build, settings, credits, quit), with the theme music playing.
// Its constructor is where the interface learns the screen size and the UiOrigin.
#pragma once

#include <cstdint>

#include "engine/sdk/Types.h"
#include "viewdeck/hud/Widget.h"

class HudManager;

// The splash and menu states.
constexpr uint16_t MAINMENU_IDLE = 0;        // the menu is up; no update runs
constexpr uint16_t MAINMENU_FIRST_LOGO = 1;  // 5 s
constexpr uint16_t MAINMENU_SECOND_LOGO = 2; // 3 s
constexpr uint16_t MAINMENU_ENGINE_LOGO = 5; // 3 s
constexpr uint16_t MAINMENU_SHOW_MENU = 6;   // the next update shows the menu picture

class MainMenu : public Widget {
public:
    explicit MainMenu(HudManager* hud);

    // Every frame while _state is not 0: the theme, then one step of the splash.
    void Update();
    // A click during the splash ends the current logo; on the menu, the hot spots. Returns 0.
    int OnLButtonDown(int x, int y, int doubleClick) override;

    uint16_t _state = MAINMENU_FIRST_LOGO;
    uint8_t _showFirstLogo = 1;
    int32_t _stepDeadline = 0; // calendar seconds
    char _images[4][128] = {};
    HudManager* _hud = nullptr;
    SoundHandle _theme = 0;

private:
    void LookAfterTheme();
    void StepSplash();
    void ShowPicture(int index);
    void PlaceAtOrigin();
    void OpenLevelMenu(uint8_t freeBuild);
};

// Calendar time in whole seconds.
int32_t CalendarSeconds();
