// Models (".ltb"): the engine's own text format of coloured triangle meshes, documented in
// docs/model-format.md. The half extents are the model's unscaled box, given on a "dims" line or,
// without one, half the size of the vertices' bounding box.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/sdk/Types.h"

namespace engine {

struct ModelTriangle {
    std::array<uint32_t, 3> _vertices{};
    Vector3 _colour{1.0f, 1.0f, 1.0f};
};

// A lower-detail form of a model, drawn instead of it where the model's bounding sphere (round its
// origin, holding every vertex of every form) spans fewer than _belowPixels pixels of radius.
// Its vertices are numbered from 0 on their own.
struct ModelDetail {
    float _belowPixels = 0.0f;
    std::vector<Vector3> _vertices;
    std::vector<ModelTriangle> _triangles;
};

struct ModelFile {
    int _version = 0;
    Vector3 _halfExtents;
    std::vector<Vector3> _vertices;
    std::vector<ModelTriangle> _triangles;
    std::vector<ModelDetail> _details; // each for fewer pixels than the one before
};

constexpr int MODEL_FILE_VERSION = 1;
// The game's largest model has about 400 triangles. Every triangle of every model on screen is
// drawn each frame, so a model past these is refused rather than slowing the game to a crawl. The
// limits hold for each form of a model on its own.
constexpr size_t MODEL_MAX_VERTICES = 65536;
constexpr size_t MODEL_MAX_TRIANGLES = 16384;

bool ParseModelFile(const std::string& text, ModelFile* model, std::string* error);
// Writes the model back in the same format (the asset generator uses it).
std::string FormatModelFile(const ModelFile& model);

} // namespace engine
