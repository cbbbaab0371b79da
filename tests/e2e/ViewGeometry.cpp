/*
 * Converts between world points and screen pixels for one camera: Project takes a point to its
 * pixel, PointUnder goes back from a pixel to a point on its ray, and GroundUnder lengthens that
 * ray to a level plane. Both directions must use the same field of view and half-pixel offset, or
 * a planned click lands beside its target. The scroll functions step the view angles frame by
 * frame.
 */
#include "tests/e2e/ViewGeometry.h"

#include <cmath>

#include "engine/core/ServerMath.h"

using engine::ServerMath;

namespace {

constexpr float PI = 3.14159265358979f;

Rotation CameraRotation(float pitch, float yaw) {
    ServerMath math;
    return math.EulerToRotation(pitch, yaw, 0.0f);
}

Rotation Inverse(const Rotation& r) {
    // Negating x, y and z inverts the rotation only for a unit quaternion.
    return Rotation(-r.x, -r.y, -r.z, r.w);
}

} // namespace

std::optional<ScreenPoint> ViewGeometry::Project(const Vector3& point) const {
    const Vector3 local = ServerMath::Rotate(Inverse(CameraRotation(_pitch, _yaw)), point - _eye);
    if (local.z <= 0.5f) {
        return std::nullopt;
    }
    const float fovX = PI / 4.0f;
    const float fovY = float(_height) * (PI / 4.0f) / float(_width);
    const float nx = local.x / local.z / std::tan(fovX * 0.5f);
    const float ny = local.y / local.z / std::tan(fovY * 0.5f);
    // On a 640 wide screen a point straight ahead has nx 0 and x 319.5, which lround takes to
    // pixel 320.
    const float x = (nx + 1.0f) * 0.5f * float(_width) - 0.5f;
    const float y = (1.0f - ny) * 0.5f * float(_height) - 0.5f;
    ScreenPoint pixel{int(std::lround(x)), int(std::lround(y))};
    if (pixel._x < 0 || pixel._y < 0 || pixel._x >= _width || pixel._y >= _height) {
        return std::nullopt;
    }
    return pixel;
}

Vector3 ViewGeometry::PointUnder(const ScreenPoint& pixel) const {
    const float fovY = float(_height) * (PI / 4.0f) / float(_width);
    const float nx = (float(pixel._x) + 0.5f) / float(_width) * 2.0f - 1.0f;
    const float ny = 1.0f - (float(pixel._y) + 0.5f) / float(_height) * 2.0f;
    const Vector3 local(nx * std::tan(PI / 8.0f), ny * std::tan(fovY * 0.5f), 1.0f);
    return _eye + ServerMath::Rotate(CameraRotation(_pitch, _yaw), local);
}

Vector3 ViewGeometry::GroundUnder(const ScreenPoint& pixel, float height) const {
    const Vector3 d = PointUnder(pixel) - _eye;
    // With the eye at height 10, d.y -0.5 and the plane at 0, t is 20 steps of d.
    const float t = (height - _eye.y) / d.y;
    return _eye + d * t;
}

float ScrollYaw(float start, float step, int frames) {
    float yaw = start;
    for (int i = 0; i < frames; ++i) {
        yaw += step;
    }
    return yaw;
}

float ScrollPitch(float start, float step, int frames) {
    float pitch = start;
    for (int i = 0; i < frames; ++i) {
        pitch += step;
        pitch = pitch > 1.0f ? 1.0f : (pitch < -1.0f ? -1.0f : pitch);
    }
    return pitch;
}
