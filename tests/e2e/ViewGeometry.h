// Where a point of the world shows on the screen through the player's follow camera, computed with
// the engine's own conventions (left-handed axes, +pitch looks down, +yaw turns right, pixel
// centres, a horizontal field of view of pi/4 and the vertical one from the screen's proportions).
// Play-throughs plan their clicks with it from the world's geometry.
#pragma once

#include <optional>

#include "engine/sdk/Types.h"

struct ScreenPoint {
    int _x = 0;
    int _y = 0;
};

class ViewGeometry {
public:
    ViewGeometry(int width, int height, const Vector3& eye) : _width(width), _height(height), _eye(eye) {}

    // The view angles as the client keeps them (radians).
    void SetAngles(float pitch, float yaw) {
        _pitch = pitch;
        _yaw = yaw;
    }
    float Pitch() const { return _pitch; }
    float Yaw() const { return _yaw; }

    // The pixel whose centre looks nearest at the point; nothing when it is behind the camera or
    // off the screen.
    std::optional<ScreenPoint> Project(const Vector3& point) const;
    // The world point one unit in front of the camera under the pixel's centre.
    Vector3 PointUnder(const ScreenPoint& pixel) const;
    // Where the ray through the pixel's centre meets the plane y = height.
    Vector3 GroundUnder(const ScreenPoint& pixel, float height) const;

private:
    int _width;
    int _height;
    Vector3 _eye;
    float _pitch = 0.0f;
    float _yaw = 0.0f;
};

// The client's view angles after n frames of edge scrolling by `step` from `start` (the client adds
// the step in single precision each frame; pitch stays within [-1, 1]).
float ScrollYaw(float start, float step, int frames);
float ScrollPitch(float start, float step, int frames);
