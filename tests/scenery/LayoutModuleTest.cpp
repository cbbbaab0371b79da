// The built Object.so, driven only through client messages: a layout saved in one world comes
// back in the next, the way the client loads one when it starts a landscape (the load request
// before the base height).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/Messages.h"
#include "common/Notices.h"
#include "engine/host/ServerHarness.h"
#include "object/shell/LayoutFile.h"
#include "tests/support/TempGameFolder.h"

using engine::ClientMessage;
using engine::ObjectView;
using engine::ServerHarness;
using engine::ServerMessage;

namespace {

constexpr const char* WORLD = "worlds/layout.dat";
constexpr const char* SAVE_PATH = "../Saves/20261219000501.sav";

class LayoutModuleTest : public testing::Test {
protected:
    // The harness member is already built when this body runs, so the files are written after its
    // construction but before the test calls StartWorld, which needs the world file to be there.
    LayoutModuleTest() {
        _game.Write(std::string("Data/Data.rez/") + WORLD, "ferrolan-world 1\n");
        _game.Write("scripts/mission.log", "1\n1\n");
        _game.Write("scripts/script.txt", "");
    }

    // Takes the notices out of the harness, so a second call reports just those sent since the
    // first.
    std::vector<uint16_t> Notices() {
        std::vector<uint16_t> codes;
        for (const ServerMessage& message : _harness.TakeMessages(MSG_NOTICE)) {
            codes.push_back(message.Reader().ReadWord());
        }
        return codes;
    }

    // Must stay declared ahead of _harness, whose initializer calls Options() on it; members are
    // built in this order and destroyed in reverse.
    TempGameFolder _game;
    ServerHarness _harness{_game.Options()};
};

TEST_F(LayoutModuleTest, LayoutSavedInOneWorldIsLoadedAtTheStartOfTheNext) {
    _harness.Send(ClientMessage(MSG_BASE_HEIGHT).Float(0.0f));
    ASSERT_TRUE(_harness.StartWorld(WORLD)) << _harness.LastError();
    _harness.Send(ClientMessage(MSG_INPUT_STATE).DWord(0).Rot(Rotation()).Float(0.0f).Float(100.0f));
    _harness.Send(ClientMessage(MSG_PLACE_ITEM).Vector({0, 0, 0}).DWord(1000));
    _harness.Send(ClientMessage(MSG_PLACE_ITEM).Vector({200, 0, 0}).DWord(2024));
    _harness.RunTicks(10);
    // Empties the queue of whatever placing the two items sent, so the notice check below sees the
    // save alone.
    _harness.TakeMessages();
    _harness.Send(ClientMessage(MSG_SAVE_LAYOUT)
                      .String(SAVE_PATH)
                      .String("module")
                      .DWord(1)
                      .DWord(SAVE_MODE_FREE_BUILD)
                      .Float(96.5f));
    _harness.RunTicks(1);
    EXPECT_EQ(Notices(), std::vector<uint16_t>{NOTICE_LAYOUT_SAVED});
    std::vector<ObjectView> house = _harness.ObjectsOfClass("LTAccObj");
    ASSERT_EQ(house.size(), 1u);

    std::optional<std::string> file = _game.Read("Saves/20261219000501.sav");
    ASSERT_TRUE(file);
    // Type 1000 was stored as a track piece and 2024 as an accessory, one record of each behind
    // the fixed prefix.
    EXPECT_EQ(file->size(), LAYOUT_PREFIX_SIZE + TRACK_RECORD_SIZE + ACCESSORY_RECORD_SIZE);

    // The client's landscape start: sound settings, the pending load, then the base height.
    _harness.Send(ClientMessage(MSG_LOAD_LAYOUT).String(SAVE_PATH));
    // No tick runs between these two messages and StartWorld, so the load has to take effect in
    // the new world and not in the one being left.
    _harness.Send(ClientMessage(MSG_BASE_HEIGHT).Float(0.0f));
    ASSERT_TRUE(_harness.StartWorld(WORLD)) << _harness.LastError();
    std::vector<ServerMessage> cash = _harness.TakeMessages(MSG_SET_CASH);
    ASSERT_EQ(cash.size(), 1u);
    EXPECT_EQ(cash[0].Reader().ReadFloat(), 96.5f);
    EXPECT_EQ(_harness.ObjectsOfClass("LTTrackObj").size(), 1u);
    std::vector<ObjectView> loaded = _harness.ObjectsOfClass("LTAccObj");
    ASSERT_EQ(loaded.size(), 1u);
    // The house view was copied out before the restart, so it can still be compared although its
    // world is gone.
    EXPECT_EQ(loaded[0]._position, house[0]._position);
    EXPECT_EQ(loaded[0]._modelFile, "models/accessories/house2.ltb");
}

} // namespace
