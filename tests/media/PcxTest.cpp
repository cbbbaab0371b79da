/*
 * Encodes small surfaces as PCX in memory and decodes them again, expecting equal pixels for both
 * the 24-bit and the paletted form. The last test damages encoded files one way at a time and
 * expects each to be refused with some error text.
 */
#include <gtest/gtest.h>

#include "engine/media/Pcx.h"

namespace media {

namespace {

// Alternates a fixed colour with one that depends on the position, so swapped axes or shifted
// lines show up as differing pixels. For example (2, 0) gets 18, 0, 0xC3 and (1, 0) gets 0xFF00FF.
Surface Checker(int32_t w, int32_t h) {
    Surface s(w, h);
    for (int32_t y = 0; y < h; ++y) {
        for (int32_t x = 0; x < w; ++x) {
            s.SetPixel(x, y, ((x + y) & 1) ? 0xFF00FF : PackPixel(uint8_t(x * 9), uint8_t(y * 5), 0xC3));
        }
    }
    return s;
}

bool Same(const Surface& a, const Surface& b) {
    if (a.Width() != b.Width() || a.Height() != b.Height()) {
        return false;
    }
    for (int32_t y = 0; y < a.Height(); ++y) {
        for (int32_t x = 0; x < a.Width(); ++x) {
            if (a.Pixel(x, y) != b.Pixel(x, y)) {
                return false;
            }
        }
    }
    return true;
}

TEST(PcxTest, TwentyFourBitRoundTripKeepsExactColours) {
    // Odd width: lines are padded to an even length; 0xC3 bytes need a run marker.
    const Surface in = Checker(7, 5);
    const std::vector<uint8_t> bytes = EncodePcx24(in);
    Surface out;
    std::string error;
    ASSERT_TRUE(DecodePcx(bytes.data(), bytes.size(), &out, &error)) << error;
    EXPECT_TRUE(Same(in, out));
}

TEST(PcxTest, PalettedRoundTrip) {
    Surface in(5, 3);
    const std::vector<uint32_t> palette = {0x000000, 0x030303, 0x7E757A, 0xFF00FF};
    for (int32_t x = 0; x < 5; ++x) {
        // The index runs 0, 1, 2, 3, 0 across the row, so every palette entry is used at least
        // once.
        in.SetPixel(x, 1, palette[size_t(x % 4)]);
    }
    const std::vector<uint8_t> bytes = EncodePcx8(in, palette);
    Surface out;
    // Passing no error string is allowed, and this call covers that.
    ASSERT_TRUE(DecodePcx(bytes.data(), bytes.size(), &out, nullptr));
    EXPECT_TRUE(Same(in, out));
}

TEST(PcxTest, DamagedFilesAreRefusedWithoutReadingPastTheEnd) {
    const std::vector<uint8_t> good = EncodePcx24(Checker(6, 6));
    struct Case {
        const char* _name;
        std::vector<uint8_t> _bytes;
    };
    std::vector<Case> cases;
    cases.push_back({"empty", {}});
    cases.push_back({"headerOnly", std::vector<uint8_t>(good.begin(), good.begin() + 128)});
    cases.push_back({"truncated", std::vector<uint8_t>(good.begin(), good.end() - 5)});
    auto patched = [&](size_t at, uint8_t value) {
        std::vector<uint8_t> b = good;
        b[at] = value;
        return b;
    };
    cases.push_back({"notPcx", patched(0, 0x0B)});
    cases.push_back({"fourBit", patched(3, 4)});
    cases.push_back({"twoPlanes", patched(65, 2)});
    cases.push_back({"badEncoding", patched(2, 7)});
    // Two bytes a line cannot hold the six pixels of a row.
    cases.push_back({"shortLines", patched(66, 2)});
    cases.push_back({"inverted", patched(8, 0)}); // xmax 0 with xmin 0 is 1 wide; make xmin larger
    cases.back()._bytes[4] = 9;
    std::vector<uint8_t> noPalette = EncodePcx8(Checker(4, 4), {0xFF00FF});
    // The palette is the last 768 bytes, 256 colours of 3 bytes, and its mark is the byte just
    // before them, hence 769 from the end.
    noPalette[noPalette.size() - 769] = 0;
    cases.push_back({"paletteMarkMissing", noPalette});
    // 188 bytes claiming 8192 x 8192: refused before the picture is allocated (this program
    // allows no allocation of 64 MB).
    std::vector<uint8_t> huge(good.begin(), good.begin() + 128);
    huge[8] = huge[10] = 0xFF; // xmax = ymax = 8191 (0x1FFF)
    huge[9] = huge[11] = 0x1F;
    huge[66] = 0x00; // 8192 bytes a line
    huge[67] = 0x20;
    // The 60 added bytes form 30 pairs, each a run of 63, so they unpack to 1890 bytes, while a
    // single row of three planes needs 24576.
    huge.resize(188, 0xFF);
    cases.push_back({"hugeClaim", huge});
    for (const Case& c : cases) {
        Surface out;
        std::string error;
        EXPECT_FALSE(DecodePcx(c._bytes.data(), c._bytes.size(), &out, &error)) << c._name;
        EXPECT_FALSE(error.empty()) << c._name;
    }
}

} // namespace

} // namespace media
