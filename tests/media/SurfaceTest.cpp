#include <gtest/gtest.h>

#include "engine/media/Surface.h"

namespace media {

namespace {

constexpr uint32_t RED = 0xFF0000, GREEN = 0x00FF00, BLUE = 0x0000FF, MAGENTA = 0xFF00FF, WHITE = 0xFFFFFF;

// A 4x4 source: a magenta key frame round a 2x2 red centre.
Surface FramedSource() {
    Surface src(4, 4);
    src.Fill(nullptr, MAGENTA);
    SurfaceRect centre{1, 1, 2, 2};
    src.Fill(&centre, RED);
    return src;
}

TEST(SurfaceTest, NewSurfaceIsBlackAndOutsideReadsZero) {
    Surface s(3, 2);
    EXPECT_EQ(s.Pixel(0, 0), 0u);
    EXPECT_EQ(s.Pixel(2, 1), 0u);
    s.SetPixel(5, 5, WHITE); // outside: ignored
    EXPECT_EQ(s.Pixel(5, 5), 0u);
}

TEST(SurfaceTest, KeyedBlitSkipsExactKeyOnly) {
    Surface dst(4, 4);
    dst.Fill(nullptr, BLUE);
    Surface src = FramedSource();
    src.SetPixel(0, 0, 0xFE00FF); // one step off the key: drawn
    dst.DrawKeyed(src, nullptr, 0, 0, MAGENTA);
    EXPECT_EQ(dst.Pixel(1, 1), RED);
    EXPECT_EQ(dst.Pixel(3, 3), BLUE);
    EXPECT_EQ(dst.Pixel(0, 0), 0xFE00FFu);
}

TEST(SurfaceTest, SolidBlitPaintsNonKeyPixelsInFillColour) {
    Surface dst(4, 4);
    dst.Fill(nullptr, BLUE);
    dst.DrawSolid(FramedSource(), nullptr, 0, 0, MAGENTA, GREEN);
    EXPECT_EQ(dst.Pixel(1, 2), GREEN);
    EXPECT_EQ(dst.Pixel(0, 2), BLUE);
}

TEST(SurfaceTest, PlainBlitHonoursTheSourcesOwnKey) {
    Surface dst(4, 4);
    dst.Fill(nullptr, BLUE);
    Surface src = FramedSource();
    dst.DrawPlain(src, nullptr, 0, 0);
    EXPECT_EQ(dst.Pixel(0, 0), MAGENTA);
    dst.Fill(nullptr, BLUE);
    src.SetColorKey(MAGENTA);
    dst.DrawPlain(src, nullptr, 0, 0);
    EXPECT_EQ(dst.Pixel(0, 0), BLUE);
    EXPECT_EQ(dst.Pixel(2, 2), RED);
}

TEST(SurfaceTest, SourceAlphaBlendsDrawnPixelsAndLeavesKeyPixels) {
    Surface dst(4, 4);
    dst.Fill(nullptr, BLUE);
    Surface src = FramedSource();
    src.SetAlpha(0.5f);
    dst.DrawKeyed(src, nullptr, 0, 0, MAGENTA);
    EXPECT_EQ(dst.Pixel(1, 1), 0x7F007Fu); // half red over blue
    EXPECT_EQ(dst.Pixel(0, 0), BLUE);
    src.SetAlpha(0.0f);
    dst.DrawPlain(src, nullptr, 0, 0);
    EXPECT_EQ(dst.Pixel(1, 1), 0x7F007Fu); // fully transparent: nothing drawn
}

TEST(SurfaceTest, AlphaOutOfRangeIsClamped) {
    Surface s(1, 1);
    s.SetAlpha(3.0f);
    EXPECT_EQ(s.Alpha(), 1.0f);
    s.SetAlpha(-1.0f);
    EXPECT_EQ(s.Alpha(), 0.0f);
}

struct ClipCase {
    const char* _name;
    int32_t _x, _y;
    // Expected pixel at four probes of an 8x8 black target after a 4x4 white blit.
    uint32_t _at00, _at77, _at33, _at44;
};

class SurfaceClipTest : public ::testing::TestWithParam<ClipCase> {};

TEST_P(SurfaceClipTest, BlitClipsToTheTarget) {
    const ClipCase& c = GetParam();
    Surface dst(8, 8), src(4, 4);
    src.Fill(nullptr, WHITE);
    dst.DrawPlain(src, nullptr, c._x, c._y);
    EXPECT_EQ(dst.Pixel(0, 0), c._at00);
    EXPECT_EQ(dst.Pixel(7, 7), c._at77);
    EXPECT_EQ(dst.Pixel(3, 3), c._at33);
    EXPECT_EQ(dst.Pixel(4, 4), c._at44);
}

INSTANTIATE_TEST_SUITE_P(Positions, SurfaceClipTest,
                         ::testing::Values(ClipCase{"inside", 0, 0, WHITE, 0, WHITE, 0},
                                           ClipCase{"negative", -2, -2, WHITE, 0, 0, 0},
                                           ClipCase{"pastRightBottom", 6, 6, 0, WHITE, 0, 0},
                                           ClipCase{"farNegative", -100000, -5, 0, 0, 0, 0},
                                           ClipCase{"farPositive", 2000000000, 2000000000, 0, 0, 0, 0},
                                           ClipCase{"straddling", 3, 3, 0, 0, WHITE, WHITE}),
                         [](const auto& info) { return std::string(info.param._name); });

TEST(SurfaceTest, SourceRectPicksPartAndClipsToSource) {
    Surface dst(4, 4), src(4, 4);
    src.SetPixel(2, 2, RED);
    src.SetPixel(3, 3, GREEN);
    SurfaceRect part{2, 2, 5, 5}; // runs past the source: only 2x2 is read
    dst.DrawPlain(src, &part, 1, 1);
    EXPECT_EQ(dst.Pixel(1, 1), RED);
    EXPECT_EQ(dst.Pixel(2, 2), GREEN);
    EXPECT_EQ(dst.Pixel(3, 3), 0u);
    SurfaceRect before{-1, -1, 2, 2}; // starts before the source: the picture keeps its place
    Surface dst2(4, 4), one(2, 2);
    one.SetPixel(0, 0, RED);
    dst2.DrawPlain(one, &before, 0, 0);
    EXPECT_EQ(dst2.Pixel(1, 1), RED);
    EXPECT_EQ(dst2.Pixel(0, 0), 0u);
}

TEST(SurfaceTest, FillClipsAndHandlesHugeRects) {
    Surface s(4, 4);
    SurfaceRect neg{-3, -3, 5, 5};
    s.Fill(&neg, RED);
    EXPECT_EQ(s.Pixel(1, 1), RED);
    EXPECT_EQ(s.Pixel(2, 2), 0u);
    SurfaceRect huge{2, 2, 0x7FFFFFFF, 0x7FFFFFFF};
    s.Fill(&huge, GREEN);
    EXPECT_EQ(s.Pixel(3, 3), GREEN);
    EXPECT_EQ(s.Pixel(1, 3), 0u);
    SurfaceRect empty{1, 1, -5, 2};
    s.Fill(&empty, BLUE);
    EXPECT_EQ(s.Pixel(1, 1), RED);
}

// A keyed source keeps the runs of its pixels that are not the key once it has been blitted twice
// with one key: every way its pixels can change afterwards must show in the next blits, and the
// blits that use the runs must draw what the blit that tests every pixel draws.
struct SourceChange {
    const char* _name;
    void (*_change)(Surface& src);
};

// 9x5: magenta key with a red bar in rows 1-3 from column 2 to 6, a blue pixel at (8, 4).
Surface BarSource() {
    Surface src(9, 5);
    src.Fill(nullptr, MAGENTA);
    SurfaceRect bar{2, 1, 5, 3};
    src.Fill(&bar, RED);
    src.SetPixel(8, 4, BLUE);
    return src;
}

class SurfaceKeyRunsTest : public ::testing::TestWithParam<SourceChange> {};

TEST_P(SurfaceKeyRunsTest, ChangedSourceIsBlittedAsItNowIs) {
    // Each kind of blit that skips key pixels, clipped by a source rect and by the target.
    const SurfaceRect part{1, 1, 7, 4};
    auto blit = [&](Surface& src, int kind) {
        Surface dst(8, 6);
        dst.Fill(nullptr, GREEN);
        src.SetAlpha(kind % 2 ? 0.5f : 1.0f);
        if (kind < 2) {
            dst.DrawKeyed(src, nullptr, -1, 1, MAGENTA);
        } else if (kind < 4) {
            dst.DrawSolid(src, &part, 2, -1, MAGENTA, WHITE);
        } else {
            src.SetColorKey(MAGENTA);
            dst.DrawPlain(src, nullptr, 0, 0);
            src.ClearColorKey();
        }
        return dst;
    };
    auto same = [](const Surface& a, const Surface& b) {
        for (int32_t y = 0; y < a.Height(); ++y) {
            for (int32_t x = 0; x < a.Width(); ++x) {
                if (a.Pixel(x, y) != b.Pixel(x, y)) {
                    return false;
                }
            }
        }
        return true;
    };
    for (int kind = 0; kind < 6; ++kind) {
        Surface src = BarSource();
        blit(src, kind);
        blit(src, kind); // the runs are found here and used from now on
        GetParam()._change(src);
        Surface fresh = src; // a copy has no runs: its first blit tests every pixel
        const Surface expected = blit(fresh, kind);
        for (int again = 0; again < 3; ++again) {
            EXPECT_TRUE(same(blit(src, kind), expected)) << "kind " << kind << ", blit " << again;
        }
    }
    // And that first blit is the keyed picture itself.
    Surface src = BarSource();
    GetParam()._change(src);
    Surface reference(8, 6);
    reference.Fill(nullptr, GREEN);
    for (int32_t y = 0; y < src.Height(); ++y) {
        for (int32_t x = 0; x < src.Width(); ++x) {
            if (src.Pixel(x, y) != MAGENTA) {
                reference.SetPixel(x - 1, y + 1, src.Pixel(x, y));
            }
        }
    }
    EXPECT_TRUE(same(blit(src, 0), reference));
}

INSTANTIATE_TEST_SUITE_P(
    Changes, SurfaceKeyRunsTest,
    ::testing::Values(
        SourceChange{"setPixel",
                     [](Surface& s) {
                         s.SetPixel(0, 0, RED);
                         s.SetPixel(3, 2, MAGENTA);
                     }},
        SourceChange{"fill",
                     [](Surface& s) {
                         SurfaceRect r{4, 0, 3, 5};
                         s.Fill(&r, MAGENTA);
                     }},
        SourceChange{"writableRow",
                     [](Surface& s) {
                         s.Row(2)[4] = MAGENTA;
                         s.Row(0)[3] = GREEN;
                     }},
        SourceChange{"plainBlitInto",
                     [](Surface& s) {
                         Surface white(2, 2);
                         white.Fill(nullptr, WHITE);
                         s.DrawPlain(white, nullptr, 0, 3);
                     }},
        SourceChange{"keyedBlitInto", [](Surface& s) { s.DrawKeyed(BarSource(), nullptr, 3, 1, BLUE); }},
        SourceChange{"solidBlitInto",
                     [](Surface& s) { s.DrawSolid(BarSource(), nullptr, -2, 0, MAGENTA, BLUE); }},
        SourceChange{"ontoItself", [](Surface& s) { s.DrawKeyed(s, nullptr, 3, 0, MAGENTA); }},
        SourceChange{"resize", [](Surface& s) { s.Resize(6, 3); }},
        SourceChange{"assigned",
                     [](Surface& s) {
                         Surface other(9, 5);
                         other.Fill(nullptr, MAGENTA);
                         other.SetPixel(1, 1, WHITE);
                         s = other;
                     }}),
    [](const auto& info) { return std::string(info.param._name); });

} // namespace

} // namespace media
