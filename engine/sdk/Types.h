// Basic engine types shared by the host and both game modules.
#pragma once

#include <cmath>
#include <cstdint>

// Opaque engine handles; 0 always means "none". Object handles are never reused within a process
// and have the same value on the server and the client side.
using ObjectHandle = uint32_t;
using ClassHandle = uint32_t;
using ClientHandle = uint32_t;
using SoundHandle = uint32_t;
using ConsoleVarHandle = uint32_t;

// Result codes of engine calls.
using LTRESULT = uint32_t;
constexpr LTRESULT LT_OK = 0;
constexpr LTRESULT LT_ERROR = 1;
constexpr LTRESULT LT_MISSINGFILE = 22;
constexpr LTRESULT LT_INVALIDPARAMS = 60;

struct Vector3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    constexpr Vector3() = default;
    constexpr Vector3(float ax, float ay, float az) : x(ax), y(ay), z(az) {}

    constexpr Vector3 operator+(const Vector3& o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vector3 operator-(const Vector3& o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vector3 operator-() const { return {-x, -y, -z}; }
    Vector3& operator+=(const Vector3& o) {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
    Vector3& operator-=(const Vector3& o) {
        x -= o.x;
        y -= o.y;
        z -= o.z;
        return *this;
    }
    Vector3& operator*=(float s) {
        x *= s;
        y *= s;
        z *= s;
        return *this;
    }
    constexpr bool operator==(const Vector3&) const = default;

    constexpr float Dot(const Vector3& o) const { return x * o.x + y * o.y + z * o.z; }
    constexpr Vector3 Cross(const Vector3& o) const {
        return {y * o.z - z * o.y, z * o.x - x * o.z, x * o.y - y * o.x};
    }
    float Mag() const { return std::sqrt(Dot(*this)); }
};

// A quaternion (x, y, z, w); the default is the identity.
struct Rotation {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;

    constexpr Rotation() = default;
    constexpr Rotation(float ax, float ay, float az, float aw) : x(ax), y(ay), z(az), w(aw) {}
    constexpr bool operator==(const Rotation&) const = default;
};
