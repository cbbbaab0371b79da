// The triangle fill on its own, fed screen-space corners: which pixels a triangle covers (pixel
// centres, a centre on a left or top edge filled, on a right or bottom edge not), that triangles
// sharing edges cover every pixel once, and that short rows change no pixel beside their own.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "engine/core/render/Renderer.h"
#include "engine/media/Surface.h"

namespace engine {

using media::BlendPixel;
using media::Surface;

namespace {

constexpr uint32_t SKY = 0x000000, MARKER = 0x123456;

class RasteriserTest : public ::testing::Test {
protected:
    // A view over the rectangle [left, right) x [top, bottom) of a 64 x 48 screen filled with MARKER.
    void Begin(int32_t left = 0, int32_t top = 0, int32_t right = 64, int32_t bottom = 48) {
        _screen.Fill(nullptr, MARKER);
        RenderView view;
        view._rectLeft = left;
        view._rectTop = top;
        view._rectRight = right;
        view._rectBottom = bottom;
        ASSERT_TRUE(_renderer.Begin(_screen, view, {0, 0, 0}));
    }

    // A triangle of screen corners (x, y) at depth 1 / w, either winding, in one colour or
    // (shaded) red at a, green at b and blue at c.
    void Draw(float ax, float ay, float bx, float by, float cx, float cy, uint32_t colour, float alpha = 1.0f,
              float w = 0.5f, bool shaded = false) {
        auto vertex = [&](float x, float y, int k) {
            ScreenVertex v;
            v._x = x;
            v._y = y;
            v._w = w;
            v._r = shaded ? (k == 0 ? 255.0f : 0.0f) : float(colour >> 16 & 0xFF);
            v._g = shaded ? (k == 1 ? 255.0f : 0.0f) : float(colour >> 8 & 0xFF);
            v._b = shaded ? (k == 2 ? 255.0f : 0.0f) : float(colour & 0xFF);
            v._inDepth = true;
            return v;
        };
        ScreenVertex a = vertex(ax, ay, 0), b = vertex(bx, by, 1), c = vertex(cx, cy, 2);
        if ((b._x - a._x) * (c._y - a._y) - (c._x - a._x) * (b._y - a._y) >= 0.0f) {
            std::swap(b, c); // the renderer draws the faces that run clockwise on the screen
        }
        const ViewVertex unused;
        _renderer.MeshTriangle(unused, unused, unused, a, b, c, nullptr, alpha);
    }

    uint32_t At(int32_t x, int32_t y) const { return _screen.Row(y)[x]; }

    Surface _screen{64, 48};
    Renderer _renderer;
};

// A grid of cells over [x0, x1) x [y0, y1), each cut into two triangles, its inner corners moved
// about: drawn half-translucent white over black, each pixel centre inside is covered once.
struct MeshCase {
    const char* _name;
    float _x0, _y0, _x1, _y1;
    int _columns, _rows;
    float _jitter; // of the inner corners, in cells
};

void PrintTo(const MeshCase& c, std::ostream* out) {
    *out << c._name;
}

class SharedEdgesTest : public RasteriserTest, public ::testing::WithParamInterface<MeshCase> {};

TEST_P(SharedEdgesTest, TrianglesSharingEdgesCoverEachPixelOnce) {
    const MeshCase& c = GetParam();
    Begin();
    std::mt19937 random(3);
    std::uniform_real_distribution<float> jitter(-c._jitter, c._jitter);
    const float cellX = (c._x1 - c._x0) / float(c._columns), cellY = (c._y1 - c._y0) / float(c._rows);
    std::vector<std::pair<float, float>> corners;
    for (int j = 0; j <= c._rows; ++j) {
        for (int i = 0; i <= c._columns; ++i) {
            const bool inner = i > 0 && j > 0 && i < c._columns && j < c._rows;
            corners.push_back({c._x0 + (float(i) + (inner ? jitter(random) : 0.0f)) * cellX,
                               c._y0 + (float(j) + (inner ? jitter(random) : 0.0f)) * cellY});
        }
    }
    auto corner = [&](int i, int j) { return corners[size_t(j * (c._columns + 1) + i)]; };
    for (int j = 0; j < c._rows; ++j) {
        for (int i = 0; i < c._columns; ++i) {
            const auto p = corner(i, j), q = corner(i + 1, j), r = corner(i, j + 1), s = corner(i + 1, j + 1);
            Draw(p.first, p.second, q.first, q.second, s.first, s.second, 0xFFFFFF, 0.5f);
            Draw(p.first, p.second, s.first, s.second, r.first, r.second, 0xFFFFFF, 0.5f);
        }
    }
    const uint32_t once = BlendPixel(0xFFFFFF, SKY, 128);
    int32_t wrong = 0;
    for (int32_t y = 0; y < 48; ++y) {
        for (int32_t x = 0; x < 64; ++x) {
            const float cx = float(x) + 0.5f, cy = float(y) + 0.5f;
            const bool inside = cx >= c._x0 && cx < c._x1 && cy >= c._y0 && cy < c._y1;
            if (At(x, y) != (inside ? once : SKY) && ++wrong <= 5) {
                ADD_FAILURE() << "pixel (" << x << ", " << y << ") is " << std::hex << At(x, y);
            }
        }
    }
    EXPECT_EQ(wrong, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Meshes, SharedEdgesTest,
    ::testing::Values(MeshCase{"coarse", 3.3f, 2.7f, 60.2f, 45.9f, 8, 6, 0.35f},
                      MeshCase{"corners_on_pixel_centres", 2.5f, 2.5f, 62.5f, 46.5f, 10, 11, 0.0f},
                      MeshCase{"smaller_than_pixels", 5.1f, 4.9f, 41.7f, 30.2f, 50, 40, 0.3f},
                      MeshCase{"slivers", 1.2f, 0.6f, 63.1f, 47.3f, 2, 70, 0.45f},
                      MeshCase{"whole_screen", 0.0f, 0.0f, 64.0f, 48.0f, 3, 3, 0.3f}),
    [](const ::testing::TestParamInfo<MeshCase>& info) { return std::string(info.param._name); });

TEST_F(RasteriserTest, PixelCentresOnLeftAndTopEdgesAreFilledOnRightAndBottomEdgesNot) {
    Begin();
    // Corners on pixel centres: the left edge runs through column 2's centres, the top edge
    // through row 2's, the long edge through the centres of the pixels with x + y = 12.
    Draw(2.5f, 2.5f, 10.5f, 2.5f, 2.5f, 10.5f, 0xFF0000);
    for (int32_t y = 0; y < 14; ++y) {
        for (int32_t x = 0; x < 14; ++x) {
            const bool inside = x >= 2 && y >= 2 && x + y < 12;
            EXPECT_EQ(At(x, y), inside ? 0xFF0000u : SKY) << x << ", " << y;
        }
    }
}

TEST_F(RasteriserTest, TrianglesBetweenPixelCentresDrawNothing) {
    Begin();
    Draw(10.6f, 10.6f, 11.4f, 10.7f, 10.9f, 11.4f, 0xFF0000);       // inside one pixel, off its centre
    Draw(20.0f, 20.6f, 30.0f, 20.6f, 25.0f, 21.4f, 0xFF0000);       // between two rows of centres
    Draw(5.0f, 30.5f, 9.0f, 30.5f, 7.0f, 30.5f, 0xFF0000);          // flat
    Draw(40.6f, 5.0f, 41.4f, 5.0f, 41.0f, 15.0f, 0xFF0000);         // between two columns of centres
    Draw(std::nanf(""), 1.0f, 50.0f, 40.0f, 1.0f, 40.0f, 0xFF0000); // not a number
    EXPECT_EQ(_renderer.TrianglesDrawn(), 0);
    for (int32_t y = 0; y < 48; ++y) {
        for (int32_t x = 0; x < 64; ++x) {
            ASSERT_EQ(At(x, y), SKY) << x << ", " << y;
        }
    }
    // One that covers a single centre draws just that pixel.
    Draw(30.2f, 30.2f, 30.9f, 30.3f, 30.4f, 30.9f, 0x00FF00);
    EXPECT_EQ(_renderer.TrianglesDrawn(), 1);
    EXPECT_EQ(_renderer.FilledPixels(), 1);
    EXPECT_EQ(At(30, 30), 0x00FF00u);
}

TEST_F(RasteriserTest, CornersFarOffTheScreenFillTheVisiblePart) {
    Begin();
    // Its long edge runs from far up-left to far down-right through (32, 24); the part left of
    // and below it covers the screen's lower left half.
    Draw(-2e7f, -1.5e7f, 2e7f, 1.5e7f, -2e7f, 1.5e7f, 0x0000FF);
    for (int32_t y = 0; y < 48; y += 3) {
        for (int32_t x = 0; x < 64; x += 3) {
            const float side = (float(x) + 0.5f - 32.0f) * 0.75f - (float(y) + 0.5f - 24.0f);
            if (std::fabs(side) > 0.5f) {
                EXPECT_EQ(At(x, y), side < 0 ? 0x0000FFu : SKY) << x << ", " << y;
            }
        }
    }
}

// Rows of one to nine pixels, against both ends of the screen and of a camera rectangle, in each
// kind of fill: each row's own pixels change and no other, and a nearer triangle already drawn
// keeps its pixels.
struct RowCase {
    const char* _name;
    bool _shaded;
    float _alpha;
};

void PrintTo(const RowCase& c, std::ostream* out) {
    *out << c._name;
}

class ShortRowsTest : public RasteriserTest, public ::testing::WithParamInterface<RowCase> {};

TEST_P(ShortRowsTest, ShortRowsChangeOnlyTheirOwnPixels) {
    const RowCase& c = GetParam();
    for (const auto& [left, right] : {std::pair{0, 64}, std::pair{5, 59}}) {
        Begin(left, 0, right, 48);
        auto rectangle = [&](float x0, float y0, float x1, float y1, uint32_t colour, float alpha, float w,
                             bool shaded) {
            Draw(x0, y0, x1, y0, x1, y1, colour, alpha, w, shaded);
            Draw(x0, y0, x1, y1, x0, y1, colour, alpha, w, shaded);
        };
        // Nearer grey columns across the rows drawn next, two pixels in from each end.
        const float l = float(left), r = float(right);
        rectangle(l + 2.0f, 0.0f, l + 4.0f, 48.0f, 0x808080, 1.0f, 0.9f, false);
        rectangle(r - 4.0f, 0.0f, r - 2.0f, 48.0f, 0x808080, 1.0f, 0.9f, false);
        // Rows 3 n and 3 n + 1 hold n pixels at each end of the rectangle, the triangles reaching
        // past its ends.
        for (int32_t n = 1; n <= 9; ++n) {
            const float y = float(3 * n);
            rectangle(l - 5.0f, y, l + float(n), y + 2.0f, 0xFF8000, c._alpha, 0.5f, c._shaded);
            rectangle(r - float(n), y, r + 5.0f, y + 2.0f, 0xFF8000, c._alpha, 0.5f, c._shaded);
        }
        for (int32_t y = 0; y < 48; ++y) {
            const int32_t n = y / 3;
            const bool row = n >= 1 && n <= 9 && y % 3 < 2;
            for (int32_t x = 0; x < 64; ++x) {
                const uint32_t p = At(x, y);
                if (x < left || x >= right) {
                    EXPECT_EQ(p, MARKER) << "outside the rectangle at " << x << ", " << y;
                    continue;
                }
                const bool grey = (x >= left + 2 && x < left + 4) || (x >= right - 4 && x < right - 2);
                const bool drawn = row && (x < left + n || x >= right - n);
                if (grey) {
                    EXPECT_EQ(p, 0x808080u) << "nearer pixel at " << x << ", " << y;
                } else if (!drawn) {
                    EXPECT_EQ(p, SKY) << "beside the rows at " << x << ", " << y;
                } else if (!c._shaded) {
                    EXPECT_EQ(p, c._alpha < 1.0f ? BlendPixel(0xFF8000, SKY, 128) : 0xFF8000u)
                        << x << ", " << y;
                } else {
                    EXPECT_NE(p, SKY) << x << ", " << y;
                }
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Fills, ShortRowsTest,
                         ::testing::Values(RowCase{"flat", false, 1.0f}, RowCase{"shaded", true, 1.0f},
                                           RowCase{"flat_translucent", false, 0.5f},
                                           RowCase{"shaded_translucent", true, 0.5f}),
                         [](const ::testing::TestParamInfo<RowCase>& info) {
                             return std::string(info.param._name);
                         });

TEST_F(RasteriserTest, ShadedTrianglesTakeTheirColourAtEachPixelCentre) {
    Begin();
    // Red at (0, 0), green at (64, 0), blue at (0, 48): at a centre (x, y) red falls with x / 64
    // + y / 48, green rises with x / 64 and blue with y / 48.
    Draw(0.0f, 0.0f, 64.0f, 0.0f, 0.0f, 48.0f, 0, 1.0f, 0.5f, true);
    for (int32_t y = 0; y < 48; y += 5) {
        for (int32_t x = 0; x + y * 4 / 3 < 60; x += 3) {
            const float u = (float(x) + 0.5f) / 64.0f, v = (float(y) + 0.5f) / 48.0f;
            const uint32_t p = At(x, y);
            EXPECT_NEAR(float(p >> 16 & 0xFF), 255.0f * (1.0f - u - v), 1.01f) << x << ", " << y;
            EXPECT_NEAR(float(p >> 8 & 0xFF), 255.0f * u, 1.01f) << x << ", " << y;
            EXPECT_NEAR(float(p & 0xFF), 255.0f * v, 1.01f) << x << ", " << y;
        }
    }
}

// A face's one colour (lit faces may come out above 255 or below 0) is each channel cut to 0-255,
// fractions dropped, and lands in its own byte of the pixel.
TEST_F(RasteriserTest, FlatColoursAreClampedChannelByChannel) {
    struct Case {
        Vector3 _colour;
        uint32_t _pixel;
    };
    const Case cases[] = {
        {{255.0f, 0.0f, 0.0f}, 0xFF0000},       {{0.0f, 255.0f, 0.0f}, 0x00FF00},
        {{0.0f, 0.0f, 255.0f}, 0x0000FF},       {{18.9f, 52.5f, 86.99f}, 0x123456},
        {{300.0f, -20.0f, 128.7f}, 0xFF0080},   {{-0.5f, 1e9f, -1e9f}, 0x00FF00},
        {{254.999f, 0.999f, 255.5f}, 0xFE00FF},
    };
    for (const Case& c : cases) {
        Begin();
        ScreenVertex a, b, d;
        a._x = 4.0f, a._y = 4.0f, b._x = 20.0f, b._y = 4.0f, d._x = 4.0f, d._y = 20.0f;
        a._w = b._w = d._w = 0.5f;
        a._inDepth = b._inDepth = d._inDepth = true;
        const ViewVertex unused;
        _renderer.MeshTriangle(unused, unused, unused, a, d, b, &c._colour, 1.0f); // clockwise
        EXPECT_EQ(At(5, 5), c._pixel) << c._colour.x << ", " << c._colour.y << ", " << c._colour.z;
        EXPECT_EQ(At(30, 30), SKY);
    }
}

} // namespace

} // namespace engine
