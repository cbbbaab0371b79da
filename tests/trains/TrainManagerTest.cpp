// The train's speed commands with their sounds, and removal by a vehicle's object.
#include "common/Notices.h"
#include "object/trains/RollingStock.h"
#include "tests/trains/TrainFixture.h"

using engine::ClientMessage;

namespace {

class TrainManagerTest : public TrainFixture {
protected:
    void SetUp() override {
        TrainFixture::SetUp();
        _pieces = LayChain({TRACK_STRAIGHT_10, TRACK_STRAIGHT_10, TRACK_STRAIGHT_10, TRACK_STRAIGHT_10});
        SetCash(UNLIMITED_CASH);
        // The reset left sounds off, so the sound tests depend on this message and on the tick
        // that handles it.
        Harness().Send(ClientMessage(MSG_SOUND_SETTING).Float(1.0f));
        Tick();
        for (uint32_t id : {0u, 51u, 50u}) {
            Buy(id, _pieces[0]);
            // Sixty ticks outlast the room-making step of a purchase, which runs one unit per
            // update: 40 units for the second vehicle and 48 for the third. The next purchase
            // therefore finds the train at rest.
            Tick(60);
        }
        ASSERT_EQ(Train()._cars.size(), 3u);
        DropMessages();
        Harness().TakeSounds();
    }

    // Lists the speeds from the front car to the back, so one comparison covers the whole train.
    std::vector<float> Speeds() {
        std::vector<float> speeds;
        for (TrainCar* car : Train()._cars) {
            speeds.push_back(car->_speed);
        }
        return speeds;
    }

    std::vector<TrackPiece*> _pieces;
};

TEST_F(TrainManagerTest, FasterStartsWithTheEngineSoundAndTopsOutAtFive) {
    SendCommand(MSG_TRAIN_FASTER);
    Tick();
    EXPECT_EQ(Speeds(), (std::vector<float>{0.5f, 0.5f, 0.5f}));
    EXPECT_EQ(TakeSoundFiles(), (std::vector<std::string>{"sounds//velloran//forward.wav", "", ""}));
    Call([&] {
        // The command above already gave 0.5, so ten more calls at 0.5 would reach 5.5; the
        // expected 5.0 shows the cap. A train already running asks for no second start sound.
        for (int i = 0; i < 10; ++i) {
            Train().Faster();
        }
    });
    EXPECT_EQ(Speeds(), (std::vector<float>{5.0f, 5.0f, 5.0f}));
    EXPECT_TRUE(TakeSoundFiles().empty());
}

TEST_F(TrainManagerTest, SlowerToRestPlaysTheStopSoundOnce) {
    Call([&] { Train().Faster(); });
    // Discards the starting sound, so the next take holds only what slowing down causes.
    Harness().TakeSounds();
    SendCommand(MSG_TRAIN_SLOWER);
    Tick();
    EXPECT_EQ(Speeds(), (std::vector<float>{0, 0, 0}));
    EXPECT_EQ(TakeSoundFiles(), (std::vector<std::string>{"sounds//velloran//stop.wav", "", ""}));
    // The train is already at rest here, so this command must pass in silence.
    SendCommand(MSG_TRAIN_SLOWER);
    Tick();
    EXPECT_TRUE(TakeSoundFiles().empty());
}

TEST_F(TrainManagerTest, StopCommandsStopEveryCar) {
    for (uint8_t stop : {MSG_TRAIN_STOP, MSG_TRAIN_STOP_ALT}) {
        // Each pass sets the train moving again, or the second stop command would have nothing to
        // stop.
        Call([&] { Train().Faster(); });
        SendCommand(stop);
        Tick();
        EXPECT_EQ(Speeds(), (std::vector<float>{0, 0, 0})) << int(stop);
    }
}

TEST_F(TrainManagerTest, RemovingTheEngineTakesTheWholeTrainRefundingFrontToBack) {
    ObjectHandle engine = Train()._cars[0]->_object;
    Harness().Send(ClientMessage(MSG_REMOVE_OBJECT).Object(engine));
    Tick();
    EXPECT_TRUE(Train()._cars.empty());
    // Refunds arrive as negative charges, and the comparison checks their order as well as the
    // amounts; the engine's 100.95 comes last.
    EXPECT_EQ(TakeCashDeltas(), (std::vector<float>{-99.0f, -39.95f, -100.95f}));
    EXPECT_TRUE(Harness().ObjectsOfClass("LTTrainObj").empty());
    for (TrackPiece* piece : _pieces) {
        EXPECT_EQ(piece->_occupied, 0);
    }
}

TEST_F(TrainManagerTest, RemovingAMiddleCarTakesTheCarsBehind) {
    Harness().Send(ClientMessage(MSG_REMOVE_OBJECT).Object(Train()._cars[1]->_object));
    Tick();
    ASSERT_EQ(Train()._cars.size(), 1u);
    // Type 0 is the engine, bought first: what stands ahead of the removed car stays.
    EXPECT_EQ(Train()._cars[0]->GetType(), 0);
    EXPECT_EQ(TakeCashDeltas(), (std::vector<float>{-39.95f, -99.0f}));
}

TEST_F(TrainManagerTest, RemoveRequestForNoVehicleOnlyStopsTheTrain) {
    Call([&] { Train().Faster(); });
    for (ObjectHandle object : {ObjectHandle(0), ObjectHandle(987654)}) {
        Harness().Send(ClientMessage(MSG_REMOVE_OBJECT).Object(object));
        Tick();
        EXPECT_EQ(Train()._cars.size(), 3u);
        EXPECT_EQ(Speeds(), (std::vector<float>{0, 0, 0}));
        EXPECT_TRUE(TakeCashDeltas().empty());
    }
}

TEST_F(TrainManagerTest, NoVehicleLeavesWhileTheTrainSteps) {
    // With five units to go at one per update, the step is still under way when the removal
    // request is handled.
    Call([&] { Train().SetStep(5.0f); });
    Harness().Send(ClientMessage(MSG_REMOVE_OBJECT).Object(Train()._cars[2]->_object));
    Tick();
    EXPECT_EQ(Train()._cars.size(), 3u);
    EXPECT_TRUE(TakeCashDeltas().empty());
}

TEST_F(TrainManagerTest, TrackUnderACarStaysLaid) {
    // The coal car stands where its mark may be clear; the piece must stay all the same.
    TrainCar* coal = Train()._cars[1];
    coal->_piece->_occupied = 0;
    // A refused removal must leave the money alone too, hence the check for refunds that follows.
    EXPECT_FALSE(Shell()._trackLayout.RemoveTrack(coal->_piece->_object));
    EXPECT_TRUE(TakeCashDeltas().empty());
}

TEST_F(TrainManagerTest, FindsVehiclesByPieceObjectAndPosition) {
    TrainCar* engine = Train()._cars[0];
    EXPECT_EQ(Train().FindByObject(engine->_object), engine);
    EXPECT_EQ(Train().FindByObject(0), nullptr);
    EXPECT_EQ(Train().FindByPiece(engine->_piece), engine);
    EXPECT_EQ(Train().FindByPiece(nullptr), nullptr);
    // The engine was built 25 units along the first piece and stepped 40 + 48, which puts it at
    // 113. With pieces 50 long that is the third one, so the fourth has no vehicle.
    EXPECT_EQ(Train().FindByPiece(_pieces[3]), nullptr);
    EXPECT_EQ(Train().Back(), Train()._cars[2]);
}

TEST_F(TrainManagerTest, ClickOnACarShowsItsNameWithoutTurningIt) {
    TrainCar* coach = Train()._cars[2];
    Harness().Send(ClientMessage(MSG_CLICK_OBJECT).Object(coach->_object));
    Tick();
    EXPECT_EQ(TakeNotices(), std::vector<uint16_t>{47});
    // A click can turn a fresh engine round, but a coach must keep its heading.
    EXPECT_EQ(coach->_forward, 1);
}

} // namespace
