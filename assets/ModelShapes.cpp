/*
 * Builds triangle meshes from convex outlines and trims them into cheaper forms. Shapes start as
 * (u, v) outlines, are placed in space by AxisPoint, and reach the model through Vertex and then
 * Face, which needs its three vertices already stored. Box and Cylinder go through Prism, Disc
 * through Panel, and both of those test TooSmall before adding anything, so a skipped part leaves
 * no stray vertices. WithPixelForms runs a caller's build function again at growing size limits
 * and keeps the results that save triangles.
 */
#include "assets/ModelShapes.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

using engine::ModelFile;
using engine::ModelTriangle;

namespace {

// Must agree with where AxisPoint puts w, since Prism and Disc take their outward directions from
// here and their positions from there.
Vector3 AxisDirection(Axis axis) {
    switch (axis) {
    case Axis::X:
        return {1, 0, 0};
    case Axis::Y:
        return {0, 1, 0};
    case Axis::Z:
    default:
        return {0, 0, 1};
    }
}

} // namespace

Vector3 AxisPoint(Axis axis, float u, float v, float w) {
    switch (axis) {
    case Axis::X:
        return {w, v, u};
    case Axis::Y:
        return {u, w, v};
    case Axis::Z:
    default:
        return {u, v, w};
    }
}

// The first corner is not repeated at the end; Prism closes the ring itself by wrapping its index.
Outline Circle(float cu, float cv, float radius, int sides, float turn) {
    Outline outline;
    for (int k = 0; k < sides; ++k) {
        const float a = turn + 6.2831853f * float(k) / float(sides);
        outline.push_back({cu + radius * std::cos(a), cv + radius * std::sin(a)});
    }
    return outline;
}

Outline Rect(float u0, float v0, float u1, float v1) {
    return {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
}

void DropDownwardFaces(ModelFile* model) {
    std::vector<ModelTriangle> kept;
    // Maps old vertex numbers to new ones; UINT32_MAX marks a vertex that no kept triangle has
    // used yet.
    std::vector<uint32_t> index(model->_vertices.size(), UINT32_MAX);
    std::vector<Vector3> vertices;
    for (const ModelTriangle& t : model->_triangles) {
        const Vector3 &a = model->_vertices[t._vertices[0]], &b = model->_vertices[t._vertices[1]],
                      &c = model->_vertices[t._vertices[2]];
        const Vector3 normal = (b - a).Cross(c - a) * -1.0f;
        // Drops normals within about 2.6 degrees of straight down. A triangle without area has a
        // zero normal, fails this strict test and is kept.
        if (normal.y < -0.999f * normal.Mag()) {
            continue;
        }
        ModelTriangle copy = t;
        for (uint32_t& v : copy._vertices) {
            if (index[v] == UINT32_MAX) {
                index[v] = uint32_t(vertices.size());
                vertices.push_back(model->_vertices[v]);
            }
            v = index[v];
        }
        kept.push_back(copy);
    }
    model->_triangles = std::move(kept);
    model->_vertices = std::move(vertices);
}

// KeepSmall has no effect here: parts exempt from being left out still get fewer sides.
int ModelBuilder::Sides(int sides, float radius) const {
    if (_smallest <= 0.0f) {
        return sides;
    }
    // With radius 1 and a smallest size of 0.2 the allowance is 0.1: six sides stray 0.134, seven
    // 0.099, so a request for 16 gives 7. A request for four or fewer comes back unchanged.
    for (int n = std::min(sides, 4); n < sides; ++n) {
        // The farthest a polygon of n corners on the circle strays inside it.
        if (radius * (1.0f - std::cos(3.1415927f / float(n))) <= _smallest * 0.5f) {
            return n;
        }
    }
    return sides;
}

Outline ModelBuilder::Round(float cu, float cv, float radius, int sides, float turn) const {
    return Circle(cu, cv, radius, Sides(sides, radius), turn);
}

bool ModelBuilder::TooSmall(const std::vector<Vector3>& points) const {
    if (_smallest <= 0.0f || _keepSmall || points.empty()) {
        return false;
    }
    Vector3 low = points[0], high = points[0];
    for (const Vector3& p : points) {
        low = {std::min(low.x, p.x), std::min(low.y, p.y), std::min(low.z, p.z)};
        high = {std::max(high.x, p.x), std::max(high.y, p.y), std::max(high.z, p.z)};
    }
    // The longest extent decides, so a long thin rod stays however slim it is.
    return std::max({high.x - low.x, high.y - low.y, high.z - low.z}) <= _smallest;
}

uint32_t ModelBuilder::Vertex(const Vector3& p) {
    _model->_vertices.push_back(p);
    return uint32_t(_model->_vertices.size() - 1);
}

// The renderer takes a triangle's outward normal as -(b - a) x (c - a).
void ModelBuilder::Face(uint32_t a, uint32_t b, uint32_t c, const Vector3& outward, const Vector3& colour) {
    const Vector3& pa = _model->_vertices[a];
    const Vector3 normal = (_model->_vertices[b] - pa).Cross(_model->_vertices[c] - pa) * -1.0f;
    // Only the sign of the dot product counts, so `outward` needs neither unit length nor an exact
    // direction.
    if (normal.Dot(outward) < 0.0f) {
        std::swap(b, c);
    }
    _model->_triangles.push_back({{a, b, c}, colour});
}

void ModelBuilder::Box(const Vector3& low, const Vector3& high, const Vector3& colour) {
    Prism(Rect(low.x, low.y, high.x, high.y), Axis::Z, low.z, high.z, colour);
}

void ModelBuilder::Prism(const Outline& outline, Axis axis, float from, float to, const Vector3& colour,
                         bool capFrom, bool capTo, float taper, float cu, float cv) {
    const size_t n = outline.size();
    if (n < 3) {
        return;
    }
    std::vector<Vector3> corners;
    for (const auto& [u, v] : outline) {
        corners.push_back(AxisPoint(axis, u, v, from));
        corners.push_back(AxisPoint(axis, cu + (u - cu) * taper, cv + (v - cv) * taper, to));
    }
    if (TooSmall(corners)) {
        return;
    }
    // Points from the near end to the far end even when `to` is below `from`, which keeps both
    // caps facing away from the solid.
    const Vector3 along = AxisDirection(axis) * (to >= from ? 1.0f : -1.0f);
    std::vector<uint32_t> near, far;
    float mu = 0.0f, mv = 0.0f;
    for (const auto& [u, v] : outline) {
        mu += u / float(n);
        mv += v / float(n);
    }
    // A taper of exactly zero makes a point: the far corners share one vertex, each side is a
    // single triangle and there is no far cap.
    const bool apex = taper == 0.0f;
    for (const auto& [u, v] : outline) {
        near.push_back(Vertex(AxisPoint(axis, u, v, from)));
        if (!apex) {
            far.push_back(Vertex(AxisPoint(axis, cu + (u - cu) * taper, cv + (v - cv) * taper, to)));
        }
    }
    if (apex) {
        far.assign(n, Vertex(AxisPoint(axis, cu, cv, to)));
    }
    const Vector3 farMiddle = AxisPoint(axis, cu + (mu - cu) * taper, cv + (mv - cv) * taper, to);
    const Vector3 nearMiddle = AxisPoint(axis, mu, mv, from);
    for (size_t k = 0; k < n; ++k) {
        const size_t l = (k + 1) % n;
        // Outward: from the axis line of the solid to the middle of this side.
        const Vector3 side = (_model->_vertices[near[k]] + _model->_vertices[near[l]] +
                              _model->_vertices[far[k]] + _model->_vertices[far[l]]) *
                                 0.25f -
                             (nearMiddle + farMiddle) * 0.5f;
        // Removing the part along the axis leaves a purely sideways direction, which still picks
        // the right side on a tapered solid.
        const Vector3 outward = side - along * side.Dot(along);
        Face(near[k], near[l], far[l], outward, colour);
        if (!apex) {
            Face(near[k], far[l], far[k], outward, colour);
        }
    }
    // Fans the caps out from corner 0, which covers the outline correctly only because it is
    // convex.
    for (size_t k = 1; k + 1 < n; ++k) {
        if (capFrom) {
            Face(near[0], near[k], near[k + 1], along * -1.0f, colour);
        }
        if (capTo && !apex) {
            Face(far[0], far[k], far[k + 1], along, colour);
        }
    }
}

void ModelBuilder::Cylinder(Axis axis, float cu, float cv, float radius, float from, float to, int sides,
                            const Vector3& colour, bool capFrom, bool capTo) {
    // Reduced before the half-side turn is worked out, so a flat side is centred on +u whatever
    // the count; four sides give a box square to the axes.
    sides = Sides(sides, radius);
    Prism(Circle(cu, cv, radius, sides, 3.1415927f / float(sides)), axis, from, to, colour, capFrom, capTo);
}

void ModelBuilder::Panel(const std::vector<Vector3>& corners, const Vector3& outward, const Vector3& colour) {
    if (corners.size() < 3 || TooSmall(corners)) {
        return;
    }
    std::vector<uint32_t> index;
    for (const Vector3& p : corners) {
        index.push_back(Vertex(p));
    }
    for (size_t k = 1; k + 1 < index.size(); ++k) {
        Face(index[0], index[k], index[k + 1], outward, colour);
    }
}

void ModelBuilder::Disc(Axis axis, float at, float cu, float cv, float radius, int sides, float outward,
                        const Vector3& colour) {
    std::vector<Vector3> corners;
    // Same reduction and turn as Cylinder, so a disc with equal radius and sides matches that
    // cylinder's end corner for corner.
    sides = Sides(sides, radius);
    for (const auto& [u, v] : Circle(cu, cv, radius, sides, 3.1415927f / float(sides))) {
        corners.push_back(AxisPoint(axis, u, v, at));
    }
    Panel(corners, AxisDirection(axis) * outward, colour);
}

ModelFile WithPixelForms(const std::function<ModelFile(float smallest)>& form) {
    ModelFile model = form(0.0f);
    float radius = 0.0f;
    // Measured from the model's origin, not its middle, so an off-centre model gets a larger
    // radius and coarser forms.
    for (const Vector3& v : model._vertices) {
        radius = std::max(radius, v.Mag());
    }
    for (const float pixels : {16.0f, 8.0f}) {
        // A radius of 32 gives size limits of 2 and then 4.
        ModelFile coarse = form(radius / pixels);
        // Compares with the last form kept, or with the full model if the 16-pixel form was
        // dropped.
        const size_t before =
            model._details.empty() ? model._triangles.size() : model._details.back()._triangles.size();
        if (coarse._triangles.size() >= before) {
            continue; // nothing more to leave out
        }
        model._details.push_back({pixels, std::move(coarse._vertices), std::move(coarse._triangles)});
    }
    return model;
}
