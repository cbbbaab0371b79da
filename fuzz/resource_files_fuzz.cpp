// Any bytes as a world file, a model file and a texture file: each reader refuses or accepts
// without a crash, and what it accepts keeps its promises.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/core/ModelFile.h"
#include "engine/core/TextureFile.h"
#include "engine/core/WorldFile.h"

using engine::ModelDetail;
using engine::ModelFile;
using engine::ModelTriangle;
using engine::ParseModelFile;
using engine::ParseTextureFile;
using engine::ParseWorldFile;
using engine::TextureFile;
using engine::WorldFile;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string bytes(reinterpret_cast<const char*>(data), size);
    std::string error;
    WorldFile world;
    if (ParseWorldFile(bytes, &world, &error) && world._terrain._sizeX > 0 &&
        world._terrain._generator.empty() &&
        world._terrain._heights.size() != static_cast<size_t>(world._terrain._sizeX) * world._terrain._sizeZ)
        std::abort();
    ModelFile model;
    if (ParseModelFile(bytes, &model, &error)) {
        for (const ModelTriangle& triangle : model._triangles) {
            for (uint32_t vertex : triangle._vertices) {
                if (vertex >= model._vertices.size())
                    std::abort();
            }
        }
        // Each lower-detail form's triangles use its own vertices, and the forms get smaller.
        float above = INFINITY;
        for (const ModelDetail& detail : model._details) {
            if (!(detail._belowPixels > 0.0f && detail._belowPixels < above))
                std::abort();
            above = detail._belowPixels;
            for (const ModelTriangle& triangle : detail._triangles) {
                for (uint32_t vertex : triangle._vertices) {
                    if (vertex >= detail._vertices.size())
                        std::abort();
                }
            }
        }
    }
    TextureFile texture;
    if (ParseTextureFile(bytes, &texture, &error) &&
        texture._pixels.size() != static_cast<size_t>(texture._width) * texture._height)
        std::abort();
    return 0;
}
