// Billboards are drawn only where their texels can change a pixel: a texel whose weight the
// opacity rounds to 0 is left out, and every other texel must still show, wherever the billboard
// is cut by the screen and whether it is enlarged or shrunk on the screen.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/render/Renderer.h"
#include "engine/media/Surface.h"
#include "tests/render/SceneFiles.h"

namespace engine {

using media::Surface;

namespace {

constexpr int32_t WIDTH = 160, HEIGHT = 120;

// Black texels in rings from the edge: alpha 1 on the outermost, 2 on the next, 255 inside.
TextureFile Rings(uint32_t width, uint32_t height) {
    TextureFile t;
    t._width = width;
    t._height = height;
    for (uint32_t y = 0; y < height; ++y) {
        for (uint32_t x = 0; x < width; ++x) {
            const uint32_t edge = std::min({x, y, width - 1 - x, height - 1 - y});
            t._pixels.push_back(uint32_t(edge == 0 ? 1 : edge == 1 ? 2 : 255) << 24);
        }
    }
    return t;
}

struct BillboardCase {
    const char* _name;
    float _x, _y;    // the centre, 10 units ahead; 1 unit is 8 pixels across and 6 down
    float _radius;   // 4: 64 x 48 pixels
    uint32_t _width; // of the texture, 8 texels high
    float _alpha;
};

void PrintTo(const BillboardCase& c, std::ostream* out) {
    *out << c._name;
}

class BillboardTest : public ::testing::TestWithParam<BillboardCase> {};

TEST_P(BillboardTest, EveryTexelWithAWeightShowsAndNoOther) {
    const BillboardCase& c = GetParam();
    Surface screen(WIDTH, HEIGHT);
    Renderer renderer;
    const RenderView view = RightAngleView(WIDTH, HEIGHT); // 80 pixels per unit at distance 1 across, 60 down
    ASSERT_TRUE(renderer.Begin(screen, view, {1, 1, 1}));
    const TextureFile texture = Rings(c._width, 8);
    renderer.Billboard({c._x, c._y, 10}, c._radius, {255, 255, 255}, c._alpha, &texture);

    // Where each pixel centre falls on the texture, and what black at its texel's weight makes of
    // the white sky.
    const float left = 80 + c._x * 8 - c._radius * 8, top = 60 - c._y * 6 - c._radius * 6;
    const float across = c._radius * 16, down = c._radius * 12;
    const uint32_t opacity = uint32_t(c._alpha * 256);
    for (int32_t y = 0; y < HEIGHT; ++y) {
        for (int32_t x = 0; x < WIDTH; ++x) {
            const float u = (float(x) + 0.5f - left) / across, v = (float(y) + 0.5f - top) / down;
            uint32_t expected = 0xFFFFFF;
            if (u >= 0 && u < 1 && v >= 0 && v < 1) {
                const uint32_t texel =
                    texture._pixels[uint32_t(v * 8) * c._width + uint32_t(u * float(c._width))];
                const uint32_t scaled = ((texel >> 24) * opacity) >> 8, weight = scaled + (scaled >> 7);
                const uint32_t channel = (255 * (256 - weight)) >> 8;
                expected = channel << 16 | channel << 8 | channel;
            }
            ASSERT_EQ(screen.Pixel(x, y), expected) << "pixel " << x << ", " << y;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Placements, BillboardTest,
    ::testing::Values(
        // Opacity 1 gives the outer ring a weight of 1; a half takes it to 0 and leaves the next at 1.
        BillboardCase{"enlargedWhole", -3, 2, 4, 8, 1.0f},
        BillboardCase{"enlargedHalfOpacity", -3, 2, 4, 8, 0.5f},
        BillboardCase{"cutByTheLeftEdge", -11, 0, 4, 8, 0.5f},
        BillboardCase{"cutByTheRightEdge", 8, -1, 4, 8, 1.0f},
        BillboardCase{"cutByTheTopAndBottom", 2, 9, 4, 8, 0.5f},
        BillboardCase{"cutByTheBottom", 1, -8, 4, 8, 1.0f},
        // 256 texels over 64 pixels: each pixel's own texel, none in the outer rings.
        BillboardCase{"shrunk", 0, 0, 4, 256, 1.0f},
        // Opacities that leave every texel but the inner ones at 0, and every texel.
        BillboardCase{"faint", 0, 0, 4, 8, 0.008f}, BillboardCase{"unseen", 0, 0, 4, 8, 0.004f}),
    [](const auto& info) { return std::string(info.param._name); });

} // namespace

} // namespace engine
