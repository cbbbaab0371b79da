/*
 * Shows a picture with one button. A request only sets the pending flag; the next Update places
 * the screen, shows it and clears the flag, and the button's command hides it and sets the main
 * menu state.
 */
#include "viewdeck/screens/CreditsScreen.h"

#include "engine/sdk/ClientInterface.h"
#include "viewdeck/hud/ModuleValues.h"
#include "viewdeck/hud/ShellServices.h"

CreditsScreen::CreditsScreen() {
    SetImage("hud/credits.pcx", 1);
    SetSurfaceUpdate(0);
    _backButton = new Button(this);
    AddChild(_backButton, "");
    _backButton->SetImage("/hud/back.pcx", 1);
    _backButton->SetTransparentColour(126, 117, 122);
    _backButton->SetPosition(13, 420);
    _backButton->Show();
    SetSurfaceUpdate(1);
}

void CreditsScreen::Update() {
    if (_showPending == 0) {
        return;
    }
    // The origin is read at each opening, so a change since the last one is picked up.
    SetPosition(int(UiOrigin._x), int(UiOrigin._y));
    Show();
    _showPending = 0;
}

void CreditsScreen::OnCommand(Button* sender) {
    if (sender == nullptr || sender != _backButton) {
        return;
    }
    if (ShellServices* shell = g_shellServices) {
        shell->SetMainMenuState(6);
    }
    Hide();
    if (ClientInterface* client = g_client) {
        client->RunConsoleString("NumConsoleLines 0");
    }
}
