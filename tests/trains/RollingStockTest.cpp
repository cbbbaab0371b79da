// The 27 rolling-stock types: their constants, their ids and the model files they ask for.
#include <cstring>
#include <string>

#include "object/trains/RollingStock.h"
#include "tests/trains/TrainFixture.h"

using engine::ObjectView;

namespace {

// Builds each kind of vehicle on its own, without buying it, and compares it with a row of
// expected values; then checks which ids name a vehicle at all. The expected rows hold plain
// literals, so a slip in the code's own table shows up as a difference. The parameterised test
// checks the constants first, then creates the model and inspects the resulting world object. The
// last test needs no world and walks a range of ids past both ends of the valid ones.
struct StockCase {
    int32_t _type;
    float _length;
    int32_t _nameNotice;
    std::string _model;
    std::string _skin;
    std::string _soundFolder; // empty for cars
    bool _smoke;
    int32_t _requiredFollower; // -1: no rule
    int32_t _followerNotice;
    uint8_t _endCar;
};

// Written out from the type tables, independently of the code's own table.
const StockCase STOCK[] = {
    {0, 22, 49, "velloran_engine", "velloran_engine", "velloran", true, 51, 26, 0},
    {1, 35, 54, "kv7_engine", "kv7_engine", "brenmoor", false, 54, 25, 0},
    {2, 27.5f, 59, "qp_engine", "qp_engine", "qp", false, 56, 27, 0},
    {3, 27, 60, "460_engine", "460_engine", "krv", true, -1, -1, 0},
    {4, 32, 63, "lumenor_engine", "lumenor_engine", "solenne", false, -1, -1, 0},
    {5, 28, 66, "tarvic_unit_a", "tarvic_unit_a", "tvc", false, 61, 28, 0},
    {6, 25, 70, "ht9_engine", "ht9_engine", "ost", false, -1, -1, 0},
    {7, 24, 75, "280_engine", "280_engine", "280", true, 67, 29, 0},
    {50, 30, 47, "velloran_coach", "velloran_coach", "", false, -1, -1, 0},
    {51, 18, 48, "velloran_coal", "velloran_coal", "", false, -1, -1, 0},
    {52, 25.5f, 50, "velloran_obs", "velloran_obs", "", false, -1, -1, 1},
    {53, 29, 55, "kv7_flatcar", "kv7_flatcar", "", false, -1, -1, 0},
    {54, 30, 56, "kv7_bayhopper", "kv7_bay_hopper", "", false, -1, -1, 0},
    {55, 27, 57, "kv7_flatcar_trailer", "kv7_flatcar_trailer", "", false, -1, -1, 0},
    {56, 20, 58, "qp_coal", "qp_coal", "", false, -1, -1, 0},
    {57, 32, 61, "lumenor_coach", "lumenor_coach", "", false, -1, -1, 0},
    {58, 32, 62, "lumenor_dinner", "lumenor_dinner", "", false, -1, -1, 0},
    {59, 32, 64, "lumenor_obs", "lumenor_obs", "", false, -1, -1, 1},
    {60, 32, 65, "tarvic_coach", "tarvic_coach", "", false, -1, -1, 0},
    {61, 30, 67, "tarvic_unit_b", "tarvic_unit_b", "", false, -1, -1, 0},
    {62, 32, 68, "ht9_coach", "ht9_coach", "", false, -1, -1, 0},
    {63, 32, 69, "ht9_dome", "ht9_dome", "", false, -1, -1, 0},
    {64, 32, 71, "ht9_obs", "ht9_obs", "", false, -1, -1, 1},
    {65, 28, 72, "280_boxcar", "280_boxcar", "", false, -1, -1, 0},
    {66, 20, 73, "280_caboose", "280_caboose", "", false, -1, -1, 0},
    {67, 20, 74, "280_coalcar", "280_coalcar", "", false, -1, -1, 0},
    {68, 26, 76, "280_tanker", "280_tanker", "", false, -1, -1, 0},
};

class RollingStockTest : public TrainFixture, public ::testing::WithParamInterface<StockCase> {};

// Cars have no sound folder and must have empty sound names, not a path with a gap in it. The
// doubled slashes are part of the expected text: type 4 gives "sounds//solenne//bell.wav".
std::string SoundName(const StockCase& c, const char* file) {
    return c._soundFolder.empty() ? "" : "sounds//" + c._soundFolder + "//" + file;
}

TEST_P(RollingStockTest, BuildsWithItsConstantsAndModel) {
    const StockCase& c = GetParam();
    std::vector<TrackPiece*> pieces = LayChain({TRACK_STRAIGHT_10});
    // Built for engine types as well, though only the cars use it, as the vehicle ahead of them.
    TrainCar* engine = NewRollingStock(4, pieces[0], nullptr);
    // An engine is placed on a piece with nothing ahead. A car gets no piece and has to take its
    // place from the vehicle ahead, which the position checks below confirm.
    TrainCar* car = c._type <= 7 ? NewRollingStock(c._type, pieces[0], nullptr)
                                 : NewRollingStock(c._type, nullptr, engine);
    ASSERT_NE(car, nullptr);

    EXPECT_EQ(car->GetType(), c._type);
    EXPECT_FLOAT_EQ(car->_length, c._length);
    EXPECT_FLOAT_EQ(car->_height, 5.0f);
    EXPECT_EQ(car->_nameNotice, c._nameNotice);
    EXPECT_EQ(car->_endCar, c._endCar);
    // An engine names itself as its engine, while a car takes over the one it was coupled behind.
    EXPECT_EQ(car->_engine, c._type <= 7 ? car : engine);
    EXPECT_EQ(car->_smokeOffset, c._smoke ? Vector3(0, 10, -15) : Vector3());
    // The table writes -1 for no rule, but the vehicle keeps a separate mark and leaves the
    // follower at 0. Since 0 is also the id of an engine, the follower has meaning only when the
    // mark is set.
    EXPECT_EQ(car->_hasFollowerRule, c._requiredFollower >= 0 ? 1 : 0);
    EXPECT_EQ(car->_requiredFollower, c._requiredFollower >= 0 ? c._requiredFollower : 0);
    EXPECT_EQ(car->_followerNotice, c._followerNotice);
    EXPECT_EQ(car->_bellSound, SoundName(c, "bell.wav"));
    EXPECT_EQ(car->_forwardSound, SoundName(c, "forward.wav"));
    EXPECT_EQ(car->_stopSound, SoundName(c, "stop.wav"));
    EXPECT_EQ(car->_movingSound, SoundName(c, "moving.wav"));
    EXPECT_FLOAT_EQ(car->_position.y, pieces[0]->_position.y + 5.0f);
    EXPECT_EQ(car->_piece, pieces[0]);
    // A new car has the same distance as the engine ahead of it; building it does not yet move it
    // back by its length.
    EXPECT_FLOAT_EQ(car->_distance, 25.0f);
    EXPECT_EQ(car->_forward, 1);
    EXPECT_EQ(car->_fresh, c._type <= 7 ? 1 : 0) << "only an engine starts fresh";

    // Building a vehicle does not create its world object. The object exists from this call on, so
    // the checks that need it come after.
    ASSERT_TRUE(car->CreateModel());
    std::optional<ObjectView> model = Harness().Object(car->_object);
    ASSERT_TRUE(model);
    EXPECT_EQ(model->_className, "LTTrainObj");
    EXPECT_EQ(model->_modelFile, "models/" + c._model + ".ltb");
    // Skin and model names are separate columns because they can differ: type 54 uses
    // kv7_bayhopper for the model and kv7_bay_hopper for the skin.
    EXPECT_EQ(model->_skins[0], "textures/" + c._skin + ".dtx");
    EXPECT_EQ(model->_type, OBJTYPE_MODEL);
    EXPECT_EQ(model->_flags, 0x2101u);
    EXPECT_EQ(model->_position, car->_position);
    // The box is stored as half sizes, so a vehicle of length 22 must have 11 here.
    EXPECT_FLOAT_EQ(model->_dims.z, c._length * 0.5f) << "the model's box is as long as the vehicle";

    // The world object goes first, because its handle is read from the car that is deleted next.
    // Neither vehicle belongs to a train, so the test deletes both, and the car goes before the
    // engine it refers to.
    Call([&] { Harness().World().RemoveObject(car->_object); });
    DeleteVehicle(car);
    DeleteVehicle(engine);
}

INSTANTIATE_TEST_SUITE_P(AllTypes, RollingStockTest, ::testing::ValuesIn(STOCK),
                         [](const ::testing::TestParamInfo<StockCase>& info) {
                             // Names the case after the type id, so a failure on the tanker is
                             // reported as Type68 and not by its place in the table.
                             return "Type" + std::to_string(info.param._type);
                         });

// The range runs from below zero, through the gap between 7 and 50, to well past 68.
TEST(RollingStockIds, OnlyTheTableIdsNameAVehicle) {
    int named = 0;
    for (int32_t id = -1; id <= 200; ++id) {
        bool vehicle = (id >= 0 && id <= 7) || (id >= 50 && id <= 68);
        EXPECT_EQ(FindRollingStock(id) != nullptr, vehicle) << id;
        // Holds for valid ids too: without a piece or a vehicle ahead there is nowhere to place
        // the new one.
        EXPECT_EQ(NewRollingStock(id, nullptr, nullptr), nullptr) << "nothing without a piece or a car ahead";
        named += vehicle;
    }
    // Ids 0 to 7 give 8 and 50 to 68 give 19, together 27. Comparing with the constant ties the
    // code's own count to the ids found.
    EXPECT_EQ(named, ROLLING_STOCK_COUNT);
}

} // namespace
