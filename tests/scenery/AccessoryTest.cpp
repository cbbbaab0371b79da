// Accessory types: what each asks the engine for, where it stands, and its engine object.
#include <cmath>
#include <string>

#include "engine/sdk/Constants.h"
#include "object/scenery/Accessory.h"
#include "object/scenery/LTAccObj.h"
#include "tests/scenery/SceneryWorld.h"
#include "tests/support/TempGameFolder.h"

using engine::Console;
using engine::EngineObject;
using engine::Resources;
using engine::ServerWorld;

namespace {

class AccessoryTest : public SceneryWorld {
protected:
    // Creates an accessory of the type at the point as the layout does, engine call and all.
    Accessory* Make(int32_t id, Vector3 at) {
        Accessory* accessory = NewAccessory(id);
        EXPECT_NE(accessory, nullptr) << id;
        bool created = false;
        Call([&] { created = accessory->Create(at.x, at.y, at.z); });
        EXPECT_TRUE(created) << id;
        _made.push_back(accessory);
        return accessory;
    }
    void TearDown() override {
        for (Accessory* accessory : _made) {
            delete accessory;
        }
        SceneryWorld::TearDown();
    }

    std::vector<Accessory*> _made;
};

TEST_F(AccessoryTest, StandsOnThePointLiftedByItsScaledHalfHeight) {
    WriteModel("models/accessories/bush1.ltb", {1, 2, 1});
    WriteModel("models/accessories/postoffice.ltb", {1, 2, 1});
    struct Case {
        int32_t id;
        Vector3 halfExtents;
        float lift;
    } cases[] = {
        {2000, {10, 20, 10}, 20}, // Bush1, scale 10
        {2026, {4, 8, 4}, 8},     // PostOffice, scale 4
    };
    for (const Case& c : cases) {
        Accessory* accessory = Make(c.id, {3, 5, -7});
        EXPECT_EQ(accessory->_type, c.id);
        EXPECT_EQ(accessory->_halfExtents, c.halfExtents) << c.id;
        EXPECT_EQ(PositionOf(accessory->_object), Vector3(3, 5 + c.lift, -7)) << c.id;
    }
}

TEST_F(AccessoryTest, MissingModelGivesZeroExtentsAndNoLift) {
    Accessory* accessory = Make(2008, {1, 2, 3});
    EXPECT_EQ(accessory->_halfExtents, Vector3());
    EXPECT_EQ(PositionOf(accessory->_object), Vector3(1, 2, 3));
}

// What the engine is asked for, for the types whose rows differ from the common pattern.
TEST_F(AccessoryTest, EngineObjectCarriesTheTypesModelSkinsScaleAndFlags) {
    const std::string shrubs[] = {"textures/accessories/Shrub1.dtx", "textures/accessories/Shrub2.dtx",
                                  "textures/accessories/Shrub3.dtx"};
    struct Case {
        int32_t id;
        const char* model;
        std::vector<std::string> skins;
        float scale;
        uint32_t flags;
        uint32_t flags2;
    } cases[] = {
        {2000, "models/accessories/bush1.ltb", {"textures/accessories/Bush1.dtx"}, 10, 0x1301, 0xc02},
        {2002, "models/accessories/forestsmall.ltb", {shrubs[0], shrubs[1], shrubs[2]}, 10, 0x1101, 0xc02},
        {2004, "models/accessories/forestlarge.ltb", {shrubs[0], shrubs[1], shrubs[2]}, 10, 0x3101, 0xc02},
        {2010, "models/accessories/tree2.ltb", {"textures/accessories/Tree3.dtx"}, 15, 0x3101, 0xc02},
        {2011, "models/accessories/tree1.ltb", {"textures/accessories/Tree4.dtx"}, 25, 0x3101, 0xc02},
        {2019, "models/accessories/tree1.ltb", {"textures/accessories/Cactus5.dtx"}, 10, 0x3101, 0xc02},
        {2020, "models/accessories/tree1.ltb", {"textures/accessories/Pine.dtx"}, 30, 0x3101, 0xc02},
        {2021, "models/accessories/farm1.ltb", {"textures/accessories/Farm1.dtx"}, 6, 0x2301, 0},
        {2022, "models/accessories/farm2.ltb", {"textures/accessories/Farm2.dtx"}, 6, 0x3301, 0xc02},
        {2028, "models/accessories/station2.ltb", {"textures/accessories/Station2.dtx"}, 4, 0x1101, 0x800},
        {2030,
         "models/accessories/watertower2.ltb",
         {"textures/accessories/WaterTower2.dtx"},
         6,
         0x1301,
         0xc02},
        {2036,
         "models/accessories/crossingsign2.ltb",
         {"textures/accessories/CrossingGate2.dtx"},
         10,
         0x3101,
         0xc02},
        {2037,
         "models/accessories/crossingsign3.ltb",
         {"textures/accessories/CrossingSign3.dtx"},
         10,
         0x3101,
         0xc02},
    };
    for (const Case& c : cases) {
        const EngineObject* object = _world->Find(Make(c.id, {0, 0, 0})->_object);
        ASSERT_NE(object, nullptr) << c.id;
        EXPECT_EQ(object->_type, OBJTYPE_MODEL) << c.id;
        EXPECT_EQ(object->_modelFile, c.model) << c.id;
        for (size_t i = 0; i < CREATE_RECORD_SKINS; ++i) {
            EXPECT_EQ(object->_skins[i], i < c.skins.size() ? c.skins[i] : "") << c.id << " skin " << i;
        }
        EXPECT_EQ(object->_scale, Vector3(c.scale, c.scale, c.scale)) << c.id;
        EXPECT_EQ(object->_flags, c.flags) << c.id;
        EXPECT_EQ(object->_flags2, c.flags2) << c.id;
    }
}

TEST_F(AccessoryTest, EveryTypeHasItsOwnClassAndAModelOfItsFamily) {
    for (int32_t id = ACCESSORY_TYPE_FIRST; id <= ACCESSORY_TYPE_LAST; ++id) {
        Accessory* accessory = Make(id, {0, 0, 0});
        EXPECT_EQ(accessory->_type, id);
        const EngineObject* object = _world->Find(accessory->_object);
        ASSERT_NE(object, nullptr) << id;
        EXPECT_EQ(object->_modelFile.rfind("models/accessories/", 0), 0u) << id;
        EXPECT_EQ(object->_skins[0].rfind("textures/accessories/", 0), 0u) << id;
        // Only the three forests carry more than one skin.
        bool forest = id >= 2002 && id <= 2004;
        EXPECT_EQ(object->_skins[1].empty(), !forest) << id;
    }
    for (int32_t id : {ACCESSORY_TYPE_FIRST - 1, ACCESSORY_TYPE_LAST + 1, 0, -2000, 1004}) {
        EXPECT_EQ(NewAccessory(id), nullptr) << id;
    }
}

TEST_F(AccessoryTest, TurnsOnlyWhenTheRotationIsApplied) {
    Accessory* accessory = NewAccessory(2023);
    _made.push_back(accessory);
    accessory->_yaw = 1.0f;
    Call([&] { ASSERT_TRUE(accessory->Create(0, 0, 0)); });
    EXPECT_EQ(_world->Find(accessory->_object)->_rotation, Rotation());
    Call([&] { accessory->ApplyRotation(); });
    Rotation turned = _world->Find(accessory->_object)->_rotation;
    EXPECT_FLOAT_EQ(turned.y, std::sin(0.5f));
    EXPECT_FLOAT_EQ(turned.w, std::cos(0.5f));
    Call([&] { accessory->ApplyRotation(); });
    EXPECT_EQ(_world->Find(accessory->_object)->_rotation, turned) << "the heading is absolute";
}

TEST_F(AccessoryTest, NoEngineObjectMeansNoAccessory) {
    Accessory* accessory = NewAccessory(2000);
    _made.push_back(accessory);
    _world->End(); // the engine refuses every object outside a world
    bool created = true;
    Call([&] { created = accessory->Create(0, 0, 0); });
    EXPECT_FALSE(created);
    EXPECT_EQ(accessory->_object, 0u);
    Call([&] { accessory->ApplyRotation(); }); // nothing to turn, and no harm
}

TEST_F(AccessoryTest, ObjectTakesTheUnscaledModelBoxAndUpdatesEveryTick) {
    WriteModel("models/accessories/house1.ltb", {3, 2.5f, 2});
    ObjectHandle house = Make(2023, {0, 0, 0})->_object;
    ObjectHandle tree = Make(2008, {100, 0, 0})->_object; // no model: the engine's box stays
    EXPECT_EQ(_world->Find(house)->_dims, Vector3(3, 2.5f, 2));
    EXPECT_EQ(_world->Find(tree)->_dims, Vector3());
    for (int i = 0; i < 5; ++i) {
        _world->Tick();
    }
    EXPECT_EQ(_world->Find(house)->_updateCount, 5u);
    EXPECT_EQ(_world->Find(tree)->_updateCount, 5u);
}

TEST_F(AccessoryTest, ObjectKnowsItsAccessoryAndOutlivesIt) {
    Accessory* accessory = NewAccessory(2005);
    Call([&] { ASSERT_TRUE(accessory->Create(0, 0, 0)); });
    ObjectHandle object = accessory->_object;
    EXPECT_EQ(static_cast<LTAccObj*>(_world->Find(object)->_object)->_owner, accessory);
    delete accessory;
    EXPECT_NE(_world->Find(object), nullptr) << "deleting the accessory leaves its object in the world";
}

} // namespace

// The models the build generates: every type finds its model, and scaled it has a plausible size
// (between a small shrub and a long station, no higher than a tall tree).
TEST(BuiltAccessoryModels, EveryTypeHasAModelOfASensibleSize) {
    Console console;
    Resources resources;
    resources.AddArchive(TempGameFolder::BuiltGameFolder() / "Data" / "Data.rez");
    ServerWorld world(&console, &resources);
    for (int32_t id = ACCESSORY_TYPE_FIRST; id <= ACCESSORY_TYPE_LAST; ++id) {
        const AccessoryTypeInfo& type = *FindAccessoryType(id);
        Vector3 dims;
        ASSERT_TRUE(world.FindModelDims(type._model, &dims)) << type._model;
        Vector3 half = dims * type._scale;
        EXPECT_GE(std::fmin(half.x, half.z), 0.5f) << type._className;
        EXPECT_LE(std::fmax(half.x, half.z), 70.0f) << type._className;
        EXPECT_GE(half.y, 1.0f) << type._className;
        EXPECT_LE(half.y, 40.0f) << type._className;
        for (const char* skin : type._skins) {
            if (skin) {
                EXPECT_TRUE(resources.Find(skin)) << skin;
            }
        }
    }
}
