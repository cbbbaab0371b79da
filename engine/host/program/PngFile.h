// Screenshots: a surface written as an 8-bit RGB PNG file.
#pragma once

#include <string>

namespace media {
class Surface;
} // namespace media

namespace engine {

using media::Surface;

bool WritePng(const Surface& surface, const std::string& file, std::string* error);
// Reads a PNG file back into a surface (the alpha, if any, is dropped); false with a message.
bool ReadPng(const std::string& file, Surface* surface, std::string* error);

} // namespace engine
