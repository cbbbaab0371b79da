/*
 * Turns a resource name into a file on disk by walking each archive's directories and comparing
 * names without case. Find normalises the name, tries the cache, then asks FindIn for each archive
 * in turn, so the first archive holding the file wins. The cache is keyed by the normalised name
 * and emptied whenever the archive list changes.
 */
#include "engine/core/Resources.h"

#include <cctype>
#include <fstream>
#include <sstream>
#include <system_error>

#include "engine/media/RegularFile.h"

namespace engine {

using media::ReadRegularFile;

namespace fs = std::filesystem;

void Resources::AddArchive(const fs::path& root) {
    _archives.push_back(root);
    _cache.clear();
}

void Resources::Clear() {
    _archives.clear();
    _cache.clear();
}

// Splits at either separator and adds each finished part through flush: "\Models//./Crate.LTB"
// becomes "models/crate.ltb". A ".." part makes the whole name "", even where it would stay inside
// the archive, as in "a/../b".
std::string Resources::Normalise(const std::string& name) {
    std::string result;
    std::string part;
    auto flush = [&]() -> bool {
        if (part == "..") {
            return false;
        }
        if (!part.empty() && part != ".") {
            if (!result.empty()) {
                result += '/';
            }
            result += part;
        }
        part.clear();
        return true;
    };
    for (char c : name) {
        if (c == '/' || c == '\\') {
            if (!flush()) {
                return "";
            }
        } else {
            // tolower is undefined for negative values, which a plain char may hold, hence the
            // cast to unsigned char first.
            part += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
    }
    // The last part has no separator after it, so it is flushed here.
    return flush() ? result : "";
}

std::optional<fs::path> Resources::FindIn(const fs::path& root, const std::string& normalised) const {
    fs::path current = root;
    size_t start = 0;
    while (start <= normalised.size()) {
        size_t end = normalised.find('/', start);
        if (end == std::string::npos) {
            end = normalised.size();
        }
        std::string part = normalised.substr(start, end - start);
        bool last = end == normalised.size();
        std::error_code error;
        std::optional<fs::path> match;
        // The error_code forms keep a missing or unreadable directory from throwing; the loop ends
        // and the part counts as not found.
        for (fs::directory_iterator it(current, error), stop; !error && it != stop; it.increment(error)) {
            std::string entry = it->path().filename().string();
            // The entry is lowered the same way as the wanted name. If two entries differ only in
            // case, the one the directory lists first is taken, and the walk does not come back to
            // try the other.
            if (Normalise(entry) == part) {
                match = it->path();
                break;
            }
        }
        if (!match) {
            return std::nullopt;
        }
        current = *match;
        if (last) {
            // A directory bearing the wanted name is no match, and Find goes on to the next
            // archive.
            return fs::is_regular_file(current, error) ? std::optional<fs::path>(current) : std::nullopt;
        }
        start = end + 1;
    }
    return std::nullopt;
}

std::optional<fs::path> Resources::Find(const std::string& name) const {
    std::string normalised = Normalise(name);
    if (normalised.empty()) {
        return std::nullopt;
    }
    if (auto cached = _cache.find(normalised); cached != _cache.end()) {
        return cached->second;
    }
    std::optional<fs::path> found;
    for (const fs::path& root : _archives) {
        found = FindIn(root, normalised);
        if (found) {
            break;
        }
    }
    if (found) {
        _cache.emplace(normalised, *found); // misses are not kept: files may appear later
    }
    return found;
}

bool Resources::Read(const std::string& name, std::string* contents) const {
    std::optional<fs::path> path = Find(name);
    if (!path) {
        return false;
    }
    return ReadRegularFile(path->string(), contents);
}

} // namespace engine
