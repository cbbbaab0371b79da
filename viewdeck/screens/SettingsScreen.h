// The display and sound settings: four screen sizes, 16 or 32 bit, music and sound on or off.
// Every choice goes straight into the engine's console variables; Apply moves the interface to the
// chosen size and restarts the renderer.
#pragma once

#include <cstdint>

#include "viewdeck/hud/Button.h"
#include "viewdeck/hud/Panel.h"

class SettingsScreen : public Panel, public CommandListener {
public:
    SettingsScreen();

    // Asked by the main menu: the next frame takes the current display values and shows the screen.
    void RequestOpen();
    // While _refresh is set: lays the options out and marks the chosen ones.
    void Update();
    void SetResolution(float width, float height, uint8_t again);
    void SetBitDepth(float depth, uint8_t again);
    void OnCommand(Button* sender) override;

    uint8_t _refresh = 0;
    uint8_t _openRequest = 0;
    float _chosenWidth = 0.0f;
    float _chosenHeight = 0.0f;
    float _chosenBitDepth = 0.0f;
    uint8_t _musicEnabled = 0;
    uint8_t _soundEnabled = 0;
    uint8_t _changed = 0;
    Button* _mode640 = nullptr;
    Button* _mode800 = nullptr;
    Button* _mode1024 = nullptr;
    Button* _mode1280 = nullptr;
    Button* _musicOnButton = nullptr;
    Button* _musicOffButton = nullptr;
    Button* _soundOnButton = nullptr;
    Button* _soundOffButton = nullptr;
    Button* _depth16 = nullptr;
    Button* _depth32 = nullptr;
    Button* _applyButton = nullptr;
    Button* _backButton = nullptr;

private:
    uint8_t _applied = 0;

    // After Apply: the engine may have kept another mode than the one chosen (one the screen cannot
    // hold); the interface then follows the mode in effect.
    void FollowModeInEffect();
    void LayOut(Button** button, const char* text, int x, int y, int font);
    void BackToMainMenu();
};
