/*
 * Quaternion arithmetic behind the server's math interface: Euler angles become one rotation
 * through Multiply, and direction vectors come from turning the unit axes with Rotate. No state is
 * kept and nothing is normalised, so callers must pass rotations of unit length.
 */
#include "engine/core/ServerMath.h"

#include <cmath>

namespace engine {

// The order of arguments matters: the product turns a vector by b first and then by a.
Rotation ServerMath::Multiply(const Rotation& a, const Rotation& b) {
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
            a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

// v' = v + 2w (q x v) + 2 q x (q x v), with q the vector part.
Vector3 ServerMath::Rotate(const Rotation& rotation, const Vector3& v) {
    Vector3 q{rotation.x, rotation.y, rotation.z};
    Vector3 t = q.Cross(v) * 2.0f;
    return v + t * rotation.w + q.Cross(t);
}

// Angles are in radians. Roll acts on a vector first, then pitch, then yaw; a yaw of pi / 2 alone
// turns (0, 0, 1) into (1, 0, 0).
Rotation ServerMath::EulerToRotation(float pitch, float yaw, float roll) {
    Rotation qYaw{0.0f, std::sin(yaw * 0.5f), 0.0f, std::cos(yaw * 0.5f)};
    Rotation qPitch{std::sin(pitch * 0.5f), 0.0f, 0.0f, std::cos(pitch * 0.5f)};
    Rotation qRoll{0.0f, 0.0f, std::sin(roll * 0.5f), std::cos(roll * 0.5f)};
    return Multiply(Multiply(qYaw, qPitch), qRoll);
}

void ServerMath::GetRotationVectors(const Rotation& rotation, Vector3* up, Vector3* right, Vector3* forward) {
    if (up) {
        *up = Rotate(rotation, {0.0f, 1.0f, 0.0f});
    }
    if (right) {
        *right = Rotate(rotation, {1.0f, 0.0f, 0.0f});
    }
    if (forward) {
        *forward = Rotate(rotation, {0.0f, 0.0f, 1.0f});
    }
}

} // namespace engine
