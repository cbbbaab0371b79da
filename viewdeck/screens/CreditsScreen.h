// The credits picture with a back button, opened from the main menu.
#pragma once

#include <cstdint>

#include "viewdeck/hud/Button.h"
#include "viewdeck/hud/Panel.h"

class CreditsScreen : public Panel, public CommandListener {
public:
    CreditsScreen();

    // The main menu's credits hot spot asks for the screen; the next Update shows it.
    void SetShowPending(uint8_t pending) { _showPending = pending; }
    uint8_t ShowPending() const { return _showPending; }
    void Update();
    void OnCommand(Button* sender) override;

    Button* BackButton() const { return _backButton; }

private:
    uint8_t _showPending = 0;
    Button* _backButton = nullptr;
};
