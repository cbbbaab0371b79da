// The ground's look: grass takes one texel of the ground texture per grid point, boards are an
// evener green, and each board has a wooden edge that is drawn but never picked.
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "engine/core/render/ClientWorld.h"
#include "engine/media/Surface.h"
#include "tests/render/SceneFiles.h"

namespace engine {

using media::Surface;

namespace {

constexpr int WIDTH = 160, HEIGHT = 120;

class GroundTest : public ::testing::Test {
protected:
    // A flat field of 9 x 9 points 10 apart with a board over its middle 40 x 40, seen straight down.
    void Load(bool textured) {
        if (textured) {
            // Rows of bright and dark grass, one texel a grid point.
            TextureFile grass;
            grass._width = grass._height = 2;
            grass._pixels = {0xFF28DC28u, 0xFF28DC28u, 0xFF285A28u, 0xFF285A28u};
            _files["textures/terrain/grass.dtx"] = FormatTextureFile(grass);
        }
        ServeFiles(_world, _files, &_problems);
        WorldFile world;
        std::string error;
        ASSERT_TRUE(ParseWorldFile(
            "ferrolan-world 1\nterrain\nsize 9 9\nspacing 10\nboard 0 0 40 40 0\nend\n", &world, &error))
            << error;
        ASSERT_TRUE(_world.LoadWorld(world, &error)) << error;
        _camera = AddCamera(_world, EYE, _world.Math().EulerToRotation(QUARTER_PI * 2.0f, 0.0f, 0.0f), WIDTH,
                            HEIGHT);
        ASSERT_EQ(_world.RenderCamera(_camera, _screen), LT_OK);
    }

    // The pixel a world point is drawn at, and its colour.
    uint32_t At(const Vector3& p) {
        Vector3 up, right, forward;
        _world.Math().GetRotationVectors(_world.Math().EulerToRotation(QUARTER_PI * 2.0f, 0.0f, 0.0f), &up,
                                         &right, &forward);
        const Vector3 d = p - EYE;
        const float z = d.Dot(forward);
        const float tanX = std::tan(QUARTER_PI * 0.5f),
                    tanY = std::tan(float(HEIGHT) * QUARTER_PI / WIDTH * 0.5f);
        const int x = int(std::floor(WIDTH * 0.5f * (1.0f + d.Dot(right) / z / tanX)));
        const int y = int(std::floor(HEIGHT * 0.5f * (1.0f - d.Dot(up) / z / tanY)));
        return _screen.Pixel(x, y);
    }
    static int Red(uint32_t p) { return int(p >> 16 & 0xFF); }
    static int Green(uint32_t p) { return int(p >> 8 & 0xFF); }

    const Vector3 EYE{0, 100, 0};
    std::map<std::string, std::string> _files;
    std::vector<std::string> _problems;
    ClientWorld _world;
    ObjectHandle _camera = 0;
    Surface _screen{WIDTH, HEIGHT};
};

TEST_F(GroundTest, GrassTakesTheTextureAndBoardsAreEvener) {
    Load(true);
    // Grid rows alternate bright (z = 0) and dark (z = 10); x = -30 is off the board, 0 on it.
    const int off = Green(At({-30, 0, 0})) - Green(At({-30, 0, 10}));
    const int on = Green(At({0, 0, 0})) - Green(At({0, 0, 10}));
    EXPECT_GT(off, 80) << "the two texels";
    EXPECT_GT(on, 0) << "the board's grass varies too";
    EXPECT_LT(on, off * 6 / 10) << "but a board evens it out";
    EXPECT_TRUE(_problems.empty());
}

TEST_F(GroundTest, WithoutTheTextureTheGrassIsPlainAndNothingIsReported) {
    Load(false);
    EXPECT_EQ(At({-30, 0, -20}), At({-30, 0, -10}));
    EXPECT_GT(Green(At({-30, 0, -20})), Red(At({-30, 0, -20})) + 40);
    EXPECT_TRUE(_problems.empty());
}

TEST_F(GroundTest, BoardsHaveAWoodenEdgeThatIsNeverPicked) {
    Load(true);
    for (const Vector3& edge : {Vector3(20, 0.3f, 5), Vector3(-20, 0.3f, -5), Vector3(5, 0.3f, 20)}) {
        const uint32_t p = At(edge);
        EXPECT_GT(Red(p), Green(p)) << "wood at " << edge.x << " " << edge.z;
    }
    for (const Vector3& grass : {Vector3(14, 0, 5), Vector3(27, 0, 5)}) {
        const uint32_t p = At(grass);
        EXPECT_GT(Green(p), Red(p) + 20) << "grass at " << grass.x;
    }
    IntersectQuery query{};
    query._from = {20, 50, 5};
    query._to = {20, -50, 5};
    query._flags = 7;
    IntersectResult result;
    ASSERT_TRUE(_world.IntersectSegment(&query, &result));
    EXPECT_EQ(result._object, 0u);
    EXPECT_NEAR(result._point.y, 0.0f, 1e-4f);
}

} // namespace

} // namespace engine
