/*
 * Converts textures between their file bytes and a pixel array. Parsing checks signature, version,
 * side lengths and exact byte count in that order before it allocates pixels, and formatting
 * writes the same layout back.
 */
#include "engine/core/TextureFile.h"

#include "engine/media/Bytes.h"

namespace engine {

using media::AppendLe32;
using media::ReadLe32;

namespace {

constexpr size_t HEADER_SIZE = 16;

// The caller must have checked that four bytes exist at this offset.
uint32_t ReadU32(const std::string& bytes, size_t at) {
    return ReadLe32(reinterpret_cast<const uint8_t*>(bytes.data()) + at);
}

} // namespace

bool ParseTextureFile(const std::string& bytes, TextureFile* texture, std::string* error) {
    *texture = TextureFile{};
    if (bytes.size() < HEADER_SIZE || bytes.compare(0, 4, "FDTX") != 0) {
        *error = "not a texture file";
        return false;
    }
    if (ReadU32(bytes, 4) != TEXTURE_FILE_VERSION) {
        *error = "unsupported texture version " + std::to_string(ReadU32(bytes, 4));
        return false;
    }
    uint32_t width = ReadU32(bytes, 8);
    uint32_t height = ReadU32(bytes, 12);
    if (width == 0 || height == 0 || width > TEXTURE_MAX_SIDE || height > TEXTURE_MAX_SIDE) {
        *error = "texture size must be 1 to " + std::to_string(TEXTURE_MAX_SIDE) + " on each side";
        return false;
    }
    // The side limit keeps this at 16777216 pixels or fewer, so the byte count cannot overflow. A
    // 2 by 3 texture has 6 pixels and needs exactly 16 + 24 = 40 bytes.
    size_t count = static_cast<size_t>(width) * height;
    if (bytes.size() != HEADER_SIZE + count * 4) {
        *error = "texture holds " + std::to_string(bytes.size() - HEADER_SIZE) +
                 " pixel bytes, its size needs " + std::to_string(count * 4);
        return false;
    }
    texture->_width = width;
    texture->_height = height;
    texture->_pixels.resize(count);
    for (size_t i = 0; i < count; ++i) {
        texture->_pixels[i] = ReadU32(bytes, HEADER_SIZE + i * 4);
    }
    return true;
}

// Nothing is checked here: the pixel count must equal width times height, or parsing refuses the
// result.
std::string FormatTextureFile(const TextureFile& texture) {
    std::string bytes = "FDTX";
    AppendLe32(bytes, TEXTURE_FILE_VERSION);
    AppendLe32(bytes, texture._width);
    AppendLe32(bytes, texture._height);
    for (uint32_t pixel : texture._pixels) {
        AppendLe32(bytes, pixel);
    }
    return bytes;
}

} // namespace engine
