// A reader of uncompressed BMP files. The file is outside input: every size and offset is checked.
#include "platform/src/Gdi.h"

#include "engine/media/Bytes.h"

#include <cstring>
#include <fstream>
#include <iterator>

namespace platform::detail {

namespace {

uint32_t U32(const std::vector<uint8_t>& b, size_t at) {
    return ReadLe32(&b[at]);
}
uint16_t U16(const std::vector<uint8_t>& b, size_t at) {
    return ReadLe16(&b[at]);
}

constexpr int MaxSide = 16384;

} // namespace

bool ReadBmp(const std::vector<uint8_t>& b, Image& out) {
    if (b.size() < 54 || b[0] != 'B' || b[1] != 'M') {
        return false;
    }
    uint32_t dataOffset = U32(b, 10);
    uint32_t headerSize = U32(b, 14);
    if (headerSize < 40 || 14 + size_t(headerSize) > b.size()) {
        return false;
    }
    int32_t width = int32_t(U32(b, 18));
    int32_t rawHeight = int32_t(U32(b, 22));
    uint16_t bits = U16(b, 28);
    uint32_t compression = U32(b, 30);
    uint32_t used = U32(b, 46);
    bool topDown = rawHeight < 0;
    int64_t height = topDown ? -int64_t(rawHeight) : rawHeight;
    if (width <= 0 || height <= 0 || width > MaxSide || height > MaxSide) {
        return false;
    }
    if (!(compression == 0 || (compression == 3 && bits == 32))) {
        return false;
    }
    if (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32) {
        return false;
    }
    std::vector<uint32_t> palette;
    if (bits <= 8) {
        size_t colours = used ? used : (size_t(1) << bits);
        if (colours > 256) {
            return false;
        }
        size_t at = 14 + size_t(headerSize);
        if (compression == 3) {
            at += 12;
        }
        if (at + colours * 4 > b.size()) {
            return false;
        }
        for (size_t i = 0; i < colours; ++i) {
            palette.push_back(uint32_t(b[at + i * 4 + 2]) << 16 | uint32_t(b[at + i * 4 + 1]) << 8 |
                              b[at + i * 4]);
        }
    }
    size_t stride = ((size_t(width) * bits + 31) / 32) * 4;
    if (dataOffset > b.size() || stride * size_t(height) > b.size() - dataOffset) {
        return false;
    }
    out.width = width;
    out.height = int(height);
    out.pixels.assign(size_t(width) * size_t(height), 0);
    for (int64_t row = 0; row < height; ++row) {
        const uint8_t* src = b.data() + dataOffset + stride * size_t(row);
        int64_t y = topDown ? row : height - 1 - row;
        uint32_t* dst = out.pixels.data() + size_t(y) * width;
        for (int x = 0; x < width; ++x) {
            uint32_t p = 0;
            if (bits == 24) {
                p = uint32_t(src[x * 3 + 2]) << 16 | uint32_t(src[x * 3 + 1]) << 8 | src[x * 3];
            } else if (bits == 32) {
                p = uint32_t(src[x * 4 + 2]) << 16 | uint32_t(src[x * 4 + 1]) << 8 | src[x * 4];
            } else {
                unsigned index = 0;
                if (bits == 8) {
                    index = src[x];
                } else if (bits == 4) {
                    index = (src[x / 2] >> (x % 2 ? 0 : 4)) & 0x0F;
                } else {
                    index = (src[x / 8] >> (7 - x % 8)) & 1;
                }
                p = index < palette.size() ? palette[index] : 0;
            }
            dst[x] = p;
        }
    }
    return true;
}

bool ReadBmpFile(const std::string& path, Image& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return false;
    }
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return ReadBmp(bytes, out);
}

} // namespace platform::detail
