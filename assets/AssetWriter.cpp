/*
 * Turns generated models, textures, text, pictures and sounds into bytes and stores them as files
 * under one root folder, and holds the list of families that do the generating. The typed methods
 * encode their argument and pass the bytes to Write, which alone touches the disk and keeps the
 * written count and the failure flag. Families enter the list through registration objects, and
 * small helpers build box models and plain textures.
 */
#include "assets/AssetWriter.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>
#include <system_error>

#include "engine/media/Pcx.h"
#include "engine/media/Wav.h"

using media::EncodePcx24;
using media::EncodeWav16;
using media::Surface;

using engine::FormatModelFile;
using engine::FormatTextureFile;
using engine::ModelFile;
using engine::TextureFile;

namespace fs = std::filesystem;

// The list is a static inside the function so that it exists on first use: registration objects
// are statics of other source files, and their order of construction across files is not fixed.
std::vector<RegisteredFamily>& AssetFamilies() {
    static std::vector<RegisteredFamily> families;
    return families;
}

AssetFamilyRegistration::AssetFamilyRegistration(const char* name, AssetFamily family, FamilyPhase phase) {
    std::vector<RegisteredFamily>& families = AssetFamilies();
    // Kept in phase order as they register, so every caller runs them in the right order.
    auto at = std::upper_bound(families.begin(), families.end(), phase,
                               [](FamilyPhase p, const RegisteredFamily& f) { return p < f._phase; });
    // upper_bound gives the place after the families of the same phase, so those keep the order
    // they registered in.
    families.insert(at, {name, family, phase});
}

void AssetWriter::Write(const std::string& name, const std::string& bytes) {
    std::string lower = name;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    fs::path path = _root / lower;
    std::ifstream existing(path, std::ios::binary);
    if (existing) {
        std::string old((std::istreambuf_iterator<char>(existing)), std::istreambuf_iterator<char>());
        if (old == bytes) {
            return;
        }
    }
    // This error is not tested by itself: without the folder the file cannot open, and the stream
    // check below then sets _failed.
    std::error_code error;
    fs::create_directories(path.parent_path(), error);
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!file) {
        _failed = true;
        return;
    }
    ++_written;
}

void AssetWriter::Model(const std::string& name, const ModelFile& model) {
    Write(name, FormatModelFile(model));
}

void AssetWriter::Texture(const std::string& name, const TextureFile& texture) {
    Write(name, FormatTextureFile(texture));
}

void AssetWriter::Text(const std::string& name, const std::string& contents) {
    Write(name, contents);
}

void AssetWriter::Image(const std::string& name, const Surface& picture) {
    std::vector<uint8_t> bytes = EncodePcx24(picture);
    Write(name, std::string(bytes.begin(), bytes.end()));
    // Runs even when Write found the file unchanged and returned early.
    _images.push_back({name, picture});
}

void AssetWriter::Sound(const std::string& name, const std::vector<int16_t>& samples) {
    const std::vector<uint8_t> bytes = EncodeWav16(samples, 1, SOUND_RATE);
    Write(name, std::string(bytes.begin(), bytes.end()));
}

// Bits 0, 1 and 2 of a corner's number pick the plus side in x, y and z, so corner 5 is (+x, -y,
// +z). Adding base to the corner numbers lets boxes be appended to a model that already has
// vertices.
void AddBox(ModelFile* model, const Vector3& c, const Vector3& h, const Vector3& colour) {
    uint32_t base = static_cast<uint32_t>(model->_vertices.size());
    for (int i = 0; i < 8; ++i) {
        model->_vertices.push_back(
            {c.x + ((i & 1) ? h.x : -h.x), c.y + ((i & 2) ? h.y : -h.y), c.z + ((i & 4) ? h.z : -h.z)});
    }
    // Two triangles per face, wound counter-clockwise seen from outside.
    const uint32_t faces[6][4] = {{0, 2, 6, 4}, {1, 5, 7, 3}, {0, 4, 5, 1},
                                  {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 6, 7, 5}};
    for (const auto& f : faces) {
        model->_triangles.push_back({{base + f[0], base + f[1], base + f[2]}, colour});
        model->_triangles.push_back({{base + f[0], base + f[2], base + f[3]}, colour});
    }
}

ModelFile BoxModel(const Vector3& halfExtents, const Vector3& colour) {
    ModelFile model;
    model._halfExtents = halfExtents;
    AddBox(&model, {}, halfExtents, colour);
    return model;
}

TextureFile PlainTexture(uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    TextureFile texture;
    texture._width = 8;
    texture._height = 8;
    for (uint32_t y = 0; y < 8; ++y) {
        for (uint32_t x = 0; x < 8; ++x) {
            bool edge = x == 0 || y == 0 || x == 7 || y == 7;
            uint32_t k = edge ? 2 : 1;
            // Red is the lowest byte and alpha the highest. The division drops fractions and
            // leaves alpha alone: red 195 gives a border of 97.
            texture._pixels.push_back(static_cast<uint32_t>(r / k) | static_cast<uint32_t>(g / k) << 8 |
                                      static_cast<uint32_t>(b / k) << 16 | static_cast<uint32_t>(a) << 24);
        }
    }
    return texture;
}
