// Resource lookup over the archives the host was given ("-rez"). An archive is a directory tree.
// Names are matched with "/" and "\" alike, repeated and leading separators ignored, "." parts
// skipped and letters compared without case. A name with a ".." part is never found, so no name
// reaches outside its archive. Archives are searched in the order they were added.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class Resources {
public:
    void AddArchive(const std::filesystem::path& root);
    void Clear();
    const std::vector<std::filesystem::path>& Archives() const { return _archives; }

    // The file the name stands for, or nothing.
    std::optional<std::filesystem::path> Find(const std::string& name) const;
    // Reads the whole file; false when it is missing or unreadable.
    bool Read(const std::string& name, std::string* contents) const;

    // The name's parts in lower case joined by "/", or "" when the name is unusable.
    static std::string Normalise(const std::string& name);

private:
    std::optional<std::filesystem::path> FindIn(const std::filesystem::path& root,
                                                const std::string& normalised) const;

    std::vector<std::filesystem::path> _archives;
    mutable std::unordered_map<std::string, std::filesystem::path> _cache;
};

} // namespace engine
