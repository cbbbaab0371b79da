/*
 * Checks the text form of models by passing strings to ParseModelFile and the output of
 * FormatModelFile back into it, all in memory. The parser returns false and fills the error string
 * for bad input, naming the line where a limit or a vertex number is broken. Round trips compare
 * floats exactly, so the writer may not lose precision. Lower-detail forms and the limits on
 * triangles and vertices are covered as well.
 */
#include "engine/core/ModelFile.h"

#include <gtest/gtest.h>

namespace engine {

namespace {

TEST(ModelFile, HalfExtentsComeFromDimsOrFromTheVertices) {
    ModelFile model;
    std::string error;
    ASSERT_TRUE(ParseModelFile("ferrolan-model 1\ndims 1 2 3\nvertex 0 0 0\n", &model, &error)) << error;
    EXPECT_EQ(model._halfExtents, Vector3(1, 2, 3));
    // Parsing into the same model must replace its old content. Without a dims line the half
    // extents are half the span on each axis: y runs from 0 to 6 and gives 3, not the largest
    // coordinate 6, while x from -4 to 4 gives 4.
    ASSERT_TRUE(ParseModelFile("ferrolan-model 1\nvertex -4 0 -1\nvertex 4 6 1\nvertex 0 1 0\n"
                               "triangle 0 1 2 1 0.5 0\n",
                               &model, &error))
        << error;
    EXPECT_EQ(model._halfExtents, Vector3(4, 3, 1));
    ASSERT_EQ(model._triangles.size(), 1u);
    EXPECT_EQ(model._triangles[0]._colour, Vector3(1, 0.5f, 0));
}

TEST(ModelFile, FormatReadsBackTheSame) {
    ModelFile model;
    model._halfExtents = {25, 4.5f, 8};
    // 0.1, 0.2 and 0.3 have no exact binary form, so they read back equal only if enough digits
    // are written.
    model._vertices = {{-25, 0, -8}, {25, 9, 8}, {0.1f, 0.2f, 0.3f}};
    model._triangles = {{{0, 1, 2}, {0.25f, 0.5f, 0.75f}}};
    ModelFile back;
    std::string error;
    ASSERT_TRUE(ParseModelFile(FormatModelFile(model), &back, &error)) << error;
    EXPECT_EQ(back._halfExtents, model._halfExtents);
    EXPECT_EQ(back._vertices, model._vertices);
    EXPECT_EQ(back._triangles[0]._vertices, model._triangles[0]._vertices);
    EXPECT_EQ(back._triangles[0]._colour, model._triangles[0]._colour);
}

// Lower-detail forms follow the full one, each numbering its own vertices from 0.
TEST(ModelFile, DetailFormsReadBackWithTheirOwnVertices) {
    ModelFile model;
    model._halfExtents = {1, 1, 1};
    model._vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    model._triangles = {{{0, 1, 2}, {1, 0, 0}}, {{0, 2, 3}, {1, 0, 0}}};
    // The pixel limits fall from 24.5 to 8, since the parser wants each below the previous one.
    // Each form has three vertices against the full form's four, so a mix-up of the lists would
    // show.
    model._details = {{24.5f, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{{2, 1, 0}, {0, 1, 0}}}},
                      {8.0f, {{0, 0, 0}, {0, 0, 1}, {0, 1, 0}}, {{{0, 1, 2}, {0, 0, 1}}}}};
    ModelFile back;
    std::string error;
    ASSERT_TRUE(ParseModelFile(FormatModelFile(model), &back, &error)) << error;
    EXPECT_EQ(back._vertices, model._vertices);
    EXPECT_EQ(back._triangles.size(), 2u);
    ASSERT_EQ(back._details.size(), 2u);
    for (size_t k = 0; k < 2; ++k) {
        EXPECT_EQ(back._details[k]._belowPixels, model._details[k]._belowPixels);
        EXPECT_EQ(back._details[k]._vertices, model._details[k]._vertices);
        ASSERT_EQ(back._details[k]._triangles.size(), 1u);
        EXPECT_EQ(back._details[k]._triangles[0]._vertices, model._details[k]._triangles[0]._vertices);
        EXPECT_EQ(back._details[k]._triangles[0]._colour, model._details[k]._triangles[0]._colour);
    }
}

TEST(ModelFile, MalformedInputIsRefused) {
    struct Case {
        const char* _text;
        const char* _message;
    };
    const Case cases[] = {
        {"", "empty model file"},
        {"ferrolan-model 7\n", "expected 'ferrolan-model 1'"},
        {"ferrolan-model 1\ndims 1 2\n", "takes three numbers"},
        {"ferrolan-model 1\ndims -1 2 3\n", "cannot be negative"},
        {"ferrolan-model 1\nvertex 1 2 x\n", "not a number"},
        {"ferrolan-model 1\nvertex 0 0 0\ntriangle 0 0 1 1 1 1\n", "no such vertex: '1'"},
        {"ferrolan-model 1\nvertex 0 0 0\ntriangle 0 0 -1 1 1 1\n", "no such vertex"},
        {"ferrolan-model 1\ntriangle 0 0\n", "three vertex numbers"},
        {"ferrolan-model 1\nbone 1\n", "unknown entry"},
        {"ferrolan-model 1\ndetail\n", "'detail' takes the pixels"},
        {"ferrolan-model 1\ndetail x\n", "not a number"},
        {"ferrolan-model 1\ndetail 0\n", "above 0 and below the previous"},
        {"ferrolan-model 1\ndetail 10\ndetail 10\n", "above 0 and below the previous"},
        // A detail's triangles use its own vertices, not the full form's.
        {"ferrolan-model 1\nvertex 0 0 0\nvertex 1 0 0\nvertex 0 1 0\ndetail 10\nvertex 0 0 0\n"
         "triangle 0 1 2 1 1 1\n",
         "line 7: no such vertex: '1'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c._text);
        ModelFile model;
        std::string error;
        EXPECT_FALSE(ParseModelFile(c._text, &model, &error));
        EXPECT_NE(error.find(c._message), std::string::npos) << error;
    }
}

// The limits keep every frame quick; a model at the limit still reads.
TEST(ModelFile, TriangleAndVertexLimitsAreKeptWithTheLineNamed) {
    std::string text = "ferrolan-model 1\nvertex 0 0 0\nvertex 1 0 0\nvertex 0 1 0\n";
    for (size_t i = 0; i < MODEL_MAX_TRIANGLES; ++i) {
        text += "triangle 0 1 2 1 0 0\n";
    }
    ModelFile model;
    std::string error;
    ASSERT_TRUE(ParseModelFile(text, &model, &error)) << error;
    EXPECT_EQ(model._triangles.size(), MODEL_MAX_TRIANGLES);
    EXPECT_FALSE(ParseModelFile(text + "triangle 0 1 2 1 0 0\n", &model, &error));
    EXPECT_EQ(error, "line " + std::to_string(MODEL_MAX_TRIANGLES + 5) + ": more than " +
                         std::to_string(MODEL_MAX_TRIANGLES) + " triangles");

    std::string vertices = "ferrolan-model 1\n";
    // The <= writes one vertex more than allowed. Vertex number n stands on line n + 1, which puts
    // the surplus one on line MODEL_MAX_VERTICES + 2.
    for (size_t i = 0; i <= MODEL_MAX_VERTICES; ++i) {
        vertices += "vertex 0 0 0\n";
    }
    EXPECT_FALSE(ParseModelFile(vertices, &model, &error));
    EXPECT_EQ(error, "line " + std::to_string(MODEL_MAX_VERTICES + 2) + ": more than " +
                         std::to_string(MODEL_MAX_VERTICES) + " vertices");
}

} // namespace

} // namespace engine
