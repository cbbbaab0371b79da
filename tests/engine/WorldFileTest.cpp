/*
 * Feeds small world texts to the parser and compares the sky, terrain and objects it fills in, or
 * the message it gives when it refuses. Accepted texts cover listed heights, a flat terrain and a
 * generated one. Refused texts are rows of one table, each paired with a fragment that the error
 * must contain.
 */
#include "engine/core/WorldFile.h"

#include <gtest/gtest.h>

namespace engine {

namespace {

TEST(WorldFile, ReadsTerrainSkyAndObjects) {
    const char* text = R"(ferrolan-world 1
# a small world
sky 0.2 0.4 0.6
terrain
  size 3 2
  spacing 100
  base -12.5
  heights
    0 1 2
    3 4 5
end
object CWorldModel
  Name "models/alpha model.ltb"
  Alpha 0.5
  Pos 1 2 3
end
object Light
end
)";
    WorldFile world;
    std::string error;
    ASSERT_TRUE(ParseWorldFile(text, &world, &error)) << error;
    EXPECT_EQ(world._skyColour, Vector3(0.2f, 0.4f, 0.6f));
    EXPECT_EQ(world._terrain._sizeX, 3);
    EXPECT_EQ(world._terrain._sizeZ, 2);
    EXPECT_EQ(world._terrain._spacing, 100.0f);
    EXPECT_EQ(world._terrain._baseHeight, -12.5f);
    // Heights are kept in the order they are written, and line breaks between them carry no
    // meaning beyond separating numbers: two lines of three give one list of 3 x 2 = 6.
    EXPECT_EQ(world._terrain._heights, (std::vector<float>{0, 1, 2, 3, 4, 5}));
    ASSERT_EQ(world._objects.size(), 2u);
    EXPECT_EQ(world._objects[0]._className, "CWorldModel");
    // Find returns a pointer, so a missing property has to stop the test here, before the next
    // line reads through it.
    ASSERT_NE(world._objects[0].Find("Name"), nullptr);
    EXPECT_EQ(world._objects[0].Find("Name")->_value, "models/alpha model.ltb");
    EXPECT_EQ(world._objects[0].Find("Alpha")->_value, "0.5");
    // A property value stays text, even when it looks like numbers. The three words after Pos are
    // joined by single spaces, and the quotes around Name are gone from its value.
    EXPECT_EQ(world._objects[0].Find("Pos")->_value, "1 2 3");
    EXPECT_EQ(world._objects[1]._className, "Light");
    EXPECT_TRUE(world._objects[1]._properties.empty());
}

TEST(WorldFile, FlatTerrainWithoutHeightsAndAGeneratorAreKept) {
    WorldFile world;
    std::string error;
    ASSERT_TRUE(ParseWorldFile("ferrolan-world 1\nterrain\nsize 2 2\nspacing 10\nend\n", &world, &error))
        << error;
    // Without a heights list or a generator the parser fills in zeros itself, one for each grid
    // point: 2 x 2 gives 4.
    EXPECT_EQ(world._terrain._heights, (std::vector<float>{0, 0, 0, 0}));
    // The same world object is parsed into a second time on purpose. The first parse left four
    // heights in it, so the empty list expected below also shows that old terrain does not survive
    // a new parse.
    ASSERT_TRUE(ParseWorldFile(
        "ferrolan-world 1\nterrain\nsize 9 9\nspacing 10\ngenerator hills seed 7 roughness 0.5\nend\n",
        &world, &error))
        << error;
    EXPECT_EQ(world._terrain._generator, "hills");
    ASSERT_EQ(world._terrain._generatorParameters.size(), 2u);
    EXPECT_EQ(world._terrain._generatorParameters[0]._name, "seed");
    EXPECT_EQ(world._terrain._generatorParameters[0]._value, "7");
    // With a generator the file keeps only the recipe, its name and parameters as text. Parsing
    // does not compute the 81 heights of the 9 x 9 grid.
    EXPECT_TRUE(world._terrain._heights.empty());
}

TEST(WorldFile, MalformedInputIsRefusedWithTheLine) {
    struct Case {
        const char* _text;
        const char* _message;
    };
    const Case cases[] = {
        {"", "empty world file"},
        {"ferrolan-world 2\n", "unsupported world version"},
        {"something else\n", "expected 'ferrolan-world 1'"},
        {"ferrolan-world 1\nsky 1 2\n", "line 2: 'sky' takes 3 numbers"},
        {"ferrolan-world 1\nsky 1 2 x\n", "line 2: not a number"},
        {"ferrolan-world 1\nweather rain\n", "line 2: unknown entry"},
        {"ferrolan-world 1\nterrain\nsize 2 2\nspacing 1\n", "terrain without 'end'"},
        {"ferrolan-world 1\nterrain\nsize 1 2\nend\n", "size must be whole numbers"},
        {"ferrolan-world 1\nterrain\nsize 2.5 2\nend\n", "size must be whole numbers"},
        {"ferrolan-world 1\nterrain\nsize 5000 5000\nend\n", "size must be whole numbers"},
        {"ferrolan-world 1\nterrain\nsize 1026 2\nspacing 1\ngenerator hills\nend\n", "from 2 to 1025"},
        {"ferrolan-world 1\nterrain\nsize 2 2\nspacing 1\ngenerator dunes\nend\n",
         "line 5: unknown terrain generator 'dunes'"},
        {"ferrolan-world 1\nterrain\nsize 2 2\nspacing 1\ngenerator hills scale 0\nend\n",
         "line 5: unknown or out-of-range generator parameter 'scale'"},
        {"ferrolan-world 1\nterrain\nsize 2 2\nspacing 1\ngenerator hills seed 1e30\nend\n",
         "line 5: unknown or out-of-range generator parameter 'seed'"},
        {"ferrolan-world 1\nterrain\nsize 2 2\nspacing 1\ngenerator hills hue 2\nend\n",
         "line 5: unknown or out-of-range generator parameter 'hue'"},
        {"ferrolan-world 1\nterrain\nsize 2 2\nend\n", "positive 'spacing'"},
        {"ferrolan-world 1\nterrain\nheights\n1\nend\n", "'size' must come before 'heights'"},
        {"ferrolan-world 1\nterrain\nsize 2 2\nspacing 1\nheights\n1 2 3\nend\n", "not a height: 'end'"},
        {"ferrolan-world 1\nterrain\nsize 2 2\nspacing 1\nheights\n1 2 3\n", "fewer heights"},
        {"ferrolan-world 1\nterrain\nsize 2 2\nspacing 1\nheights\n1 2 3 4 5\nend\n", "more heights"},
        {"ferrolan-world 1\nterrain\nsize 2 2\nspacing nan\nend\n", "not a number"},
        {"ferrolan-world 1\nobject\nend\n", "'object' takes one class name"},
        {"ferrolan-world 1\nobject A\nName\nend\n", "has no value"},
        {"ferrolan-world 1\nobject A\nName x\nName y\nend\n", "given twice"},
        {"ferrolan-world 1\nobject A\nName x\n", "object without 'end'"},
        {"ferrolan-world 1\nobject A\nName \"open\nend\n", "unterminated quoted text"},
    };
    for (const Case& c : cases) {
        // Several rows expect the same message, so a failure is labelled with the input text,
        // which is what tells them apart.
        SCOPED_TRACE(c._text);
        WorldFile world;
        std::string error;
        EXPECT_FALSE(ParseWorldFile(c._text, &world, &error));
        EXPECT_NE(error.find(c._message), std::string::npos) << error;
    }
}

} // namespace

} // namespace engine
