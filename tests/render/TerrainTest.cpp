/*
 * Checks the terrain from world-file text through to the queries made on it. Most tests feed a
 * short terrain block to the parser, build a Terrain from the resulting height field, then compare
 * heights, points and segment hits with values that can be worked out by hand. Bad input is tried
 * at both stages: malformed boards at the parser, and unusable generators on a field altered after
 * parsing.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/WorldFile.h"
#include "engine/core/render/Terrain.h"

namespace engine {

namespace {

// Wraps the body in a header and a closing "end", so the body must finish with its own newline. A
// parse failure is recorded but doesn't stop the test, and the world is still returned.
WorldFile Parse(const std::string& terrain) {
    WorldFile world;
    std::string error;
    EXPECT_TRUE(ParseWorldFile("ferrolan-world 1\nterrain\n" + terrain + "end\n", &world, &error)) << error;
    return world;
}

Terrain Build(const std::string& terrain) {
    Terrain built;
    std::string error;
    EXPECT_TRUE(built.Build(Parse(terrain)._terrain, &error)) << error;
    return built;
}

// The largest height difference over the four points 2 units round (x, z): what decides whether
// track may be laid there.
float Spread(const Terrain& terrain, float x, float z) {
    // Both limits start beyond any real height, so the first sample replaces each of them.
    float low = 1e30f, high = -1e30f;
    for (auto [dx, dz] : {std::pair{2.0f, 0.0f}, {-2.0f, 0.0f}, {0.0f, 2.0f}, {0.0f, -2.0f}}) {
        float h = 0;
        EXPECT_TRUE(terrain.GroundHeight(x + dx, z + dz, &h));
        low = std::min(low, h);
        high = std::max(high, h);
    }
    return high - low;
}

TEST(TerrainTest, BoardsAreReadAndRefusedWhenTheyHaveNoSize) {
    const WorldFile world = Parse("size 3 3\nspacing 10\nboard 5 -5 100 60 -20\nboard 0 0 10 10 0\n");
    ASSERT_EQ(world._terrain._boards.size(), 2u);
    EXPECT_EQ(world._terrain._boards[0]._x, 5.0f);
    EXPECT_EQ(world._terrain._boards[0]._z, -5.0f);
    EXPECT_EQ(world._terrain._boards[0]._width, 100.0f);
    EXPECT_EQ(world._terrain._boards[0]._depth, 60.0f);
    EXPECT_EQ(world._terrain._boards[0]._height, -20.0f);
    // In turn: zero width, negative depth, a missing height and a width that isn't a number.
    for (const char* bad : {"board 0 0 0 10 0", "board 0 0 10 -1 0", "board 0 0 10 10", "board 0 0 a 10 0"}) {
        WorldFile refused;
        std::string error;
        EXPECT_FALSE(
            ParseWorldFile(std::string("ferrolan-world 1\nterrain\nsize 3 3\nspacing 10\n") + bad + "\nend\n",
                           &refused, &error))
            << bad;
        EXPECT_NE(error.find("line 5"), std::string::npos) << error;
    }
}

TEST(TerrainTest, InlineHeightsSitOnTheBaseAndAreCentredOnTheOrigin) {
    const Terrain t = Build("size 3 2\nspacing 10\nbase -400\nheights\n0 1 2\n3 4 5\n");
    // Column 2 of row 1 holds 5, and -400 + 5 = -395.
    EXPECT_EQ(t.Height(2, 1), -395.0f);
    // Three columns 10 apart span 20, so x starts at -10; two rows span 10, so z starts at -5.
    EXPECT_EQ(t.Point(0, 0).x, -10.0f);
    EXPECT_EQ(t.Point(0, 0).z, -5.0f);
    float h = 0;
    ASSERT_TRUE(t.GroundHeight(-10.0f, -5.0f, &h));
    EXPECT_FLOAT_EQ(h, -400.0f);
    ASSERT_TRUE(t.GroundHeight(-5.0f, 0.0f, &h)); // the middle of the first cell's diagonal
    // The cell's corners are 0, 1, 3 and 4. Either diagonal averages 2, so the result doesn't
    // depend on which way the cell is split.
    EXPECT_FLOAT_EQ(h, -398.0f);
    EXPECT_FALSE(t.GroundHeight(10.5f, 0.0f, &h));
}

TEST(TerrainTest, TheGeneratorRepeatsForASeedAndKeepsBoardsFlat) {
    const std::string hills =
        "size 65 65\nspacing 50\nbase -406\ngenerator hills seed 7 height 150 scale 900\n"
        "board 0 0 800 600 0\n";
    const Terrain a = Build(hills), b = Build(hills);
    const Terrain other = Build("size 65 65\nspacing 50\nbase -406\ngenerator hills seed 8 height 150\n");
    bool differs = false;
    for (int j = 0; j < 65; ++j) {
        for (int i = 0; i < 65; ++i) {
            EXPECT_EQ(a.Height(i, j), b.Height(i, j));
            differs = differs || a.Height(i, j) != other.Height(i, j);
        }
    }
    EXPECT_TRUE(differs);
    EXPECT_GT(a.MaxHeight(), -406.0f + 20.0f); // there are hills beyond the board
    // The board reaches 400 in x and 300 in z from its centre. The outermost probes stop 2 short,
    // so the points Spread samples land exactly on its edge.
    for (float x : {-398.0f, -100.0f, 0.0f, 250.0f, 398.0f}) {
        for (float z : {-298.0f, 0.0f, 123.0f, 298.0f}) {
            float h = 0;
            ASSERT_TRUE(a.GroundHeight(x, z, &h));
            EXPECT_EQ(h, -406.0f) << x << " " << z;
            EXPECT_LT(Spread(a, x, z), 0.2f);
        }
    }
}

// The world file refuses these already; a height field made in code is checked again.
TEST(TerrainTest, BadGeneratorsAreRefused) {
    // One unknown generator, then three parameters that "hills" must refuse, for their name or
    // their value.
    struct Case {
        const char* _generator;
        WorldProperty _parameter;
    };
    const Case cases[] = {{"mountains", {"seed", "1"}},
                          {"hills", {"colour", "3"}},
                          {"hills", {"roughness", "2"}},
                          {"hills", {"height", "high"}}};
    for (const Case& c : cases) {
        // Starts from a valid field, so the generator settings are the only reason for Build to
        // fail.
        HeightField field = Parse("size 3 3\nspacing 10\n")._terrain;
        field._generator = c._generator;
        field._generatorParameters = {c._parameter};
        Terrain t;
        std::string error;
        EXPECT_FALSE(t.Build(field, &error)) << c._parameter._name;
        EXPECT_FALSE(error.empty());
        EXPECT_TRUE(t.Empty());
    }
}

TEST(TerrainTest, SegmentsFindTheFirstGroundPointAlongThem) {
    // A ridge along x = 0 between two flat strips.
    const Terrain t = Build("size 3 3\nspacing 100\nheights\n0 50 0\n0 50 0\n0 50 0\n");
    struct Case {
        Vector3 _from, _to;
        bool _hit;
        Vector3 _point;
    };
    // The ground climbs 50 over 100 units to the ridge, so at x = -75 it is 12.5 high and it
    // reaches 10 at x = -80. The long ray follows y = -x and meets y = 50 + x / 2 at x = -33.3.
    const Case cases[] = {
        {{-75, 100, 10}, {-75, -100, 10}, true, {-75, 12.5f, 10}}, // straight down onto a slope
        {{-99, 10, 0}, {99, 10, 0}, true, {-80, 10, 0}},           // level, into the ridge
        {{99, 10, 0}, {-99, 10, 0}, true, {80, 10, 0}},            // the same from the other side
        {{-75, 100, 10}, {-75, 20, 10}, false, {}},                // stops short
        {{-300, 10, 0}, {-150, 10, 0}, false, {}},                 // off the field
        {{-1e5f, 1e5f, 0}, {1e5f, -1e5f, 0}, true, {-100.0f / 3, 100.0f / 3, 0}}, // a long ray
    };
    for (const Case& c : cases) {
        float at = -1;
        int32_t polygon = -1;
        Vector3 normal;
        ASSERT_EQ(t.Intersect(c._from, c._to, &at, &polygon, &normal), c._hit) << c._from.x << " " << c._to.x;
        if (!c._hit) {
            continue;
        }
        // The hit comes back as a fraction of the way from start to end. On the long ray, one
        // float step in that fraction moves the point by about 0.006, which the 0.05 tolerance
        // absorbs.
        const Vector3 point = c._from + (c._to - c._from) * at;
        EXPECT_NEAR(point.x, c._point.x, 0.05f);
        EXPECT_NEAR(point.y, c._point.y, 0.05f);
        EXPECT_NEAR(point.z, c._point.z, 0.05f);
        EXPECT_GE(polygon, 0);
        // Two by two cells of two triangles each give polygons 0 to 7.
        EXPECT_LT(polygon, 8);
        EXPECT_GT(normal.y, 0.0f);
    }
}

} // namespace

} // namespace engine
