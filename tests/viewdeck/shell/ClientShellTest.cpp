// The shell's engine callbacks: commands, server messages, engine events and the start of a
// landscape, through the real module in the real host.
#include <sstream>

#include "tests/viewdeck/shell/ShellFixture.h"

using engine::ByteMessage;

namespace {

using ClientShellTest = ShellFixture;

// Calls the shell's engine callbacks and services directly and checks what they leave behind:
// messages sent to the server, cash, placing heights, the rendering flag and the progress file.
// Most tests walk a table of cases against one running shell, so state carries from one case to
// the next unless the test resets it. Sent messages are compared as whole lists after ClearSent,
// which catches an extra or misplaced message as well as a missing one. The helper splits text at
// line feeds and keeps the carriage return, so that the progress file's line endings are checked
// too.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

TEST_F(ClientShellTest, EachWorldGetsItsHeightsAndTheServerItsBaseHeight) {
    struct Case {
        const char* _world;
        float _min, _base;
    };
    // The names must match exactly, case included: Mission_01 with a capital gets the defaults of
    // -100000 and 0, like a world without heights of its own, and yet it starts.
    const Case cases[] = {
        {"worlds/mission_01.dat", -430, -406}, {"worlds/mission_02.dat", -300, -293},
        {"worlds/mission_03.dat", -255, -249}, {"worlds/mission_04.dat", -342, -340.5f},
        {"worlds/mission_05.dat", -570, -563}, {"worlds/mission_06.dat", -350, -345},
        {"worlds/mission_07.dat", -970, -953}, {"worlds/mission_08.dat", -90, -20},
        {"worlds/mission_09.dat", -80, -49},   {"worlds/mission_10.dat", -267, -262},
        {"worlds/mission_11.dat", -100000, 0}, {"worlds/Mission_01.dat", -100000, 0},
        {"worlds/nowhere.dat", -100000, 0},    {"", -100000, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c._world);
        _session.ClearSent();
        const bool started = _services->StartLandscape(c._world);
        // The heights are checked even when the start is refused. They must fall back to the
        // defaults and not stay at those of the world before.
        EXPECT_EQ(_shell->MinPlaceHeight(), c._min);
        EXPECT_EQ(_shell->BaseHeight(), c._base);
        // A world that is not there is refused; then nothing goes to the server.
        EXPECT_EQ(started, c._world != std::string("worlds/nowhere.dat") && c._world[0] != '\0');
        if (started) {
            EXPECT_EQ(LastSent(MSG_BASE_HEIGHT).ReadFloat(), c._base);
        } else {
            EXPECT_TRUE(_session.SentIds().empty());
        }
    }
}

TEST_F(ClientShellTest, ALandscapeStartSendsTheSettingsThenThePendingLoadThenTheBaseHeight) {
    // Music and sound get different values, so a mix-up of the two settings would be seen.
    _session.Client().ConsoleCommands().SetFloat("music_enabled", 0);
    _session.Client().ConsoleCommands().SetFloat("sound_enabled", 1);
    _services->SetPendingLoad(1, "../Saves/20260101120000.sav");
    _session.ClearSent();
    _services->StartLandscape("worlds/mission_02.dat");
    // The order is part of the check: the settings go first, then the saved layout, and the base
    // height last.
    EXPECT_EQ(_session.SentIds(),
              (std::vector<uint8_t>{MSG_MUSIC_SETTING, MSG_SOUND_SETTING, MSG_LOAD_LAYOUT, MSG_BASE_HEIGHT}));
    EXPECT_EQ(LastSent(MSG_MUSIC_SETTING).ReadFloat(), 0.0f);
    EXPECT_EQ(LastSent(MSG_SOUND_SETTING).ReadFloat(), 1.0f);
    char path[256] = {};
    LastSent(MSG_LOAD_LAYOUT).ReadString(path, sizeof path);
    EXPECT_STREQ(path, "../Saves/20260101120000.sav");
    EXPECT_EQ(LastSent(MSG_BASE_HEIGHT).ReadFloat(), -293.0f);
    // The pending load is used up by this start, which is why the next one sends three messages
    // and not four.
    EXPECT_EQ(_shell->LoadPending(), 0);

    // The load went with that start only.
    _session.ClearSent();
    _services->StartLandscape("worlds/mission_02.dat");
    EXPECT_EQ(_session.SentIds(),
              (std::vector<uint8_t>{MSG_MUSIC_SETTING, MSG_SOUND_SETTING, MSG_BASE_HEIGHT}));
    // StartLandscape returns before the client is in the world, so frames have to run before the
    // server's world is checked.
    ASSERT_TRUE(_session.FramesUntilInWorld());
    EXPECT_EQ(_session.Host().Server().CurrentWorldName(), "worlds/mission_02.dat");
}

TEST_F(ClientShellTest, CashFollowsTheServerUnlessUnlimited) {
    struct Case {
        float _cash;
        uint8_t _id;
        float _value;
        float _expected;
    };
    // A delta is an amount spent, so it is subtracted: 100 - (-3.5) = 103.5 and 100 - 12.5 = 87.5.
    // A balance of 99999 means unlimited, and neither a delta nor a new balance from the server
    // changes it.
    const Case cases[] = {
        {100, MSG_CASH_DELTA, -3.5f, 103.5f}, {100, MSG_CASH_DELTA, 12.5f, 87.5f},
        {99999, MSG_CASH_DELTA, 5, 99999},    {99999, MSG_CASH_DELTA, -5, 99999},
        {99999, MSG_SET_CASH, 50, 99999},     {10, MSG_SET_CASH, 250.5f, 250.5f},
        {0, MSG_SET_CASH, 99999, 99999},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c._cash << " id " << int(c._id) << " " << c._value);
        _services->SetCash(c._cash);
        Receive(c._id, [&](ByteMessage& m) { m.WriteFloat(c._value); });
        EXPECT_EQ(_services->GetCash(), c._expected);
    }

    // A balance that deltas bring to exactly 99999 stays there.
    _services->SetCash(99990);
    // 99990 - (-9) = 99999, which turns the balance unlimited. The delta of 1000 and the new
    // balance of 5 that follow must both be ignored.
    Receive(MSG_CASH_DELTA, [](ByteMessage& m) { m.WriteFloat(-9); });
    Receive(MSG_CASH_DELTA, [](ByteMessage& m) { m.WriteFloat(1000); });
    Receive(MSG_SET_CASH, [](ByteMessage& m) { m.WriteFloat(5); });
    EXPECT_EQ(_services->GetCash(), 99999.0f);
}

TEST_F(ClientShellTest, CommandsBecomeTheirMessages) {
    struct Case {
        int _command;
        std::vector<uint8_t> _sent;
    };
    // An empty list means that the command sends nothing: some act on the client alone or are
    // input, and numbers such as -1 must be harmless.
    const Case cases[] = {
        {9, {MSG_REMOVE_OBJECT}},
        {10, {MSG_TRAIN_FASTER}},
        {11, {MSG_TRAIN_SLOWER}},
        {12, {MSG_TRAIN_STOP}},
        {53, {MSG_TOGGLE_NAVFLAG_EDIT}},
        {54, {MSG_SAVE_NAVFLAGS}},
        {56, {MSG_SAVE_LAYOUT}},
        {52, {}},
        {1, {}},
        {13, {}},
        {57, {}},
        {-1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c._command);
        _session.ClearSent();
        _engineShell->OnCommandOn(c._command);
        EXPECT_EQ(_session.SentIds(), c._sent);
    }
    // The client selects nothing for removal: the server only stops the train.
    _session.ClearSent();
    _engineShell->OnCommandOn(9);
    ByteMessage removal = LastSent(MSG_REMOVE_OBJECT);
    // The message carries object 0 and nothing after it.
    EXPECT_EQ(removal.ReadObject(), 0u);
    EXPECT_TRUE(removal.AtEnd());
}

TEST_F(ClientShellTest, EngineEventsSwitchRenderingOffAndOn) {
    // The order matters, because some events leave the flag as it was. Events 4 and 6 switch
    // rendering off; 3, 5 and 7 switch it on. Events 1 and 8 come while it is off, 0 and 2 while
    // it is on, and the flag must not change.
    const std::pair<uint32_t, uint8_t> events[] = {{4, 0}, {3, 1}, {6, 0}, {1, 0}, {8, 0},
                                                   {5, 1}, {4, 0}, {7, 1}, {0, 1}, {2, 1}};
    for (const auto& [event, renderOn] : events) {
        SCOPED_TRACE(event);
        EXPECT_EQ(_engineShell->OnEngineEvent(event, 0), event);
        EXPECT_EQ(_shell->RenderOn(), renderOn);
    }
}

TEST_F(ClientShellTest, AMissionCompleteMarksTheLandscapeAndRewritesTheProgressFile) {
    // The message itself carries no number; the landscape set here decides which entry is marked.
    _services->SetLandscape(3);
    Receive(MSG_MISSION_COMPLETE, [](ByteMessage&) {});
    EXPECT_EQ(_services->IsCompleted(3), 1);
    const std::vector<std::string> lines = Lines(_session.Game().Read("scripts/mission.usr").value_or(""));
    // The whole file is written anew, one line for each of 41 entries, so the 40 others must read
    // 0 and not be missing.
    ASSERT_EQ(lines.size(), 41u);
    for (size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i], i == 3 ? "1\r" : "0\r") << "line " << i;
    }
}

TEST_F(ClientShellTest, MessagesItDoesNotHandleChangeNothing) {
    _services->SetCash(42);
    for (uint8_t id : {uint8_t(6), uint8_t(70), uint8_t(0), uint8_t(99), uint8_t(255)}) {
        // Each message carries a float, so an id wrongly taken for a cash message would move the
        // balance away from 42.
        Receive(id, [](ByteMessage& m) { m.WriteFloat(7); });
    }
    EXPECT_EQ(_services->GetCash(), 42.0f);
    EXPECT_TRUE(_session.SentOf(MSG_CASH_DELTA).empty());
}

} // namespace
