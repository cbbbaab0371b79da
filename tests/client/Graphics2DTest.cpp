/*
 * Exercises Graphics2D through its public calls, from surfaces and colours to picture loading and
 * text. Each test owns a Fixture, whose file map answers the loader callback and whose problem
 * list collects the reported lines, so no test sees another's handles. Objects are named by
 * handles where 0 means none, and the tests expect calls on 0 or on a deleted handle to fail
 * rather than crash. Results are read back as pixels through FindSurface or as measured sizes. The
 * text tests add a shared font and are skipped when the machine cannot supply one.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "engine/core/client/Graphics2D.h"
#include "engine/media/Pcx.h"

namespace engine {

using media::EncodePcx24;
using media::Surface;

namespace {

// A 2-D side over an in-memory resource folder, collecting what it reports.
struct Fixture {
    // Both containers are declared ahead of _g because its callbacks use them: members are built
    // in this order and destroyed in reverse, so the containers outlive _g.
    std::map<std::string, std::vector<uint8_t>> _files;
    std::vector<std::string> _problems;
    // The callbacks capture this, so a copied or moved Fixture would still read and fill the old
    // object's containers. Returning false stands for a missing file.
    Graphics2D _g{[this](const std::string& name, std::vector<uint8_t>* bytes) {
                      auto found = _files.find(name);
                      if (found == _files.end()) {
                          return false;
                      }
                      *bytes = found->second;
                      return true;
                  },
                  [this](const std::string& line) { _problems.push_back(line); }};
};

TEST(Graphics2DTest, ZeroSizedAndStaleSurfacesAreNothing) {
    Fixture f;
    EXPECT_EQ(f._g.CreateSurface(0, 0), 0u);
    EXPECT_EQ(f._g.CreateSurface(5, 0), 0u);
    EXPECT_EQ(f._g.CreateSurface(-1, 4), 0u);
    // Starting at 9 makes the zeros below prove that a failing GetDims still writes its outputs.
    uint32_t w = 9, h = 9;
    EXPECT_NE(f._g.GetDims(0, &w, &h), LT_OK);
    EXPECT_EQ(w, 0u);
    EXPECT_EQ(h, 0u);
    const SurfaceHandle s = f._g.CreateSurface(3, 2);
    ASSERT_NE(s, 0u);
    EXPECT_EQ(f._g.GetDims(s, &w, &h), LT_OK);
    EXPECT_EQ(w, 3u);
    EXPECT_EQ(h, 2u);
    EXPECT_EQ(f._g.DeleteSurface(s), LT_OK);
    EXPECT_NE(f._g.DeleteSurface(s), LT_OK);
    // Every operation on 0 or the deleted handle does nothing.
    EXPECT_NE(f._g.FillRect(s, nullptr, 0), LT_OK);
    EXPECT_NE(f._g.DrawPlain(0, s, nullptr, 0, 0), LT_OK);
    EXPECT_NE(f._g.SetAlpha(0, 0.5f), LT_OK);
    EXPECT_NE(f._g.SetColorKey(s, 0), LT_OK);
    // A new surface never gets an old handle back.
    EXPECT_NE(f._g.CreateSurface(3, 2), s);
}

TEST(Graphics2DTest, ScreenCannotBeDeletedAndFollowsTheMode) {
    Fixture f;
    f._g.ResizeScreen(640, 480);
    EXPECT_NE(f._g.DeleteSurface(f._g.ScreenHandle()), LT_OK);
    uint32_t w = 0, h = 0;
    f._g.ResizeScreen(800, 600);
    // The handle is asked for again after the resize, so the test does not depend on it staying
    // the same.
    f._g.GetDims(f._g.ScreenHandle(), &w, &h);
    EXPECT_EQ(w, 800u);
    EXPECT_EQ(h, 600u);
}

struct ColourCase {
    float _in;
    uint8_t _out;
};

TEST(Graphics2DTest, ColourComponentsClampAndRound) {
    // The value is scaled by 255, rounded and kept within 0 to 255: 0.5 / 255 scales to 0.5 and
    // rounds up to 1, 2.0 stops at 255, and a negative value or NAN becomes 0.
    const ColourCase cases[] = {{126.0f / 255.0f, 126},
                                {117.0f / 255.0f, 117},
                                {3.0f / 255.0f, 3},
                                {1.0f, 255},
                                {-1.0f / 255.0f, 0},
                                {0.0f, 0},
                                {2.0f, 255},
                                {NAN, 0},
                                {0.5f / 255.0f, 1}};
    for (const ColourCase& c : cases) {
        EXPECT_EQ(ColourComponent(c._in), c._out) << c._in;
    }
    Fixture f;
    // 126, 117 and 122 are 0x7E, 0x75 and 0x7A, so the pixel is 0x7E757A with red in the highest
    // of the three bytes. The fourth argument leaves no trace in it.
    const ColorHandle grey = f._g.CreateColor(126.0f / 255.0f, 117.0f / 255.0f, 122.0f / 255.0f, 1);
    EXPECT_EQ(f._g.ColourPixel(grey), 0x7E757Au);
    EXPECT_EQ(f._g.ColourPixel(0), 0u);
    f._g.DeleteColor(grey);
    // A deleted colour reads as 0, just like handle 0 above.
    EXPECT_EQ(f._g.ColourPixel(grey), 0u);
}

TEST(Graphics2DTest, KeyZeroMeansBlackAndSurfaceKeyZeroMeansNone) {
    Fixture f;
    const SurfaceHandle dst = f._g.CreateSurface(2, 1), src = f._g.CreateSurface(2, 1);
    const ColorHandle red = f._g.CreateColor(1, 0, 0, 0), blue = f._g.CreateColor(0, 0, 1, 0);
    // Blue is neither the key nor the drawn colour, so a skipped pixel can be told from a copied
    // black one.
    f._g.FillRect(dst, nullptr, blue);
    // The rectangle is x, y, width, height, so only pixel 1 turns red; pixel 0 keeps the black of
    // a new surface.
    SurfaceRect right{1, 0, 1, 1};
    f._g.FillRect(src, &right, red); // src: black, red
    f._g.DrawKeyed(dst, src, nullptr, 0, 0, 0);
    EXPECT_EQ(f._g.FindSurface(dst)->Pixel(0, 0), 0x0000FFu); // black skipped
    EXPECT_EQ(f._g.FindSurface(dst)->Pixel(1, 0), 0xFF0000u);
    // Here 0 removes the surface's key, whereas the 0 given to DrawKeyed above was itself the key
    // colour, black.
    f._g.SetColorKey(src, 0);
    f._g.FillRect(dst, nullptr, blue);
    f._g.DrawPlain(dst, src, nullptr, 0, 0);
    EXPECT_EQ(f._g.FindSurface(dst)->Pixel(0, 0), 0u); // no key: black copied
}

TEST(Graphics2DTest, MissingImageIsZeroAndReportedOnce) {
    Fixture f;
    EXPECT_EQ(f._g.LoadImage(""), 0u);
    EXPECT_EQ(f._g.LoadImage(nullptr), 0u);
    EXPECT_EQ(f._g.LoadImage("hud/none.pcx"), 0u);
    EXPECT_EQ(f._g.LoadImage("hud/none.pcx"), 0u);
    // One report after four calls: the empty and null names add none, and the second miss of the
    // same name stays silent.
    EXPECT_EQ(f._problems.size(), 1u);
    // Three bytes are no picture, so the file is found but cannot be decoded. That also gives 0
    // and a report of its own.
    f._files["hud/bad.pcx"] = {1, 2, 3};
    EXPECT_EQ(f._g.LoadImage("hud/bad.pcx"), 0u);
    EXPECT_EQ(f._problems.size(), 2u);
}

TEST(Graphics2DTest, LoadsPcxPictures) {
    Fixture f;
    Surface picture(3, 2);
    // The two marked pixels sit in opposite corners, so mixed-up rows or columns would show.
    picture.SetPixel(0, 0, 0x7E757A);
    picture.SetPixel(2, 1, 0xFF00FF);
    f._files["arrow.pcx"] = EncodePcx24(picture);
    const SurfaceHandle s = f._g.LoadImage("arrow.pcx");
    ASSERT_NE(s, 0u);
    EXPECT_EQ(f._g.FindSurface(s)->Pixel(0, 0), 0x7E757Au);
    EXPECT_EQ(f._g.FindSurface(s)->Pixel(2, 1), 0xFF00FFu);
}

// --- Text ------------------------------------------------------------------------------------

class TextTest : public ::testing::Test {
protected:
    // A skip raised in SetUp keeps the test body from running, so the bodies may use _font without
    // checking it.
    void SetUp() override {
        _font = f._g.CreateFont("Arial", 8, 18, 0, 0, 0);
        if (_font == 0) {
            GTEST_SKIP() << "no font face installed";
        }
    }
    // Measures through a temporary string that is freed before returning. The result code is
    // ignored; -1 keeps an output that was never written from looking like a real width.
    int32_t Width(const char* text) {
        const StringHandle s = f._g.CreateString(text);
        int32_t w = -1, h = -1;
        f._g.GetStringDims(_font, s, &w, &h);
        f._g.FreeString(s);
        return w;
    }
    Fixture f;
    FontHandle _font = 0;
};

TEST_F(TextTest, TrailingBlanksCountInTheWidth) {
    const int32_t word = Width("word");
    const int32_t blank = Width(" ");
    EXPECT_GT(blank, 0);
    // The sums must match exactly, so a blank has one fixed advance wherever it stands and is not
    // trimmed at the end.
    EXPECT_EQ(Width("word "), word + blank);
    EXPECT_EQ(Width("word  "), word + 2 * blank);
    EXPECT_EQ(Width(""), 0);
}

TEST_F(TextTest, HeightIsTheCellHeightAndWidthFollowsTheAverage) {
    const StringHandle s = f._g.CreateString("abcdefghij");
    int32_t w = 0, h = 0;
    EXPECT_EQ(f._g.GetStringDims(_font, s, &w, &h), LT_OK);
    EXPECT_EQ(h, 18);
    // Ten lower-case letters at an average width of 8: roughly 80 pixels.
    EXPECT_GT(w, 50);
    EXPECT_LT(w, 110);
    // Only the average width doubles, from 8 to 16. If w is 80, the wider font has to measure more
    // than 120, which leaves room for rounding in the glyphs.
    const FontHandle wide = f._g.CreateFont("Arial", 16, 18, 0, 0, 0);
    int32_t w2 = 0;
    // The height output may be null when only the width is wanted.
    f._g.GetStringDims(wide, s, &w2, nullptr);
    EXPECT_GT(w2, w + w / 2);
}

TEST_F(TextTest, StaleFontOrStringMeasuresZero) {
    const StringHandle s = f._g.CreateString("abc");
    int32_t w = 5, h = 5;
    EXPECT_NE(f._g.GetStringDims(0, s, &w, &h), LT_OK);
    EXPECT_EQ(w, 0);
    EXPECT_EQ(h, 0);
    f._g.FreeString(s);
    // The font is valid here, so the freed string alone must make the call fail.
    EXPECT_NE(f._g.GetStringDims(_font, s, &w, &h), LT_OK);
    EXPECT_EQ(f._g.CreateFont("Arial", 0, 18, 0, 0, 0), 0u);
}

TEST_F(TextTest, DrawStringPaintsInsideItsRectangleOnly) {
    const SurfaceHandle dst = f._g.CreateSurface(100, 60);
    // The key colour is both the fill and the background passed to DrawString, so any pixel that
    // is not 0xFF00FF was touched by a glyph.
    const ColorHandle key = f._g.CreateColor(1, 0, 1, 1), white = f._g.CreateColor(1, 1, 1, 0);
    f._g.FillRect(dst, nullptr, key);
    const StringHandle s = f._g.CreateString("HHHH HHHH");
    int32_t w = 0, h = 0;
    f._g.GetStringDims(_font, s, &w, &h);
    // The second line of a text box: top-left at (0, 27), rect read as x, y, width, height.
    SurfaceRect rect{0, 27, w, h};
    EXPECT_EQ(f._g.DrawString(dst, _font, s, &rect, white, key), LT_OK);
    const Surface& out = *f._g.FindSurface(dst);
    int painted = 0, outside = 0;
    for (int32_t y = 0; y < 60; ++y) {
        for (int32_t x = 0; x < 100; ++x) {
            if (out.Pixel(x, y) != 0xFF00FFu) {
                ++painted;
                // There is no test for a left edge because the rectangle starts at x 0.
                if (y < 27 || y >= 27 + h || x >= w) {
                    ++outside;
                }
            }
        }
    }
    // Without a minimum, a call that drew nothing would pass the check on outside pixels.
    EXPECT_GT(painted, 40);
    EXPECT_EQ(outside, 0);
    // The first H's stem crosses the middle row, mostly in the text colour (white over the
    // magenta background: green shows how much).
    bool stem = false;
    // Nine characters share w, so the first w / 8 columns cover roughly the first H.
    for (int32_t x = 0; x < w / 8; ++x) {
        stem = stem || ((out.Pixel(x, 27 + h / 2) >> 8) & 0xFF) > 0x80;
    }
    EXPECT_TRUE(stem);
}

TEST_F(TextTest, NonZeroBackgroundFillsTheRectangle) {
    const SurfaceHandle dst = f._g.CreateSurface(40, 30);
    const ColorHandle green = f._g.CreateColor(0, 1, 0, 0), white = f._g.CreateColor(1, 1, 1, 0);
    const StringHandle s = f._g.CreateString("i");
    // Starting at 5 with a size of 20, the rectangle covers 5 to 24 on both axes. So (24, 24) is
    // its last pixel, while (25, 25) and (4, 4) lie just outside.
    SurfaceRect rect{5, 5, 20, 20};
    f._g.DrawString(dst, _font, s, &rect, white, green);
    const Surface& out = *f._g.FindSurface(dst);
    EXPECT_EQ(out.Pixel(24, 24), 0x00FF00u);
    EXPECT_EQ(out.Pixel(25, 25), 0u);
    EXPECT_EQ(out.Pixel(4, 4), 0u);
}

TEST_F(TextTest, ClippedDrawAtNegativeAndOversizePlacesIsSafe) {
    const SurfaceHandle dst = f._g.CreateSurface(20, 20);
    const StringHandle s = f._g.CreateString("Clipped text that runs far past the edge");
    const ColorHandle white = f._g.CreateColor(1, 1, 1, 0);
    // In turn: starting left of and above the surface, running far past its right and bottom
    // edges, lying wholly outside it, and having a negative size. Having nothing left to draw
    // still counts as LT_OK.
    SurfaceRect rects[] = {{-50, -10, 200, 40}, {15, 15, 1000, 1000}, {100, 100, 10, 10}, {0, 0, -4, -4}};
    for (const SurfaceRect& r : rects) {
        EXPECT_EQ(f._g.DrawString(dst, _font, s, &r, white, 0), LT_OK);
    }
}

} // namespace

} // namespace engine
