// Interface pictures: PCX, run-length encoded or stored. Read: 8 bits in one plane with the
// 256-colour palette at the end; 8 bits in three planes (24-bit) or four (the fourth, alpha, is
// ignored); 1 bit in one to four planes and 2 or 4 packed bits, with the header's 16 colours.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/media/Surface.h"

namespace media {

// Largest side accepted; a bigger picture is refused as damaged rather than allocated.
constexpr int32_t PCX_MAX_SIDE = 8192;

// Decodes the file's bytes into out. False, with a reason in *error, for anything it cannot read;
// short or damaged data never reads past the buffer.
bool DecodePcx(const uint8_t* data, size_t size, Surface* out, std::string* error);

// Encodes a surface as 24-bit run-length PCX (the asset generator and tests write pictures so).
std::vector<uint8_t> EncodePcx24(const Surface& surface);
// Encodes as 8-bit paletted PCX; every pixel must be one of the palette's (up to 256) colours.
std::vector<uint8_t> EncodePcx8(const Surface& surface, const std::vector<uint32_t>& palette);

} // namespace media
