/*
 * Builds the in-game overlay once, hidden, and handles clicks on its two active areas. The
 * constructor creates the three children with this menu as their listener; Show puts everything
 * back in place before the panel appears. OnCommand tells the buttons apart by pointer: save asks
 * the shell to store the layout, quit leaves the game, and both close the menu.
 */
#include "viewdeck/screens/RuntimeMenu.h"

#include "engine/sdk/ClientInterface.h"
#include "viewdeck/hud/ModuleValues.h"
#include "viewdeck/hud/ShellServices.h"

RuntimeMenu::RuntimeMenu() {
    SetImage("/hud/quit.pcx", 1);
    SetPosition(int(UiOrigin._x), int(UiOrigin._y));
    SetTransparentColour(255, 0, 255);
    SetAlpha(0.75f);
    SetSurfaceUpdate(1);

    _description = new Button(this);
    AddChild(_description, "");
    _description->SetSize(560, 241);
    _description->SetPosition(40, 185);
    _description->SetSurfaceUpdate(1);
    const FontRecord font{255, 255, 255, "Arial", 7, 15, 0, 0, 0};
    _description->SetFont(&font);
    _description->Show();

    _saveButton = new Button(this);
    AddChild(_saveButton, "");
    _saveButton->SetImage("/hud/save.pcx", 1);
    _saveButton->SetPosition(450, 426);
    _saveButton->Show();

    _quitArea = new Button(this);
    AddChild(_quitArea, "quit");
    _quitArea->SetPosition(4, 427);
    _quitArea->SetSize(300, 50);
    _quitArea->SetTransparentColour(0, 0, 0);
    _quitArea->SetSurfaceUpdate(1);
    _quitArea->Show();

    Hide();
}

void RuntimeMenu::Show() {
    // UiOrigin may have moved since the menu was built, so the position is taken again at each
    // opening.
    SetPosition(int(UiOrigin._x), int(UiOrigin._y));
    PlaceChildren();
    Panel::Show();
}

void RuntimeMenu::PlaceChildren() {
    _description->SetPosition(40, 185);
    _saveButton->SetPosition(450, 426);
    _quitArea->SetPosition(4, 427);
}

void RuntimeMenu::OnCommand(Button* sender) {
    if (sender == nullptr) {
        return;
    }
    // A click on the description matches neither branch and does nothing.
    if (sender == _saveButton) {
        if (ShellServices* shell = g_shellServices) {
            shell->RequestSaveLayout();
        }
        Hide();
    } else if (sender == _quitArea) {
        Hide();
        if (ClientInterface* client = g_client) {
            client->LeaveGame();
        }
    }
}
