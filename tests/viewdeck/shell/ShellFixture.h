// The real client module in the real host, in-process and headless: the shell as the engine
// holds it, its services as the screens call them, and the messages it sends to the server.
#pragma once

#include <gtest/gtest.h>

#include "common/Messages.h"
#include "tests/support/GameSession.h"
#include "viewdeck/hud/ShellServices.h"
#include "viewdeck/screens/MainMenu.h"
#include "viewdeck/shell/ClientShell.h"

class ShellFixture : public ::testing::Test {
protected:
    explicit ShellFixture(int width = 640, int height = 480) : _session(width, height) {}

    void SetUp() override {
        ASSERT_TRUE(_session.Start()) << _session.Error();
        _engineShell = _session.Shell();
        _shell = static_cast<ClientShell*>(_engineShell);
        _services = _shell;
    }

    // Starts a landscape as the level menu does and lets the world come up, the cursor in the
    // middle of the screen (at an edge it would turn the view).
    void Enter(const char* world = "worlds/flat.dat") {
        LeaveMainMenu();
        _session.MouseMove(320, 240);
        _services->StartLandscape(world);
        _session.Frames(1); // the world changes at the next frame boundary
        ASSERT_TRUE(_session.FramesUntilInWorld()) << "the world did not start";
        _session.Frames(2);
    }

    // As the player's way through the menus does: the main menu idle and hidden.
    void LeaveMainMenu() {
        if (MainMenu* menu = _services->GetMainMenu()) {
            _session.Frames(1); // the splash has begun: the interface is shown
            _services->SetMainMenuState(MAINMENU_IDLE);
            static_cast<WidgetInterface*>(menu)->Hide();
        }
    }

    // A server message to the client, built as the server writes it.
    template <typename Fill> void Receive(uint8_t id, Fill fill) {
        engine::ByteMessage message;
        fill(message);
        engine::ByteMessage incoming(message.Bytes());
        _engineShell->OnServerMessage(id, &incoming);
    }

    // The last message of an id the client sent; fails the test when there is none.
    engine::ByteMessage LastSent(uint8_t id) {
        std::vector<engine::ByteMessage> sent = _session.SentOf(id);
        EXPECT_FALSE(sent.empty()) << "no message " << int(id);
        return sent.empty() ? engine::ByteMessage() : sent.back();
    }

    GameSession _session;
    ClientShellBase* _engineShell = nullptr;
    ClientShell* _shell = nullptr;
    ShellServices* _services = nullptr;
};
