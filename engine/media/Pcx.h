// Interface pictures: PCX, either 8-bit paletted (with the 256-colour palette at the end) or
// 24-bit in three planes, run-length encoded or stored.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/media/Surface.h"

// Largest side accepted; a bigger picture is refused as damaged rather than allocated.
constexpr int32_t PCX_MAX_SIDE = 8192;

// Decodes the file's bytes into out. False, with a reason in *error, for anything it cannot read;
// short or damaged data never reads past the buffer.
bool DecodePcx(const uint8_t* data, size_t size, Surface* out, std::string* error);

// Encodes a surface as 24-bit run-length PCX (the asset generator and tests write pictures so).
std::vector<uint8_t> EncodePcx24(const Surface& surface);
// Encodes as 8-bit paletted PCX; every pixel must be one of the palette's (up to 256) colours.
std::vector<uint8_t> EncodePcx8(const Surface& surface, const std::vector<uint32_t>& palette);
