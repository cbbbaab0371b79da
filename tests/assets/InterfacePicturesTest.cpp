// Every interface picture the client names, read from the built game folder through the engine's
// own resource lookup and PCX reader, by the very names the client uses: present, of the size the
// screens' layouts need, keyed where the screen sets a key and solid where a pixel must show.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Resources.h"
#include "engine/media/Pcx.h"

using media::DecodePcx;
using media::PIXEL_RGB_MASK;
using media::Surface;

using engine::Resources;

namespace {

constexpr uint32_t MAGENTA = 0xFF00FF;
constexpr uint32_t NO_KEY = 0xFFFFFFFF;
constexpr int32_t MID = INT32_MIN; // a coordinate at the picture's middle

struct Spot {
    int32_t x, y;
};

struct Expected {
    const char* _name;
    int32_t _width, _height;       // exact; 0 = not fixed
    int32_t _maxWidth, _maxHeight; // bounds when not fixed
    int32_t _minWidth, _minHeight;
    uint32_t _key; // the key the screen sets, or NO_KEY
    // Pixels that must be the key and pixels that must show (negative: from the right or bottom).
    std::vector<Spot> _keyed;
    std::vector<Spot> _showing;
};

const std::vector<Expected>& Pictures() {
    static const std::vector<Expected> pictures = {
        {"hud/logo_publisher.pcx", 640, 480, 0, 0, 0, 0, NO_KEY, {}, {}},
        {"hud/logo_vantorel.pcx", 640, 480, 0, 0, 0, 0, NO_KEY, {}, {}},
        {"hud/logo_engine.pcx", 640, 480, 0, 0, 0, 0, NO_KEY, {}, {}},
        {"hud/mainmenu.pcx", 640, 480, 0, 0, 0, 0, NO_KEY, {}, {}},
        {"hud/levelmenu.pcx", 640, 480, 0, 0, 0, 0, NO_KEY, {}, {}},
        {"/hud/complete.pcx", 0, 0, 270, 216, 100, 50, MAGENTA, {{0, 0}, {-1, -1}}, {{180, 160}}},
        // Previous and next at (97, 412) and (167, 412) must not overlap.
        {"/hud/missionback.pcx", 0, 0, 70, 68, 30, 20, 0x030303, {{0, 0}}, {{MID, MID}}},
        {"/hud/missionnext.pcx", 0, 0, 70, 68, 30, 20, 0x030303, {{0, 0}}, {{MID, MID}}},
        {"/hud/start.pcx", 0, 0, 269, 88, 60, 24, 0xFF0000, {{0, 0}}, {{MID, MID}}},
        {"/hud/back.pcx", 0, 0, 80, 60, 30, 20, 0x7E757A, {{0, 0}, {-1, -1}}, {{MID, MID}}},
        {"/hud/load.pcx", 0, 0, 122, 40, 40, 16, NO_KEY, {}, {}},
        // The panel holds the list (23, 53) 101 x 223 and the description box (155, 148) 208 x 127.
        {"hud/encyc_background.pcx",
         0,
         0,
         640,
         480,
         363,
         276,
         MAGENTA,
         {{0, 0}, {-1, 0}},
         {{66, 80}, {259, 211}}},
        {"hud/slide.pcx", 15, 51, 0, 0, 0, 0, NO_KEY, {}, {}},
        {"/hud/slide.pcx", 15, 51, 0, 0, 0, 0, NO_KEY, {}, {}},
        // Tabs at most 30 high and 87 wide, so 25 + 3T stays within the bottom-edge scroll limit.
        {"/hud/tabtrack.pcx", 0, 0, 87, 30, 60, 20, MAGENTA, {{0, 0}}, {{MID, MID}}},
        {"/hud/tabtrain.pcx", 0, 0, 87, 30, 60, 20, MAGENTA, {{0, 0}}, {{MID, MID}}},
        {"/hud/tabcars.pcx", 0, 0, 87, 30, 60, 20, MAGENTA, {{0, 0}}, {{MID, MID}}},
        {"hud/tabtut.pcx", 0, 0, 87, 30, 60, 20, MAGENTA, {{0, 0}}, {{MID, MID}}},
        // The item picture goes at (35, 42) of the frame, up to 86 x 58.
        {"hud/si.pcx", 0, 0, 149, 200, 121, 100, MAGENTA, {{0, 0}}, {{78, 71}}},
        {"hud/blank.pcx", 0, 0, 86, 58, 20, 20, NO_KEY, {}, {}},
        {"hud/steamicon.pcx", 0, 0, 80, 80, 16, 16, NO_KEY, {}, {}},
        {"hud/db_bg.pcx", 0, 0, 320, 200, 264, 143, NO_KEY, {}, {}},
        {"hud/db_ok.pcx", 0, 0, 190, 35, 40, 20, MAGENTA, {{0, 0}}, {{MID, MID}}},
        {"hud/credits.pcx", 640, 480, 0, 0, 0, 0, NO_KEY, {}, {}},
        // The run-time menu: its description area and its quit label show, above them the game.
        {"/hud/quit.pcx", 640, 480, 0, 0, 0, 0, MAGENTA, {{320, 40}}, {{320, 305}, {154, 452}}},
        {"/hud/save.pcx", 0, 0, 190, 54, 60, 20, NO_KEY, {}, {}},
        {"/hud/loaddialog.pcx", 640, 480, 0, 0, 0, 0, NO_KEY, {}, {}},
        {"/hud/ok.pcx", 0, 0, 64, 45, 30, 20, MAGENTA, {{0, 0}}, {{MID, MID}}},
        {"/hud/cancel.pcx", 0, 0, 440, 45, 40, 20, MAGENTA, {{0, 0}}, {{MID, MID}}},
        {"/hud/scrollup.pcx", 0, 0, 40, 16, 10, 10, NO_KEY, {}, {}},
        {"/hud/scrolldn.pcx", 0, 0, 40, 84, 10, 10, NO_KEY, {}, {}},
    };
    return pictures;
}

std::optional<Surface> Read(const std::string& name) {
    Resources resources;
    resources.AddArchive(std::filesystem::path(FERROLAN_GAME_FOLDER) / "Data" / "Data.rez");
    std::string bytes;
    if (!resources.Read(name, &bytes)) {
        return std::nullopt;
    }
    Surface picture;
    std::string error;
    if (!DecodePcx(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), &picture, &error)) {
        ADD_FAILURE() << name << ": " << error;
        return std::nullopt;
    }
    return picture;
}

int32_t Coordinate(int32_t value, int32_t size) {
    return value == MID ? size / 2 : value < 0 ? size + value : value;
}

Spot Resolve(const Surface& s, Spot spot) {
    return {Coordinate(spot.x, s.Width()), Coordinate(spot.y, s.Height())};
}

uint32_t Pixel(const Surface& s, Spot spot) {
    return s.Pixel(spot.x, spot.y) & PIXEL_RGB_MASK;
}

struct Mean {
    double r = 0, g = 0, b = 0;
};

Mean Average(const Surface& s, int32_t x0, int32_t y0, int32_t x1, int32_t y1,
             bool (*take)(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t) = nullptr, int32_t ix0 = 0,
             int32_t iy0 = 0, int32_t ix1 = 0, int32_t iy1 = 0) {
    Mean m;
    int count = 0;
    for (int32_t y = y0; y <= y1; ++y) {
        for (int32_t x = x0; x <= x1; ++x) {
            if (take && !take(x, y, ix0, iy0, ix1, iy1)) {
                continue;
            }
            const uint32_t p = s.Pixel(x, y);
            m.r += (p >> 16) & 0xFF;
            m.g += (p >> 8) & 0xFF;
            m.b += p & 0xFF;
            ++count;
        }
    }
    m.r /= count;
    m.g /= count;
    m.b /= count;
    return m;
}

double Distance(const Mean& a, const Mean& b) {
    return std::sqrt((a.r - b.r) * (a.r - b.r) + (a.g - b.g) * (a.g - b.g) + (a.b - b.b) * (a.b - b.b));
}

double Luminance(const Mean& m) {
    return 0.3 * m.r + 0.59 * m.g + 0.11 * m.b;
}

TEST(InterfacePictures, EveryPictureIsPresentSizedAndKeyedAsItsScreenUsesIt) {
    for (const Expected& e : Pictures()) {
        SCOPED_TRACE(e._name);
        std::optional<Surface> picture = Read(e._name);
        ASSERT_TRUE(picture.has_value()) << "missing";
        if (e._width) {
            EXPECT_EQ(picture->Width(), e._width);
            EXPECT_EQ(picture->Height(), e._height);
        } else {
            EXPECT_GE(picture->Width(), e._minWidth);
            EXPECT_LE(picture->Width(), e._maxWidth);
            EXPECT_GE(picture->Height(), e._minHeight);
            EXPECT_LE(picture->Height(), e._maxHeight);
        }
        for (Spot spot : e._keyed) {
            const Spot at = Resolve(*picture, spot);
            EXPECT_EQ(Pixel(*picture, at), e._key) << "not the key at " << at.x << "," << at.y;
        }
        for (Spot spot : e._showing) {
            const Spot at = Resolve(*picture, spot);
            EXPECT_NE(Pixel(*picture, at), e._key) << "see-through at " << at.x << "," << at.y;
        }
    }
}

TEST(InterfacePictures, ButtonsFitWhereTheirScreensPlaceThem) {
    struct Placement {
        const char* _name;
        int32_t _x, _y;          // where the screen puts it in the 640 x 480 design
        int32_t _right, _bottom; // what it must stay clear of (exclusive)
    };
    const Placement placements[] = {
        {"/hud/missionback.pcx", 97, 412, 167, 480},  // clear of the next button
        {"/hud/missionnext.pcx", 167, 412, 371, 480}, // clear of the start button
        {"/hud/start.pcx", 371, 392, 640, 480},
        {"/hud/back.pcx", 13, 420, 97, 480}, // clear of the previous button
        {"/hud/load.pcx", 518, 5, 640, 40},  // above the entry picture's row
        {"/hud/save.pcx", 450, 426, 640, 480},
        {"/hud/ok.pcx", 576, 435, 640, 480},
        {"/hud/cancel.pcx", 96, 435, 576, 480},
        {"/hud/scrollup.pcx", 600, 73, 640, 89}, // above the slider's travel
        {"/hud/scrolldn.pcx", 600, 396, 640, 480},
        {"hud/db_ok.pcx", 90, 115, 280, 150}, // inside the dialog background
    };
    for (const Placement& p : placements) {
        SCOPED_TRACE(p._name);
        std::optional<Surface> picture = Read(p._name);
        ASSERT_TRUE(picture.has_value());
        EXPECT_LE(p._x + picture->Width(), p._right);
        EXPECT_LE(p._y + picture->Height(), p._bottom);
    }
    std::optional<Surface> dialog = Read("hud/db_bg.pcx");
    std::optional<Surface> ok = Read("hud/db_ok.pcx");
    ASSERT_TRUE(dialog && ok);
    EXPECT_LE(90 + ok->Width(), dialog->Width());
    EXPECT_LE(115 + ok->Height(), dialog->Height());
    // The three catalogue tabs stand side by side at the track tab's width.
    std::optional<Surface> track = Read("/hud/tabtrack.pcx");
    ASSERT_TRUE(track);
    for (const char* tab : {"/hud/tabtrain.pcx", "/hud/tabcars.pcx", "hud/tabtut.pcx"}) {
        std::optional<Surface> other = Read(tab);
        ASSERT_TRUE(other);
        EXPECT_EQ(other->Width(), track->Width()) << tab;
    }
}

// Each hot spot of the main menu must lie on a drawn button: its middle differs plainly from the
// background just outside it.
TEST(InterfacePictures, MainMenuHotSpotsEachCoverADrawnButton) {
    std::optional<Surface> menu = Read("hud/mainmenu.pcx");
    ASSERT_TRUE(menu);
    struct HotSpot {
        const char* _what;
        int32_t _left, _right, _top, _bottom; // inclusive
    };
    const HotSpot spots[] = {{"missions", 395, 465, 15, 85},
                             {"free build", 450, 515, 110, 160},
                             {"settings", 485, 550, 195, 255},
                             {"credits", 505, 570, 300, 360},
                             {"quit", 515, 580, 385, 450}};
    auto outside = [](int32_t x, int32_t y, int32_t l, int32_t t, int32_t r, int32_t b) {
        return x < l || x > r || y < t || y > b;
    };
    for (const HotSpot& s : spots) {
        SCOPED_TRACE(s._what);
        const int32_t w = s._right - s._left, h = s._bottom - s._top;
        const Mean inside =
            Average(*menu, s._left + w / 4, s._top + h / 4, s._right - w / 4, s._bottom - h / 4);
        const Mean around =
            Average(*menu, s._left - 10, s._top - 10, s._right + 10, std::min(479, s._bottom + 10), outside,
                    s._left - 4, s._top - 4, s._right + 4, s._bottom + 4);
        EXPECT_GT(Distance(inside, around), 80.0);
        // And the pixels at the centre itself (label strokes and face together) are button.
        const int32_t cx = (s._left + s._right) / 2, cy = (s._top + s._bottom) / 2;
        EXPECT_GT(Distance(Average(*menu, cx - 3, cy - 3, cx + 3, cy + 3), around), 60.0);
    }
}

TEST(InterfacePictures, TutorialPagesShareOneSizeAndShowTheContinueMark) {
    std::optional<Surface> first = Read("/Hud/Tutorials/Tutorial_1.pcx");
    ASSERT_TRUE(first);
    EXPECT_LE(first->Width(), 640);
    EXPECT_LE(first->Height(), 480);
    for (int k = 1; k <= 12; ++k) {
        const std::string name = "/Hud/Tutorials/Tutorial_" + std::to_string(k) + ".pcx";
        SCOPED_TRACE(name);
        std::optional<Surface> page = Read(name);
        ASSERT_TRUE(page);
        ASSERT_EQ(page->Width(), first->Width());
        ASSERT_EQ(page->Height(), first->Height());
        const int32_t w = page->Width(), h = page->Height();
        EXPECT_EQ(Pixel(*page, {0, 0}), 0x0000FFu) << "the page's corner is keyed pure blue";
        // The continue area (w - 100, h - 60) 80 x 40 is solid and stands out from the page.
        for (int32_t y = h - 60; y < h - 20; ++y) {
            for (int32_t x = w - 100; x < w - 20; ++x) {
                ASSERT_NE(Pixel(*page, {x, y}), 0x0000FFu) << x << "," << y;
            }
        }
        const Mean mark = Average(*page, w - 100, h - 60, w - 21, h - 21);
        const Mean body = Average(*page, 10, 10, w - 11, h - 11);
        EXPECT_GT(Luminance(mark), Luminance(body) + 50.0);
    }
}

// The cursor is drawn with colour 0 as its key: black is the see-through part, and the arrow's
// point is its top-left pixel.
TEST(InterfacePictures, CursorPointsFromItsTopLeftWithBlackAroundIt) {
    std::optional<Surface> cursor = Read("arrow.pcx");
    ASSERT_TRUE(cursor);
    EXPECT_LE(cursor->Width(), 32);
    EXPECT_LE(cursor->Height(), 32);
    EXPECT_NE(Pixel(*cursor, {0, 0}), 0u);
    EXPECT_NE(Pixel(*cursor, {1, 3}), 0u);
    EXPECT_EQ(Pixel(*cursor, {cursor->Width() - 1, 0}), 0u);
    EXPECT_EQ(Pixel(*cursor, {0, cursor->Height() - 1}), 0u);
}

} // namespace
