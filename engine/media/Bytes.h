// Little-endian numbers in byte buffers: the byte order of every binary file the game reads and
// writes. Reads take a pointer the caller has already checked has the bytes.
#pragma once

#include <cstdint>

namespace media {

inline uint16_t ReadLe16(const uint8_t* p) {
    return uint16_t(p[0] | (p[1] << 8));
}

inline uint32_t ReadLe32(const uint8_t* p) {
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

// Overwrites two bytes in place (a header filled in after the fact).
inline void StoreLe16(uint8_t* p, uint32_t value) {
    p[0] = uint8_t(value);
    p[1] = uint8_t(value >> 8);
}

// Appends to any byte container: std::vector<uint8_t> or std::string.
template <typename Bytes> void AppendLe16(Bytes& out, uint32_t value) {
    out.push_back(static_cast<typename Bytes::value_type>(uint8_t(value)));
    out.push_back(static_cast<typename Bytes::value_type>(uint8_t(value >> 8)));
}

template <typename Bytes> void AppendLe32(Bytes& out, uint32_t value) {
    AppendLe16(out, value & 0xFFFFu);
    AppendLe16(out, value >> 16);
}

} // namespace media
