// A mission's flags: a train round a loop turns them red -> yellow -> green and completes the
// mission; taking a vehicle off afterwards starts the round again.
#include <algorithm>

#include "common/Notices.h"
#include "engine/core/WorldFile.h"
#include "object/flags/NavFlag.h"
#include "object/trains/RollingStock.h"
#include "tests/trains/TrainFixture.h"

using engine::ClientMessage;
using engine::ObjectView;
using engine::WORLD_FILE_VERSION;
using engine::WorldFile;

namespace {

// Runs a train round a closed loop and follows the mission flags from red through yellow to green,
// together with the pass counter, the completion message and the resets. The fixture lays the
// track and provides unlimited cash; AddFlag fills the shell's flag list, and Colours condenses
// that list into one letter per flag. Tests advance the world with Tick, then compare the letters
// with the notices and messages collected meanwhile. Messages left over from setting up are
// dropped before the part being measured.
class NavFlagPassTest : public TrainFixture {
protected:
    void SetUp() override {
        TrainFixture::SetUp();
        SetCash(UNLIMITED_CASH);
        // Straights from z 25 down to -475 at x 0, back up at x -145, joined by half circles.
        _loop = LayLoop(10);
    }

    // Flags are appended, so the order of the AddFlag calls is the order of the letters in
    // Colours.
    void AddFlag(const Vector3& position) {
        Call([&] { Shell()._navFlagList.emplace_back(position); });
    }

    // Green is tested before yellow, so a flag that has both marks set reads as G.
    std::string Colours() {
        std::string colours;
        for (const NavFlag& flag : Shell()._navFlagList) {
            colours += flag._green ? 'G' : flag._yellow ? 'Y' : 'R';
        }
        return colours;
    }

    std::vector<TrackPiece*> _loop;
};

// One flag beside each straight and one beyond the far curve: each is in reach on one stretch
// of a lap only.
TEST_F(NavFlagPassTest, TwoLapsPastThreeFlagsCompleteTheMission) {
    // Reach is 200 units. This flag is 150 to the side of the straight at x 0 but 295 from the one
    // at x -145, so the way back does not touch it; the third flag mirrors this. The second sits
    // midway between the straights, past the curve.
    AddFlag({150, 6, -225});
    AddFlag({-72.5f, 6, -700});
    AddFlag({-295, 6, -225});
    Buy(4, _loop[0]);
    Tick();
    Buy(57, _loop[0]);
    // Gives the train time to finish making room for the coach. The flags must still be red
    // afterwards, so that the colour sequence recorded below starts from the beginning.
    Tick(70);
    ASSERT_EQ(Train()._cars.size(), 2u);
    EXPECT_EQ(Colours(), "RRR");
    DropMessages();

    Call([&] {
        for (int i = 0; i < 10; ++i) {
            Train().Faster();
        }
    });
    std::vector<std::string> seen;
    int completions = 0;
    std::vector<uint16_t> notices;
    for (int tick = 0; tick < 700; ++tick) {
        Tick();
        // Records a state only when it differs from the last one, which reduces 700 ticks to the
        // sequence of colour changes.
        if (seen.empty() || seen.back() != Colours()) {
            seen.push_back(Colours());
        }
        completions += static_cast<int>(TakeMessages(MSG_MISSION_COMPLETE).size());
        for (uint16_t notice : TakeNotices()) {
            // Repeated "reached" notices in a row are kept as one, while other notices are
            // recorded each time, so a second completion notice would show up in the count below.
            if (notice != NOTICE_NAVFLAG_REACHED || notices.empty() || notices.back() != notice) {
                notices.push_back(notice);
            }
        }
    }
    // The flag turning yellow last turns green on the next check, while the train is still there.
    EXPECT_EQ(seen, (std::vector<std::string>{"RRR", "YRR", "YYR", "YYY", "YYG", "GYG", "GGG"}));
    EXPECT_EQ(completions, 1);
    // Three flags with two colour changes each, red to yellow and yellow to green, make six
    // passes.
    EXPECT_EQ(Shell()._navFlagPasses, 6u);
    EXPECT_EQ(Shell()._missionComplete, 1);
    ASSERT_FALSE(notices.empty());
    EXPECT_EQ(notices.front(), NOTICE_NAVFLAG_REACHED);
    EXPECT_EQ(std::count(notices.begin(), notices.end(), NOTICE_MISSION_COMPLETE), 1);
    for (const ObjectView& flag : Harness().ObjectsOfClass("LTTrackObj")) {
        if (flag._modelFile == "models/flag.ltb") {
            EXPECT_EQ(flag._skins[0], "textures/flag_green.dtx");
        }
    }

    // Taking the engine off takes the coach with Remove, which resets the touched flags.
    SendCommand(MSG_TRAIN_STOP);
    // Discards the lines printed during the laps, so the count of reset lines below belongs to the
    // removal alone.
    Harness().TakeConsoleLines();
    Harness().Send(ClientMessage(MSG_REMOVE_OBJECT).Object(Train()._cars[0]->_object));
    Tick();
    EXPECT_EQ(Colours(), "RRR");
    EXPECT_EQ(Shell()._navFlagPasses, 0u);
    EXPECT_EQ(Shell()._missionComplete, 0);
    // Three flags are reset, with a console line for each, but the player gets a single notice.
    EXPECT_EQ(TakeNotices(), std::vector<uint16_t>{NOTICE_NAVFLAGS_RESET});
    std::vector<std::string> lines = Harness().TakeConsoleLines();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "Reset a NavFlag"), 3);
    size_t redFlags = 0;
    for (const ObjectView& flag : Harness().ObjectsOfClass("LTTrackObj")) {
        if (flag._modelFile == "models/flag.ltb" && flag._skins[0] == "textures/flag_red.dtx") {
            ++redFlags;
        }
    }
    EXPECT_EQ(redFlags, 3u) << "a reset flag is a red LTTrackObj";
}

// With a single flag, its turning yellow already makes the whole list yellow, so the next check
// turns it green while the engine is still in reach. No second lap is needed.
TEST_F(NavFlagPassTest, OneFlagIsCompletedOnTheFirstPass) {
    AddFlag({150, 6, -225});
    Buy(0, _loop[0]);
    Call([&] {
        for (int i = 0; i < 10; ++i) {
            Train().Faster();
        }
    });
    Tick(60);
    EXPECT_EQ(Colours(), "G");
    EXPECT_EQ(TakeMessages(MSG_MISSION_COMPLETE).size(), 1u);
}

struct ReachCase {
    Vector3 _offset;
    bool _inReach;
};

class FlagReach : public NavFlagPassTest, public ::testing::WithParamInterface<ReachCase> {};

// The flag is placed relative to the engine, and a single tick runs a single check. A second one
// would turn a lone flag in reach from yellow to green.
TEST_P(FlagReach, CountsAllThreeAxes) {
    Buy(0, _loop[0]);
    TrainCar* engine = Train()._cars[0];
    AddFlag(engine->_position + GetParam()._offset);
    Tick();
    EXPECT_EQ(Colours(), GetParam()._inReach ? "Y" : "R");
    EXPECT_EQ(Train()._navFlagTouched, GetParam()._inReach ? 1 : 0);
}

// The offset (150, 150, 0) is below 200 on each axis but about 212 in a straight line, so it is
// out of reach. Exactly 200 still counts and 200.01 does not.
INSTANTIATE_TEST_SUITE_P(Offsets, FlagReach,
                         ::testing::Values(ReachCase{{0, 150, 0}, true}, ReachCase{{150, 150, 0}, false},
                                           ReachCase{{0, 0, 200}, true}, ReachCase{{0, 0, 200.01f}, false}));

TEST_F(NavFlagPassTest, RemovingTheLastCarByItsObjectKeepsTheFlags) {
    AddFlag({0, 6, -100});
    // Far out of the train's reach, so the flags do not all become yellow and the near one stays
    // at Y instead of going on to green.
    AddFlag({5000, 6, 5000});
    Buy(4, _loop[0]);
    Tick();
    Buy(57, _loop[0]);
    Tick(70);
    ASSERT_EQ(Colours(), "YR");
    DropMessages();
    Harness().Send(ClientMessage(MSG_REMOVE_OBJECT).Object(Train()._cars[1]->_object));
    Tick();
    EXPECT_EQ(Train()._cars.size(), 1u);
    std::vector<uint16_t> notices = TakeNotices();
    EXPECT_EQ(std::count(notices.begin(), notices.end(), NOTICE_NAVFLAGS_RESET), 0);
}

// Remove returns false for a car that is not in the train and gives no refund, yet it still resets
// the touched flags and clears the mark that the train is near one.
TEST_F(NavFlagPassTest, RemoveOfACarOutsideTheTrainStillResetsTouchedFlags) {
    AddFlag({0, 6, -100});
    AddFlag({5000, 6, 5000});
    Buy(0, _loop[0]);
    Tick();
    ASSERT_EQ(Colours(), "YR");
    DropMessages();
    // Built directly and not added to the train, so the test has to delete it itself.
    TrainCar* stray = NewRollingStock(3, _loop[0], nullptr);
    Call([&] { EXPECT_FALSE(Train().Remove(stray)); });
    DeleteVehicle(stray);
    EXPECT_EQ(Colours(), "RR");
    EXPECT_EQ(TakeNotices(), std::vector<uint16_t>{NOTICE_NAVFLAGS_RESET});
    EXPECT_TRUE(TakeCashDeltas().empty());
    EXPECT_EQ(Train()._navFlagTouched, 0);
}

TEST_F(NavFlagPassTest, ClientEntryForgetsThatTheTrainWasNearAFlag) {
    // Set by hand, without a flag or a train. The shell that holds the train manager outlives a
    // world, so starting the next world has to clear the value.
    Train()._navFlagTouched = 1;
    WorldFile world;
    world._version = WORLD_FILE_VERSION;
    ASSERT_TRUE(Harness().StartWorld(world)) << Harness().LastError();
    EXPECT_EQ(Train()._navFlagTouched, 0);
}

} // namespace
