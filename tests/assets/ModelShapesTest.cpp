// The solids the models are built from face outwards whatever order their outlines come in: a face
// wound the wrong way is culled and leaves a hole in the model.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "assets/ModelShapes.h"

using engine::ModelFile;
using engine::ModelTriangle;

namespace {

// One row of the table: a callback that builds the solid into an empty model, and a point that the
// finished triangles are measured against. A single point is enough because these shapes are
// convex, so one inner point lies behind every face at once.
struct Solid {
    std::string _name;
    Vector3 _inside; // a point inside the solid that every face looks away from
    std::function<void(ModelBuilder&)> _build;
};

// Same points in the opposite order, which flips the winding and leaves the shape unchanged.
Outline Reversed(Outline outline) {
    return Outline(outline.rbegin(), outline.rend());
}

TEST(ModelShapes, EveryFaceLooksAwayFromItsSolid) {
    // The centre (1, 2) comes back in the inside points of the prisms below: x 1 and y 2 along Z,
    // z 1 and y 2 along X, x 1 and z 2 along Y.
    const Outline hexagon = Circle(1.0f, 2.0f, 1.5f, 6);
    const Solid solids[] = {
        {"box",
         {1, 2, 3},
         [](ModelBuilder& b) {
             b.Box({0, 1, 2}, {2, 3, 4}, {1, 0, 0});
         }},
        {"prism along z",
         {1, 2, 0},
         [&](ModelBuilder& b) {
             b.Prism(hexagon, Axis::Z, -1, 1, {1, 0, 0});
         }},
        {"prism run backwards",
         {1, 2, 0},
         [&](ModelBuilder& b) {
             b.Prism(hexagon, Axis::Z, 1, -1, {1, 0, 0});
         }},
        {"outline given clockwise",
         {0, 2, 1},
         [&](ModelBuilder& b) {
             b.Prism(Reversed(hexagon), Axis::X, -1, 1, {1, 0, 0});
         }},
        {"tapered along y",
         {1, 0.5f, 2},
         [&](ModelBuilder& b) {
             b.Prism(hexagon, Axis::Y, 0, 2, {1, 0, 0}, true, true, 0.4f, 1.0f, 2.0f);
         }},
        {"cone",
         {1, 0.5f, 2},
         [&](ModelBuilder& b) {
             b.Prism(hexagon, Axis::Y, 0, 2, {1, 0, 0}, true, false, 0.0f, 1.0f, 2.0f);
         }},
        {"gable roof",
         {0, 0.3f, 0},
         [](ModelBuilder& b) {
             b.Prism({{-1, 0}, {1, 0}, {0, 1}}, Axis::X, -2, 2, {1, 0, 0});
         }},
        {"cylinder",
         {0, 0, 0},
         [](ModelBuilder& b) {
             b.Cylinder(Axis::Z, 0, 0, 1, -3, 3, 12, {1, 0, 0});
         }},
    };
    for (const Solid& solid : solids) {
        SCOPED_TRACE(solid._name);
        ModelFile model;
        ModelBuilder builder(&model);
        solid._build(builder);
        // Without this a builder that added nothing would pass, since the loop below would have no
        // triangle to check.
        ASSERT_FALSE(model._triangles.empty());
        for (const ModelTriangle& t : model._triangles) {
            const Vector3 a = model._vertices[t._vertices[0]], b = model._vertices[t._vertices[1]],
                          c = model._vertices[t._vertices[2]];
            // The renderer's outward normal.
            const Vector3 normal = (b - a).Cross(c - a) * -1.0f;
            // The cross product is twice the triangle's area, so a collapsed triangle gives 0. It
            // would fail the next check as well, but this one names the cause.
            EXPECT_GT(normal.Mag(), 0.0f) << "a triangle with no area";
            // Runs from the inside point to the triangle's centroid. For the prism along z the cap
            // at z = 1 is 1 away from the inside point at z = 0, so its normal must have a
            // positive z.
            EXPECT_GT(normal.Dot((a + b + c) * (1.0f / 3.0f) - solid._inside), 0.0f);
        }
    }
}

TEST(ModelShapes, PanelsAndDiscsFaceTheSideAsked) {
    for (float facing : {-1.0f, 1.0f}) {
        ModelFile model;
        ModelBuilder builder(&model);
        // The corner order is the same for both values of facing, so the winding has to be chosen
        // from the facing argument.
        builder.Panel({{0, 0, 0}, {0, 1, 0}, {0, 1, 1}, {0, 0, 1}}, {facing, 0, 0}, {1, 1, 1});
        builder.Disc(Axis::X, 0.0f, 0.0f, 0.0f, 1.0f, 8, facing, {1, 1, 1});
        // A polygon of n corners takes n - 2 triangles: 2 for the panel's four corners and 6 for
        // the disc's eight.
        ASSERT_EQ(model._triangles.size(), 2u + 6u);
        for (const ModelTriangle& t : model._triangles) {
            const Vector3 a = model._vertices[t._vertices[0]], b = model._vertices[t._vertices[1]],
                          c = model._vertices[t._vertices[2]];
            // The minus sign is the one in the renderer's normal above: facing 1 needs a cross
            // product with negative x, facing -1 a positive one.
            EXPECT_GT((b - a).Cross(c - a).x * -facing, 0.0f) << facing;
        }
    }
}

} // namespace
