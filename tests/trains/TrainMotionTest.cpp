// How vehicles stand on the track and move: freezing at a dead end, passing from piece to piece,
// the heading taken on the next piece, the room-making step and its failure at a dead end.
#include "common/Notices.h"
#include "object/trains/LTTrainObj.h"
#include "object/trains/RollingStock.h"
#include "tests/trains/TrainFixture.h"

using engine::ClientMessage;
using engine::ObjectView;

namespace {

class TrainMotionTest : public TrainFixture {
protected:
    void SetUp() override {
        TrainFixture::SetUp();
        SetCash(UNLIMITED_CASH);
    }

    // Null when the train is empty, which lets a test assert that a purchase succeeded before
    // using the engine.
    TrainCar* Engine() { return Train()._cars.empty() ? nullptr : Train()._cars.front(); }
};

struct FreezeCase {
    uint32_t _type;
    // The vehicle's own length, compared with the track left ahead of it.
    float _length;
    bool _frozen;
};

class EngineOnLoneStraight : public TrainMotionTest, public ::testing::WithParamInterface<FreezeCase> {};

// An engine at least half as long as its piece already stands within its length of the dead end.
TEST_P(EngineOnLoneStraight, FreezesOnlyWhenHalfThePieceReachesTheDeadEnd) {
    const FreezeCase& c = GetParam();
    std::vector<TrackPiece*> pieces = LayChain({TRACK_STRAIGHT_10});
    Buy(c._type, pieces[0]);
    ASSERT_NE(Engine(), nullptr);
    EXPECT_FLOAT_EQ(Engine()->_length, c._length);
    Tick();
    EXPECT_EQ(Train().AnyEngineStopped(), c._frozen);

    // The position is taken after the first update has settled whether the engine is frozen, so a
    // later change can only come from the speed command.
    Vector3 before = Engine()->_position;
    SendCommand(MSG_TRAIN_FASTER);
    Tick(2);
    // One comparison serves both cases: an unchanged position is required of the frozen engine and
    // ruled out for the free one.
    EXPECT_EQ(Engine()->_position == before, c._frozen);
}

// A new engine stands in the middle of a 50-unit piece, 25 from its end. A length of 35 already
// reaches past that, while 22 leaves 3 units to run.
INSTANTIATE_TEST_SUITE_P(Engines, EngineOnLoneStraight,
                         ::testing::Values(FreezeCase{1, 35.0f, true}, FreezeCase{0, 22.0f, false}));

TEST_F(TrainMotionTest, FrozenTrainRunsAgainOnceTrackIsLinkedAhead) {
    std::vector<TrackPiece*> pieces = LayChain({TRACK_STRAIGHT_10, TRACK_STRAIGHT_10});
    // Cutting the joint from both sides turns the end of the first piece into a dead end, although
    // the second piece still lies in place.
    pieces[0]->_ends[1]._linked = nullptr;
    pieces[1]->_ends[0]._linked = nullptr;
    Buy(1, pieces[0]);
    Tick();
    ASSERT_TRUE(Train().AnyEngineStopped());
    SendCommand(MSG_TRAIN_FASTER);
    Tick(3);
    EXPECT_FLOAT_EQ(Engine()->_distance, 25.0f) << "a frozen train does not move";
    EXPECT_FLOAT_EQ(Engine()->_speed, 0.5f) << "speed commands still count while frozen";

    // Only the link ahead of the engine is restored; the second piece's link back stays cut, and
    // the train must run all the same.
    pieces[0]->_ends[1]._linked = pieces[1];
    // This update only lifts the freeze. The next one moves the engine by its 0.5, from 25 to
    // 25.5; moving in both would give 26.
    Tick();
    EXPECT_FALSE(Train().AnyEngineStopped());
    Tick();
    EXPECT_FLOAT_EQ(Engine()->_distance, 25.5f);
}

TEST_F(TrainMotionTest, PassageCarriesTheExcessOntoTheNextPieceAtTheJoint) {
    std::vector<TrackPiece*> pieces = LayChain({TRACK_STRAIGHT_10, TRACK_STRAIGHT_10});
    Buy(0, pieces[0]);
    Tick();
    TrainCar* engine = Engine();
    // 47 + 5 makes 52 on a piece 50 long, so the engine crosses the joint with 2 units left over.
    engine->_distance = 47.0f;
    engine->_speed = 5.0f;
    Tick();
    EXPECT_EQ(engine->_piece, pieces[1]);
    EXPECT_FLOAT_EQ(engine->_distance, 2.0f);
    // In the update of the passage the car is placed at the joint itself, although its distance on
    // the new piece already reads 2.
    Vector3 joint = pieces[0]->EndPoint(1);
    EXPECT_FLOAT_EQ(engine->_position.x, joint.x);
    EXPECT_FLOAT_EQ(engine->_position.z, joint.z);
    // The occupied mark has to move with the car: the old piece is released as the new one is
    // taken.
    EXPECT_EQ(pieces[0]->_occupied, 0);
    EXPECT_EQ(pieces[1]->_occupied, 1);

    // The engine object must follow the car's own position, or the client would see the model
    // somewhere else.
    std::optional<ObjectView> model = Harness().Object(engine->_object);
    ASSERT_TRUE(model);
    EXPECT_EQ(model->_position, engine->_position);
}

struct HeadingCase {
    const char* _name;
    Vector3 _end0; // the next piece's end points, relative to it
    Vector3 _end1;
    uint8_t _forward; // heading on the next piece
};

class HeadingOnNextPiece : public TrainMotionTest, public ::testing::WithParamInterface<HeadingCase> {};

// The car heads for the end of the next piece farther from the piece it leaves; a tie keeps it.
TEST_P(HeadingOnNextPiece, FollowsTheFartherEnd) {
    const HeadingCase& c = GetParam();
    std::vector<TrackPiece*> pieces = LayChain({TRACK_STRAIGHT_10, TRACK_STRAIGHT_10});
    // Only the stored end points change, not the links, so the engine still passes onto this piece
    // but chooses its heading from the altered geometry.
    pieces[1]->_ends[0]._position = c._end0;
    pieces[1]->_ends[1]._position = c._end1;
    Buy(0, pieces[0]);
    Tick();
    // 49 + 5 passes the 50-unit end, so a single tick brings the engine onto the altered piece.
    Engine()->_distance = 49.0f;
    Engine()->_speed = 5.0f;
    Tick();
    ASSERT_EQ(Engine()->_piece, pieces[1]);
    EXPECT_EQ(Engine()->_forward, c._forward);
}

// The second piece stands at z -50. In the first case its ends lie at z -25 and -75, so end 1 is
// farther from the first piece at the origin and the heading is 1. The second case swaps them and
// gives 0. In the third, both ends lie 10 to the side and equally far, so the heading of 1 is
// kept.
INSTANTIATE_TEST_SUITE_P(Ends, HeadingOnNextPiece,
                         ::testing::Values(HeadingCase{"FarEndIsEnd1", {0, 0, 25}, {0, 0, -25}, 1},
                                           HeadingCase{"FarEndIsEnd0", {0, 0, -25}, {0, 0, 25}, 0},
                                           HeadingCase{"TieKeepsHeading", {10, 0, 0}, {-10, 0, 0}, 1}),
                         [](const ::testing::TestParamInfo<HeadingCase>& info) { return info.param._name; });

TEST_F(TrainMotionTest, StepRunsAtOnePerUpdateAndSpeedCommandsOnlyStop) {
    std::vector<TrackPiece*> pieces =
        LayChain({TRACK_STRAIGHT_10, TRACK_STRAIGHT_10, TRACK_STRAIGHT_10, TRACK_STRAIGHT_10});
    Buy(4, pieces[0]);
    Tick();
    Buy(50, pieces[0]); // 30 behind 32: a step of 62
    ASSERT_EQ(Train()._cars.size(), 2u);
    TrainCar* engine = Train()._cars[0];
    TrainCar* coach = Train()._cars[1];
    EXPECT_FLOAT_EQ(engine->_stepToGo, 62.0f);
    EXPECT_FLOAT_EQ(coach->_stepToGo, 0.0f) << "the new car takes no part in the step";
    float startZ = engine->_position.z;

    // One unit per update makes 62 updates. The commands sent at 10 and 20 may neither change that
    // pace nor leave a speed behind.
    for (int update = 1; update <= 62; ++update) {
        if (update == 10) {
            SendCommand(MSG_TRAIN_FASTER);
        }
        if (update == 20) {
            SendCommand(MSG_TRAIN_SLOWER);
        }
        Tick();
        EXPECT_FLOAT_EQ(engine->_position.z, startZ - static_cast<float>(update)) << "update " << update;
        EXPECT_FLOAT_EQ(engine->_speed, 0.0f);
        // The step must run out exactly at update 62; at 61 one unit is still to go.
        EXPECT_EQ(engine->_stepToGo == 0.0f, update == 62) << "update " << update;
    }
    EXPECT_FLOAT_EQ(coach->_position.z, startZ) << "the new car stays where it was built";
    // With the step used up and the speed still zero, further ticks must not move the engine.
    Tick(5);
    EXPECT_FLOAT_EQ(engine->_position.z, startZ - 62.0f) << "the train stands after the step";
}

TEST_F(TrainMotionTest, StepMeetingADeadEndTakesOnlyTheNewestCarAgain) {
    // Three straights give 150 units. The engine starts at 25 and the two steps of 40 and 48 bring
    // it to 113; its length of 22 then leaves 15 units before the dead end.
    std::vector<TrackPiece*> pieces = LayChain({TRACK_STRAIGHT_10, TRACK_STRAIGHT_10, TRACK_STRAIGHT_10});
    Buy(0, pieces[0]);
    Tick();
    Buy(51, pieces[0]); // step 40
    Tick(40);
    Buy(50, pieces[0]); // step 48
    Tick(48);
    ASSERT_EQ(Train()._cars.size(), 3u);
    ASSERT_EQ(Train()._cars[0]->_stepToGo, 0.0f);
    DropMessages();

    Buy(57, pieces[0]); // step 62, but the track ends 15 units ahead of the engine
    ASSERT_EQ(Train()._cars.size(), 4u);
    // The price is charged at the purchase, before it is known whether the step can finish.
    EXPECT_EQ(TakeCashDeltas(), std::vector<float>{44.95f});
    // Twenty ticks are enough to use up the 15 free units and meet the dead end, far short of the
    // 62 wanted.
    Tick(20);
    ASSERT_EQ(Train()._cars.size(), 3u);
    EXPECT_EQ(TakeCashDeltas(), std::vector<float>{-44.95f});
    EXPECT_EQ(TakeNotices(), std::vector<uint16_t>{NOTICE_NO_ROOM_FOR_CAR});
    EXPECT_EQ(Harness().ObjectsOfClass("LTTrainObj").size(), 3u);
    // The cars that stay must have no remainder of the failed step, or they would carry on with it
    // once track is added.
    for (TrainCar* car : Train()._cars) {
        EXPECT_FLOAT_EQ(car->_stepToGo, 0.0f);
        EXPECT_FLOAT_EQ(car->_stepDone, 0.0f);
        EXPECT_FLOAT_EQ(car->_speed, 0.0f);
    }
    EXPECT_TRUE(Train().AnyEngineStopped());
}

// The step may be the calling car's own undoing: an engine stepping alone removes itself.
TEST_F(TrainMotionTest, CarRemovedDuringItsOwnUpdateIsLeftAlone) {
    std::vector<TrackPiece*> pieces = LayChain({TRACK_STRAIGHT_10});
    Buy(0, pieces[0]);
    Tick();
    // The handle is kept because the car is gone by the time its model is looked up.
    ObjectHandle model = Engine()->_object;
    DropMessages();
    // The engine has 50 - 25 - 22 = 3 units ahead, so a step of 40 fails within the ten ticks
    // below. The newest car, which pays for the failure, is then the engine itself.
    Call([&] { Train().SetStep(40.0f); });
    Tick(10);
    EXPECT_TRUE(Train()._cars.empty());
    EXPECT_FALSE(Harness().Object(model));
    EXPECT_EQ(TakeCashDeltas(), std::vector<float>{-100.95f});
    EXPECT_EQ(TakeNotices(), std::vector<uint16_t>{NOTICE_NO_ROOM_FOR_CAR});
    EXPECT_EQ(pieces[0]->_occupied, 0);
}

TEST_F(TrainMotionTest, ModelWithoutAVehicleIdlesButKeepsItsClock) {
    std::vector<TrackPiece*> pieces = LayChain({TRACK_STRAIGHT_10, TRACK_STRAIGHT_10});
    Buy(0, pieces[0]);
    Tick();
    TrainCar* engine = Engine();
    LTTrainObj* model = engine->_model;
    ASSERT_NE(model, nullptr);
    // The link is cut on both sides, so neither the car nor the model can reach the other. The car
    // stays in the train with a speed of 5, yet nothing moves it.
    model->_car = nullptr;
    engine->_model = nullptr;
    engine->_speed = 5.0f;
    uint32_t updates = model->_updateCount;
    Tick(3);
    EXPECT_FLOAT_EQ(engine->_distance, 25.0f);
    EXPECT_EQ(model->_updateCount, updates + 3);
}

// The running sound is drawn, 21 times in 100, only when a running car passes onto a new piece.
TEST_F(TrainMotionTest, MovingSoundOnlyAtPassagesWhileRunning) {
    std::vector<TrackPiece*> loop = LayLoop(10);
    Harness().Send(ClientMessage(MSG_SOUND_SETTING).Float(1.0f));
    Tick();
    Buy(4, loop[0]);
    Tick();
    Buy(50, loop[0]);
    // Taking the sound files empties the queue, so a call counts only the requests made since the
    // one before.
    auto movingSounds = [&] {
        int count = 0;
        for (const std::string& file : TakeSoundFiles()) {
            count += file == "sounds//solenne//moving.wav";
        }
        return count;
    };
    movingSounds();
    // The step of 62 carries the engine from 25 to 87, over the joint at 50.
    Tick(70); // the step takes the engine over a joint
    EXPECT_EQ(movingSounds(), 0) << "never while stepping";

    Call([&] {
        for (int i = 0; i < 10; ++i) {
            Train().Faster();
        }
    });
    const TrackPiece* before = Engine()->_piece;
    // Runs on at top speed but stops short of the next joint. With 13 units left at 5 a tick the
    // division gives 2, and one less is a margin for distances that divide evenly.
    Tick(static_cast<int>((before->_length - Engine()->_distance) / TRAIN_TOP_SPEED) - 1);
    ASSERT_EQ(Engine()->_piece, before);
    EXPECT_EQ(movingSounds(), 0) << "never between joints";
    int passages = 0;
    const TrackPiece* piece = Engine()->_piece;
    for (int tick = 0; tick < 3000; ++tick) {
        Tick();
        passages += Engine()->_piece != piece;
        piece = Engine()->_piece;
    }
    int sounds = movingSounds();
    // The limits leave room for chance on both sides of 21 in 100: for 300 passages about 63
    // sounds are expected, and 31 to 99 are accepted.
    EXPECT_GT(sounds, passages / 10);
    EXPECT_LT(sounds, passages / 3);
}

TEST_F(TrainMotionTest, ClickTurnsOnlyAFreshEngine) {
    std::vector<TrackPiece*> pieces = LayChain({TRACK_STRAIGHT_10, TRACK_STRAIGHT_10});
    Buy(0, pieces[0]);
    TrainCar* engine = Engine();
    float yaw = engine->_rotAngle;
    Call([&] { engine->OnSelect(); });
    EXPECT_EQ(engine->_forward, 0);
    Call([&] { engine->OnSelect(); });
    EXPECT_EQ(engine->_forward, 1);
    // Two clicks add half a turn each, and the angle is not wrapped: it ends a full turn above the
    // start while the heading is back at 1.
    EXPECT_FLOAT_EQ(engine->_rotAngle, yaw + 2.0f * 3.1415927f);
    EXPECT_EQ(TakeNotices(), (std::vector<uint16_t>{49, 49}));

    SendCommand(MSG_TRAIN_FASTER);
    Tick();
    Call([&] { engine->OnSelect(); });
    EXPECT_EQ(engine->_forward, 1) << "an engine that has run is no longer fresh";
    // The click still brings its notice, even though the engine no longer turns.
    EXPECT_EQ(TakeNotices(), std::vector<uint16_t>{49});
}

} // namespace
