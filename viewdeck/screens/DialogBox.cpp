/*
 * Builds a message panel anew for each text. Open clears the earlier children, sets the background
 * and its place, adds the button and the message, and shows the panel last. The OK button only
 * hides the panel; its children live on until Clear runs.
 */
#include "viewdeck/screens/DialogBox.h"

#include "viewdeck/hud/ModuleValues.h"

DialogBox::DialogBox() {
    Hide();
}

void DialogBox::Open(const char* text) {
    Clear();
    const int x = int(UiOrigin._x + 180.0f);
    const int y = int(UiOrigin._y + 165.0f);
    SetImage("hud/db_bg.pcx", 1);
    SetSurfaceUpdate(0);
    SetPosition(x, y);

    _okButton = new Button(this);
    AddChild(_okButton, "Button1");
    _okButton->SetImage("hud/db_ok.pcx", 1);
    _okButton->SetPosition(90, 115);
    _okButton->SetTransparentColour(255, 0, 255);
    _okButton->SetSurfaceUpdate(1);
    _okButton->Show();

    _message = new Button(this);
    AddChild(_message, "Message");
    _message->SetPosition(16, 16);
    _message->SetSize(248, 100);
    _message->SetTransparentColour(0, 0, 0);
    _message->SetSurfaceUpdate(1);
    const FontRecord font{255, 255, 255, "Arial", 8, 16, 0, 0, 0};
    _message->SetFont(&font);
    // A std::string must not be built from a null pointer, so no text becomes an empty one.
    _message->SetText(text == nullptr ? "" : text);
    _message->Show();

    Show();
}

void DialogBox::OnCommand(Button* sender) {
    if (sender != nullptr && sender == _okButton) {
        Hide();
    }
}

void DialogBox::Clear() {
    Hide();
    // The children leave the panel before they are deleted, so it keeps no pointers to them.
    // Before the first Open both pointers are null and the deletes do nothing.
    RemoveAllChildren();
    delete _message;
    delete _okButton;
    _message = nullptr;
    _okButton = nullptr;
}
