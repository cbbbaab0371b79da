// Pictures rendered from the game's own content with the engine's own software renderer: the
// models and textures are read back from the archive folder the generator has just written, so a
// picture always shows what the player will get. A shot is framed so that given points fill the
// picture, and drawn several times larger than asked and averaged down, so edges are smooth; the
// background is left exactly the colour given where nothing is drawn.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Resources.h"
#include "engine/core/WorldFile.h"
#include "engine/media/Surface.h"
#include "engine/sdk/Types.h"

struct StageObject {
    std::string _model;
    std::string _skin;
    Vector3 _position;
    float _yaw = 0.0f;
    float _scale = 1.0f;
};

// Where the camera stands and how wide it sees, made by FrameShot.
struct StageCamera {
    Vector3 _position;
    float _pitch = 0.0f, _yaw = 0.0f;
    float _tanHalfX = 1.0f, _tanHalfY = 1.0f;
};

// The camera looking along (yaw, pitch) from `distance` away that shows every point inside a
// picture of width x height with `margin` pixels round them, centred; `bottom` sets them down on
// the picture's lower margin instead, leaving the room to spare above them.
StageCamera FrameShot(const std::vector<Vector3>& points, float yaw, float pitch, float distance, int width,
                      int height, float margin, bool bottom = false);

class PictureStage {
public:
    explicit PictureStage(const std::filesystem::path& archive);

    bool Read(const std::string& name, std::string* contents) const {
        return _resources.Read(name, contents);
    }
    // The points of a model's vertices, placed as the object places them (empty if unreadable).
    std::vector<Vector3> ModelPoints(const StageObject& object) const;

    // The scene drawn: the world's terrain (none when `world` is null) under `background`, then the
    // objects; `supersample` times larger, averaged down to width x height.
    media::Surface Shoot(const engine::WorldFile* world, const Vector3& background,
                         const std::vector<StageObject>& objects, const StageCamera& camera, int width,
                         int height, int supersample) const;

private:
    engine::Resources _resources;
};
