// The accessory layout: placing, refusing, turning and removing accessories.
#include <cmath>

#include "object/scenery/AccessoryLayout.h"
#include "tests/scenery/SceneryWorld.h"

using engine::SoundRequest;

namespace {

constexpr int32_t BUSH = 2000;  // scale 10
constexpr int32_t HOUSE = 2023; // scale 6

class AccessoryLayoutTest : public SceneryWorld {
protected:
    void SetUp() override {
        SceneryWorld::SetUp();
        WriteModel("models/accessories/bush1.ltb", {0.5f, 0.3f, 0.5f});  // reach 0.4 * (5 + 5) = 4
        WriteModel("models/accessories/house1.ltb", {2.5f, 2.5f, 2.5f}); // reach 0.4 * (15 + 15) = 12
    }
    void TearDown() override {
        _layout.Clear();
        SceneryWorld::TearDown();
    }

    bool Add(int32_t id, Vector3 at, float yaw = 0.0f, bool exact = false) {
        bool added = false;
        Call([&] { added = _layout.AddAccessory(id, at, yaw, exact); });
        return added;
    }
    ObjectHandle Last() const { return _layout._accessories.back()->_object; }

    float _baseHeight = 0.0f;
    AccessoryLayout _layout{&_baseHeight};
};

TEST_F(AccessoryLayoutTest, StandsOnTheClickedPointFreeOfCharge) {
    ASSERT_TRUE(Add(BUSH, {10, 2, -4}));
    ASSERT_EQ(_layout._accessories.size(), 1u);
    EXPECT_EQ(PositionOf(Last()), Vector3(10, 5, -4));
    EXPECT_TRUE(_world->PeekClientMessages().empty()) << "placing tells the client nothing";
}

TEST_F(AccessoryLayoutTest, ExactPlacementPutsTheCentreOnThePointWithItsYaw) {
    ASSERT_TRUE(Add(HOUSE, {1, 7, 2}, 0.5f, true));
    EXPECT_EQ(PositionOf(Last()), Vector3(1, 7, 2));
    EXPECT_EQ(_layout._accessories.back()->_yaw, 0.5f);
    EXPECT_FLOAT_EQ(_world->Find(Last())->_rotation.y, std::sin(0.25f));
}

TEST_F(AccessoryLayoutTest, RefusesUnknownTypesCreatingNothing) {
    size_t objects = _world->ObjectCount();
    for (int32_t id : {1999, 2038, 1000, 0, -1, -2000}) {
        EXPECT_FALSE(Add(id, {0, 0, 0})) << id;
    }
    EXPECT_TRUE(_layout._accessories.empty());
    EXPECT_EQ(_world->ObjectCount(), objects);
}

TEST_F(AccessoryLayoutTest, RefusesWhatTheEngineWillNotCreate) {
    _world->End();
    EXPECT_FALSE(Add(BUSH, {0, 0, 0}));
    EXPECT_TRUE(_layout._accessories.empty());
}

// Two bushes reach 4 + 4 = 8; a house and a bush 12 + 4 = 16. Touching counts as overlapping.
TEST_F(AccessoryLayoutTest, OverlapIsTestedOnTheGroundWithTheSumOfReaches) {
    struct Case {
        const char* name;
        int32_t second;
        Vector3 at;
        bool accepted;
    } cases[] = {
        {"bush exactly in reach", BUSH, {8, 0, 0}, false},
        {"bush just out of reach", BUSH, {8.01f, 0, 0}, true},
        {"bush in reach along z", BUSH, {0, 0, -7.5f}, false},
        {"bush far above", BUSH, {0, 40, 0}, false},
        {"bush far below", BUSH, {0, -300, 0}, false},
        {"house exactly in reach", HOUSE, {0, 0, 16}, false},
        {"house just out of reach", HOUSE, {0, 0, 16.01f}, true},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(Add(BUSH, {0, 0, 0})) << c.name;
        size_t objects = _world->ObjectCount();
        EXPECT_EQ(Add(c.second, c.at), c.accepted) << c.name;
        EXPECT_EQ(_layout._accessories.size(), c.accepted ? 2u : 1u) << c.name;
        _world->CallModule([] {}); // collect removed objects
        EXPECT_EQ(_world->ObjectCount(), objects + (c.accepted ? 1 : 0)) << c.name << ": refused objects go";
        Call([&] { _layout.RemoveAll(); });
    }
}

TEST_F(AccessoryLayoutTest, EveryEarlierAccessoryIsTested) {
    ASSERT_TRUE(Add(BUSH, {0, 0, 0}));
    ASSERT_TRUE(Add(BUSH, {100, 0, 0}));
    ASSERT_TRUE(Add(BUSH, {200, 0, 0}));
    EXPECT_FALSE(Add(BUSH, {195, 0, 0})) << "the last one is in reach";
    EXPECT_TRUE(Add(BUSH, {150, 0, 0}));
}

TEST_F(AccessoryLayoutTest, HeightLimitIsFiftyAboveTheBaseHeight) {
    struct Case {
        float baseHeight;
        float y;
        bool accepted;
    } cases[] = {
        {0, 50, false},    {0, 49.9f, true},    {0, -500, true},
        {100, 150, false}, {100, 149.9f, true}, {-20, 30, false},
    };
    for (const Case& c : cases) {
        _baseHeight = c.baseHeight;
        EXPECT_EQ(Add(BUSH, {0, c.y, 0}), c.accepted) << c.baseHeight << " / " << c.y;
        Call([&] { _layout.RemoveAll(); });
    }
}

TEST_F(AccessoryLayoutTest, LoadedCentresAreTestedAtTheirOwnHeight) {
    EXPECT_FALSE(Add(HOUSE, {0, 50, 0}, 0, true));
    EXPECT_TRUE(Add(HOUSE, {0, 49, 0}, 0, true));
}

TEST_F(AccessoryLayoutTest, RemovingFreesThePlaceAndKeepsTheOrder) {
    ASSERT_TRUE(Add(BUSH, {0, 0, 0}));
    ObjectHandle first = Last();
    ASSERT_TRUE(Add(BUSH, {50, 0, 0}));
    ObjectHandle second = Last();
    ASSERT_TRUE(Add(BUSH, {100, 0, 0}));
    ObjectHandle third = Last();

    bool removed = false;
    Call([&] { removed = _layout.RemoveAccessory(second); });
    EXPECT_TRUE(removed);
    EXPECT_EQ(_world->Find(second), nullptr);
    ASSERT_EQ(_layout._accessories.size(), 2u);
    EXPECT_EQ(_layout._accessories[0]->_object, first);
    EXPECT_EQ(_layout._accessories[1]->_object, third);
    EXPECT_TRUE(Add(BUSH, {50, 0, 0})) << "the place is free again";
    EXPECT_TRUE(_world->PeekSoundRequests().empty()) << "silent before any sound setting";
}

TEST_F(AccessoryLayoutTest, RemovingOrTurningAnUnknownHandleChangesNothing) {
    ASSERT_TRUE(Add(BUSH, {0, 0, 0}));
    float yaw = _layout._accessories[0]->_yaw;
    for (ObjectHandle handle : {ObjectHandle(0), ObjectHandle(Last() + 1000)}) {
        bool result = true;
        Call([&] { result = _layout.RemoveAccessory(handle); });
        EXPECT_FALSE(result);
        Call([&] { result = _layout.RotateAccessory(handle); });
        EXPECT_FALSE(result);
    }
    EXPECT_EQ(_layout._accessories.size(), 1u);
    EXPECT_EQ(_layout._accessories[0]->_yaw, yaw);
}

TEST_F(AccessoryLayoutTest, RemovalSoundFollowsTheSoundSwitch) {
    for (uint8_t on : {0, 1}) {
        _layout._soundsOn = on;
        ASSERT_TRUE(Add(BUSH, {0, 0, 0}));
        _world->TakeSoundRequests();
        Call([&] { _layout.RemoveAccessory(Last()); });
        std::vector<SoundRequest> sounds = _world->TakeSoundRequests();
        ASSERT_EQ(sounds.size(), on ? 1u : 0u);
        if (on) {
            EXPECT_STREQ(sounds[0]._record._fileName, "sounds/remove.wav");
            EXPECT_EQ(sounds[0]._record._flags, 0x1240u);
            EXPECT_EQ(sounds[0]._record._priority, 150);
            EXPECT_EQ(sounds[0]._record._volume, 100);
        }
    }
}

TEST_F(AccessoryLayoutTest, TurnsByAnEighthOfPiWithoutWrappingOrRetesting) {
    ASSERT_TRUE(Add(HOUSE, {0, 0, 0}));
    ObjectHandle house = Last();
    ASSERT_TRUE(Add(BUSH, {30, 0, 0}));
    for (int turn = 1; turn <= 16; ++turn) {
        bool turned = false;
        Call([&] { turned = _layout.RotateAccessory(house); });
        ASSERT_TRUE(turned);
        EXPECT_NEAR(_layout._accessories[0]->_yaw, turn * 0.3926991f, 1e-5f);
    }
    EXPECT_NEAR(_layout._accessories[0]->_yaw, 2 * 3.14159265f, 1e-5f) << "the yaw grows by 2 pi";
    Rotation heading = _world->Find(house)->_rotation;
    EXPECT_NEAR(std::fabs(heading.w), 1.0f, 1e-5f) << "back to the first heading";
    EXPECT_EQ(_layout._accessories.size(), 2u);
    EXPECT_TRUE(_world->PeekSoundRequests().empty());
}

TEST_F(AccessoryLayoutTest, ClearLeavesTheObjectsAndRemoveAllTakesThem) {
    ASSERT_TRUE(Add(BUSH, {0, 0, 0}));
    ObjectHandle kept = Last();
    _layout.Clear();
    EXPECT_TRUE(_layout._accessories.empty());
    EXPECT_NE(_world->Find(kept), nullptr);

    ASSERT_TRUE(Add(BUSH, {0, 0, 0})) << "a cleared layout tests against nothing";
    ObjectHandle removed = Last();
    Call([&] { _layout.RemoveAll(); });
    EXPECT_TRUE(_layout._accessories.empty());
    EXPECT_EQ(_world->Find(removed), nullptr);
}

// A layout loaded before the landscape's base height arrives waits for it.
TEST_F(AccessoryLayoutTest, StoredAccessoriesWaitForTheBaseHeight) {
    Call([&] {
        _layout.AddStored(HOUSE, {0, 120, 0}, 0.25f);
        _layout.AddStored(HOUSE, {100, 160, 0}, 0);
        _layout.AddStored(HOUSE, {10, 100, 0}, 0); // overlaps the first
    });
    EXPECT_TRUE(_layout._accessories.empty());
    EXPECT_EQ(_layout.HeldCount(), 3u);

    _baseHeight = 100;
    Call([&] { _layout.OnBaseHeight(); });
    ASSERT_EQ(_layout._accessories.size(), 1u);
    EXPECT_EQ(PositionOf(Last()), Vector3(0, 120, 0));
    EXPECT_EQ(_layout._accessories[0]->_yaw, 0.25f);
    EXPECT_EQ(_layout.HeldCount(), 0u);

    Call([&] { _layout.AddStored(BUSH, {200, 100, 0}, 0); });
    EXPECT_EQ(_layout._accessories.size(), 2u) << "with a base height known, stored ones go straight in";

    _layout.ForgetBaseHeight();
    Call([&] { _layout.AddStored(BUSH, {300, 100, 0}, 0); });
    EXPECT_EQ(_layout.HeldCount(), 1u);
    Call([&] { _layout.RemoveAll(); });
    EXPECT_EQ(_layout.HeldCount(), 0u) << "a new load drops what an earlier one left waiting";
}

} // namespace
