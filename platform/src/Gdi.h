// Bitmaps, brushes and device contexts of the painting functions.
#pragma once

#include "platform/win32.h"

#include <cstdint>
#include <string>
#include <vector>

namespace platform::detail {

struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels; // 0x00RRGGBB, top row first
};

// Reads a BMP file (OS/2 or Windows header; 1, 4, 8, 16, 24 or 32 bits; uncompressed, RLE8, RLE4
// or bit fields). False for anything else or damage, with the reason in `why` when given.
bool ReadBmp(const std::vector<uint8_t>& bytes, Image& out, std::string* why = nullptr);
bool ReadBmpFile(const std::string& path, Image& out, std::string* why = nullptr);

HBITMAP AddBitmap(Image image);
const Image* FindBitmap(HGDIOBJ handle);

inline uint32_t FromColorRef(COLORREF c) {
    return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}
inline COLORREF ToColorRef(uint32_t p) {
    return ((p >> 16) & 0xFF) | (p & 0xFF00) | ((p & 0xFF) << 16);
}

} // namespace platform::detail
