// The built Object.so through the host's loader, driven only by client messages: lay a line of
// track, buy an engine and a car, run the train to the end of the line and take it off again.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "common/Messages.h"
#include "common/Notices.h"
#include "engine/core/WorldFile.h"
#include "engine/host/ServerHarness.h"
#include "tests/support/TempGameFolder.h"

using engine::ClientMessage;
using engine::ObjectView;
using engine::ServerHarness;
using engine::ServerMessage;
using engine::WORLD_FILE_VERSION;
using engine::WorldFile;

namespace {

class TrainModuleTest : public ::testing::Test {
protected:
    void SetUp() override {
        _game.Write("scripts/mission.log", "0\n1\n"); // a free build: no flags
        _game.Write("scripts/script.txt", "");
        WorldFile world;
        world._version = WORLD_FILE_VERSION;
        ASSERT_TRUE(_harness.StartWorld(world)) << _harness.LastError();
        ReportCash(1000.0f);
    }

    void ReportCash(float cash) {
        _harness.Send(ClientMessage(MSG_INPUT_STATE).DWord(0).Rot(Rotation()).Float(0.0f).Float(cash));
        _harness.RunTicks(1);
    }

    void Collect() {
        for (ServerMessage& message : _harness.TakeMessages()) {
            if (message._id == MSG_CASH_DELTA) {
                _cashDeltas.push_back(message.Reader().ReadFloat());
            }
            if (message._id == MSG_NOTICE) {
                _notices.push_back(message.Reader().ReadWord());
            }
        }
    }

    std::vector<ObjectView> TrainObjects() { return _harness.ObjectsOfClass("LTTrainObj"); }

    TempGameFolder _game;
    ServerHarness _harness{_game.Options()};
    std::vector<float> _cashDeltas;
    std::vector<uint16_t> _notices;
};

TEST_F(TrainModuleTest, TrainBoughtByMessagesRunsToTheEndOfTheLineAndGoesAgain) {
    // Each point lies 20 units past the free end of the piece before, so each piece snaps on.
    for (float z : {0.0f, -45.0f, -95.0f, -145.0f}) {
        _harness.Send(ClientMessage(MSG_PLACE_ITEM).Vector({0.0f, 0.0f, z}).DWord(1000));
        _harness.RunTicks(1);
    }
    std::vector<ObjectView> track = _harness.ObjectsOfClass("LTTrackObj");
    ASSERT_EQ(track.size(), 4u);

    _harness.Send(ClientMessage(MSG_BUY_ROLLING_STOCK).DWord(0).Object(track[0]._handle));
    _harness.RunTicks(1);
    _harness.Send(ClientMessage(MSG_BUY_ROLLING_STOCK).DWord(51).Object(track[2]._handle));
    _harness.RunTicks(45); // the step of 40 opens the gap
    std::vector<ObjectView> train = TrainObjects();
    ASSERT_EQ(train.size(), 2u);
    EXPECT_NEAR(train[0]._position.z - train[1]._position.z, -40.0f, 1e-3) << "the coal car stands behind";

    for (int i = 0; i < 4; ++i) {
        _harness.Send(MSG_TRAIN_FASTER);
    }
    _harness.RunTicks(200); // at 2 a tick the engine meets the end of the line long before this
    train = TrainObjects();
    float frontZ = train[0]._position.z;
    EXPECT_NEAR(frontZ, -175.0f + 22.0f, 2.0f) << "the engine stops its length before the end";
    _harness.Send(MSG_TRAIN_FASTER);
    _harness.RunTicks(20);
    EXPECT_FLOAT_EQ(TrainObjects()[0]._position.z, frontZ) << "a frozen train stays put";

    _harness.Send(ClientMessage(MSG_REMOVE_OBJECT).Object(train[0]._handle));
    _harness.RunTicks(1);
    EXPECT_TRUE(TrainObjects().empty());
    Collect();
    double vehicles = 0.0;
    for (float amount : _cashDeltas) {
        if (std::fabs(amount) != 3.5f) {
            vehicles += amount;
        }
    }
    EXPECT_NEAR(vehicles, 0.0, 1e-4) << "every charge was refunded";
    EXPECT_EQ(_cashDeltas.size(), 4u + 4u) << "four pieces and two vehicles charged and refunded";
}

} // namespace
