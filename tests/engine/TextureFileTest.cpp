/*
 * Checks that a texture turned into file bytes parses back to the same size and pixels, and that
 * damaged bytes are refused with a message that tells which check failed. The refusal cases are
 * built from one valid 1 x 1 file, so that a row can disturb a single part of it.
 */
#include "engine/core/TextureFile.h"

#include <gtest/gtest.h>

namespace engine {

namespace {

TEST(TextureFile, FormatReadsBackTheSamePixels) {
    TextureFile texture;
    texture._width = 2;
    texture._height = 3;
    texture._pixels = {0x11223344, 0x55667788, 0x99AABBCC, 0xDDEEFF00, 0x01020304, 0xFFFFFFFF};
    std::string bytes = FormatTextureFile(texture);
    // A 16-byte header is followed by 2 x 3 pixels of 4 bytes each, which makes 24.
    EXPECT_EQ(bytes.size(), 16u + 24u);
    EXPECT_EQ(bytes.substr(16, 4), std::string("\x44\x33\x22\x11", 4)) << "pixels are R, G, B, A bytes";
    TextureFile back;
    std::string error;
    ASSERT_TRUE(ParseTextureFile(bytes, &back, &error)) << error;
    EXPECT_EQ(back._width, 2u);
    EXPECT_EQ(back._height, 3u);
    EXPECT_EQ(back._pixels, texture._pixels);
}

TEST(TextureFile, MalformedInputIsRefused) {
    TextureFile one;
    one._width = 1;
    one._height = 1;
    one._pixels = {0};
    std::string good = FormatTextureFile(one);
    // Overwrites four bytes of a fresh copy with the value, low byte first, so 2 becomes 02 00 00
    // 00 and the good file stays intact for the next row.
    auto withU32 = [&](size_t at, uint32_t value) {
        std::string bytes = good;
        for (int i = 0; i < 4; ++i) {
            bytes[at + i] = static_cast<char>(value >> (8 * i));
        }
        return bytes;
    };
    struct Case {
        std::string _bytes;
        const char* _message;
    };
    const Case cases[] = {
        {"", "not a texture file"},
        {"XDTX" + good.substr(4), "not a texture file"},
        {withU32(4, 2), "unsupported texture version 2"},
        {withU32(8, 0), "texture size"},
        {withU32(12, 5000), "texture size"},
        {withU32(8, 0x10000000u), "texture size"},
        {good.substr(0, good.size() - 1), "pixel bytes"},
        {good + "x", "pixel bytes"},
        {withU32(8, 4096), "pixel bytes"},
    };
    // A size field of 4096 passes the size check and fails only because the file holds one pixel,
    // while 5000 is already refused as a size.
    for (const Case& c : cases) {
        SCOPED_TRACE(c._message);
        TextureFile texture;
        std::string error;
        EXPECT_FALSE(ParseTextureFile(c._bytes, &texture, &error));
        EXPECT_NE(error.find(c._message), std::string::npos) << error;
    }
}

} // namespace

} // namespace engine
