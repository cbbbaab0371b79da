// A long random session: purchases, speed commands, clicks, removals of vehicles and track, and
// new track, for 100,000 ticks. Nothing may crash, and the money must always balance: what the
// vehicles in the train cost is exactly what the client has been charged for vehicles.
#include <cmath>
#include <random>

#include "object/track/TrackLayout.h"
#include "tests/trains/TrainFixture.h"

using engine::ClientMessage;

namespace {

constexpr int SOAK_TICKS = 100000;

class TrainSoakTest : public TrainFixture {
protected:
    std::vector<TrackPiece*> LaidPieces() {
        std::vector<TrackPiece*> pieces;
        TrackPieceList& list = Shell()._trackLayout._pieces;
        for (TrackPiece* piece = list.First(); piece; piece = list.Next()) {
            pieces.push_back(piece);
        }
        return pieces;
    }

    static std::vector<std::pair<TrackPiece*, int>> FreeEnds(const std::vector<TrackPiece*>& pieces) {
        std::vector<std::pair<TrackPiece*, int>> ends;
        for (TrackPiece* piece : pieces) {
            for (int end = 0; end < 2; ++end) {
                if (!piece->_ends[end]._linked) {
                    ends.emplace_back(piece, end);
                }
            }
        }
        return ends;
    }

    // Vehicle money only: every track delta is 3.5 either way, and no vehicle costs that.
    void CollectVehicleDeltas() {
        for (float amount : TakeCashDeltas()) {
            if (std::fabs(amount) != 3.5f) {
                _vehicleBalance += amount;
            }
        }
        _inbox.clear();
    }

    double TrainValue() {
        double value = 0.0;
        for (TrainCar* car : Train()._cars) {
            value -= car->_refund;
        }
        return value;
    }

    double _vehicleBalance = 0.0;
};

TEST_F(TrainSoakTest, RandomSessionKeepsTheTrainSoundAndTheMoneyBalanced) {
    std::mt19937 random(20261218);
    auto chance = [&](int inThousand) { return static_cast<int>(random() % 1000) < inThousand; };
    LayLoop(4);
    LayChain({TRACK_STRAIGHT_10, TRACK_CURVE_FLIP, TRACK_STRAIGHT_55});
    Call([&] { Shell()._navFlagList.emplace_back(Vector3(50, 6, -100)); });
    Harness().Send(ClientMessage(MSG_SOUND_SETTING).Float(1.0f));

    const uint8_t speedCommands[] = {MSG_TRAIN_FASTER, MSG_TRAIN_SLOWER, MSG_TRAIN_STOP, MSG_TRAIN_STOP_ALT};
    for (int tick = 0; tick < SOAK_TICKS; ++tick) {
        std::vector<TrackPiece*> pieces = LaidPieces();
        if (chance(20) && !pieces.empty()) {
            uint32_t id = random() % 3 == 0 ? random() % 8 : 48 + random() % 23; // a few ids name nothing
            SetCash(chance(300) ? static_cast<float>(random() % 250) : UNLIMITED_CASH);
            Buy(id, pieces[random() % pieces.size()]);
        }
        if (chance(10)) {
            SendCommand(speedCommands[random() % 4]);
        }
        if (chance(2) && !Train()._cars.empty()) {
            TrainCar* car = Train()._cars[random() % Train()._cars.size()];
            Harness().Send(
                ClientMessage(random() % 2 ? MSG_REMOVE_OBJECT : MSG_CLICK_OBJECT).Object(car->_object));
        }
        if (chance(5) && Train().AnyEngineStopped()) { // a train stuck at a dead end goes sooner
            Harness().Send(ClientMessage(MSG_REMOVE_OBJECT).Object(Train()._cars[0]->_object));
        }
        if (chance(1) && pieces.size() > 20) {
            Harness().Send(
                ClientMessage(MSG_REMOVE_OBJECT).Object(pieces[random() % pieces.size()]->_object));
        }
        std::vector<std::pair<TrackPiece*, int>> freeEnds = FreeEnds(pieces);
        if (chance(3) && !freeEnds.empty()) {
            // New track just beyond a free end, snapped there when the layout takes it.
            auto [near, end] = freeEnds[random() % freeEnds.size()];
            Vector3 point = near->EndPoint(end) + near->_ends[end]._direction * 20.0f;
            Call([&] {
                TrackPiece* piece =
                    MakeTrackPiece(TRACK_STRAIGHT_10 + static_cast<int32_t>(random() % 8), point);
                if (!Shell()._trackLayout.AddTrack(point.x, point.y, point.z, piece)) {
                    delete piece;
                }
            });
        }
        Tick();
        CollectVehicleDeltas();
        ASSERT_NEAR(_vehicleBalance, TrainValue(), 1e-2) << "tick " << tick;
        for (TrainCar* car : Train()._cars) {
            ASSERT_EQ(car->_engine, Train()._cars.front()) << "tick " << tick;
            ASSERT_TRUE(Harness().Object(car->_object)) << "tick " << tick;
        }
    }

    // Taking the engine off leaves nothing owed either way.
    if (!Train()._cars.empty()) {
        Call([&] { Train()._cars[0]->_stopped = 1; }); // no step may hold the removal back
        Harness().Send(ClientMessage(MSG_REMOVE_OBJECT).Object(Train()._cars[0]->_object));
        Tick();
        CollectVehicleDeltas();
    }
    EXPECT_TRUE(Train()._cars.empty());
    EXPECT_NEAR(_vehicleBalance, 0.0, 1e-2);
}

} // namespace
