// The real client module in the real host, in-process and headless, with the real server module:
// the screens as the player meets them in a landscape. Only the engine's entry points, the
// shell's services and the screens' virtual and inline members are used, so every call runs in
// the loaded module.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "common/Messages.h"
#include "engine/core/ByteMessage.h"
#include "tests/support/GameSession.h"
#include "viewdeck/hud/ShellServices.h"
#include "viewdeck/screens/MainMenu.h"
#include "viewdeck/shell/ClientShell.h"

class InGameFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(_session.Start()) << _session.Error();
        _engineShell = _session.Shell();
        _services = static_cast<ClientShell*>(_engineShell);
        if (_services->GetEncyclopedia() == nullptr || _services->GetMessageLine() == nullptr) {
            GTEST_SKIP() << "the shell builds no in-game screens yet";
        }
    }

    // Starts a landscape as the level menu does and lets the world come up, the cursor in the
    // middle of the screen (at an edge it turns the view, and its picture is drawn where it is).
    void Enter(const char* world = "worlds/flat.dat") {
        // As the player's way through the menus leaves it: the main menu idle and hidden.
        if (MainMenu* menu = _services->GetMainMenu()) {
            _session.Frames(1); // the splash has begun: the interface is shown
            _services->SetMainMenuState(MAINMENU_IDLE);
            static_cast<WidgetInterface*>(menu)->Hide();
        }
        _session.MouseMove(320, 240);
        _services->StartLandscape(world);
        ASSERT_TRUE(_session.FramesUntilInWorld()) << "the world did not start";
        _session.Frames(3);
        ASSERT_NE(_services->GetEncyclopedia(), nullptr);
        ASSERT_NE(_services->GetMessageLine(), nullptr);
        ASSERT_NE(_services->GetDialogBox(), nullptr);
        ASSERT_NE(_services->GetSelectedItem(), nullptr);
    }

    // A notice as the server sends it.
    void Notice(uint32_t code) {
        engine::ByteMessage message;
        message.WriteWord(code);
        engine::ByteMessage incoming(message.Bytes());
        _engineShell->OnServerMessage(MSG_NOTICE, &incoming);
    }

    // Pixels whose three channels are all at least min, in the rectangle of the screen.
    int CountBright(int x, int y, int w, int h, uint32_t min = 0xC0) {
        int count = 0;
        for (int j = y; j < y + h; ++j) {
            for (int i = x; i < x + w; ++i) {
                const uint32_t p = _session.Pixel(i, j);
                count += ((p >> 16) & 0xFF) >= min && ((p >> 8) & 0xFF) >= min && (p & 0xFF) >= min ? 1 : 0;
            }
        }
        return count;
    }

    // With FERROLAN_SCREEN_PICTURES set to a folder, the last frame goes there as NAME.png.
    void Snapshot(const std::string& name) {
        if (const char* folder = std::getenv("FERROLAN_SCREEN_PICTURES")) {
            EXPECT_TRUE(_session.Screenshot(std::string(folder) + "/" + name + ".png"));
        }
    }

    GameSession _session;
    ClientShellBase* _engineShell = nullptr;
    ShellServices* _services = nullptr;
};
