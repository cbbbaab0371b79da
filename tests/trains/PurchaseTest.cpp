// Buying engines and cars: the refusals in their order, the coupling rules, the cash test against
// the prices as written, and the vehicle that cannot get its model.
#include "common/Notices.h"
#include "engine/sdk/StandardClasses.h"
#include "object/trains/LTTrainObj.h"
#include "object/trains/RollingStock.h"
#include "tests/trains/TrainFixture.h"

using engine::ClientMessage;

namespace {

// Sends purchase requests to the server and judges them by three results: the cash changes, the
// notices and the number of cars in the train. The parameterised tests first assemble a train with
// BuyTrain, which discards its own messages, and then make the one purchase that is being tested.
// Refusals come in two kinds: coupling and cash refusals send a notice, while the SilentRefusal
// cases must leave no trace. The remaining tests cover refunds, the server's copy of the cash and
// a vehicle whose model cannot be created.
class PurchaseTest : public TrainFixture {
protected:
    void SetUp() override {
        TrainFixture::SetUp();
        _pieces = LayChain({TRACK_STRAIGHT_10, TRACK_STRAIGHT_10, TRACK_STRAIGHT_10, TRACK_STRAIGHT_10,
                            TRACK_STRAIGHT_10, TRACK_STRAIGHT_10});
    }

    // Buys a whole train at unlimited funds, waiting out each step.
    void BuyTrain(const std::vector<uint32_t>& ids) {
        // The cash stays unlimited after this method, so a test about prices has to call SetCash
        // after BuyTrain and not before.
        SetCash(UNLIMITED_CASH);
        for (uint32_t id : ids) {
            Buy(id, _pieces[0]);
            // A car bought while the train is still stepping is refused without a notice, so each
            // step must be over before the next purchase.
            Tick(100);
        }
        // A failed ASSERT leaves this method but not the calling test, which would carry on with
        // an incomplete train.
        ASSERT_EQ(Train()._cars.size(), ids.size());
        DropMessages();
    }

    std::vector<TrackPiece*> _pieces;
};

// The train is listed from the engine backwards, and the last id is the vehicle whose rule the new
// car meets.
struct CouplingCase {
    const char* _name;
    std::vector<uint32_t> _train;
    uint32_t _car;
    uint16_t _notice; // 0: the car is bought
};

class CouplingRules : public PurchaseTest, public ::testing::WithParamInterface<CouplingCase> {};

// A refusal must send exactly the one notice, charge nothing and leave the train's length alone.
// An accepted car sends no notice and becomes the last in the train.
TEST_P(CouplingRules, RefuseWithTheRuleNoticeOrCouple) {
    const CouplingCase& c = GetParam();
    BuyTrain(c._train);
    Buy(c._car, _pieces[0]);
    if (c._notice) {
        EXPECT_EQ(TakeNotices(), std::vector<uint16_t>{c._notice});
        EXPECT_TRUE(TakeCashDeltas().empty());
        EXPECT_EQ(Train()._cars.size(), c._train.size());
    } else {
        EXPECT_TRUE(TakeNotices().empty());
        ASSERT_EQ(Train()._cars.size(), c._train.size() + 1);
        EXPECT_EQ(Train().Back()->GetType(), static_cast<int32_t>(c._car));
    }
}

// The rule belongs to the vehicle at the end of the train. Engine 0 accepts 51 and refuses 50;
// once 51 is coupled, 65 may follow, because 51 has no rule of its own. The observation cars 52,
// 59 and 64 refuse whatever comes behind them, whereas the caboose 66 lets 65 follow.
INSTANTIATE_TEST_SUITE_P(
    Trains, CouplingRules,
    ::testing::Values(CouplingCase{"VelloranWantsCoal", {0}, 50, NOTICE_ORDER_VELLORAN},
                      CouplingCase{"VelloranTakesCoal", {0}, 51, 0},
                      CouplingCase{"AfterTheCoalAnyCar", {0, 51}, 65, 0},
                      CouplingCase{"BrenmoorWantsHopper", {1}, 53, NOTICE_ORDER_BRENMOOR},
                      CouplingCase{"BrenmoorTakesHopper", {1}, 54, 0},
                      CouplingCase{"QPWantsCoal", {2}, 51, NOTICE_ORDER_QP},
                      CouplingCase{"TarvicWantsUnitB", {5}, 60, NOTICE_ORDER_TARVIC},
                      CouplingCase{"Engine280WantsCoal", {7}, 66, NOTICE_ORDER_280},
                      CouplingCase{"KRVHasNoRule", {3}, 62, 0},
                      CouplingCase{"EndCarStaysLast", {4, 52}, 50, NOTICE_END_CAR_LAST},
                      CouplingCase{"LumenorObsIsAnEndCar", {4, 59}, 50, NOTICE_END_CAR_LAST},
                      CouplingCase{"OstrelleObsIsAnEndCar", {6, 64}, 50, NOTICE_END_CAR_LAST},
                      CouplingCase{"CabooseIsNoEndCar", {7, 67, 66}, 65, 0}),
    [](const ::testing::TestParamInfo<CouplingCase>& info) { return info.param._name; });

// The charge is compared only when the purchase goes through, so the refused cases leave it at 0.
struct CashCase {
    const char* _name;
    std::vector<uint32_t> _train;
    uint32_t _id;
    float _cash;
    bool _bought;
    float _charge;
};

class CashTest : public PurchaseTest, public ::testing::WithParamInterface<CashCase> {};

// The cash copy is compared with the decimal price: a float that only rounds to it is short.
TEST_P(CashTest, ComparesAgainstThePriceAsWritten) {
    const CashCase& c = GetParam();
    BuyTrain(c._train);
    // Must come after BuyTrain, which has just set the cash to unlimited.
    SetCash(c._cash);
    Buy(c._id, _pieces[0]);
    if (c._bought) {
        EXPECT_EQ(TakeCashDeltas(), std::vector<float>{c._charge});
        EXPECT_TRUE(TakeNotices().empty());
    } else {
        EXPECT_TRUE(TakeCashDeltas().empty());
        EXPECT_EQ(TakeNotices(), std::vector<uint16_t>{NOTICE_NOT_ENOUGH_CASH});
    }
}

// The float 100.95f holds about 100.949997, a little less than the decimal price 100.95, so it
// does not pay for the engine. The value 99.0 is exact in a float and equals the price of the coal
// car, which is enough. Unlimited funds are still charged the full 199.95.
INSTANTIATE_TEST_SUITE_P(Prices, CashTest,
                         ::testing::Values(CashCase{"ShortOfAnEngine", {}, 0, 100.0f, false, 0},
                                           CashCase{"EnoughForAnEngine", {}, 0, 101.0f, true, 100.95f},
                                           CashCase{"FloatJustBelowThePrice", {}, 0, 100.95f, false, 0},
                                           CashCase{"ExactlyTheCoalPrice", {0}, 51, 99.0f, true, 99.0f},
                                           CashCase{"LumenorEngine", {}, 4, 150.0f, true, 149.95f},
                                           CashCase{"OstrelleEngine", {}, 6, 225.0f, true, 224.95f},
                                           CashCase{"CheapestCar", {4}, 65, 25.0f, true, 24.95f},
                                           CashCase{"UnlimitedFunds", {}, 3, UNLIMITED_CASH, true, 199.95f}),
                         [](const ::testing::TestParamInfo<CashCase>& info) { return info.param._name; });

// A charge is reported as a positive change and a refund as a negative one. The vehicle keeps its
// refund with the sign already turned, and removal sends that stored amount.
TEST_F(PurchaseTest, RemovalRefundsThePriceCharged) {
    SetCash(150.0f);
    Buy(4, _pieces[0]);
    EXPECT_EQ(TakeCashDeltas(), std::vector<float>{149.95f});
    EXPECT_FLOAT_EQ(Train().Back()->_refund, -149.95f);
    Harness().Send(ClientMessage(MSG_REMOVE_OBJECT).Object(Train().Back()->_object));
    Tick();
    EXPECT_EQ(TakeCashDeltas(), std::vector<float>{-149.95f});
}

// When _validPiece is false, the request is sent with a null track piece.
struct SilentCase {
    const char* _name;
    std::vector<uint32_t> _train;
    uint32_t _id;
    bool _validPiece;
    int _before; // 1: the train runs, 2: it steps, 3: it stands frozen at a dead end
};

class SilentRefusal : public PurchaseTest, public ::testing::WithParamInterface<SilentCase> {};

TEST_P(SilentRefusal, ChangesNothingAndSaysNothing) {
    const SilentCase& c = GetParam();
    // The train is completed before it is set moving or frozen, because cars cannot be added in
    // those states.
    BuyTrain(c._train);
    if (c._before == 1) {
        Call([&] { Train().Faster(); });
    }
    if (c._before == 2) {
        Call([&] { Train().SetStep(10.0f); });
    }
    if (c._before == 3) {
        // Sets the mark directly on the engine, so the case needs no track with a dead end and no
        // run up to it.
        Train()._cars[0]->_stopped = 1;
    }
    size_t cars = Train()._cars.size();
    Buy(c._id, c._validPiece ? _pieces[0] : nullptr);
    // One more tick lets a delayed effect appear before the checks.
    Tick();
    EXPECT_EQ(Train()._cars.size(), cars);
    EXPECT_TRUE(TakeCashDeltas().empty());
    EXPECT_TRUE(TakeNotices().empty());
}

// Id 8 is just past the engines, which end at 7, and 69 is just past the last car, 68. The cases
// behind a moving, stepping or frozen train use engine 4, which has no coupling rule, so no rule
// notice can get in the way.
INSTANTIATE_TEST_SUITE_P(Refusals, SilentRefusal,
                         ::testing::Values(SilentCase{"NoTrackPiece", {}, 0, false, 0},
                                           SilentCase{"IdNamesNoVehicle", {}, 8, true, 0},
                                           SilentCase{"IdAboveTheCars", {}, 69, true, 0},
                                           SilentCase{"SecondEngine", {0}, 3, true, 0},
                                           SilentCase{"SecondEngineWhileFrozen", {0}, 3, true, 3},
                                           SilentCase{"CarWithoutEngine", {}, 50, true, 0},
                                           SilentCase{"CarBehindRunningTrain", {4}, 50, true, 1},
                                           SilentCase{"CarBehindSteppingTrain", {4}, 50, true, 2},
                                           SilentCase{"CarBehindFrozenTrain", {4}, 50, true, 3}),
                         [](const ::testing::TestParamInfo<SilentCase>& info) { return info.param._name; });

// The first purchase costs 100.95 of the 101, yet the second is tested against 101 again and
// passes at 99.00. The server does not lower its copy itself; it waits for the client's next
// report.
TEST_F(PurchaseTest, TwoPurchasesBeforeTheNextReportTestTheSameCash) {
    SetCash(101.0f);
    Buy(0, _pieces[0]);
    Tick(2); // no input state arrives, so the cash copy stays 101
    Buy(51, _pieces[0]);
    EXPECT_EQ(TakeCashDeltas(), (std::vector<float>{100.95f, 99.0f}));
}

// Without a model the vehicle cannot join: the charge comes back and the train is as it was.
TEST_F(PurchaseTest, VehicleWithoutModelIsRefundedAndTheStepCancelled) {
    BuyTrain({4});
    TrainCar* engine = Train()._cars[0];
    float distance = engine->_distance;

    // The engine's class table without LTTrainObj.
    std::vector<ClassDefinition*> classes;
    // Copies the class list without the one that vehicles are created from, so the purchase gets
    // as far as the model and fails there. The cast is needed because Classes yields const
    // pointers while SetClasses takes plain ones.
    for (const ClassDefinition* definition : Harness().World().Classes()) {
        if (definition != &g_trainObjClass) {
            classes.push_back(const_cast<ClassDefinition*>(definition));
        }
    }
    // The full list has to be saved before the shortened one replaces it.
    std::vector<ClassDefinition*> all;
    for (const ClassDefinition* definition : Harness().World().Classes()) {
        all.push_back(const_cast<ClassDefinition*>(definition));
    }
    Harness().World().SetClasses(classes.data(), static_cast<int32_t>(classes.size()));
    SetCash(UNLIMITED_CASH);
    Buy(50, _pieces[0]);
    // Restored straight after the purchase, so that the ticks below and the tear-down run with the
    // complete class list.
    Harness().World().SetClasses(all.data(), static_cast<int32_t>(all.size()));

    // The price goes out first and comes back when the model fails, so both changes are seen and
    // they add up to zero.
    EXPECT_EQ(TakeCashDeltas(), (std::vector<float>{39.95f, -39.95f}));
    ASSERT_EQ(Train()._cars.size(), 1u);
    // Buying a car makes the train step forward to make room. With the car gone, the distance
    // still to go must be back at zero.
    EXPECT_FLOAT_EQ(engine->_stepToGo, 0.0f);
    Tick(10);
    EXPECT_FLOAT_EQ(engine->_distance, distance) << "no step runs for a vehicle that never came";
}

} // namespace
