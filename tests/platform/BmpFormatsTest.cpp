// BMP files as drawing tools write them, read back pixel for pixel against the picture they were
// made from (tests/fixtures/media/picture.ppm; how each file was made is in the README there).
#include "platform/src/Gdi.h"
#include "tests/support/PpmPicture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using platform::detail::Image;
using platform::detail::ReadBmp;
using platform::detail::ReadBmpFile;

const std::string Media = std::string(FERROLAN_FIXTURES) + "/media/";

void ExpectSamePicture(const Image& got, const PpmPicture& want, const std::string& name) {
    ASSERT_EQ(got.width, want.width) << name;
    ASSERT_EQ(got.height, want.height) << name;
    for (size_t i = 0; i < want.pixels.size(); ++i) {
        ASSERT_EQ(got.pixels[i], want.pixels[i])
            << name << " at (" << i % want.width << ", " << i / want.width << ")";
    }
}

TEST(BmpFormats, FilesOfCommonToolsReadPixelForPixel) {
    PpmPicture want = ReadPpm(Media + "picture.ppm");
    ASSERT_EQ(want.pixels.size(), 13u * 7u);
    for (const char* name : {"rle8.bmp", "rgb565.bmp", "rgb555.bmp", "os2.bmp", "os2-netpbm.bmp"}) {
        Image got;
        std::string why;
        ASSERT_TRUE(ReadBmpFile(Media + name, got, &why)) << name << ": " << why;
        ExpectSamePicture(got, want, name);
    }
}

// Little-endian writers for pictures made byte by byte where no tool is at hand.
void Put16(std::vector<uint8_t>& b, uint32_t v) {
    b.push_back(uint8_t(v));
    b.push_back(uint8_t(v >> 8));
}
void Put32(std::vector<uint8_t>& b, uint32_t v) {
    Put16(b, v & 0xFFFF);
    Put16(b, v >> 16);
}

// A Windows BMP with a 40-byte header; `palette` as 0xRRGGBB.
std::vector<uint8_t> Bmp(int width, int height, int bits, uint32_t compression,
                         const std::vector<uint32_t>& palette, const std::vector<uint8_t>& data) {
    std::vector<uint8_t> b = {'B', 'M'};
    uint32_t offset = 54 + uint32_t(palette.size()) * 4;
    Put32(b, offset + uint32_t(data.size()));
    Put32(b, 0);
    Put32(b, offset);
    Put32(b, 40);
    Put32(b, uint32_t(width));
    Put32(b, uint32_t(height));
    Put16(b, 1);
    Put16(b, uint32_t(bits));
    Put32(b, compression);
    Put32(b, uint32_t(data.size()));
    Put32(b, 2835);
    Put32(b, 2835);
    Put32(b, uint32_t(palette.size()));
    Put32(b, 0);
    for (uint32_t c : palette) {
        Put32(b, c);
    }
    b.insert(b.end(), data.begin(), data.end());
    return b;
}

const std::vector<uint32_t> Four = {0x000000, 0xFF0000, 0x00FF00, 0x0000FF};

TEST(BmpFormats, RunLengthEncodedFourBits) {
    // Bottom row: a run of 5 alternating 1,2 then an absolute run 3,0,1; then end of line; top row:
    // a move right by 2, a run of 3 of colour 3, end of picture (the rest stays colour 0).
    std::vector<uint8_t> data = {5, 0x12, 0, 3, 0x30, 0x10, 0, 0, 0, 2, 2, 0, 3, 0x33, 0, 1};
    Image got;
    std::string why;
    ASSERT_TRUE(ReadBmp(Bmp(8, 2, 4, 2, Four, data), got, &why)) << why;
    std::vector<uint32_t> top = {0, 0, 0x0000FF, 0x0000FF, 0x0000FF, 0, 0, 0};
    std::vector<uint32_t> bottom = {0xFF0000, 0x00FF00, 0xFF0000, 0x00FF00, 0xFF0000, 0x0000FF, 0, 0xFF0000};
    EXPECT_EQ(std::vector<uint32_t>(got.pixels.begin(), got.pixels.begin() + 8), top);
    EXPECT_EQ(std::vector<uint32_t>(got.pixels.begin() + 8, got.pixels.end()), bottom);
}

TEST(BmpFormats, PlainSixteenBitsAreFiveFiveFive) {
    // Two pixels a row, rows padded to four bytes: pure red and pure blue over white and black.
    std::vector<uint8_t> data = {0x00, 0x7C, 0x1F, 0x00, 0xFF, 0x7F, 0x00, 0x00};
    Image got;
    ASSERT_TRUE(ReadBmp(Bmp(2, 2, 16, 0, {}, data), got));
    EXPECT_EQ(got.pixels, (std::vector<uint32_t>{0xFFFFFF, 0x000000, 0xFF0000, 0x0000FF}));
}

TEST(BmpFormats, DamagedOrUnreadFilesAreRefusedWithTheReason) {
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        const char* reason;
    };
    std::vector<uint8_t> rle = Bmp(8, 2, 8, 1, Four, {8, 1, 0, 0});
    std::vector<Case> cases = {
        {"rleCutShort", rle, "ends before the picture does"},
        {"rleAbsoluteCutShort", Bmp(8, 2, 8, 1, Four, {0, 6, 1, 2}), "ends inside a run"},
        {"rleTopDown", Bmp(8, -2, 8, 1, Four, {0, 1}), "top row first"},
        {"rle8WithFourBits", Bmp(8, 2, 4, 1, Four, {0, 1}), "compression 1 with 4 bits"},
        {"jpegInside", Bmp(8, 2, 24, 4, {}, {0, 1}), "compression 4"},
        {"twoBits", Bmp(8, 2, 2, 0, Four, {0, 0, 0, 0, 0, 0, 0, 0}), "2 bits per pixel"},
        {"tooManyPixels", Bmp(16384, 16384, 8, 1, Four, {0, 1}), "more than 16777216 pixels"},
        {"rowsCutShort", Bmp(8, 2, 24, 0, {}, std::vector<uint8_t>(40, 0)), "cut short"},
    };
    for (const Case& c : cases) {
        Image got;
        std::string why;
        EXPECT_FALSE(ReadBmp(c.bytes, got, &why)) << c.name;
        EXPECT_NE(why.find(c.reason), std::string::npos) << c.name << ": " << why;
    }
}

} // namespace
