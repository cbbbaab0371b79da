// A message box with an OK button, drawn over every other screen; opened by the message line for
// the notices that deserve more than a line. It does not stop the game.
#pragma once

#include "viewdeck/hud/Button.h"
#include "viewdeck/hud/Panel.h"

class DialogBox : public Panel, public CommandListener {
public:
    DialogBox();

    // Rebuilds the dialog for the text and shows it.
    void Open(const char* text);
    void OnCommand(Button* sender) override;
    // Hides the dialog and deletes its message and OK button.
    void Clear();

    Button* Message() const { return _message; }
    Button* OkButton() const { return _okButton; }

private:
    Button* _message = nullptr;
    Button* _okButton = nullptr;
};
