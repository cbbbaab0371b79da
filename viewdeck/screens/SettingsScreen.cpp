/*
 * Shows the display and sound options and passes choices to the engine as console commands.
 * Opening the screen or choosing an option raises _refresh; Update does nothing until then, and
 * afterwards rereads the settings, lays out the options with the current ones highlighted, and
 * shows the screen. A mode choice writes its console variables at once, but the renderer restarts
 * only on Apply. The console helpers use g_client directly, so a client must exist before a
 * refresh or a click.
 */
#include "viewdeck/screens/SettingsScreen.h"

#include <cstdio>

#include "engine/sdk/ClientInterface.h"
#include "viewdeck/hud/ModuleValues.h"
#include "viewdeck/hud/ShellServices.h"
#include "viewdeck/screens/MainMenu.h"
#include "viewdeck/screens/SettingsLayout.h"

namespace {

// Red and green are fixed at 255, so b alone picks the colour: 0 gives yellow, 255 white.
FontRecord MakeFont(int32_t b, int32_t height, uint8_t s2, uint8_t s3) {
    FontRecord font;
    font._r = 255;
    font._g = 255;
    font._b = b;
    std::snprintf(font._face, sizeof font._face, "Arial");
    font._width = 7;
    font._height = height;
    font._style2 = s2;
    font._style3 = s3;
    return font;
}

const FontRecord LABEL_FONT = MakeFont(0, 17, 1, 1);
const FontRecord OPTION_FONT = MakeFont(255, 16, 0, 0);
const FontRecord SELECTED_FONT = MakeFont(0, 16, 0, 0);
const FontRecord APPLY_FONT = MakeFont(255, 17, 1, 0);

enum OptionFont { NORMAL = 0, SELECTED = 1, APPLY = 2 };

float ConsoleValue(const char* name) {
    return g_client->GetConsoleVarFloat(g_client->GetConsoleVar(name));
}

// The format must take exactly one double; "screenwidth %.0f" with 1024 gives "screenwidth 1024".
void RunConsole(const char* format, float value) {
    char command[64];
    std::snprintf(command, sizeof command, format, double(value));
    g_client->RunConsoleString(command);
}

} // namespace

// Creates only the fixed parts; the option buttons come from LayOut during the first refresh.
SettingsScreen::SettingsScreen() {
    SetImage(SETTINGS_IMAGE, 1);
    SetSurfaceUpdate(0);
    SetPosition(int(UiOrigin._x), int(UiOrigin._y));
    for (const SettingsLabel& label : SETTINGS_LABELS) {
        TextBox* box = new TextBox();
        AddChild(box, "");
        box->SetPosition(label._x, label._y);
        box->SetSize(label._w, label._h);
        box->SetTransparentColour(0, 0, 0);
        box->SetSurfaceUpdate(1);
        box->SetFont(&LABEL_FONT);
        box->SetText(label._text);
        box->Show();
    }
    _backButton = new Button(this);
    AddChild(_backButton, "");
    _backButton->SetImage(SETTINGS_BACK, 1);
    _backButton->SetTransparentColour(126, 117, 122);
    SetSurfaceUpdate(1);
    _backButton->SetPosition(SETTINGS_BACK_X, SETTINGS_BACK_Y);
    _backButton->Show();
}

// Shows nothing itself: the next Update sees both flags, takes the mode in use as the choice and
// shows the screen. Clearing _changed makes Apply act as a way back until a mode or depth is
// chosen.
void SettingsScreen::RequestOpen() {
    _openRequest = 1;
    _changed = 0;
    _refresh = 1;
}

void SettingsScreen::LayOut(Button** button, const char* text, int x, int y, int font) {
    // The button is created once and kept through the caller's pointer; later refreshes only
    // restyle it.
    if (!*button) {
        *button = new Button(this);
        AddChild(*button, "");
    }
    Button* option = *button;
    option->SetPosition(x, y);
    option->SetSize(OPTION_W, OPTION_H);
    option->SetTransparentColour(0, 0, 0);
    option->SetSurfaceUpdate(1);
    option->SetFont(font == APPLY ? &APPLY_FONT : font == SELECTED ? &SELECTED_FONT : &OPTION_FONT);
    option->SetText(text);
    option->Show();
}

void SettingsScreen::Update() {
    if (!_refresh) {
        return;
    }
    _musicEnabled = ConsoleValue("music_enabled") != 0.0f;
    _soundEnabled = ConsoleValue("sound_enabled") != 0.0f;
    // This comes before the open request, so the choice is copied from screen sizes already
    // brought in line with the console's values.
    if (_applied) {
        FollowModeInEffect();
    }
    if (_openRequest) {
        _chosenWidth = g_screenWidth;
        _chosenHeight = g_screenHeight;
        _chosenBitDepth = g_bitDepth;
        _openRequest = 0;
    }
    SetPosition(int(UiOrigin._x), int(UiOrigin._y));
    LayOut(&_mode640, "640x480", 180, 200, _chosenWidth == 640.0f ? SELECTED : NORMAL);
    LayOut(&_mode800, "800x600", 275, 200, _chosenWidth == 800.0f ? SELECTED : NORMAL);
    LayOut(&_mode1024, "1024x768", 370, 200, _chosenWidth == 1024.0f ? SELECTED : NORMAL);
    LayOut(&_mode1280, "1280x960", 465, 200, _chosenWidth == 1280.0f ? SELECTED : NORMAL);
    LayOut(&_depth16, "16-bit", 180, 220, _chosenBitDepth == 16.0f ? SELECTED : NORMAL);
    LayOut(&_depth32, "32-bit", 275, 220, _chosenBitDepth == 32.0f ? SELECTED : NORMAL);
    LayOut(&_applyButton, "Apply", 560, 320, APPLY);
    LayOut(&_musicOnButton, "Enabled", 180, 260, _musicEnabled ? SELECTED : NORMAL);
    LayOut(&_musicOffButton, "Disabled", 275, 260, _musicEnabled ? NORMAL : SELECTED);
    LayOut(&_soundOnButton, "Enabled", 180, 280, _soundEnabled ? SELECTED : NORMAL);
    LayOut(&_soundOffButton, "Disabled", 275, 280, _soundEnabled ? NORMAL : SELECTED);
    Show();
    _refresh = 0;
}

// Runs once after Apply. If 1280x960 was applied but the console now reports 1024x768, the
// interface size and the highlighted choice both move to 1024x768; the bit depth is not compared.
void SettingsScreen::FollowModeInEffect() {
    _applied = 0;
    const float width = ConsoleValue("screenwidth");
    const float height = ConsoleValue("screenheight");
    if (width != g_screenWidth || height != g_screenHeight) {
        SetScreenSize(width, height);
        _chosenWidth = width;
        _chosenHeight = height;
    }
}

// again is 0 for a click, which records the choice and asks for a refresh, and 1 when OnCommand
// resends the stored choice on the way out.
void SettingsScreen::SetResolution(float width, float height, uint8_t again) {
    _changed = 1;
    if (!again) {
        _chosenWidth = width;
        _chosenHeight = height;
    }
    RunConsole("screenwidth %.0f", width);
    RunConsole("screenheight %.0f", height);
    if (!again) {
        _refresh = 1;
    }
}

void SettingsScreen::SetBitDepth(float depth, uint8_t again) {
    _changed = 1;
    if (!again) {
        _chosenBitDepth = depth;
    }
    RunConsole("bitdepth %.0f", depth);
    if (!again) {
        _refresh = 1;
    }
}

void SettingsScreen::BackToMainMenu() {
    if (MainMenu* menu = g_shellServices ? g_shellServices->GetMainMenu() : nullptr) {
        menu->_state = MAINMENU_SHOW_MENU;
    }
    Hide();
    g_client->RunConsoleString("NumConsoleLines 0");
}

void SettingsScreen::OnCommand(Button* sender) {
    Button* const modes[] = {_mode640, _mode800, _mode1024, _mode1280};
    for (int k = 0; k < 4; ++k) {
        // Testing sender first keeps a null sender from matching a button not created yet.
        if (sender && sender == modes[k]) {
            SetResolution(SETTINGS_MODES[k]._width, SETTINGS_MODES[k]._height, 0);
            return;
        }
    }
    if (!sender) {
        return;
    }
    if (sender == _depth16 || sender == _depth32) {
        SetBitDepth(sender == _depth16 ? 16.0f : 32.0f, 0);
    } else if (sender == _applyButton) {
        if (_changed) {
            SetScreenSize(_chosenWidth, _chosenHeight);
            _changed = 0;
            g_bitDepth = _chosenBitDepth;
            _refresh = 1;
            _applied = 1;
            g_client->RunConsoleString("RestartRender");
        } else {
            BackToMainMenu();
        }
    } else if (sender == _musicOnButton || sender == _musicOffButton) {
        g_client->RunConsoleString(sender == _musicOnButton ? "music_enabled 1" : "music_enabled 0");
        // The refresh rereads the variable, so the highlight follows the console's value rather
        // than the click.
        _refresh = 1;
    } else if (sender == _soundOnButton || sender == _soundOffButton) {
        g_client->RunConsoleString(sender == _soundOnButton ? "sound_enabled 1" : "sound_enabled 0");
        _refresh = 1;
    } else if (sender == _backButton) {
        if (_chosenWidth != 0.0f) {
            SetScreenSize(_chosenWidth, _chosenHeight);
            SetResolution(_chosenWidth, _chosenHeight, 1);
        }
        if (_chosenBitDepth != 0.0f) {
            SetBitDepth(_chosenBitDepth, 1);
        }
        // The calls above pass 1 for again: a raised _refresh would make the next Update show the
        // screen hidden here.
        BackToMainMenu();
    }
}
