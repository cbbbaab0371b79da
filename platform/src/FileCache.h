// Text files parsed once and parsed again only when they change on disk (size or time), so that
// reading a setting before every window message stays cheap.
#pragma once

#include <sys/stat.h>

#include <map>
#include <string>
#include <utility>

namespace platform::detail {

template <typename Parsed> class FileCache {
public:
    // The parsed file, or null when it cannot be read.
    template <typename Parse> const Parsed* Get(const std::string& path, Parse parse) {
        struct stat st {};
        if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
            _entries.erase(path);
            return nullptr;
        }
        Stamp stamp{st.st_size, st.st_mtim.tv_sec, st.st_mtim.tv_nsec, st.st_ino};
        auto it = _entries.find(path);
        if (it != _entries.end() && it->second.first == stamp) {
            return &it->second.second;
        }
        Parsed parsed;
        if (!parse(path, parsed)) {
            _entries.erase(path);
            return nullptr;
        }
        auto& slot = _entries[path];
        slot = {stamp, std::move(parsed)};
        return &slot.second;
    }
    void Forget(const std::string& path) { _entries.erase(path); }
    void Clear() { _entries.clear(); }

private:
    struct Stamp {
        long long size;
        long long seconds;
        long long nanoseconds;
        unsigned long long inode;
        bool operator==(const Stamp&) const = default;
    };
    std::map<std::string, std::pair<Stamp, Parsed>> _entries;
};

} // namespace platform::detail
