// Values kept under opaque 32-bit handles: 0 is never a handle and no handle is handed out twice,
// so a stale handle simply finds nothing.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <utility>

namespace engine {

template <typename T> class HandleTable {
public:
    uint32_t Add(T value) {
        const uint32_t handle = ++_last;
        _values.emplace(handle, std::move(value));
        return handle;
    }
    // Adds under a handle chosen by the caller (it must be unused and not 0).
    void AddAt(uint32_t handle, T value) { _values.emplace(handle, std::move(value)); }
    T* Find(uint32_t handle) {
        auto found = _values.find(handle);
        return found == _values.end() ? nullptr : &found->second;
    }
    const T* Find(uint32_t handle) const {
        auto found = _values.find(handle);
        return found == _values.end() ? nullptr : &found->second;
    }
    bool Remove(uint32_t handle) { return _values.erase(handle) != 0; }
    size_t Size() const { return _values.size(); }
    uint32_t Reserve() { return ++_last; }

private:
    std::unordered_map<uint32_t, T> _values;
    uint32_t _last = 0;
};

} // namespace engine
