// PCX files as netpbm and ImageMagick write them, read back pixel for pixel against the pictures
// they were made from (tests/fixtures/media; how each was made is in make.sh there).
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/media/Pcx.h"
#include "tests/support/PpmPicture.h"

namespace media {

namespace {

const std::string Media = std::string(FERROLAN_FIXTURES) + "/media/";

std::vector<uint8_t> Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(PcxFormats, FilesOfCommonToolsReadPixelForPixel) {
    struct Case {
        const char* file;
        const char* source;
    };
    for (const Case& c : {Case{"pcx-1bit.pcx", "picture2.ppm"}, Case{"pcx-1bit-2planes.pcx", "picture4.ppm"},
                          Case{"pcx-2bit.pcx", "picture4.ppm"}, Case{"pcx-1bit-3planes.pcx", "picture.ppm"},
                          Case{"pcx-4bit.pcx", "picture.ppm"}, Case{"pcx-1bit-4planes.pcx", "picture16.ppm"},
                          Case{"pcx-4bit-16.pcx", "picture16.ppm"}, Case{"pcx-rgba.pcx", "picture.ppm"}}) {
        const PpmPicture want = ReadPpm(Media + c.source);
        ASSERT_EQ(want.pixels.size(), 13u * 7u) << c.source;
        const std::vector<uint8_t> bytes = Bytes(Media + c.file);
        Surface got;
        std::string error;
        ASSERT_TRUE(DecodePcx(bytes.data(), bytes.size(), &got, &error)) << c.file << ": " << error;
        ASSERT_EQ(got.Width(), want.width) << c.file;
        ASSERT_EQ(got.Height(), want.height) << c.file;
        for (int y = 0; y < want.height; ++y) {
            for (int x = 0; x < want.width; ++x) {
                ASSERT_EQ(got.Pixel(x, y), want.pixels[size_t(y * want.width + x)])
                    << c.file << " at (" << x << ", " << y << ")";
            }
        }
    }
}

// A header that claims a large picture over a few bytes of data is refused before anything is
// allocated for it, with a reason that names the format when the format is the trouble.
TEST(PcxFormats, ClaimsBeyondTheDataAndUnreadLayoutsAreRefused) {
    std::vector<uint8_t> bytes = Bytes(Media + "pcx-4bit.pcx");
    ASSERT_GT(bytes.size(), 128u);
    struct Case {
        const char* name;
        size_t at;
        uint8_t value;
        const char* reason;
    };
    for (const Case& c :
         {Case{"hugeClaim", 10, 0xFF, "ends early"}, Case{"threeBits", 3, 3, "3 bits in 1 planes"},
          Case{"twoBitsTwoPlanes", 65, 2, "4 bits in 2 planes"}}) {
        std::vector<uint8_t> patched = bytes;
        patched[c.at] = c.value;
        if (std::string(c.name) == "hugeClaim") {
            patched[11] = 0x1F; // 8192 rows
        }
        Surface got;
        std::string error;
        EXPECT_FALSE(DecodePcx(patched.data(), patched.size(), &got, &error)) << c.name;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.name << ": " << error;
    }
}

} // namespace

} // namespace media
