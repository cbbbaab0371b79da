// The shell's own state, with the module's sources linked beside the engine core.
#include <gtest/gtest.h>

#include "common/Messages.h"
#include "common/Notices.h"
#include "engine/host/ServerHarness.h"
#include "object/base/ClientMessages.h"
#include "object/shell/ServerShell.h"
#include "tests/support/LinkedObjectModule.h"
#include "tests/support/TempGameFolder.h"

using engine::ClientMessage;
using engine::LOCAL_CLIENT;
using engine::ServerHarness;
using engine::ServerMessage;

namespace {

// Runs a world in an engine harness with the object module linked in, then checks the global
// g_serverShell and the messages that come back. The constructor writes the game files, and SetUp
// starts the world from them, so the files must come first. Most tests go through Deliver, which
// sends one client message and runs a tick before the shell's fields are read. Tests that call the
// module's functions directly do it inside CallModule.
class ShellLinkedTest : public testing::Test {
protected:
    ShellLinkedTest() {
        _game.Write("Data/Data.rez/worlds/shell.dat", "ferrolan-world 1\n");
        _game.Write("scripts/script.txt", "<SCRIPT>\n</SCRIPT>\n"); // readable, no entries
        // The second line of 1 selects free build, so the world starts without a mission's flag
        // file.
        _game.Write("scripts/mission.log", "1\n1\n");
    }
    // This is in SetUp because ASSERT_TRUE returns from its function on failure, which a
    // constructor does not allow.
    void SetUp() override { ASSERT_TRUE(_harness.StartWorld("worlds/shell.dat")) << _harness.LastError(); }

    void Deliver(const ClientMessage& message) {
        _harness.Send(message);
        _harness.RunTicks(1);
    }

    TempGameFolder _game;
    // Must stay below _game: members are built in the order of declaration, and this initializer
    // already uses the folder. It also means that the harness is destroyed before the folder.
    ServerHarness _harness{_game.Options(LinkedObjectModule())};
};

TEST_F(ShellLinkedTest, NoticeGoesToEveryClientAsOneWord) {
    // Empties the list of messages first, so the count of 2 below covers only the two notices.
    _harness.TakeMessages();
    _harness.World().CallModule([] {
        SendClientNotice(NOTICE_NAVFLAGS_RESET);
        SendClientNotice(0x10000 + NOTICE_TRACK_CONNECTED); // only the low 16 bits travel
    });
    std::vector<ServerMessage> messages = _harness.TakeMessages();
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0]._id, MSG_NOTICE);
    // Client 0 addresses everyone, so one message per notice is enough however many clients there
    // are.
    EXPECT_EQ(messages[0]._client, 0u);
    EXPECT_EQ(messages[0]._flags, 1u);
    EXPECT_EQ(messages[0]._bytes.size(), 2u);
    EXPECT_EQ(messages[0].Reader().ReadWord(), 79);
    EXPECT_EQ(messages[1].Reader().ReadWord(), NOTICE_TRACK_CONNECTED);
}

TEST_F(ShellLinkedTest, SoundSettingSwitchesEverySoundSwitch) {
    // Going off, on and off again shows that each switch follows in both directions. The 0.5 shows
    // that any value other than zero means on; cut to a whole number it would be 0 and switch the
    // sound off.
    for (float value : {0.0f, 1.0f, 0.0f, 0.5f}) {
        Deliver(ClientMessage(MSG_SOUND_SETTING).Float(value));
        uint8_t on = value != 0.0f;
        EXPECT_EQ(g_serverShell._soundsOn, on) << value;
        EXPECT_EQ(g_serverShell._trackLayout._soundsOn, on) << value;
        EXPECT_EQ(g_serverShell._trackLayout._trainManager._soundsOn, on) << value;
        EXPECT_EQ(g_serverShell._accessoryLayout._soundsOn, on) << value;
    }
}

TEST_F(ShellLinkedTest, MusicSettingSetsTheThemeSwitch) {
    Deliver(ClientMessage(MSG_MUSIC_SETTING).Float(1.0f));
    EXPECT_EQ(g_serverShell._musicOn, 1);
    Deliver(ClientMessage(MSG_MUSIC_SETTING).Float(0.0f));
    EXPECT_EQ(g_serverShell._musicOn, 0);
}

TEST_F(ShellLinkedTest, TrackReportRequestLeavesTheBaseHeight) {
    Deliver(ClientMessage(MSG_BASE_HEIGHT).Float(12.5f));
    EXPECT_EQ(g_serverShell._baseHeight, 12.5f);
    // Neither the 3 nor the 7 may end up in the base height, which is set to 12.5 first so that a
    // change would show.
    Deliver(ClientMessage(MSG_WRITE_TRACK_REPORT).DWord(3).DWord(7));
    EXPECT_EQ(g_serverShell._baseHeight, 12.5f);
}

TEST_F(ShellLinkedTest, InputStateKeepsTheCashWithOrWithoutAPlayer) {
    // The cash is the last field, after a number, a rotation and a float, so it comes out right
    // only if the handler reads all of them in this order.
    Deliver(ClientMessage(MSG_INPUT_STATE).DWord(0).Rot(Rotation()).Float(0.0f).Float(250.5f));
    EXPECT_EQ(g_serverShell._clientCash, 250.5f);
    // Takes the player away, so the second message shows that the cash is stored without one.
    _harness.World().CallModule([] { g_serverShell.OnClientExitWorld(LOCAL_CLIENT); });
    Deliver(ClientMessage(MSG_INPUT_STATE).DWord(1).Rot(Rotation()).Float(0.0f).Float(99999.0f));
    EXPECT_EQ(g_serverShell._clientCash, 99999.0f);
}

TEST_F(ShellLinkedTest, EntryForgetsThatTheTrainCameNearAFlag) {
    // Set by hand, as if a train had come near a flag, so that the 0 after entry proves a reset.
    g_serverShell._trackLayout._trainManager._navFlagTouched = 1;
    _harness.World().CallModule([] { g_serverShell.OnClientEnterWorld(LOCAL_CLIENT, nullptr, 0); });
    EXPECT_EQ(g_serverShell._trackLayout._trainManager._navFlagTouched, 0);
}

TEST_F(ShellLinkedTest, IdsWithoutACaseChangeNothing) {
    g_serverShell._baseHeight = 4.0f;
    g_serverShell._clientCash = 8.0f;
    for (uint8_t id : {0, 6, 11, 49, 52, 54, 60, 69, 71, 201, 203, 204, 255}) {
        // Four floats follow each id, so a handler that wrongly took the message would have values
        // to store.
        Deliver(ClientMessage(id).Float(1.0f).Float(2.0f).Float(3.0f).Float(4.0f));
    }
    EXPECT_EQ(g_serverShell._baseHeight, 4.0f);
    EXPECT_EQ(g_serverShell._clientCash, 8.0f);
    EXPECT_TRUE(_harness.TakeMessages().empty());
}

} // namespace
