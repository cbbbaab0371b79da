/*
 * Checks how ServerMath turns Euler angles into rotations and rotations into direction vectors.
 * The expected values are written out with sines and cosines, and compared within small tolerances
 * because of float rounding.
 */
#include "engine/core/ServerMath.h"

#include <gtest/gtest.h>

#include <cmath>

namespace engine {

namespace {

void ExpectNear(const Vector3& a, const Vector3& b) {
    EXPECT_NEAR(a.x, b.x, 1e-5);
    EXPECT_NEAR(a.y, b.y, 1e-5);
    EXPECT_NEAR(a.z, b.z, 1e-5);
}

TEST(ServerMath, YawTurnsAboutUpAsTheTrackCodeDoes) {
    ServerMath math;
    for (float yaw : {0.0f, 0.3926991f, 1.5707964f, -2.5f}) {
        SCOPED_TRACE(yaw);
        Rotation q = math.EulerToRotation(0.0f, yaw, 0.0f);
        EXPECT_NEAR(q.x, 0.0f, 1e-6);
        // A quaternion holds half the angle: a yaw of 1.5707964 gives y and w of about 0.7071.
        EXPECT_NEAR(q.y, std::sin(yaw / 2), 1e-6);
        EXPECT_NEAR(q.z, 0.0f, 1e-6);
        EXPECT_NEAR(q.w, std::cos(yaw / 2), 1e-6);
        Vector3 p{2.0f, 5.0f, 3.0f};
        ExpectNear(ServerMath::Rotate(q, p), {p.x * std::cos(yaw) + p.z * std::sin(yaw), p.y,
                                              -p.x * std::sin(yaw) + p.z * std::cos(yaw)});
        Vector3 up, right, forward;
        math.GetRotationVectors(q, &up, &right, &forward);
        ExpectNear(forward, {std::sin(yaw), 0.0f, std::cos(yaw)});
        ExpectNear(right, {std::cos(yaw), 0.0f, -std::sin(yaw)});
        ExpectNear(up, {0.0f, 1.0f, 0.0f});
    }
}

// q = q_yaw * q_pitch * q_roll: pitch tilts forward first, then the yaw turns the result.
TEST(ServerMath, PitchAppliesBeforeYaw) {
    ServerMath math;
    const float pitch = 0.5f;
    const float yaw = 1.0f;
    Vector3 forward;
    // Null may be passed for vectors the caller does not want. A positive pitch points forward
    // downwards: its y is -sin(0.5), about -0.479.
    math.GetRotationVectors(math.EulerToRotation(pitch, yaw, 0.0f), nullptr, nullptr, &forward);
    ExpectNear(forward, {std::cos(pitch) * std::sin(yaw), -std::sin(pitch), std::cos(pitch) * std::cos(yaw)});
}

} // namespace

} // namespace engine
