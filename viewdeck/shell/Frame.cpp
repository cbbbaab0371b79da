// The shell's frame: one screen update, the in-game interface shown or hidden, the tutorial and
// the cameras, the input report with edge scrolling, rendering, and the cash text.
#include <algorithm>

#include "common/Messages.h"
#include "engine/sdk/ClientInterface.h"
#include "viewdeck/hud/HudManager.h"
#include "viewdeck/hud/ModuleValues.h"
#include "viewdeck/screens/CashDisplay.h"
#include "viewdeck/screens/CreditsScreen.h"
#include "viewdeck/screens/LevelMenu.h"
#include "viewdeck/screens/LoadDialog.h"
#include "viewdeck/screens/MainMenu.h"
#include "viewdeck/screens/MessageLine.h"
#include "viewdeck/screens/RuntimeMenu.h"
#include "viewdeck/screens/SelectedItemPanel.h"
#include "viewdeck/screens/SettingsScreen.h"
#include "viewdeck/screens/TutorialScreen.h"
#include "viewdeck/shell/ClientShell.h"
#include "viewdeck/shell/EdgeScroll.h"
#include "viewdeck/shell/TutorialSteps.h"

// The screen update comes first, so a menu that opens or closes in it already decides in this
// frame whether the in-game interface is shown. Rendering follows the updates and the input
// report.
void ClientShell::OnFrameUpdate() {
    UpdateOneScreen();

    if (MenuScreenVisible()) {
        if (_selectedItem) {
            _selectedItem->Hide();
        }
        HideGameHud();
    } else {
        if (_selectedItem) {
            _selectedItem->Update();
        }
        FadeSmoke();
        ShowGameHud();
        if (_messageLine) {
            _messageLine->Update();
        }
        // The tick carries no data. It is sent only on frames without a menu screen, so the server
        // gets none while one is up.
        EngineMessage* tick = g_client->NewMessage(0);
        g_client->SendToServer(tick, MSG_FRAME_TICK, 1);
        tick->Release();
    }

    if (TutorialActive()) {
        _tutorial->Update();
    }
    _cameras.Update();
    SendInputState();
    if (_renderOn) {
        Render();
    }
    if (_cashDisplay) {
        _cashDisplay->UpdateText();
    }
}

// The first screen whose update is due, and only that one.
void ClientShell::UpdateOneScreen() {
    // The order of the tests is the priority. While the main menu's state is not 0 the other
    // screens wait, and their pending flags are looked at again next frame.
    if (_mainMenu && _mainMenu->_state != 0) {
        _mainMenu->Update();
    } else if (_levelMenu && _levelMenu->_refreshPending) {
        _levelMenu->Refresh();
    } else if (_credits && _credits->ShowPending()) {
        _credits->Update();
    } else if (_loadDialog && _loadDialog->IsVisible()) {
        _loadDialog->Refresh();
    } else if (_settings && _settings->_refresh) {
        _settings->Update();
        LayoutBottomBar();
    }
}

// The runtime menu is not among these screens, so opening it leaves the in-game interface up and
// the frame ticks running; it only stops input in SendInputState.
bool ClientShell::MenuScreenVisible() {
    return (_mainMenu && _mainMenu->IsVisible()) || (_levelMenu && _levelMenu->IsVisible()) ||
           (_credits && _credits->IsVisible()) || (_loadDialog && _loadDialog->IsVisible()) ||
           (_settings && _settings->IsVisible());
}

// Sends one report a frame even while a menu or tutorial page is up. The bits are then 0 and the
// angles unchanged, so a command still held down reads as released.
void ClientShell::SendInputState() {
    uint32_t bits = 0;
    const bool menuUp = (_runtimeMenu && _runtimeMenu->IsVisible()) || TutorialPageUp();
    if (!menuUp) {
        int x = 0, y = 0;
        g_hudManager.GetCursorPos(&x, &y);
        const EdgeScroll scroll = EdgeScrollAt(x, y, g_screenWidth, g_screenHeight, TutorialActive());
        _yaw += scroll._yawStep;
        // Pitch stops at 1 radian up or down, which is 50 steps of 0.02 from level. Yaw has no
        // limit and goes on adding up past a full turn.
        _pitch = std::clamp(_pitch + scroll._pitchStep, -PITCH_LIMIT, PITCH_LIMIT);

        for (int command = 1; command <= INPUT_COMMAND_COUNT; ++command) {
            if (g_client->IsCommandOn(command)) {
                // Commands 1 and 3 held together give 0x01 | 0x04 = 0x05.
                bits |= 1u << (command - 1);
            }
        }
        if (scroll._yawStep != 0.0f || scroll._pitchStep != 0.0f || bits != 0) {
            CatalogueHoverFlag = 0;
        }
        if (TutorialActive()) {
            NoteTutorialInput(scroll, bits);
        }
    }

    Rotation rotation;
    g_client->EulerToRotation(&rotation, _pitch, _yaw, 0.0f);
    EngineMessage* message = g_client->NewMessage(0);
    // The receiver has to read the fields in this order: bits, rotation, yaw, cash.
    message->WriteDWord(bits);
    message->WriteRotation(rotation);
    message->WriteFloat(_yaw);
    message->WriteFloat(_cash);
    g_client->SendToServer(message, MSG_INPUT_STATE, 1);
    message->Release();
}

// The tutorial's scrolling and moving pages watch for these.
void ClientShell::NoteTutorialInput(const EdgeScroll& scroll, uint32_t bits) {
    // The order left, right, up, down must match triggers 1 to 4. A cursor in the top left corner
    // scrolls both ways and sets triggers 1 and 3 in one frame. Commands 5 and 6 set no trigger.
    const bool scrolled[4] = {scroll._yawStep<0.0f, scroll._yawStep> 0.0f,
                              scroll._pitchStep<0.0f, scroll._pitchStep> 0.0f};
    for (int k = 0; k < 4; ++k) {
        if (scrolled[k]) {
            SetTutorialTrigger(TUTORIAL_STEP_SCROLL, 1 + k);
        }
        if (bits & (1u << k)) {
            SetTutorialTrigger(TUTORIAL_STEP_MOVE, 5 + k);
        }
    }
}

namespace {

// A failed step prints its text and asks the engine to shut down, but control still returns to
// Render, which goes on with its remaining steps.
void CheckStep(LTRESULT result, const char* text) {
    if (result != LT_OK) {
        g_client->DebugPrint(text);
        g_client->Shutdown();
    }
}

} // namespace

// The 2-D block is nested inside the 3-D one and follows the cameras' picture, so the interface
// lies over the view. The flip comes last, when the frame is complete.
LTRESULT ClientShell::Render() {
    CheckStep(g_client->ClearScreen(nullptr, CLEARSCREEN_COLOUR | CLEARSCREEN_DEPTH, 0),
              "Error in ClearScreen()\n");
    CheckStep(g_client->Start3D(), "Error in Start3D()\n");
    _cameras.Render();
    g_client->Begin2D();
    g_hudManager.Draw(0);
    // Drawn after the interface so that the cursor ends up on top of it.
    if (!_mainMenu || _mainMenu->_state == 0) {
        g_hudManager.DrawCursor();
    }
    g_client->End2D();
    CheckStep(g_client->End3D(END3D_CANDRAWCONSOLE), "Error in End3D()\n");
    CheckStep(g_client->FlipScreen(FLIPSCREEN_NORMAL), "Error in FlipScreen()\n");
    return LT_OK;
}
