// Textures (".dtx"): the engine's own binary format, documented in docs/texture-format.md.
// Little-endian: "FDTX", u32 version 1, u32 width, u32 height, then width * height RGBA pixels
// of four bytes each, row by row from the top.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

struct TextureFile {
    uint32_t _width = 0;
    uint32_t _height = 0;
    std::vector<uint32_t> _pixels; // 0xAABBGGRR: the bytes R, G, B, A in file order
};

constexpr uint32_t TEXTURE_FILE_VERSION = 1;
constexpr uint32_t TEXTURE_MAX_SIDE = 4096;

bool ParseTextureFile(const std::string& bytes, TextureFile* texture, std::string* error);
std::string FormatTextureFile(const TextureFile& texture);

} // namespace engine
