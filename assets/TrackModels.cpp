// Track pieces: one model per piece type and the shared skin. Each model is the piece's ties and
// its three rails (two running rails and the centre rail) laid along the centre line from end 0 to
// end 1 of the piece's type. At each end the rails stand square to that end's direction, so the
// rails of two joined pieces meet at their rail ends; arcs follow a smooth curve whose tangents
// at the ends are the table's end directions. The model's dims are the type's box.
#include <algorithm>
#include <cmath>
#include <vector>

#include "assets/AssetWriter.h"
#include "assets/ModelShapes.h"
#include "object/track/TrackTypes.h"

using engine::ModelFile;

namespace {

constexpr float RAIL_GAUGE = 6.25f; // between the running rails: 1.25 inch at 5 units per inch
constexpr float RAIL_HALF_WIDTH = 0.3f;
constexpr float CENTRE_RAIL_HALF_WIDTH = 0.2f;
constexpr float TIE_HALF_LENGTH = 8.0f; // as wide as a straight's box
constexpr float TIE_HALF_WIDTH = 0.8f;
constexpr float TIE_SPACING = 5.0f;
constexpr float TIE_HEIGHT = 1.0f;   // from the bottom of the model
constexpr float TRACK_HEIGHT = 2.8f; // from the bottom of the model to the top of the rails
constexpr int ARC_SEGMENTS =
    16; // a 57-degree arc bends 3.6 degrees a segment: a few hundredths of a unit off the curve
const Vector3 RAIL_COLOUR{0.66f, 0.66f, 0.70f};
const Vector3 CENTRE_RAIL_COLOUR{0.48f, 0.48f, 0.52f};
const Vector3 TIE_COLOUR{0.24f, 0.24f, 0.26f};

struct CentrePoint {
    Vector3 _point;  // on the centre line, y 0
    Vector3 _across; // horizontal unit vector square to the running direction
};

Vector3 Normalised(const Vector3& v) {
    return v * (1.0f / v.Mag());
}

// Square to a horizontal direction, turned a quarter to one side.
Vector3 Across(const Vector3& direction) {
    return Normalised({direction.z, 0.0f, -direction.x});
}

// The centre line from end 0 to end 1 as a cubic Hermite curve: it starts into the piece against
// end 0's direction and leaves along end 1's, with tangents sized so that an arc is nearly circular.
std::vector<CentrePoint> CentreLine(const TrackTypeInfo& info, int arcSegments) {
    const Vector3 p0 = info._endPositions[0];
    const Vector3 p1 = info._endPositions[1];
    const Vector3 d0 = -info._endDirections[0];
    const Vector3 d1 = info._endDirections[1];
    const double sweep = info._arcDegrees * M_PI / 180.0;
    const float chord = (p1 - p0).Mag();
    const float size =
        sweep > 0 ? static_cast<float>(chord * 2.0 * std::tan(sweep / 4) / std::sin(sweep / 2)) : chord;
    const Vector3 m0 = Normalised(d0) * size;
    const Vector3 m1 = Normalised(d1) * size;
    const int segments = sweep > 0 ? arcSegments : 1;
    std::vector<CentrePoint> line;
    for (int i = 0; i <= segments; ++i) {
        const float t = static_cast<float>(i) / segments;
        const float t2 = t * t;
        const float t3 = t2 * t;
        Vector3 point =
            p0 * (2 * t3 - 3 * t2 + 1) + m0 * (t3 - 2 * t2 + t) + p1 * (3 * t2 - 2 * t3) + m1 * (t3 - t2);
        Vector3 tangent =
            p0 * (6 * t2 - 6 * t) + m0 * (3 * t2 - 4 * t + 1) + p1 * (6 * t - 6 * t2) + m1 * (3 * t2 - 2 * t);
        // The ends are exact: the table's points and, square to the table's directions, the rails.
        if (i == 0) {
            point = p0;
            tangent = d0;
        } else if (i == segments) {
            point = p1;
            tangent = d1;
        }
        line.push_back({{point.x, 0.0f, point.z}, Across(tangent)});
    }
    return line;
}

// One quad, wound so that it faces `outward` (counter-clockwise seen from that side).
void AddQuad(ModelFile* model, const Vector3 (&corners)[4], const Vector3& outward, const Vector3& colour) {
    const uint32_t base = static_cast<uint32_t>(model->_vertices.size());
    for (const Vector3& corner : corners) {
        model->_vertices.push_back(corner);
    }
    const Vector3 normal = (corners[1] - corners[0]).Cross(corners[2] - corners[0]);
    // The engine's winding: this cross product points into the solid.
    const bool flip = normal.Dot(outward) > 0;
    const uint32_t order[4] = {0, flip ? 3u : 1u, 2, flip ? 1u : 3u};
    model->_triangles.push_back({{base + order[0], base + order[1], base + order[2]}, colour});
    model->_triangles.push_back({{base + order[0], base + order[2], base + order[3]}, colour});
}

// A rail along the centre line at `offset` across it: its top and both sides.
void AddRail(ModelFile* model, const std::vector<CentrePoint>& line, float offset, float halfWidth,
             float bottom, float top, const Vector3& colour) {
    const Vector3 up(0, 1, 0);
    for (size_t i = 0; i + 1 < line.size(); ++i) {
        const CentrePoint& a = line[i];
        const CentrePoint& b = line[i + 1];
        auto at = [&](const CentrePoint& c, float side, float y) {
            const Vector3 p = c._point + c._across * (offset + side);
            return Vector3(p.x, y, p.z);
        };
        const float w = halfWidth;
        AddQuad(model, {at(a, -w, top), at(a, w, top), at(b, w, top), at(b, -w, top)}, up, colour);
        AddQuad(model, {at(a, w, bottom), at(a, w, top), at(b, w, top), at(b, w, bottom)}, a._across, colour);
        AddQuad(model, {at(a, -w, bottom), at(a, -w, top), at(b, -w, top), at(b, -w, bottom)}, -a._across,
                colour);
    }
}

// A tie square to the line at point c: a box turned with the line.
void AddTie(ModelFile* model, const CentrePoint& c, float bottom, float top, bool ends) {
    const Vector3 across = c._across;
    const Vector3 along(-across.z, 0, across.x);
    auto corner = [&](float s, float l, float y) {
        const Vector3 p = c._point + across * (s * TIE_HALF_LENGTH) + along * (l * TIE_HALF_WIDTH);
        return Vector3(p.x, y, p.z);
    };
    const Vector3 up(0, 1, 0);
    AddQuad(model, {corner(-1, -1, top), corner(1, -1, top), corner(1, 1, top), corner(-1, 1, top)}, up,
            TIE_COLOUR);
    AddQuad(model,
            {corner(-1, -1, bottom), corner(1, -1, bottom), corner(1, 1, bottom), corner(-1, 1, bottom)}, -up,
            TIE_COLOUR);
    if (ends) {
        AddQuad(model, {corner(1, -1, bottom), corner(1, 1, bottom), corner(1, 1, top), corner(1, -1, top)},
                across, TIE_COLOUR);
        AddQuad(model,
                {corner(-1, -1, bottom), corner(-1, 1, bottom), corner(-1, 1, top), corner(-1, -1, top)},
                -across, TIE_COLOUR);
    }
    AddQuad(model, {corner(-1, 1, bottom), corner(1, 1, bottom), corner(1, 1, top), corner(-1, 1, top)},
            along, TIE_COLOUR);
    AddQuad(model, {corner(-1, -1, bottom), corner(1, -1, bottom), corner(1, -1, top), corner(-1, -1, top)},
            -along, TIE_COLOUR);
}

// Ties spread evenly along the line, half a spacing in from each end.
void AddTies(ModelFile* model, const std::vector<CentrePoint>& line, float bottom, float top, bool ends) {
    std::vector<float> run(1, 0.0f);
    for (size_t i = 1; i < line.size(); ++i) {
        run.push_back(run.back() + (line[i]._point - line[i - 1]._point).Mag());
    }
    const int count = std::max(1, static_cast<int>(std::lround(run.back() / TIE_SPACING)));
    const float spacing = run.back() / count;
    size_t segment = 0;
    for (int k = 0; k < count; ++k) {
        const float at = spacing * (k + 0.5f);
        while (segment + 2 < line.size() && run[segment + 1] < at) {
            ++segment;
        }
        const float share = (at - run[segment]) / (run[segment + 1] - run[segment]);
        const CentrePoint& a = line[segment];
        const CentrePoint& b = line[segment + 1];
        AddTie(model,
               {a._point + (b._point - a._point) * share,
                Normalised(a._across + (b._across - a._across) * share)},
               bottom, top, ends);
    }
}

// One form of a piece: its rails along a centre line of `arcSegments` segments (on arcs), its ties
// on the full line, with or without their end faces. Faces that look straight down (the ties'
// bottoms, on the board) are left out.
ModelFile TrackForm(const TrackTypeInfo& info, int arcSegments, bool tieEnds) {
    ModelFile model;
    model._halfExtents = info._halfExtents;
    const std::vector<CentrePoint> line = CentreLine(info, arcSegments);
    const float bottom = -info._halfExtents.y;
    const float tieTop = bottom + TIE_HEIGHT;
    const float railTop = bottom + TRACK_HEIGHT;
    AddTies(&model, CentreLine(info, ARC_SEGMENTS), bottom, tieTop, tieEnds);
    for (float offset : {-RAIL_GAUGE * 0.5f, RAIL_GAUGE * 0.5f}) {
        AddRail(&model, line, offset, RAIL_HALF_WIDTH, tieTop, railTop, RAIL_COLOUR);
    }
    AddRail(&model, line, 0.0f, CENTRE_RAIL_HALF_WIDTH, tieTop, railTop - 0.2f, CENTRE_RAIL_COLOUR);
    DropDownwardFaces(&model);
    return model;
}

// The farthest a centre line of `segments` chords strays from the arc, in units.
float ChordError(const TrackTypeInfo& info, int segments) {
    const double sweep = info._arcDegrees * M_PI / 180.0;
    if (sweep <= 0) {
        return 0.0f;
    }
    const double radius = (info._endPositions[1] - info._endPositions[0]).Mag() * 0.5 / std::sin(sweep / 2);
    return static_cast<float>(radius * (1.0 - std::cos(sweep / (2.0 * segments))));
}

// The full piece and its lower-detail forms. A form is drawn only where what it changes stays
// within half a pixel: its chords' departure from the arc, and the ties' end faces (a tie's width)
// once it leaves them out. Every form keeps the rail ends exact, so joints still meet.
ModelFile TrackModel(const TrackTypeInfo& info) {
    ModelFile model = TrackForm(info, ARC_SEGMENTS, true);
    float radius = 0.0f;
    for (const Vector3& v : model._vertices) {
        radius = std::max(radius, v.Mag());
    }
    constexpr float HALF_PIXEL = 0.5f;
    struct Form {
        int _segments;
        bool _tieEnds;
    };
    const bool arc = info._arcDegrees > 0;
    const std::vector<Form> forms =
        arc ? std::vector<Form>{{8, true}, {4, true}, {4, false}, {2, false}} : std::vector<Form>{{1, false}};
    for (const Form& form : forms) {
        float change = ChordError(info, form._segments);
        if (!form._tieEnds) {
            change = std::max(change, TIE_HALF_WIDTH);
        }
        const float pixels = HALF_PIXEL * radius / change;
        if (!model._details.empty() && pixels >= model._details.back()._belowPixels) {
            continue;
        }
        ModelFile coarse = TrackForm(info, form._segments, form._tieEnds);
        model._details.push_back({pixels, std::move(coarse._vertices), std::move(coarse._triangles)});
    }
    return model;
}

void WriteTrackModels(AssetWriter& writer) {
    for (int32_t type = TRACK_STRAIGHT_10; type <= TRACK_HALF_CURVE_FLIP; ++type) {
        const TrackTypeInfo& info = *FindTrackType(type);
        writer.Model(info._modelFile, TrackModel(info));
    }
    writer.Texture("textures/track.dtx", PlainTexture(110, 104, 98));
}

} // namespace

FERROLAN_ASSET_FAMILY(Track, WriteTrackModels);
