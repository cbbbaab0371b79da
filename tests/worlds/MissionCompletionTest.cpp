// Every mission can be completed within its funds. Each mission's world is started through the
// built Object module, a closed loop is laid past every flag by placement messages, and a train
// (the cheapest with a coupling rule, or the dearest) runs round it until the server reports the
// mission complete. The client's side is played here:
// the balance starts at the mission's funds, takes every cash delta, and is reported each tick.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "common/Messages.h"
#include "common/Notices.h"
#include "engine/host/ServerHarness.h"
#include "tests/support/TempGameFolder.h"
#include "tests/worlds/LoopPlanner.h"
#include "tests/worlds/MissionData.h"

using engine::ByteMessage;
using engine::ClientMessage;
using engine::ObjectView;
using engine::ServerHarness;
using engine::ServerMessage;
using engine::Terrain;
using engine::WorldFile;

namespace {

// A train as the player buys it: the engine first, then the cars its coupling rule demands.
struct TrainChoice {
    const char* _name;
    std::vector<uint32_t> _vehicles;
};

// The cheapest train that comes with a coupling rule (an engine and the coal car it demands,
// 199.95) and the dearest train a player can start with (224.95).
const TrainChoice TRAINS[] = {{"VelloranWithCoal", {0, 51}}, {"Ostrelle", {6}}};

// The loop laid for each mission: straights on each half of a long side, straights on a short side.
struct MissionLoop {
    int _mission;
    int _halfSide;
    int _shortSide;
};

const MissionLoop LOOPS[] = {{1, 1, 2},  {2, 2, 3},  {3, 2, 5},  {4, 3, 6},   {5, 4, 7},    {6, 5, 8},
                             {7, 6, 10}, {8, 7, 11}, {9, 8, 12}, {10, 9, 14}, {11, 10, 15}, {12, 11, 17}};

class MissionRun {
public:
    MissionRun(int mission, float funds) : _cash(funds) {
        _game.Write("scripts/mission.log", std::to_string(mission) + "\n0\n");
        const std::string flagFile = "scripts/mission" + std::to_string(mission) + ".txt";
        _game.Write(flagFile, ReadGameFile(flagFile).value_or(""));
        _game.Write("scripts/script.txt", ReadGameFile("scripts/script.txt").value_or(""));
    }

    ServerHarness& Harness() { return _harness; }
    float Cash() const { return _cash; }
    int Completions() const { return _completions; }
    int CashRefusals() const { return _cashRefusals; }

    // One client frame: report the balance (and a request), let the server tick, take its answers.
    void Tick(const ClientMessage* request = nullptr) {
        _harness.Send(ClientMessage(MSG_INPUT_STATE).DWord(0).Rot(Rotation()).Float(0.0f).Float(_cash));
        if (request) {
            _harness.Send(*request);
        }
        _harness.RunTicks(1);
        for (const ServerMessage& message : _harness.TakeMessages()) {
            ByteMessage reader = message.Reader();
            if (message._id == MSG_CASH_DELTA) {
                _cash -= reader.ReadFloat();
            } else if (message._id == MSG_MISSION_COMPLETE) {
                ++_completions;
            } else if (message._id == MSG_NOTICE && reader.ReadWord() == NOTICE_NOT_ENOUGH_CASH) {
                ++_cashRefusals;
            }
        }
    }
    void Send(const ClientMessage& request) { Tick(&request); }

    std::vector<ObjectView> Track() const {
        std::vector<ObjectView> track;
        for (ObjectView& object : _harness.ObjectsOfClass("LTTrackObj")) {
            if (object._modelFile != "models/flag.ltb") {
                track.push_back(object);
            }
        }
        return track;
    }

private:
    TempGameFolder _game;
    ServerHarness _harness{_game.Options()};
    float _cash;
    int _completions = 0;
    int _cashRefusals = 0;
};

void PrintTo(const TrainChoice& train, std::ostream* out) {
    *out << train._name;
}

void PrintTo(const MissionLoop& loop, std::ostream* out) {
    *out << "mission " << loop._mission << " (" << loop._halfSide << ", " << loop._shortSide << ")";
}

class MissionCompletion : public testing::TestWithParam<std::tuple<MissionLoop, TrainChoice>> {};

TEST_P(MissionCompletion, LoopPastEveryFlagAndATrainFitTheFunds) {
    const auto& [loop, train] = GetParam();
    const int mission = loop._mission;
    std::optional<std::vector<MissionRecord>> records = ReadMissionList();
    ASSERT_TRUE(records) << "the build installs scripts/missions.txt with 13 records";
    const MissionRecord& record = (*records)[size_t(mission)];
    const float funds = std::stof(record._funds);
    const std::vector<Vector3> flags = ReadMissionFlags(mission);
    ASSERT_FALSE(flags.empty()) << "mission " << mission << " has flags";

    WorldFile world;
    Terrain terrain;
    std::string error;
    ASSERT_TRUE(LoadWorld(record._world, &world, &terrain, &error)) << error;
    float boardHeight = 0.0f;
    ASSERT_TRUE(terrain.GroundHeight(0.0f, 0.0f, &boardHeight));

    // The track goes on the baseboard round its centre; the client sends only points on ground
    // flat enough for track.
    LoopPlanner planner(boardHeight);
    PlanRectangleLoop(planner, loop._halfSide, loop._shortSide);
    ASSERT_FALSE(planner.Failed()) << planner.Error();
    ASSERT_TRUE(planner.Closed());

    MissionRun run(mission, funds);
    ASSERT_TRUE(run.Harness().StartWorld(record._world)) << run.Harness().LastError();
    run.Tick();
    for (const TrackClick& click : planner.Clicks()) {
        const size_t before = run.Track().size();
        float ground = 0.0f;
        ASSERT_TRUE(terrain.GroundHeight(click._point.x, click._point.z, &ground));
        ASSERT_NEAR(ground, click._point.y, 0.01f) << "piece " << before << " is clicked on the board";
        ASSERT_LT(CrossSpread(terrain, click._point.x, click._point.z), 0.2f) << "piece " << before;
        run.Send(ClientMessage(MSG_PLACE_ITEM).Vector(click._point).DWord(uint32_t(click._type)));
        std::vector<ObjectView> track = run.Track();
        ASSERT_EQ(track.size(), before + 1) << "piece " << before << " was laid";
        const Vector3 laid = track.back()._position;
        ASSERT_NEAR(laid.x, click._position.x, 0.01f) << "piece " << before;
        ASSERT_NEAR(laid.z, click._position.z, 0.01f) << "piece " << before;
    }
    const std::vector<ObjectView> track = run.Track();
    for (uint32_t vehicle : train._vehicles) {
        run.Send(ClientMessage(MSG_BUY_ROLLING_STOCK).DWord(vehicle).Object(track[0]._handle));
        for (int tick = 0; tick < 60; ++tick) { // a car's step opens the gap behind the train
            run.Tick();
        }
    }
    ASSERT_EQ(run.Harness().ObjectsOfClass("LTTrainObj").size(), train._vehicles.size())
        << "the train was bought";
    ASSERT_EQ(run.CashRefusals(), 0) << "the funds paid for the loop and the train";

    for (int step = 0; step < 10; ++step) {
        run.Send(ClientMessage(MSG_TRAIN_FASTER));
    }
    // Two laps at top speed (5 units a tick), with room to spare for the last flag.
    double perimeter = 0.0;
    for (const TrackClick& click : planner.Clicks()) {
        perimeter += click._type == TRACK_STRAIGHT_10 ? 50.0 : 56.97;
    }
    const int limit = int(3.0 * perimeter / 5.0) + 200;
    for (int tick = 0; tick < limit && run.Completions() == 0; ++tick) {
        run.Tick();
    }
    EXPECT_EQ(run.Completions(), 1) << "mission " << mission << ": every flag turned green";
    EXPECT_GE(run.Cash(), 0.0f);
    // Not a trivial budget: little more than the way round costs.
    EXPECT_LT(funds, 1.5f * (funds - run.Cash())) << "mission " << mission;
    RecordProperty("funds", record._funds);
    RecordProperty("spent", std::to_string(funds - run.Cash()));
}

INSTANTIATE_TEST_SUITE_P(Missions, MissionCompletion,
                         testing::Combine(testing::ValuesIn(LOOPS), testing::ValuesIn(TRAINS)),
                         [](const testing::TestParamInfo<std::tuple<MissionLoop, TrainChoice>>& info) {
                             return "Mission" + std::to_string(std::get<0>(info.param)._mission) + "With" +
                                    std::get<1>(info.param)._name;
                         });

} // namespace
