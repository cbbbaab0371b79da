// The generator's picture writer: what it writes reads back exactly through the engine's reader,
// and a picture that did not change is not written again (so rebuilds leave files alone).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <unistd.h>

#include "assets/AssetWriter.h"
#include "engine/media/Pcx.h"

using media::DecodePcx;
using media::Surface;

namespace fs = std::filesystem;

namespace {

struct TempFolder {
    fs::path _path = fs::temp_directory_path() / ("asset_writer_" + std::to_string(::getpid()));
    TempFolder() { fs::create_directories(_path); }
    ~TempFolder() { fs::remove_all(_path); }
};

Surface ReadBack(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Surface picture;
    std::string error;
    EXPECT_TRUE(DecodePcx(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), &picture, &error))
        << error;
    return picture;
}

TEST(AssetWriterImage, ReadsBackExactlyWithKeysAndOddWidths) {
    TempFolder folder;
    AssetWriter writer(folder._path);
    // An odd width (PCX pads lines to even), long runs and the key colours next to near-keys.
    Surface picture(37, 5);
    const uint32_t colours[] = {0xFF00FF, 0xFE00FF, 0x030303, 0x7E757A, 0x0000FF, 0xC0C0C0, 0xFFFFFF};
    for (int32_t y = 0; y < 5; ++y) {
        for (int32_t x = 0; x < 37; ++x) {
            picture.SetPixel(x, y, x < 20 ? colours[y] : colours[(x + y) % 7]);
        }
    }
    writer.Image("HUD/Test.pcx", picture);
    ASSERT_FALSE(writer.Failed());
    Surface back = ReadBack(folder._path / "hud/test.pcx");
    ASSERT_EQ(back.Width(), 37);
    ASSERT_EQ(back.Height(), 5);
    for (int32_t y = 0; y < 5; ++y) {
        for (int32_t x = 0; x < 37; ++x) {
            ASSERT_EQ(back.Pixel(x, y), picture.Pixel(x, y)) << x << "," << y;
        }
    }
    ASSERT_EQ(writer.Images().size(), 1u);
    EXPECT_EQ(writer.Images()[0]._name, "HUD/Test.pcx");
}

TEST(AssetWriterImage, UnchangedPictureIsNotRewritten) {
    TempFolder folder;
    Surface picture(4, 4);
    picture.Fill(nullptr, 0x123456);
    AssetWriter first(folder._path);
    first.Image("a.pcx", picture);
    EXPECT_EQ(first.Written(), 1);
    AssetWriter second(folder._path);
    second.Image("a.pcx", picture);
    EXPECT_EQ(second.Written(), 0);
    picture.SetPixel(1, 1, 0x654321);
    second.Image("a.pcx", picture);
    EXPECT_EQ(second.Written(), 1);
}

} // namespace
