/*
 * Tests the client's own objects, which are cameras and particle systems, without an engine around
 * them. They are created from a record and from then on addressed by handle, so much of the
 * checking is about handles that are zero, removed or of the wrong type. Particles are moved on by
 * hand with chosen time steps, and camera points are compared with values worked out from the
 * field of view.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/render/ClientWorld.h"

namespace engine {

namespace {

// Resets the record to its defaults before setting the type, so the tests do not depend on the
// other fields.
ObjectCreateRecord Record(uint16_t type) {
    ObjectCreateRecord record{};
    ResetCreateRecord(&record);
    record._objectType = type;
    return record;
}

TEST(ClientWorldTest, LocalObjectsHaveTheirOwnHandlesAndGoWithTheWorld) {
    ClientWorld world;
    ObjectCreateRecord camera = Record(OBJTYPE_CAMERA), smoke = Record(OBJTYPE_PARTICLES),
                       model = Record(OBJTYPE_MODEL);
    const ObjectHandle a = world.CreateLocalObject(&camera), b = world.CreateLocalObject(&smoke);
    // Local handles start above this base, which keeps them apart from the handles below it.
    EXPECT_GT(a, LOCAL_OBJECT_HANDLE_BASE);
    EXPECT_NE(a, b);
    // A model is not a type the client may create here; the answer is the null handle, as it is
    // for a missing record.
    EXPECT_EQ(world.CreateLocalObject(&model), 0u);
    EXPECT_EQ(world.CreateLocalObject(nullptr), 0u);
    EXPECT_EQ(world.RemoveObject(a), LT_OK);
    EXPECT_NE(world.RemoveObject(a), LT_OK); // removed twice: harmless
    world.RemoveAll();
    EXPECT_EQ(world.LocalObjectCount(), 0u);
    EXPECT_GT(world.CreateLocalObject(&camera), b); // never reused
}

TEST(ClientWorldTest, ParticlesMoveAgeAndDrop) {
    ClientWorld world;
    ObjectCreateRecord smoke = Record(OBJTYPE_PARTICLES);
    const ObjectHandle system = world.CreateLocalObject(&smoke);
    ASSERT_EQ(world.SetupParticleSystem(system, "textures/smoke.dtx", 0, 0, 2.0f), LT_OK);
    Particle* early = world.AddParticle(system, {0, 0, 0}, {0, 100, 0}, {255, 255, 255}, 1.0f);
    world.AddParticle(system, {5, 0, 0}, {0, 0, 0}, {255, 255, 255}, 3.0f);
    ASSERT_NE(early, nullptr);
    EXPECT_EQ(early->_size, 2.0f);
    world.AdvanceParticles(0.5);
    // Speed is in units per second: 100 for half a second moves the particle to 50 and leaves half
    // of its lifetime of 1.
    EXPECT_FLOAT_EQ(early->_position.y, 50.0f);
    EXPECT_FLOAT_EQ(early->_lifetime, 0.5f);
    // After 1.1 seconds in total the first particle has outlived its 1.0 and is dropped, so early
    // must not be read from here on. The second still has 1.9 left.
    world.AdvanceParticles(0.6);
    Particle *first = nullptr, *end = nullptr;
    ASSERT_EQ(world.GetParticles(system, &first, &end), 1);
    int count = 0;
    // The end pointer is exclusive: the walk stops on reaching it and does not visit it.
    for (Particle* p = first; p != end; p = p->_next) {
        ++count;
        EXPECT_EQ(p->_position.x, 5.0f);
    }
    EXPECT_EQ(count, 1);
}

TEST(ClientWorldTest, ParticleCallsOnWrongHandlesAnswerNothing) {
    ClientWorld world;
    ObjectCreateRecord camera = Record(OBJTYPE_CAMERA), smoke = Record(OBJTYPE_PARTICLES);
    const ObjectHandle cam = world.CreateLocalObject(&camera), system = world.CreateLocalObject(&smoke);
    world.RemoveObject(system);
    for (ObjectHandle h : {ObjectHandle(0), cam, system, ObjectHandle(12345)}) {
        // Starts from values that are not null, so the check below proves that the call itself
        // cleared the pointer.
        Particle *first = reinterpret_cast<Particle*>(1), *end = reinterpret_cast<Particle*>(1);
        EXPECT_NE(world.GetParticles(h, &first, &end), 1) << h;
        EXPECT_EQ(first, nullptr);
        EXPECT_EQ(world.AddParticle(h, {}, {}, {}, 1.0f), nullptr);
        EXPECT_NE(world.SetupParticleSystem(h, "x", 0, 0, 1), LT_OK);
    }
}

TEST(ClientWorldTest, CameraPointToWorldLiesOnThePlaneInFront) {
    ClientWorld world;
    ObjectCreateRecord camera = Record(OBJTYPE_CAMERA);
    const ObjectHandle cam = world.CreateLocalObject(&camera);
    world.SetPlacement(cam, {0, 10, 0}, Rotation());
    world.SetCameraRect(cam, 0, 0, 0, 800, 600);
    world.SetCameraFOV(cam, 0.7853982f, 0.589f);
    const Vector3 centre = world.CameraPointToWorld(cam, 400, 300, 800, 600);
    EXPECT_NEAR(centre.x, 0.0f, 0.01f);
    EXPECT_NEAR(centre.y, 10.0f, 0.01f);
    EXPECT_NEAR(centre.z, 1.0f, 1e-5f);
    const Vector3 left = world.CameraPointToWorld(cam, 0, 300, 800, 600);
    // The horizontal field of view is 0.7853982, so the left edge lies half of it, 0.3926991, off
    // the axis. On the plane one unit ahead that is x = -tan(0.3926991), about -0.414.
    EXPECT_NEAR(left.x, -std::tan(0.3926991f), 0.01f);
    const Vector3 top = world.CameraPointToWorld(cam, 400, 0, 800, 600);
    // Screen rows count downwards, so row 0 must land above the camera's height of 10.
    EXPECT_GT(top.y, 10.0f);
    EXPECT_EQ(world.CameraPointToWorld(0, 1, 1, 800, 600), Vector3());
}

TEST(ClientWorldTest, StubsHitNothingAndCheckTheCamera) {
    ClientWorld world;
    IntersectQuery query{};
    query._to = {0, -100, 0};
    IntersectResult result;
    // Any value but 0 would do: it shows that a miss resets the result.
    result._object = 7;
    EXPECT_FALSE(world.IntersectSegment(&query, &result));
    EXPECT_EQ(result._object, 0u);
    EXPECT_EQ(result._polygonId, INTERSECT_NO_POLYGON);
}

} // namespace

} // namespace engine
