/*
 * Converts between PCX files and surfaces. DecodePcx checks the header fields and the claimed size
 * first, then expands one scanline at a time, with all its planes, and turns it into pixels either
 * through a palette or straight from colour planes. The two encoders share a header builder and a
 * run-length coder and differ in how they fill a line: three colour planes, or one plane of
 * palette indices followed by the palette.
 */
#include "engine/media/Pcx.h"

#include <algorithm>
#include <string>

#include "engine/media/Bytes.h"

namespace media {

namespace {

constexpr size_t HEADER_SIZE = 128;
// 256 colours of three bytes each.
constexpr size_t PALETTE_SIZE = 768;
// This byte stands just before the palette at the end of a file with 8-bit indices.
constexpr uint8_t PALETTE_MARK = 0x0C;

// Expands one scanline of every plane into line; false when the data ends first.
bool DecodeLine(const uint8_t* data, size_t size, size_t* pos, bool rle, std::vector<uint8_t>& line) {
    size_t filled = 0;
    while (filled < line.size()) {
        if (*pos >= size) {
            return false;
        }
        uint8_t value = data[(*pos)++];
        size_t count = 1;
        // A byte with both top bits set holds a run length in its low six: 0xC5 0x20 gives five
        // bytes of 0x20. Length 0 adds nothing, but the position still moves on, so the loop ends.
        if (rle && (value & 0xC0) == 0xC0) {
            count = value & 0x3F;
            if (*pos >= size) {
                return false;
            }
            value = data[(*pos)++];
        }
        // A run may not spill into the next scanline's bytes.
        count = std::min(count, line.size() - filled);
        std::fill_n(line.begin() + long(filled), count, value);
        filled += count;
    }
    return true;
}

std::vector<uint8_t> Header(const Surface& surface, uint8_t planes) {
    std::vector<uint8_t> out(HEADER_SIZE, 0);
    out[0] = 0x0A;
    out[1] = 5;
    out[2] = 1;
    out[3] = 8;
    // The header stores the last column and row, not the size: a width of 640 is written as 639.
    // The first column and row stay 0.
    StoreLe16(&out[8], uint32_t(surface.Width() - 1));
    StoreLe16(&out[10], uint32_t(surface.Height() - 1));
    StoreLe16(&out[12], 72);
    StoreLe16(&out[14], 72);
    out[65] = planes;
    // Lines are padded to an even number of bytes: width 5 gives 6. The encoders must size their
    // lines by the same rule.
    StoreLe16(&out[66], uint32_t(surface.Width() + (surface.Width() & 1)));
    out[68] = 1;
    return out;
}

// Codes one scanline, all planes together. A run stops at 63, the most six bits can hold: 70 bytes
// of 0x20 become 0xFF 0x20 0xC7 0x20.
void EncodeRun(std::vector<uint8_t>& out, const std::vector<uint8_t>& line) {
    size_t i = 0;
    while (i < line.size()) {
        size_t run = 1;
        while (i + run < line.size() && run < 63 && line[i + run] == line[i]) {
            ++run;
        }
        // A lone byte with both top bits set would be read as a run length, so it gets a run of 1:
        // 0xC8 is written as 0xC1 0xC8.
        if (run > 1 || (line[i] & 0xC0) == 0xC0) {
            out.push_back(uint8_t(0xC0 | run));
        }
        out.push_back(line[i]);
        i += run;
    }
}

constexpr size_t HEADER_PALETTE = 16; // the 16-colour palette inside the header

struct PcxLayout {
    int32_t width = 0;
    int32_t height = 0;
    uint8_t bits = 0;
    uint8_t planes = 0;
    uint16_t bytesPerLine = 0;
    bool rle = false;
};

// IndexAt depends on these limits: with fewer than 8 bits they keep an index at 15 or below,
// inside the header's 16 colours.
bool Readable(const PcxLayout& l) {
    if (l.bits == 8) {
        return l.planes == 1 || l.planes == 3 || l.planes == 4;
    }
    if (l.bits == 1) {
        return l.planes >= 1 && l.planes <= 4;
    }
    return (l.bits == 2 || l.bits == 4) && l.planes == 1;
}

// The palette index of pixel x, from one bit in each plane or from packed bits in the one plane.
unsigned IndexAt(const PcxLayout& l, const std::vector<uint8_t>& line, int32_t x) {
    if (l.bits == 8) {
        return line[size_t(x)];
    }
    if (l.bits == 1) {
        unsigned index = 0;
        for (unsigned p = 0; p < l.planes; ++p) {
            // The leftmost pixel is the highest bit. Pixel 10 is in byte 1, shifted right by 5,
            // and plane p supplies bit p of the index.
            index |= unsigned(line[p * l.bytesPerLine + size_t(x) / 8] >> (7 - x % 8) & 1) << p;
        }
        return index;
    }
    // With 4 bits, pixel 3 starts at bit 12: byte 1, shift 0, so the low half of that byte.
    size_t bit = size_t(x) * l.bits;
    return unsigned(line[bit / 8] >> (8 - l.bits - bit % 8)) & ((1u << l.bits) - 1);
}

} // namespace

// The surface is replaced only when the whole picture has been decoded; a failure leaves it as it
// was. The error pointer may be null.
bool DecodePcx(const uint8_t* data, size_t size, Surface* out, std::string* error) {
    auto fail = [error](const std::string& why) {
        if (error) {
            *error = why;
        }
        return false;
    };
    if (!data || size < HEADER_SIZE || data[0] != 0x0A) {
        return fail("not a PCX file");
    }
    PcxLayout l;
    l.rle = data[2] == 1;
    l.bits = data[3];
    // Both edges belong to the picture, hence the 1: columns 0 to 639 make 640. Swapped edges give
    // zero or less and fail the size check below.
    l.width = int32_t(ReadLe16(data + 8)) - int32_t(ReadLe16(data + 4)) + 1;
    l.height = int32_t(ReadLe16(data + 10)) - int32_t(ReadLe16(data + 6)) + 1;
    l.planes = data[65];
    l.bytesPerLine = ReadLe16(data + 66);
    if (data[2] > 1) {
        return fail("unknown PCX encoding " + std::to_string(data[2]));
    }
    if (l.width <= 0 || l.height <= 0 || l.width > PCX_MAX_SIDE || l.height > PCX_MAX_SIDE) {
        return fail("bad PCX size " + std::to_string(l.width) + "x" + std::to_string(l.height));
    }
    if (!Readable(l)) {
        return fail("PCX of " + std::to_string(l.bits) + " bits in " + std::to_string(l.planes) +
                    " planes is not read (1 bit in 1-4 planes, 2 or 4 bits, 8 bits in 1, 3 or 4 planes are)");
    }
    // Makes sure one plane's line holds the full width, since the pixel lookups below do no bounds
    // checks of their own. Ten pixels of 1 bit need 2 bytes.
    if (size_t(l.bytesPerLine) * 8 < size_t(l.width) * l.bits) {
        return fail("bad PCX line length");
    }
    const uint8_t* palette = nullptr;
    size_t end = size;
    if (l.bits == 8 && l.planes == 1) {
        if (size < HEADER_SIZE + PALETTE_SIZE + 1 || data[size - PALETTE_SIZE - 1] != PALETTE_MARK) {
            return fail("PCX palette missing");
        }
        palette = data + size - PALETTE_SIZE;
        // Pixel data stops before the mark, so a short picture cannot take palette bytes for
        // pixels.
        end = size - PALETTE_SIZE - 1;
    } else if (l.bits < 8) {
        palette = data + HEADER_PALETTE;
    }
    // A run of two bytes makes at most 63: a file claiming more lines than its data can hold is
    // refused before anything is allocated.
    const size_t lineBytes = size_t(l.bytesPerLine) * l.planes;
    const size_t claimed = lineBytes * size_t(l.height);
    // 63 bytes from 2 is 31.5 per byte, rounded up to 32 so that no valid file is refused.
    if (claimed > (end - HEADER_SIZE) * (l.rle ? 32 : 1)) {
        return fail("PCX data ends early");
    }
    Surface picture(l.width, l.height);
    std::vector<uint8_t> line(lineBytes);
    size_t pos = HEADER_SIZE;
    for (int32_t y = 0; y < l.height; ++y) {
        if (!DecodeLine(data, end, &pos, l.rle, line)) {
            return fail("PCX data ends early");
        }
        uint32_t* row = picture.Row(y);
        for (int32_t x = 0; x < l.width; ++x) {
            if (palette) {
                const uint8_t* rgb = palette + 3 * IndexAt(l, line, x);
                row[x] = PackPixel(rgb[0], rgb[1], rgb[2]);
            } else { // 8 bits in three or four planes: red, green, blue (and an unused alpha)
                row[x] = PackPixel(line[size_t(x)], line[size_t(l.bytesPerLine) + size_t(x)],
                                   line[2 * size_t(l.bytesPerLine) + size_t(x)]);
            }
        }
    }
    *out = std::move(picture);
    return true;
}

// Each scanline is written as all its reds, then greens, then blues. For an odd width the padding
// byte of each plane stays 0.
std::vector<uint8_t> EncodePcx24(const Surface& surface) {
    std::vector<uint8_t> out = Header(surface, 3);
    const size_t stride = size_t(surface.Width() + (surface.Width() & 1));
    std::vector<uint8_t> line(stride * 3, 0);
    for (int32_t y = 0; y < surface.Height(); ++y) {
        const uint32_t* row = surface.Row(y);
        for (int32_t x = 0; x < surface.Width(); ++x) {
            line[size_t(x)] = uint8_t(row[x] >> 16);
            line[stride + size_t(x)] = uint8_t(row[x] >> 8);
            line[2 * stride + size_t(x)] = uint8_t(row[x]);
        }
        EncodeRun(out, line);
    }
    return out;
}

// The palette should have at most 256 entries, as an index is stored in one byte. Entries are
// compared with the pixel's masked colour, so they must have no bits set outside that mask. A
// colour not in the palette becomes index 0.
std::vector<uint8_t> EncodePcx8(const Surface& surface, const std::vector<uint32_t>& palette) {
    std::vector<uint8_t> out = Header(surface, 1);
    std::vector<uint8_t> line(size_t(surface.Width() + (surface.Width() & 1)), 0);
    for (int32_t y = 0; y < surface.Height(); ++y) {
        const uint32_t* row = surface.Row(y);
        for (int32_t x = 0; x < surface.Width(); ++x) {
            auto found = std::find(palette.begin(), palette.end(), row[x] & PIXEL_RGB_MASK);
            line[size_t(x)] = found == palette.end() ? 0 : uint8_t(found - palette.begin());
        }
        EncodeRun(out, line);
    }
    out.push_back(PALETTE_MARK);
    // Missing entries are filled with black: the decoder finds the palette by counting 768 bytes
    // back from the end, so its length must not vary.
    for (size_t i = 0; i < 256; ++i) {
        const uint32_t colour = i < palette.size() ? palette[i] : 0;
        out.push_back(uint8_t(colour >> 16));
        out.push_back(uint8_t(colour >> 8));
        out.push_back(uint8_t(colour));
    }
    return out;
}

} // namespace media
