// A billboard's rows blend the same on every path: the row kernels (the plain one and the widest
// this processor runs) over every row length, their last few pixels included, and whole billboards
// of coloured, varied texels drawn at scales around one texel per pixel, where the texels are laid
// out four pixels at a time or picked per pixel.
#include <gtest/gtest.h>

#include <random>

#include "engine/core/render/Renderer.h"
#include "engine/core/render/RowKernels.h"
#include "engine/core/render/TextureSpans.h"
#include "engine/media/Surface.h"
#include "tests/render/SceneFiles.h"

namespace engine {

using media::Surface;

namespace {

// A pixel under a texel of this colour (0-255 per channel) and weight (0-256), as a blend defines it.
uint32_t Blended(uint32_t red, uint32_t green, uint32_t blue, uint32_t weight, uint32_t seen) {
    const uint32_t inverse = 256 - weight;
    const uint32_t r = (red * weight + ((seen >> 16) & 0xFF) * inverse) >> 8;
    const uint32_t g = (green * weight + ((seen >> 8) & 0xFF) * inverse) >> 8;
    const uint32_t b = (blue * weight + (seen & 0xFF) * inverse) >> 8;
    return r << 16 | g << 8 | b;
}

struct KernelCase {
    const char* _name;
    int32_t _bits; // 0: the widest this processor runs
};

void PrintTo(const KernelCase& c, std::ostream* out) {
    *out << c._name;
}

class BillboardKernelTest : public ::testing::TestWithParam<KernelCase> {};

// Rows of every length from 1 to 40, one to three of them, over pixels whose top bytes are set and
// depths nearer and farther than the billboard at random: each pixel of the rows is blended or left
// as it was, and nothing around the rows (before, after, between them) changes.
TEST_P(BillboardKernelTest, BlendsEveryVisiblePixelOfTheRowsAndNothingElse) {
    const rows::BillboardKernel kernel =
        GetParam()._bits ? rows::BillboardRowKernelOfWidth(GetParam()._bits) : rows::BillboardRowKernel();
    if (!kernel) {
        GTEST_SKIP() << "the processor has no such steps";
    }
    std::mt19937 random(11);
    constexpr int32_t PITCH = 64, DEPTH_PITCH = 72, AROUND = 8;
    for (int32_t rows = 1; rows <= 3; ++rows) {
        for (int32_t count = 1; count <= 40; ++count) {
            std::vector<uint32_t> pixels(size_t(PITCH) * 4), before;
            std::vector<float> depth(size_t(DEPTH_PITCH) * 4);
            std::vector<uint64_t> texels(static_cast<size_t>(count));
            std::vector<uint32_t> colours(static_cast<size_t>(count)), weights(static_cast<size_t>(count));
            for (uint32_t& p : pixels) {
                p = uint32_t(random());
            }
            for (float& d : depth) {
                d = random() % 2 ? 0.05f : 0.2f;
            }
            for (int32_t k = 0; k < count; ++k) {
                const uint32_t weight = random() % 257, red = random() % 256, green = random() % 256,
                               blue = random() % 256;
                colours[size_t(k)] = red << 16 | green << 8 | blue;
                weights[size_t(k)] = weight;
                texels[size_t(k)] = uint64_t(blue * weight) | uint64_t(green * weight) << 16 |
                                    uint64_t(red * weight) << 32 | uint64_t(256 - weight) << 48;
            }
            before = pixels;
            kernel(pixels.data() + AROUND, PITCH, depth.data() + AROUND, DEPTH_PITCH, rows, count, 0.1f,
                   texels.data());
            for (int32_t r = 0; r < 4; ++r) {
                for (int32_t x = 0; x < PITCH; ++x) {
                    const size_t at = size_t(r * PITCH + x);
                    const int32_t k = x - AROUND;
                    uint32_t expected = before[at];
                    if (r < rows && k >= 0 && k < count && depth[size_t(r * DEPTH_PITCH + x)] < 0.1f) {
                        const uint32_t c = colours[size_t(k)];
                        expected =
                            Blended(c >> 16, (c >> 8) & 0xFF, c & 0xFF, weights[size_t(k)], before[at]);
                    }
                    ASSERT_EQ(pixels[at], expected)
                        << rows << " rows of " << count << ": row " << r << ", pixel " << k;
                }
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Kernels, BillboardKernelTest,
                         ::testing::Values(KernelCase{"plain", 128}, KernelCase{"wide", 256},
                                           KernelCase{"chosen", 0}),
                         [](const auto& info) { return std::string(info.param._name); });

constexpr int32_t WIDTH = 160, HEIGHT = 120;

// Texels of every colour channel and alpha changing from texel to texel.
TextureFile Varied(uint32_t width, uint32_t height) {
    TextureFile t;
    t._width = width;
    t._height = height;
    std::mt19937 random(width * 1000 + height);
    for (uint32_t k = 0; k < width * height; ++k) {
        t._pixels.push_back(uint32_t(random()));
    }
    return t;
}

struct ScaleCase {
    const char* _name;
    float _x;         // the centre, 10 units ahead; 1 unit is 8 pixels across and 6 down
    uint32_t _width;  // texels over the 64 pixels across
    uint32_t _height; // texels over the 48 pixels down
    float _alpha;
};

void PrintTo(const ScaleCase& c, std::ostream* out) {
    *out << c._name;
}

class BillboardScaleTest : public ::testing::TestWithParam<ScaleCase> {};

TEST_P(BillboardScaleTest, EveryPixelShowsItsOwnTexelTintedAndBlended) {
    const ScaleCase& c = GetParam();
    Surface screen(WIDTH, HEIGHT);
    Renderer renderer;
    const RenderView view = RightAngleView(WIDTH, HEIGHT); // 80 pixels per unit at distance 1 across, 60 down
    const Vector3 sky{0.2f, 0.5f, 0.8f};
    ASSERT_TRUE(renderer.Begin(screen, view, sky));
    const uint32_t skyPixel = screen.Pixel(0, 0);
    const TextureFile texture = Varied(c._width, c._height);
    const uint32_t tint[3] = {250, 128, 64};
    renderer.Billboard({c._x, 0, 10}, 4, {float(tint[0]), float(tint[1]), float(tint[2])}, c._alpha,
                       &texture);

    const float left = 80 + c._x * 8 - 32, top = 60 - 24;
    const uint32_t opacity = uint32_t(c._alpha * 256);
    for (int32_t y = 0; y < HEIGHT; ++y) {
        for (int32_t x = 0; x < WIDTH; ++x) {
            const float u = (float(x) + 0.5f - left) / 64, v = (float(y) + 0.5f - top) / 48;
            uint32_t expected = skyPixel;
            if (u >= 0 && u < 1 && v >= 0 && v < 1) {
                const uint32_t texel =
                    texture
                        ._pixels[uint32_t(v * float(c._height)) * c._width + uint32_t(u * float(c._width))];
                const uint32_t scaled = ((texel >> 24) * opacity) >> 8, weight = scaled + (scaled >> 7);
                expected = Blended((tint[0] * (texel & 0xFF)) >> 8, (tint[1] * ((texel >> 8) & 0xFF)) >> 8,
                                   (tint[2] * ((texel >> 16) & 0xFF)) >> 8, weight, skyPixel);
            }
            ASSERT_EQ(screen.Pixel(x, y), expected) << "pixel " << x << ", " << y;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Scales, BillboardScaleTest,
    ::testing::Values(
        // Four pixels a texel and more, a little over one, exactly one, a little under one.
        ScaleCase{"enlargedFourTimes", 0, 16, 12, 1.0f}, ScaleCase{"enlargedByAThird", -1.5f, 48, 36, 0.6f},
        ScaleCase{"aTexelAPixelLessOne", 2.25f, 63, 47, 0.6f}, ScaleCase{"aTexelAPixel", 0, 64, 48, 0.8f},
        ScaleCase{"aTexelAPixelAndOne", 0, 65, 49, 0.6f}, ScaleCase{"shrunkHalf", 0, 128, 96, 1.0f},
        // Cut by the left and the right edge of the screen.
        ScaleCase{"enlargedCutLeft", -10.5f, 20, 12, 0.6f},
        ScaleCase{"aTexelAPixelCutRight", 9.75f, 64, 48, 1.0f}),
    [](const auto& info) { return std::string(info.param._name); });

// A frame of puffs drawn in one list (one run of billboards), moved along by `shift` units.
void DrawPuffs(Renderer& renderer, Surface& screen, const RenderTexture& texture, float shift) {
    const RenderView view = RightAngleView(WIDTH, HEIGHT);
    ASSERT_TRUE(renderer.BeginFrame(screen, view, {0.2f, 0.5f, 0.8f}, 1, nullptr));
    for (int k = 0; k < 30; ++k) {
        const float x = -9.0f + float(k % 10) * 2.1f + shift, y = -6.0f + float(k / 10) * 4.3f - shift * 0.5f;
        renderer.Billboard(renderer.List(0), {x, y, 10.0f + float(k % 3)}, 1.5f + float(k % 4) * 0.9f,
                           {240.0f, 200.0f, 90.0f + float(k)}, 0.7f, &texture);
    }
    renderer.Finish();
}

// A renderer keeps what it worked out for the billboards of a run from band to band and frame to
// frame: one that drew other puffs before (moved, or the same again) draws what a fresh one draws.
TEST(BillboardFramesTest, ARendererThatDrewOtherPuffsDrawsWhatAFreshOneDraws) {
    RenderTexture texture;
    texture._file = Varied(16, 16);
    texture._spans = TextureSpans(texture._file);
    Renderer kept;
    Surface keptScreen(WIDTH, HEIGHT);
    for (const float shift : {0.0f, 0.37f, 1.9f, 0.37f, 0.37f}) {
        DrawPuffs(kept, keptScreen, texture, shift);
        Renderer fresh;
        Surface freshScreen(WIDTH, HEIGHT);
        DrawPuffs(fresh, freshScreen, texture, shift);
        for (int32_t y = 0; y < HEIGHT; ++y) {
            for (int32_t x = 0; x < WIDTH; ++x) {
                ASSERT_EQ(keptScreen.Pixel(x, y), freshScreen.Pixel(x, y))
                    << "shift " << shift << ", pixel " << x << ", " << y;
            }
        }
    }
}

} // namespace

} // namespace engine
