// How the client side reaches the engine's resources and reports problems.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace media {

// Reads a resource's bytes by its name; false when there is no such resource.
using ResourceReader = std::function<bool(const std::string& name, std::vector<uint8_t>* bytes)>;
// Where a problem is reported (one console line each).
using ProblemSink = std::function<void(const std::string& line)>;

} // namespace media
