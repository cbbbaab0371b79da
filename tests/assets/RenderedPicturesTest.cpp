// The pictures rendered from the game's own models and worlds: the catalogue's item pictures and
// the level menu's pictures are there at their sizes, on a background the client never keys out,
// and actually show something.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/media/Pcx.h"

using media::DecodePcx;
using media::Surface;

namespace fs = std::filesystem;

namespace {

const fs::path ARCHIVE = fs::path(FERROLAN_GAME_FOLDER) / "Data" / "Data.rez";

// Every colour the client keys out of some picture.
constexpr uint32_t KEYS[] = {0xFF00FF, 0x030303, 0xFF0000, 0x7E757A, 0x0000FF};

bool Read(const std::string& name, Surface* picture) {
    std::ifstream in(ARCHIVE / name, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string error;
    const bool ok = DecodePcx(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), picture, &error);
    EXPECT_TRUE(ok) << name << ": " << error;
    return ok;
}

// The share of pixels that differ from the top-left one.
double DrawnShare(const Surface& picture) {
    const uint32_t background = picture.Pixel(0, 0);
    int drawn = 0;
    for (int y = 0; y < picture.Height(); ++y) {
        for (int x = 0; x < picture.Width(); ++x) {
            drawn += picture.Pixel(x, y) != background ? 1 : 0;
        }
    }
    return double(drawn) / double(picture.Width() * picture.Height());
}

std::vector<std::string> ItemPictures() {
    std::vector<std::string> names;
    auto add = [&](int first, int last) {
        for (int id = first; id <= last; ++id) {
            char name[32];
            std::snprintf(name, sizeof name, "hud/%04d.pcx", id);
            names.push_back(name);
        }
    };
    add(0, 7);       // engines
    add(50, 68);     // cars
    add(1000, 1007); // track pieces
    return names;
}

TEST(RenderedPictures, ItemPicturesShowTheirModelOnAPlainUnkeyedBackground) {
    const std::vector<std::string> names = ItemPictures();
    ASSERT_EQ(names.size(), 35u);
    uint32_t background = 0;
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        Surface picture;
        ASSERT_TRUE(Read(name, &picture));
        EXPECT_EQ(picture.Height(), 58);
        EXPECT_LE(picture.Width(), 86);
        EXPECT_GE(picture.Width(), 58);
        // The corners are the background, one colour for every item and none the client keys.
        const uint32_t corner = picture.Pixel(0, 0);
        if (name == names.front()) {
            background = corner;
        }
        EXPECT_EQ(corner, background);
        EXPECT_EQ(picture.Pixel(picture.Width() - 1, picture.Height() - 1), corner);
        for (uint32_t key : KEYS) {
            EXPECT_NE(corner, key);
        }
        // Even the shortest track piece covers a good part of its picture.
        EXPECT_GT(DrawnShare(picture), 0.05);
    }
}

// Pixels of the flags' red cloth.
int FlagPixels(const Surface& picture) {
    int red = 0;
    for (int y = 0; y < picture.Height(); ++y) {
        for (int x = 0; x < picture.Width(); ++x) {
            const uint32_t p = picture.Pixel(x, y);
            const int r = int(p >> 16 & 0xFF), g = int(p >> 8 & 0xFF), b = int(p & 0xFF);
            red += r > 90 && r > 2 * g && r > 2 * b ? 1 : 0;
        }
    }
    return red;
}

TEST(RenderedPictures, LevelPicturesShowEachLandscapeWithItsFlags) {
    for (int number = 0; number <= 12; ++number) {
        char name[32];
        std::snprintf(name, sizeof name, "hud/mission_%02d.pcx", number);
        SCOPED_TRACE(name);
        Surface picture;
        ASSERT_TRUE(Read(name, &picture));
        EXPECT_EQ(picture.Width(), 270);
        EXPECT_EQ(picture.Height(), 216);
        // Ground fills the lower part, sky shows above the far hills.
        const uint32_t low = picture.Pixel(135, 200), high = picture.Pixel(135, 0);
        EXPECT_GT(int(low >> 8 & 0xFF), int(low >> 16 & 0xFF) + 20) << "green ground at the bottom";
        EXPECT_NE(low, high);
        EXPECT_GT(DrawnShare(picture), 0.3);
        // The tutorial has no flags; every mission's stand on its board.
        if (number == 0) {
            EXPECT_EQ(FlagPixels(picture), 0);
        } else {
            EXPECT_GE(FlagPixels(picture), 2 * (number / 2 + 2)) << "a few pixels for each flag";
        }
    }
}

} // namespace
