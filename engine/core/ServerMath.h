// The math part of the server interface. Yaw turns about +y so that (x, y, z) becomes
// (x cos a + z sin a, y, -x sin a + z cos a); q = q_yaw * q_pitch * q_roll.
#pragma once

#include "engine/sdk/ServerInterface.h"

namespace engine {

class ServerMath final : public MathInterface {
public:
    Rotation EulerToRotation(float pitch, float yaw, float roll) override;
    void GetRotationVectors(const Rotation& rotation, Vector3* up, Vector3* right, Vector3* forward) override;

    static Rotation Multiply(const Rotation& a, const Rotation& b);
    static Vector3 Rotate(const Rotation& rotation, const Vector3& v);
};

} // namespace engine
