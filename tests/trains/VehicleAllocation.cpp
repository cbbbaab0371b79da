// A vehicle whose memory cannot be had after the charge: the charge comes straight back and the
// train is left as it was. Its own program, since it replaces the nothrow allocation.
#include "object/trains/RollingStock.h"
#include "tests/support/FailingNothrowAllocation.h"
#include "tests/trains/TrainFixture.h"

namespace {

class VehicleAllocation : public TrainFixture {
protected:
    void BuyFailing(uint32_t id, const TrackPiece* piece) {
        g_failingNothrowSize = sizeof(VelloranEngine); // every type has the same size
        Buy(id, piece);
        g_failingNothrowSize = 0;
    }
};

TEST_F(VehicleAllocation, EngineIsRefundedAtOnce) {
    std::vector<TrackPiece*> pieces = LayChain({TRACK_STRAIGHT_10, TRACK_STRAIGHT_10});
    SetCash(UNLIMITED_CASH);
    BuyFailing(0, pieces[0]);
    EXPECT_EQ(TakeCashDeltas(), (std::vector<float>{100.95f, -100.95f}));
    EXPECT_TRUE(Train()._cars.empty());
    EXPECT_TRUE(Harness().ObjectsOfClass("LTTrainObj").empty());
}

TEST_F(VehicleAllocation, CarIsRefundedAndNoStepStarts) {
    std::vector<TrackPiece*> pieces = LayChain({TRACK_STRAIGHT_10, TRACK_STRAIGHT_10});
    SetCash(UNLIMITED_CASH);
    Buy(4, pieces[0]);
    Tick();
    DropMessages();
    BuyFailing(50, pieces[0]);
    EXPECT_EQ(TakeCashDeltas(), (std::vector<float>{39.95f, -39.95f}));
    ASSERT_EQ(Train()._cars.size(), 1u);
    EXPECT_FLOAT_EQ(Train()._cars[0]->_stepToGo, 0.0f);
    EXPECT_EQ(Train()._cars[0]->_fresh, 1) << "the engine was never stepped";
}

} // namespace
