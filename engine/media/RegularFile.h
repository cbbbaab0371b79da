// Reading the files a user names (settings, scripts, worlds, models, pictures, sounds). Only a
// regular file is read: a FIFO or device in its place would block the program in the open, and
// a folder reads as nothing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace media {

// The whole file; false (and nothing read) when it is missing, not a regular file or unreadable.
bool ReadRegularFile(const std::string& path, std::string* bytes);
bool ReadRegularFile(const std::string& path, std::vector<uint8_t>* bytes);

} // namespace media
