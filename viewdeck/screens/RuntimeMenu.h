// The in-game overlay: the mission description, a Save button and a Quit area over the quit part
// of its picture. Opened and closed by the in-game menu command.
#pragma once

#include "viewdeck/hud/Button.h"
#include "viewdeck/hud/Panel.h"

class RuntimeMenu : public Panel, public CommandListener {
public:
    RuntimeMenu();

    // Follows the screen size: the menu at the origin, its children in their places.
    void Show() override;
    void OnCommand(Button* sender) override;

    // The text box the level menu gives the mission description.
    Button* Description() const { return _description; }
    Button* SaveButton() const { return _saveButton; }
    Button* QuitArea() const { return _quitArea; }

private:
    void PlaceChildren();

    Button* _description = nullptr;
    Button* _saveButton = nullptr;
    Button* _quitArea = nullptr;
};
