/*
 * Fetches models and textures by name through a caller-supplied reader, parses them and works out
 * ahead of time what drawing needs: face normals, bounding radius, mean colour and texel spans.
 * Model and Texture follow the same path: normalise the name, look it up, and on a miss read,
 * parse, prepare and store. A failure is stored too, as a null entry. The cache owns the results,
 * so returned pointers last until Clear or its destruction.
 */
#include "engine/core/render/ModelCache.h"

#include <algorithm>
#include <cmath>

#include "engine/core/ModelFile.h"
#include "engine/core/Resources.h"

namespace engine {

// Entries already cached stay, so a name that failed under the old reader still gives nullptr
// until Clear.
void ModelCache::SetReader(ResourceReader reader, ProblemSink problems) {
    _reader = std::move(reader);
    _problems = std::move(problems);
}

void ModelCache::Clear() {
    _models.clear();
    _textures.clear();
}

bool ModelCache::ReadText(const std::string& name, std::string* text) {
    std::vector<uint8_t> bytes;
    if (!_reader || !_reader(name, &bytes)) {
        return false;
    }
    text->assign(bytes.begin(), bytes.end());
    return true;
}

namespace {

// Appends to the mesh's triangles, and relies on each index being below vertices.size().
void PrepareMesh(const std::vector<Vector3>& vertices, const std::vector<ModelTriangle>& triangles,
                 RenderMesh* mesh) {
    mesh->_vertices = vertices;
    for (const ModelTriangle& t : triangles) {
        RenderTriangle triangle;
        triangle._vertices = t._vertices;
        triangle._colour = t._colour;
        triangle._takesSkin = t._colour == Vector3(1.0f, 1.0f, 1.0f);
        const Vector3 &a = vertices[t._vertices[0]], &b = vertices[t._vertices[1]],
                      &c = vertices[t._vertices[2]];
        // Counter-clockwise seen from outside: (b - a) x (c - a) points into the solid.
        const Vector3 inward = (b - a).Cross(c - a);
        const float length = inward.Mag();
        if (length <= 0.0f) {
            continue; // a degenerate triangle covers nothing
        }
        // The negative factor flips and normalises in one step: (0, 0, 2) has length 2 and becomes
        // (0, 0, -1).
        triangle._normal = inward * (-1.0f / length);
        mesh->_triangles.push_back(triangle);
    }
}

std::unique_ptr<RenderModel> Prepare(const ModelFile& file) {
    auto model = std::make_unique<RenderModel>();
    model->_halfExtents = file._halfExtents;
    for (const Vector3& v : file._vertices) {
        model->_radius = std::max(model->_radius, v.Mag());
    }
    PrepareMesh(file._vertices, file._triangles, model.get());
    for (const ModelDetail& detail : file._details) {
        // The sphere culls and places every form, so it holds them all.
        for (const Vector3& v : detail._vertices) {
            model->_radius = std::max(model->_radius, v.Mag());
        }
        RenderDetail prepared;
        prepared._belowPixels = detail._belowPixels;
        PrepareMesh(detail._vertices, detail._triangles, &prepared._mesh);
        // File order is kept because ForPixels stops at the first form whose limit is not above
        // the size asked for.
        model->_details.push_back(std::move(prepared));
    }
    return model;
}

} // namespace

const RenderModel* ModelCache::Model(const std::string& name) {
    const std::string key = Resources::Normalise(name);
    auto found = _models.find(key);
    if (found != _models.end()) {
        return found->second.get();
    }
    // The null slot goes in before reading, so a failure is found next time and neither read nor
    // reported again.
    std::unique_ptr<RenderModel>& slot = _models[key];
    std::string text, error;
    ModelFile file;
    // The reader gets the name as spelled by the caller; the normalised key serves only the
    // lookup.
    if (!ReadText(name, &text)) {
        error = "not found";
    } else if (ParseModelFile(text, &file, &error)) {
        slot = Prepare(file);
    }
    if (!slot && _problems) {
        _problems("Model \"" + name + "\": " + error);
    }
    return slot.get();
}

const RenderTexture* ModelCache::Texture(const std::string& name) {
    const std::string key = Resources::Normalise(name);
    auto found = _textures.find(key);
    if (found != _textures.end()) {
        return found->second.get();
    }
    std::unique_ptr<RenderTexture>& slot = _textures[key];
    std::string bytes, error;
    auto texture = std::make_unique<RenderTexture>();
    if (!ReadText(name, &bytes)) {
        error = "not found";
    } else if (ParseTextureFile(bytes, &texture->_file, &error)) {
        texture->_spans = TextureSpans(texture->_file);
        double r = 0, g = 0, b = 0, weight = 0;
        // Alpha is the top byte and red the lowest. An opaque texel of red 255 and one of alpha
        // 51, red 0 give 255 / 1.2 / 255, about 0.83.
        for (uint32_t pixel : texture->_file._pixels) {
            const double a = double(pixel >> 24) / 255.0;
            r += a * double(pixel & 0xFF);
            g += a * double((pixel >> 8) & 0xFF);
            b += a * double((pixel >> 16) & 0xFF);
            weight += a;
        }
        // With no visible texel the mean stays white, and nothing is divided by zero.
        if (weight > 0) {
            texture->_mean = {float(r / weight / 255.0), float(g / weight / 255.0),
                              float(b / weight / 255.0)};
        }
        slot = std::move(texture);
    }
    if (!slot && _problems) {
        _problems("Texture \"" + name + "\": " + error);
    }
    return slot.get();
}

} // namespace engine
