// What the renderer's tests build their scenes from: models as text, every file the world reads
// served from memory, and a camera or a view over the whole screen.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/core/render/ClientWorld.h"

namespace engine {

constexpr float QUARTER_PI = 0.78539816f;

// A view from the origin along +z of the whole of a width x height screen with both fields of view
// a right angle: at distance 1 a unit spans width / 2 pixels across and height / 2 down.
inline RenderView RightAngleView(int32_t width, int32_t height) {
    RenderView view;
    view._fovX = view._fovY = 2.0f * QUARTER_PI;
    view._rectRight = width;
    view._rectBottom = height;
    return view;
}

// A box model of one colour (1 1 1 takes the skin) with the given half extents, as model-file text.
inline std::string BoxModelText(const Vector3& h, const Vector3& colour) {
    std::string text = "ferrolan-model 1\n";
    for (int i = 0; i < 8; ++i) {
        text += "vertex " + std::to_string((i & 1) ? h.x : -h.x) + " " +
                std::to_string((i & 2) ? h.y : -h.y) + " " + std::to_string((i & 4) ? h.z : -h.z) + "\n";
    }
    const int faces[6][4] = {{0, 2, 6, 4}, {1, 5, 7, 3}, {0, 4, 5, 1},
                             {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 6, 7, 5}};
    const std::string rgb = " " + std::to_string(colour.x) + " " + std::to_string(colour.y) + " " +
                            std::to_string(colour.z) + "\n";
    for (const auto& f : faces) {
        text += "triangle " + std::to_string(f[0]) + " " + std::to_string(f[1]) + " " + std::to_string(f[2]) +
                rgb;
        text += "triangle " + std::to_string(f[0]) + " " + std::to_string(f[2]) + " " + std::to_string(f[3]) +
                rgb;
    }
    return text;
}

// The world reads its files from `files` (kept by the caller for the world's life); the problems it
// reports go to `problems` when one is given.
inline void ServeFiles(ClientWorld& world, const std::map<std::string, std::string>& files,
                       std::vector<std::string>* problems) {
    world.SetResources(
        [&files](const std::string& name, std::vector<uint8_t>* bytes) {
            auto found = files.find(name);
            if (found == files.end()) {
                return false;
            }
            bytes->assign(found->second.begin(), found->second.end());
            return true;
        },
        [problems](const std::string& line) {
            if (problems) {
                problems->push_back(line);
            }
        });
}

// A camera at a place over the whole width x height screen, a quarter turn wide.
inline ObjectHandle AddCamera(ClientWorld& world, const Vector3& position, const Rotation& rotation,
                              int32_t width, int32_t height) {
    ObjectCreateRecord record{};
    ResetCreateRecord(&record);
    record._objectType = OBJTYPE_CAMERA;
    const ObjectHandle camera = world.CreateLocalObject(&record);
    world.SetPlacement(camera, position, rotation);
    world.SetCameraRect(camera, 0, 0, 0, width, height);
    world.SetCameraFOV(camera, QUARTER_PI, float(height) * QUARTER_PI / float(width));
    return camera;
}

} // namespace engine
