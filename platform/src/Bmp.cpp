// A reader of Windows BMP files as drawing programs write them: the 12-byte OS/2 header and the
// 40-byte (and longer) Windows headers; 1, 4, 8, 16, 24 and 32 bits per pixel; uncompressed,
// run-length encoded (8 and 4 bits) and with bit-field masks (16 and 32 bits). The file is outside
// input: every size and offset is checked, and a refusal says why.
#include "platform/src/Gdi.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/media/Bytes.h"
#include "engine/media/RegularFile.h"

using media::ReadLe16;
using media::ReadLe32;
using media::ReadRegularFile;

namespace platform::detail {

namespace {

// Reads four bytes, least significant first, at any offset, aligned or not. It does no bounds
// check, so each caller must have compared the offset with the file size first.
uint32_t U32(const std::vector<uint8_t>& b, size_t at) {
    return ReadLe32(&b[at]);
}
uint16_t U16(const std::vector<uint8_t>& b, size_t at) {
    return ReadLe16(&b[at]);
}

// Limits each side separately. The product of two allowed sides can still be 268 million pixels,
// so ReadHeader checks MAX_PIXELS as well.
constexpr int MAX_SIDE = 16384;
// A run-length encoded file can claim a picture far larger than itself; no picture of the game
// comes near this many pixels (64 MB of memory).
constexpr int64_t MAX_PIXELS = int64_t(4096) * 4096;
constexpr uint32_t BI_RGB = 0, BI_RLE8 = 1, BI_RLE4 = 2, BI_BITFIELDS = 3;

// What ReadHeader leaves for the pixel readers. The height is made positive and the direction kept
// apart in topDown. It is 64 bits wide so that negating the lowest 32-bit value cannot overflow.
struct Header {
    int32_t width = 0;
    int64_t height = 0;
    bool topDown = false;
    uint16_t bits = 0;
    uint32_t compression = BI_RGB;
    // Red, green and blue in that order, filled only for 16 and 32 bits per pixel.
    uint32_t masks[3] = {0, 0, 0};
    // Colours as 0xRRGGBB, filled only for 1, 4 and 8 bits per pixel.
    std::vector<uint32_t> palette;
    uint32_t dataOffset = 0;
};

// Returns false whatever the reason, so a reader can report and leave in one statement. A null why
// drops the reason.
bool Refuse(std::string* why, const std::string& reason) {
    if (why) {
        *why = reason;
    }
    return false;
}

// The palette follows the header (and, for a 40-byte header with bit fields, the three masks).
bool ReadPalette(const std::vector<uint8_t>& b, size_t at, size_t entrySize, uint32_t used, Header& h,
                 std::string* why) {
    // A count of 0 means the full palette for the depth: 4 bits give 1 << 4 = 16 colours. The
    // limit of 256 below also keeps the size calculation small.
    size_t colours = used ? used : (size_t(1) << h.bits);
    if (colours > 256) {
        return Refuse(why, "its palette claims " + std::to_string(colours) + " colours");
    }
    if (at + colours * entrySize > b.size()) {
        return Refuse(why, "its palette is cut short");
    }
    for (size_t i = 0; i < colours; ++i) {
        const uint8_t* e = b.data() + at + i * entrySize;
        // Entries are stored blue, green, red. The fourth byte of a 4-byte entry is skipped.
        h.palette.push_back(uint32_t(e[2]) << 16 | uint32_t(e[1]) << 8 | e[0]);
    }
    return true;
}

// Fills h from the file's headers, or refuses. Once it returns true, both sides are positive and
// limited, depth and compression form a pair the readers handle, and dataOffset is not past the
// end of the file. ReadRows and ReadRuns rely on all of this without checking again.
bool ReadHeader(const std::vector<uint8_t>& b, Header& h, std::string* why) {
    // 26 bytes are the 14-byte file header and the shortest picture header of 12, so the core
    // fields below can be read at once.
    if (b.size() < 26 || b[0] != 'B' || b[1] != 'M') {
        return Refuse(why, "it is not a BMP file");
    }
    h.dataOffset = U32(b, 10);
    uint32_t headerSize = U32(b, 14);
    bool core = headerSize == 12;
    // A header of 40 bytes or more that fits in the file makes the reads up to offset 49 valid.
    if ((!core && headerSize < 40) || 14 + size_t(headerSize) > b.size()) {
        return Refuse(why, "its header of " + std::to_string(headerSize) + " bytes is not one BMP has");
    }
    int64_t rawHeight = 0;
    uint32_t used = 0;
    if (core) {
        // The 12-byte header has unsigned 16-bit sides, so such a picture is always stored bottom
        // row first.
        h.width = U16(b, 18);
        rawHeight = U16(b, 20);
        h.bits = U16(b, 24);
    } else {
        h.width = int32_t(U32(b, 18));
        rawHeight = int32_t(U32(b, 22));
        h.bits = U16(b, 28);
        h.compression = U32(b, 30);
        used = U32(b, 46);
    }
    // A negative height marks a picture stored top row first: -480 becomes a height of 480 with
    // topDown set.
    h.topDown = rawHeight < 0;
    h.height = h.topDown ? -rawHeight : rawHeight;
    if (h.width <= 0 || h.height <= 0 || h.width > MAX_SIDE || h.height > MAX_SIDE) {
        return Refuse(why, "its size " + std::to_string(h.width) + "x" + std::to_string(h.height) +
                               " is outside 1..16384");
    }
    // Multiplied in 64 bits. 8192x4096 passes the limit on sides but is refused here with 33554432
    // pixels.
    if (int64_t(h.width) * h.height > MAX_PIXELS) {
        return Refuse(why, "its size " + std::to_string(h.width) + "x" + std::to_string(h.height) +
                               " is more than 16777216 pixels");
    }
    bool paletted = h.bits == 1 || h.bits == 4 || h.bits == 8;
    if (!paletted && h.bits != 16 && h.bits != 24 && h.bits != 32) {
        return Refuse(why, std::to_string(h.bits) + " bits per pixel are not read");
    }
    // Run-length coding is tied to its own depth, and masks make sense only where a pixel is a
    // whole 16-bit or 32-bit value.
    bool known = h.compression == BI_RGB || (h.compression == BI_RLE8 && h.bits == 8) ||
                 (h.compression == BI_RLE4 && h.bits == 4) ||
                 (h.compression == BI_BITFIELDS && (h.bits == 16 || h.bits == 32));
    if (!known) {
        return Refuse(why, "compression " + std::to_string(h.compression) + " with " +
                               std::to_string(h.bits) + " bits per pixel is not read");
    }
    // ReadRuns counts rows from the bottom only and never looks at topDown.
    if ((h.compression == BI_RLE8 || h.compression == BI_RLE4) && h.topDown) {
        return Refuse(why, "a run-length encoded picture cannot be stored top row first");
    }
    size_t after = 14 + size_t(headerSize);
    if (h.compression == BI_BITFIELDS) {
        // Offset 54 is 14 + 40, so both choices are the same place for a 40-byte header, where the
        // masks come straight after it.
        size_t at = headerSize >= 52 ? 54 : after; // longer headers hold the masks themselves
        if (at + 12 > b.size()) {
            return Refuse(why, "its bit-field masks are cut short");
        }
        for (int i = 0; i < 3; ++i) {
            h.masks[i] = U32(b, at + 4 * size_t(i));
        }
        if (headerSize < 52) {
            after += 12;
        }
    } else if (h.bits == 16) {
        // Without masks in the file, 16-bit pixels hold five bits for each colour, with the top
        // bit unused.
        h.masks[0] = 0x7C00, h.masks[1] = 0x03E0, h.masks[2] = 0x001F;
    } else if (h.bits == 32) {
        h.masks[0] = 0xFF0000, h.masks[1] = 0xFF00, h.masks[2] = 0xFF;
    }
    // The 12-byte header goes with 3-byte palette entries, the longer ones with 4-byte entries.
    if (paletted && !ReadPalette(b, after, core ? 3 : 4, used, h, why)) {
        return false;
    }
    // ReadBmp subtracts this offset from the file size in unsigned arithmetic, which would wrap
    // round if the offset were larger.
    if (h.dataOffset > b.size()) {
        return Refuse(why, "its pixels start past the end of the file");
    }
    return true;
}

// One colour component under a mask, scaled to 0..255.
uint32_t Component(uint32_t value, uint32_t mask) {
    // An empty mask has no lowest set bit, so the search below would not end properly, and top
    // would be 0 in the division.
    if (mask == 0) {
        return 0;
    }
    int shift = 0;
    while (!(mask >> shift & 1)) {
        ++shift;
    }
    // The largest value the component can have. Under mask 0x7C00 the shift is 10 and top is 31,
    // so a stored 31 gives 255 and a stored 16 gives 16 * 255 / 31 = 131.
    uint32_t top = mask >> shift;
    return ((value & mask) >> shift) * 255 / top;
}

uint32_t Masked(uint32_t value, const Header& h) {
    return Component(value, h.masks[0]) << 16 | Component(value, h.masks[1]) << 8 |
           Component(value, h.masks[2]);
}

uint32_t PaletteColour(const Header& h, unsigned index) {
    // The palette may hold fewer colours than the depth can address, so an index past its end
    // gives black instead of reading outside it.
    return index < h.palette.size() ? h.palette[index] : 0;
}

// Uncompressed rows, each padded to whole 32-bit words; the caller checked they are all there.
void ReadRows(const std::vector<uint8_t>& b, const Header& h, Image& out) {
    // Three 24-bit pixels take 72 bits, which round up to 3 words or 12 bytes: 9 of colour and 3
    // of padding. ReadBmp uses the same formula for its size check, so the two must change
    // together.
    size_t stride = ((size_t(h.width) * h.bits + 31) / 32) * 4;
    for (int64_t row = 0; row < h.height; ++row) {
        const uint8_t* src = b.data() + h.dataOffset + stride * size_t(row);
        // Image rows run from the top. In a bottom-up picture of height 10, stored row 0 therefore
        // lands in image row 9.
        int64_t y = h.topDown ? row : h.height - 1 - row;
        uint32_t* dst = out.pixels.data() + size_t(y) * size_t(h.width);
        for (int x = 0; x < h.width; ++x) {
            switch (h.bits) {
            case 32:
                dst[x] = Masked(uint32_t(src[x * 4]) | uint32_t(src[x * 4 + 1]) << 8 |
                                    uint32_t(src[x * 4 + 2]) << 16 | uint32_t(src[x * 4 + 3]) << 24,
                                h);
                break;
            case 24:
                dst[x] = uint32_t(src[x * 3 + 2]) << 16 | uint32_t(src[x * 3 + 1]) << 8 | src[x * 3];
                break;
            case 16:
                dst[x] = Masked(uint32_t(src[x * 2]) | uint32_t(src[x * 2 + 1]) << 8, h);
                break;
            case 8:
                dst[x] = PaletteColour(h, src[x]);
                break;
            case 4:
                // The left pixel of each pair is in the high half of the byte.
                dst[x] = PaletteColour(h, (src[x / 2] >> (x % 2 ? 0 : 4)) & 0x0F);
                break;
            default:
                // One bit per pixel, with the leftmost pixel in the highest bit: x = 0 shifts by 7
                // and x = 7 by 0.
                dst[x] = PaletteColour(h, (src[x / 8] >> (7 - x % 8)) & 1);
                break;
            }
        }
    }
}

// Run-length encoded pixels (8 or 4 bits), bottom row first. Pixels the runs skip keep colour 0 of
// the palette; runs past the right edge are cut, data past the last row is ignored.
bool ReadRuns(const std::vector<uint8_t>& b, const Header& h, Image& out, std::string* why) {
    bool four = h.compression == BI_RLE4;
    int64_t x = 0, row = 0;
    // The one place where runs write pixels, so its bounds test covers both kinds of run. x moves
    // on even when the pixel is dropped, which keeps the position right for later moves.
    auto put = [&](unsigned index) {
        if (x < h.width && row < h.height) {
            out.pixels[size_t(h.height - 1 - row) * size_t(h.width) + size_t(x)] = PaletteColour(h, index);
        }
        ++x;
    };
    // Done before decoding, because moves and early line ends leave pixels that no run writes.
    std::fill(out.pixels.begin(), out.pixels.end(), PaletteColour(h, 0));
    size_t at = h.dataOffset;
    // Finishing the last row is enough to stop, even without an end marker. Each round takes at
    // least two bytes, so the loop also ends on hostile or endless-looking data.
    while (row < h.height) {
        if (at + 2 > b.size()) {
            return Refuse(why, "its run-length data ends before the picture does");
        }
        unsigned count = b[at], value = b[at + 1];
        at += 2;
        if (count > 0) {
            for (unsigned i = 0; i < count; ++i) {
                // A 4-bit run alternates the two halves of its byte: count 5 with value 0x12 draws
                // 1, 2, 1, 2, 1.
                put(four ? (i % 2 ? value & 0x0F : value >> 4) : value);
            }
        } else if (value == 0) {
            // A count of 0 makes the second byte a command: 0 ends the row, 1 ends the picture, 2
            // moves right and up, and 3 or more announces that many literal pixels.
            x = 0, ++row;
        } else if (value == 1) {
            break;
        } else if (value == 2) {
            if (at + 2 > b.size()) {
                return Refuse(why, "its run-length data ends inside a move");
            }
            x += b[at], row += b[at + 1];
            at += 2;
        } else {
            // Two 4-bit pixels share a byte, with an odd one rounded up: 5 pixels take 3 bytes,
            // and the padding below then skips one more.
            size_t bytes = four ? (value + 1) / 2 : value;
            if (at + bytes > b.size()) {
                return Refuse(why, "its run-length data ends inside a run");
            }
            for (unsigned i = 0; i < value; ++i) {
                put(four ? (i % 2 ? b[at + i / 2] & 0x0F : b[at + i / 2] >> 4) : b[at + i]);
            }
            at += bytes + (bytes & 1); // runs are padded to whole 16-bit words
        }
    }
    return true;
}

} // namespace

// Decodes into a local image and moves it to out at the very end, so a refused file leaves out as
// it was.
bool ReadBmp(const std::vector<uint8_t>& b, Image& out, std::string* why) {
    Header h;
    if (!ReadHeader(b, h, why)) {
        return false;
    }
    bool runs = h.compression == BI_RLE8 || h.compression == BI_RLE4;
    size_t stride = ((size_t(h.width) * h.bits + 31) / 32) * 4;
    // Tested before the image is allocated, and what lets ReadRows index the file without checks.
    // Run-length data has no fixed size, so ReadRuns checks it step by step.
    if (!runs && stride * size_t(h.height) > b.size() - h.dataOffset) {
        return Refuse(why, "its pixels are cut short");
    }
    Image image;
    image.width = h.width;
    image.height = int(h.height);
    image.pixels.assign(size_t(h.width) * size_t(h.height), 0);
    if (!runs) {
        ReadRows(b, h, image);
    } else if (!ReadRuns(b, h, image, why)) {
        return false;
    }
    out = std::move(image);
    return true;
}

bool ReadBmpFile(const std::string& path, Image& out, std::string* why) {
    std::vector<uint8_t> bytes;
    if (!ReadRegularFile(path, &bytes)) {
        return Refuse(why, "it cannot be opened");
    }
    return ReadBmp(bytes, out, why);
}

} // namespace platform::detail
