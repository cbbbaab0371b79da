// Models and textures as the renderer uses them, read once per name from the resources. A model
// keeps each triangle's outward normal; a triangle coloured pure white takes the colour of the
// object's first skin (the texture's mean colour), so one model serves several skins.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/TextureFile.h"
#include "engine/core/render/TextureSpans.h"
#include "engine/media/ResourceReader.h"
#include "engine/sdk/Types.h"

namespace engine {

using media::ProblemSink;
using media::ResourceReader;

struct RenderTriangle {
    std::array<uint32_t, 3> _vertices{};
    Vector3 _colour; // 0-1
    Vector3 _normal; // outward, unit length, in model space
    bool _takesSkin = false;
};

struct RenderMesh {
    std::vector<Vector3> _vertices;
    std::vector<RenderTriangle> _triangles;
};

// A lower-detail form, drawn where the model's sphere spans fewer than _belowPixels pixels.
struct RenderDetail {
    float _belowPixels = 0.0f;
    RenderMesh _mesh;
};

struct RenderModel : RenderMesh {
    Vector3 _halfExtents;
    float _radius = 0.0f;               // of a sphere round the model's origin holding every vertex
    std::vector<RenderDetail> _details; // each for fewer pixels than the one before

    // The form to draw where the model's sphere spans this many pixels of radius.
    const RenderMesh& ForPixels(float pixels) const {
        const RenderMesh* mesh = this;
        for (const RenderDetail& detail : _details) {
            if (!(pixels < detail._belowPixels)) {
                break;
            }
            mesh = &detail._mesh;
        }
        return *mesh;
    }
};

struct RenderTexture {
    TextureFile _file;
    Vector3 _mean{1.0f, 1.0f, 1.0f}; // mean colour, 0-1, weighted by alpha
    TextureSpans _spans;             // where its texels show on a billboard
};

class ModelCache {
public:
    void SetReader(ResourceReader reader, ProblemSink problems);
    // nullptr for a missing or malformed file (reported once per name).
    const RenderModel* Model(const std::string& name);
    const RenderTexture* Texture(const std::string& name);
    void Clear();

private:
    bool ReadText(const std::string& name, std::string* text);

    ResourceReader _reader;
    ProblemSink _problems;
    std::unordered_map<std::string, std::unique_ptr<RenderModel>> _models;
    std::unordered_map<std::string, std::unique_ptr<RenderTexture>> _textures;
};

} // namespace engine
