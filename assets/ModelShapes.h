// Solids the model families are built from: boxes, prisms of any convex outline (round boilers,
// gabled roofs, hopper sides), tapered lofts (smoke stacks, tree crowns), discs (wheels) and flat
// panels (windows). Every face is wound so that it faces away from its solid, whatever order the
// outline is given in, and vertices are shared within a solid.
#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "engine/core/ModelFile.h"
#include "engine/sdk/Types.h"

// A convex outline in the plane across an axis: (u, v) is (x, y) across z, (z, y) across x and
// (x, z) across y.
using Outline = std::vector<std::pair<float, float>>;

enum class Axis { X, Y, Z };

// Regular polygon of `sides` corners round (cu, cv); the first corner at `turn` radians.
Outline Circle(float cu, float cv, float radius, int sides, float turn = 0.0f);
Outline Rect(float u0, float v0, float u1, float v1);

class ModelBuilder {
public:
    explicit ModelBuilder(engine::ModelFile* model) : _model(model) {}

    // An axis-aligned box from corner `low` to corner `high`.
    void Box(const Vector3& low, const Vector3& high, const Vector3& colour);
    // The outline swept along `axis` from `from` to `to`, the far end's outline scaled by `taper`
    // about (cu, cv); `capFrom` / `capTo` close the ends.
    void Prism(const Outline& outline, Axis axis, float from, float to, const Vector3& colour,
               bool capFrom = true, bool capTo = true, float taper = 1.0f, float cu = 0.0f, float cv = 0.0f);
    // A round solid along `axis`, centred at (cu, cv) across it.
    void Cylinder(Axis axis, float cu, float cv, float radius, float from, float to, int sides,
                  const Vector3& colour, bool capFrom = true, bool capTo = true);
    // A flat convex polygon facing `outward` (which side of the face is seen).
    void Panel(const std::vector<Vector3>& corners, const Vector3& outward, const Vector3& colour);
    // A disc of `sides` corners in the plane across `axis` at `at`, facing `outward` along it.
    void Disc(Axis axis, float at, float cu, float cv, float radius, int sides, float outward,
              const Vector3& colour);

    size_t Triangles() const { return _model->_triangles.size(); }

    // Builds a lower-detail form: solids and panels no larger than `smallest` across are left out,
    // and round outlines get the fewest sides (at least 4) that keep them within half of it.
    void Coarse(float smallest) { _smallest = smallest; }
    // While set, nothing is left out for being small: the parts every form needs (the wheels on
    // the rails, the couplers that reach the next vehicle).
    void KeepSmall(bool keep) { _keepSmall = keep; }
    // How many sides a round outline of this radius asked with `sides` gets in this form.
    int Sides(int sides, float radius) const;
    // Circle() with the sides of this form.
    Outline Round(float cu, float cv, float radius, int sides, float turn) const;

private:
    // Whether points spanning no more than the smallest size are left out of this form.
    bool TooSmall(const std::vector<Vector3>& points) const;

    uint32_t Vertex(const Vector3& p);
    // Adds triangle a b c, turned over if it would face against `outward`.
    void Face(uint32_t a, uint32_t b, uint32_t c, const Vector3& outward, const Vector3& colour);

    engine::ModelFile* _model;
    float _smallest = 0.0f;
    bool _keepSmall = false;
};

// Drops every face that looks straight down, and the vertices only they used: faces a camera
// above the ground never sees on a model that stands on the ground or the rails.
void DropDownwardFaces(engine::ModelFile* model);

// The point of the plane across `axis` at (u, v), `w` along the axis.
Vector3 AxisPoint(Axis axis, float u, float v, float w);

// A model with its lower-detail forms: form(0) is the full model, form(s) the one that leaves out
// parts no larger than s across. Below 16 and 8 pixels the form for a pixel there is kept, when it
// has fewer triangles than the form before it.
engine::ModelFile WithPixelForms(const std::function<engine::ModelFile(float smallest)>& form);
