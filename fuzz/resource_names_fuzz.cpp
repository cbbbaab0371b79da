// Any bytes as a resource name, as scripts and messages give them: the name normalises to the
// same name again, a name with a ".." part is never found, and whatever is found lies inside the
// archive.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "engine/core/Resources.h"

using engine::Resources;

namespace fs = std::filesystem;

namespace {

const fs::path ROOT = fs::temp_directory_path() / ("resource_names_fuzz_" + std::to_string(getpid()));

Resources MakeArchive() {
    fs::create_directories(ROOT / "archive" / "Models" / "Sub");
    std::ofstream(ROOT / "archive" / "Models" / "Box.ltb") << "x";
    std::ofstream(ROOT / "archive" / "Models" / "Sub" / "a.txt") << "x";
    std::ofstream(ROOT / "outside.txt") << "x";
    Resources resources;
    resources.AddArchive(ROOT / "archive");
    return resources;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const Resources resources = MakeArchive();
    const std::string name(reinterpret_cast<const char*>(data), size);
    const std::string normalised = Resources::Normalise(name);
    if (Resources::Normalise(normalised) != normalised) {
        std::abort();
    }
    const std::optional<fs::path> found = resources.Find(name);
    if (found) {
        const std::string inside = (ROOT / "archive").string() + "/";
        if (normalised.empty() || found->string().compare(0, inside.size(), inside) != 0 ||
            ("/" + normalised + "/").find("/../") != std::string::npos) {
            std::abort();
        }
    }
    return 0;
}
