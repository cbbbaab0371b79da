// The vehicles' model objects: their update clock and the smoke messages of the engines.
#include <cmath>

#include "object/trains/LTTrainObj.h"
#include "tests/trains/TrainFixture.h"

using engine::ByteMessage;
using engine::ServerMessage;

namespace {

class TrainObjectTest : public TrainFixture {
protected:
    void SetUp() override {
        TrainFixture::SetUp();
        SetCash(UNLIMITED_CASH);
        _pieces = LayChain({TRACK_STRAIGHT_10, TRACK_STRAIGHT_10, TRACK_STRAIGHT_10});
    }

    std::vector<TrackPiece*> _pieces;
};

// What one engine id is expected to send: a puff at each update, a single emitter, or neither.
struct SmokeCase {
    uint32_t _engine;
    bool _puffs;
    bool _emitter;
};

class EngineSmoke : public TrainObjectTest, public ::testing::WithParamInterface<SmokeCase> {};

TEST_P(EngineSmoke, PuffsEveryUpdateOrAnnouncesOneEmitter) {
    const SmokeCase& c = GetParam();
    Buy(c._engine, _pieces[0]);
    ASSERT_EQ(Train()._cars.size(), 1u);
    // Messages of the purchase are dropped, so the emitter has to be announced by an update; three
    // updates then show that it is announced only once.
    DropMessages();
    Tick(3);
    std::vector<ServerMessage> puffs = TakeMessages(MSG_SMOKE_PUFF);
    std::vector<ServerMessage> emitters = TakeMessages(MSG_SMOKE_EMITTER);
    ASSERT_EQ(puffs.size(), c._puffs ? 3u : 0u);
    ASSERT_EQ(emitters.size(), c._emitter ? 1u : 0u);
    TrainCar* engine = Train()._cars[0];
    if (c._puffs) {
        // Fields are read in the order they were written, so even a value that is not checked,
        // such as the rotation, has to be read to reach the next one.
        ByteMessage puff = puffs[0].Reader();
        Vector3 position = puff.ReadVector();
        EXPECT_EQ(position, engine->_position + Vector3(0, 10, 0));
        puff.ReadRotation();
        EXPECT_FLOAT_EQ(puff.ReadFloat(), 0.0f);
        Vector3 offset = puff.ReadVector();
        // The offset has been turned by the engine's rotation, so it is compared with a small
        // tolerance.
        EXPECT_NEAR(offset.y, 10.0f, 1e-5);
        EXPECT_NEAR(offset.z, -15.0f, 1e-5);
        EXPECT_FLOAT_EQ(puff.ReadFloat(), 1.0f) << "the update count starts at 1";
        // The third puff starts at the same height as the first: the update count travels in the
        // message and does not raise the position.
        EXPECT_FLOAT_EQ(puffs[2].Reader().ReadVector().y, position.y);
    }
    if (c._emitter) {
        ByteMessage emitter = emitters[0].Reader();
        EXPECT_EQ(emitter.ReadObject(), engine->_object);
        char texture[64];
        emitter.ReadString(texture, sizeof texture);
        EXPECT_STREQ(texture, "textures/smoke.dtx");
        EXPECT_EQ(emitter.ReadDWord(), 0u);
        EXPECT_FLOAT_EQ(emitter.ReadFloat(), 0.0f);
        EXPECT_FLOAT_EQ(emitter.ReadFloat(), 10.0f);
    }
}

// Ids 0, 3 and 7 puff and id 1 announces an emitter. The other four must send neither, so silence
// is tested as well.
INSTANTIATE_TEST_SUITE_P(Engines, EngineSmoke,
                         ::testing::Values(SmokeCase{0, true, false}, SmokeCase{1, false, true},
                                           SmokeCase{2, false, false}, SmokeCase{3, true, false},
                                           SmokeCase{4, false, false}, SmokeCase{5, false, false},
                                           SmokeCase{6, false, false}, SmokeCase{7, true, false}));

TEST_F(TrainObjectTest, CarsSendNoSmoke) {
    // Engine 4 sends no smoke of its own, so anything found below would have come from the car.
    Buy(4, _pieces[0]);
    Tick();
    Buy(65, _pieces[0]);
    DropMessages();
    Tick(3);
    EXPECT_TRUE(TakeMessages(MSG_SMOKE_PUFF).empty());
    EXPECT_TRUE(TakeMessages(MSG_SMOKE_EMITTER).empty());
}

TEST_F(TrainObjectTest, FrozenEngineStillPuffsFromWhereItStands) {
    // The cut leaves the engine 50 - 25 - 22 = 3 units. At 0.5 a tick it meets the dead end after
    // about six ticks, within the ten run below.
    _pieces[0]->_ends[1]._linked = nullptr;
    Buy(0, _pieces[0]);
    Call([&] { Train().Faster(); });
    Tick(10);
    ASSERT_TRUE(Train().AnyEngineStopped());
    DropMessages();
    Tick(2);
    std::vector<ServerMessage> puffs = TakeMessages(MSG_SMOKE_PUFF);
    ASSERT_EQ(puffs.size(), 2u);
    // Equal positions in two successive puffs show that the engine stands still while its model
    // keeps updating.
    EXPECT_EQ(puffs[0].Reader().ReadVector(), puffs[1].Reader().ReadVector());
    ByteMessage last = puffs[1].Reader();
    // Position and rotation are skipped to reach the speed that follows them.
    last.ReadVector();
    last.ReadRotation();
    EXPECT_FLOAT_EQ(last.ReadFloat(), 0.0f) << "the dead end stopped the engine";
}

TEST_F(TrainObjectTest, StackOffsetTurnsWithTheEngine) {
    Rotation quarter = Harness().World().Math()->EulerToRotation(0.0f, 1.5707964f, 0.0f);
    // A quarter turn about the y axis leaves the height of 10 alone and swings the -15 from z onto
    // x.
    Vector3 turned = TurnOffset(quarter, Vector3(0, 10, -15));
    EXPECT_NEAR(turned.x, -15.0f, 1e-4);
    EXPECT_NEAR(turned.y, 10.0f, 1e-4);
    EXPECT_NEAR(turned.z, 0.0f, 1e-4);
    Vector3 same = TurnOffset(Rotation(), Vector3(0, 10, -15));
    // A default rotation must return the offset unchanged, so this comparison is exact.
    EXPECT_EQ(same, Vector3(0, 10, -15));
}

} // namespace
