/*
 * Runs the opening pictures and the main menu as one state machine. Each Update looks after the
 * theme music and then moves StepSplash on, from three timed logos to the menu picture and then to
 * idle. Clicks shorten the logos, and once the state is idle they are matched against hot spots
 * that open the other screens. A screen returns here by setting _state to MAINMENU_SHOW_MENU, as
 * LevelMenu's back button does.
 */
#include "viewdeck/screens/MainMenu.h"

#include <cstdio>
#include <cstring>

#include "engine/sdk/ClientInterface.h"
#include "platform/win32.h"
#include "viewdeck/hud/HudManager.h"
#include "viewdeck/hud/ModuleValues.h"
#include "viewdeck/hud/ShellServices.h"
#include "viewdeck/screens/CreditsScreen.h"
#include "viewdeck/screens/LevelMenu.h"
#include "viewdeck/screens/MainMenuLayout.h"
#include "viewdeck/screens/SettingsScreen.h"
#include "viewdeck/screens/TutorialScreen.h"

// Windows counts file time in steps of 100 nanoseconds from 1601; taking off the span to 1970 and
// dividing by ten million gives Unix seconds.
int32_t CalendarSeconds() {
    FILETIME now{};
    GetSystemTimeAsFileTime(&now);
    // The high half is widened before the shift, because a 32-bit value cannot be shifted by 32.
    const uint64_t ticks = uint64_t(now.dwHighDateTime) << 32 | now.dwLowDateTime;
    constexpr uint64_t TICKS_TO_1970 = 116444736000000000ull;
    return int32_t((ticks - TICKS_TO_1970) / 10000000ull);
}

namespace {

// Hot spots are relative to UiOrigin and include their edges: with the origin at 100, a left edge
// of 10 accepts x from 110 on.
bool InHotSpot(const HotSpot& spot, int x, int y) {
    const float ox = UiOrigin._x;
    const float oy = UiOrigin._y;
    return float(x) >= ox + float(spot._left) && float(x) <= ox + float(spot._right) &&
           float(y) >= oy + float(spot._top) && float(y) <= oy + float(spot._bottom);
}

bool MusicEnabled() {
    return g_client->GetConsoleVarFloat(g_client->GetConsoleVar("music_enabled")) != 0.0f;
}

} // namespace

MainMenu::MainMenu(HudManager* hud) : _hud(hud) {
    ReadScreenValues();
    SetSurfaceUpdate(0);
    for (int k = 0; k < 4; ++k) {
        std::snprintf(_images[k], sizeof _images[k], "%s", MAINMENU_IMAGES[k]);
    }
}

void MainMenu::Update() {
    if (ShellServices* shell = g_shellServices) {
        // A tutorial still active is switched off and hidden here, before the splash or menu is
        // handled.
        if (TutorialScreen* tutorial = shell->GetTutorial(); tutorial && tutorial->_active) {
            tutorial->_active = 0;
            tutorial->Hide();
        }
        if (Widget* line = g_hudManager.FindChild("MessageBox")) {
            line->Hide();
        }
    }
    LookAfterTheme();
    StepSplash();
    if (_state != MAINMENU_IDLE && _hud) {
        _hud->Show();
    }
}

// The theme repeats during the splash and follows the music setting. It is killed only while it
// is held, and then forgotten, so switching the music back on starts it from the beginning.
void MainMenu::LookAfterTheme() {
    if (!g_sound) {
        return;
    }
    bool done = false;
    if (_theme) {
        g_sound->IsSoundDone(_theme, &done);
    }
    if (!MusicEnabled()) {
        if (_theme) {
            g_sound->KillSound(_theme);
            _theme = 0;
        }
        return;
    }
    // Passes on when no theme is held or the last one has ended; starting it again is what makes
    // it repeat.
    if (_theme && !done) {
        return;
    }
    PlaySoundRecord record{};
    record._flags = THEME_FLAGS;
    std::snprintf(record._fileName, sizeof record._fileName, "%s", THEME_FILE);
    record._priority = 100;
    record._outerRadius = 50000.0f;
    record._innerRadius = 0.0f;
    record._volume = 100;
    record._position = Vector3{0.0f, 0.0f, 0.0f};
    // If PlaySound leaves the handle untouched, the zero makes the next Update try again.
    _theme = 0;
    g_sound->PlaySound(&record, &_theme);
}

void MainMenu::StepSplash() {
    switch (_state) {
    case MAINMENU_FIRST_LOGO:
        // The time starts when the logo is first shown, not at construction, so a slow start does
        // not eat into it.
        if (_showFirstLogo) {
            _stepDeadline = CalendarSeconds() + FIRST_LOGO_SECONDS;
            ShowPicture(0);
            Show();
            _showFirstLogo = 0;
        }
        PlaceAtOrigin();
        if (CalendarSeconds() >= _stepDeadline) {
            _state = MAINMENU_SECOND_LOGO;
            ShowPicture(1);
            _stepDeadline = CalendarSeconds() + SECOND_LOGO_SECONDS;
        }
        break;
    case MAINMENU_SECOND_LOGO:
        if (CalendarSeconds() >= _stepDeadline) {
            _state = MAINMENU_ENGINE_LOGO;
            ShowPicture(2);
            _stepDeadline = CalendarSeconds() + ENGINE_LOGO_SECONDS;
        }
        break;
    case MAINMENU_ENGINE_LOGO:
        if (CalendarSeconds() >= _stepDeadline) {
            _state = MAINMENU_SHOW_MENU;
        }
        break;
    // Runs once per request, since it ends in the idle state. The tutorial's tab is hidden and the
    // console cleared before the menu picture is shown.
    case MAINMENU_SHOW_MENU:
        if (g_shellServices) {
            if (TutorialScreen* tutorial = g_shellServices->GetTutorial()) {
                tutorial->HideTab();
            }
        }
        PlaceAtOrigin();
        g_client->RunConsoleString("NumConsoleLines 1");
        g_client->RunConsoleString("ClearHistory");
        g_client->RunConsoleString("RestartConsole");
        g_client->ConsolePrint(" ");
        ShowPicture(3);
        Show();
        _state = MAINMENU_IDLE;
        break;
    default:
        break;
    }
}

void MainMenu::ShowPicture(int index) {
    SetImage(_images[index], 1);
}

void MainMenu::PlaceAtOrigin() {
    SetPosition(int(UiOrigin._x), int(UiOrigin._y));
}

int MainMenu::OnLButtonDown(int x, int y, int) {
    // While a logo is up, a click ends its time, so the next Update moves on by one picture.
    if (_state != MAINMENU_IDLE) {
        _stepDeadline = CalendarSeconds();
        return 0;
    }
    ShellServices* shell = g_shellServices;
    // The first matching spot wins, and a click outside them all leaves the menu as it is.
    if (InHotSpot(HOTSPOT_MISSIONS, x, y)) {
        Hide();
        OpenLevelMenu(0);
    } else if (InHotSpot(HOTSPOT_FREE_BUILD, x, y)) {
        Hide();
        OpenLevelMenu(1);
    } else if (InHotSpot(HOTSPOT_SETTINGS, x, y)) {
        Hide();
        g_client->RunConsoleString("NumConsoleLines 0");
        if (SettingsScreen* settings = shell ? shell->GetSettings() : nullptr) {
            settings->RequestOpen();
        }
    } else if (InHotSpot(HOTSPOT_CREDITS, x, y)) {
        Hide();
        if (CreditsScreen* credits = shell ? shell->GetCredits() : nullptr) {
            credits->SetShowPending(1);
        }
    } else if (InHotSpot(HOTSPOT_QUIT, x, y)) {
        Hide();
        g_client->Shutdown();
    }
    return 0;
}

void MainMenu::OpenLevelMenu(uint8_t freeBuild) {
    if (LevelMenu* menu = g_shellServices ? g_shellServices->GetLevelMenu() : nullptr) {
        // Open only marks the level menu; its own Refresh shows it.
        menu->Open(freeBuild);
    }
}
