/*
 * Turns a height field, given as stored heights or generated from layered noise, into a grid of
 * heights centred on the origin, and answers height and segment queries on it. Build takes each
 * grid point's height, pulls it towards the boards nearby, adds the base height and records the
 * lowest and highest results, which Intersect uses to clip its segment. GroundHeight and CellHit
 * split each cell along the same diagonal, so standing on the ground and hitting it with a ray
 * refer to one surface. Build clears the old state first, so the queries answer for the last field
 * built.
 */
#include "engine/core/render/Terrain.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/TextTokens.h"

namespace engine {

namespace {

constexpr int HILL_LAYERS = 4;

// A repeatable value in [0, 1] for a lattice point of one layer.
float LatticeValue(uint32_t seed, int32_t x, int32_t z, int layer) {
    // Negative coordinates wrap to unsigned values, so the hash is well defined on both sides of
    // the origin; the layer is mixed in so that layers do not repeat each other's pattern.
    uint32_t h = seed * 0x9E3779B1u ^ uint32_t(x) * 0x85EBCA77u ^ uint32_t(z) * 0xC2B2AE3Du ^
                 uint32_t(layer) * 0x27D4EB2Fu;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    h *= 0x297A2D39u;
    h ^= h >> 15;
    // Keeps 24 bits, which a float holds exactly; both 0 and 1 can come out.
    return float(h & 0xFFFFFF) / float(0xFFFFFF);
}

// Slope is zero at 0 and 1, so neighbouring cells and board edges join without a crease.
// Smooth(0.25) = 0.0625 * 2.5 = 0.15625.
float Smooth(float t) {
    return t * t * (3.0f - 2.0f * t);
}

// Smoothly interpolated lattice values: one layer of bumps a lattice cell wide.
float ValueNoise(uint32_t seed, float x, float z, int layer) {
    // Floor, not truncation, keeps the fraction in range below zero: x = -0.25 gives cell -1 and
    // fraction 0.75.
    const float fx = std::floor(x), fz = std::floor(z);
    const int32_t ix = int32_t(fx), iz = int32_t(fz);
    const float u = Smooth(x - fx), v = Smooth(z - fz);
    const float a = LatticeValue(seed, ix, iz, layer), b = LatticeValue(seed, ix + 1, iz, layer);
    const float c = LatticeValue(seed, ix, iz + 1, layer), d = LatticeValue(seed, ix + 1, iz + 1, layer);
    return (a + (b - a) * u) + ((c + (d - c) * u) - (a + (b - a) * u)) * v;
}

// How much of a board's height a point takes: 1 on the board, down to 0 at `blend` from it.
float BoardWeight(const TerrainBoard& board, float x, float z, float blend) {
    // Distance outside the rectangle along each axis, 0 within it; combined below as a
    // straight-line distance, so the slope rounds the corners.
    const float dx = std::max(std::fabs(x - board._x) - board._width * 0.5f, 0.0f);
    const float dz = std::max(std::fabs(z - board._z) - board._depth * 0.5f, 0.0f);
    if (dx == 0.0f && dz == 0.0f) {
        return 1.0f;
    }
    if (blend <= 0.0f) {
        return 0.0f;
    }
    const float distance = std::sqrt(dx * dx + dz * dz);
    // With blend 10, a point 2.5 away keeps 1 - 0.15625 = 0.84375 of the board's height.
    return distance >= blend ? 0.0f : 1.0f - Smooth(distance / blend);
}

} // namespace

// Each layer has cells half as wide as the one before and its weight multiplied by _roughness.
// Dividing by the total weight keeps the sum within the height range: roughness 0.5 gives weights
// 1, 0.5, 0.25 and 0.125, total 1.875. _scale must not be zero.
float Terrain::Hills(const HillsParameters& hills, float x, float z) {
    float sum = 0.0f, weight = 1.0f, total = 0.0f, frequency = 1.0f / hills._scale;
    for (int layer = 0; layer < HILL_LAYERS; ++layer) {
        sum += ValueNoise(hills._seed, x * frequency, z * frequency, layer) * weight;
        total += weight;
        weight *= hills._roughness;
        frequency *= 2.0f;
    }
    return hills._height * sum / total;
}

void Terrain::Clear() {
    _heights.clear();
    _onBoard.clear();
    _boards.clear();
    _sizeX = _sizeZ = 0;
}

bool Terrain::Build(const HeightField& field, std::string* error) {
    Clear();
    HillsParameters hills;
    const bool generated = !field._generator.empty();
    // At least two points a side are needed to form a cell. A message from ReadHillsParameters is
    // kept; the general one is written only when error is still empty.
    if ((generated && !ReadHillsParameters(field, &hills, error)) || field._sizeX < 2 || field._sizeZ < 2 ||
        field._spacing <= 0.0f) {
        if (error->empty()) {
            *error = "the terrain has no usable size";
        }
        return false;
    }
    const size_t count = size_t(field._sizeX) * size_t(field._sizeZ);
    if (!generated && field._heights.size() != count) {
        *error = "the terrain's heights do not match its size";
        return false;
    }
    _sizeX = field._sizeX;
    _sizeZ = field._sizeZ;
    _spacing = field._spacing;
    // Centres the grid: 5 points at spacing 10 run from -20 to 20.
    _originX = -float(_sizeX - 1) * 0.5f * _spacing;
    _originZ = -float(_sizeZ - 1) * 0.5f * _spacing;
    _heights.resize(count);
    _onBoard.assign(count, 0);
    for (int j = 0; j < _sizeZ; ++j) {
        for (int i = 0; i < _sizeX; ++i) {
            const float x = _originX + float(i) * _spacing, z = _originZ + float(j) * _spacing;
            const size_t at = size_t(j) * size_t(_sizeX) + size_t(i);
            float h = generated ? Hills(hills, x, z) : field._heights[at];
            for (const TerrainBoard& board : field._boards) {
                const float w = BoardWeight(board, x, z, hills._blend);
                // Boards apply in order, each moving the height left by the ones before, so where
                // they overlap the last has the final say. Height 2 under a board at 10 with
                // weight 0.25 becomes 4.
                h += (board._height - h) * w;
                _onBoard[at] |= w == 1.0f ? 1 : 0;
            }
            _heights[at] = h + field._baseHeight;
        }
    }
    _boards = field._boards;
    // Board heights are relative to the base height, as the grid's were until it was added, so the
    // stored copies are raised to match.
    for (TerrainBoard& board : _boards) {
        board._height += field._baseHeight;
    }
    const auto [low, high] = std::minmax_element(_heights.begin(), _heights.end());
    _minHeight = *low;
    _maxHeight = *high;
    return true;
}

bool Terrain::GroundHeight(float x, float z, float* height) const {
    if (Empty()) {
        return false;
    }
    const float fx = (x - _originX) / _spacing, fz = (z - _originZ) / _spacing;
    // Written as a negated test so that NaN coordinates are rejected too.
    if (!(fx >= 0.0f && fz >= 0.0f && fx <= float(_sizeX - 1) && fz <= float(_sizeZ - 1))) {
        return false;
    }
    // A point on the far edge belongs to the last cell, with a fraction of 1, so i + 1 and j + 1
    // stay inside the grid.
    const int i = std::min(int(fx), _sizeX - 2), j = std::min(int(fz), _sizeZ - 2);
    const float u = fx - float(i), v = fz - float(j);
    // The diagonal runs from h00 to h11; u >= v picks the triangle with h10. For h00 = 0, h10 = 4,
    // h11 = 6, u = 0.5 and v = 0.25 the height is 2 + 0.5 = 2.5.
    const float h00 = Height(i, j), h10 = Height(i + 1, j), h01 = Height(i, j + 1),
                h11 = Height(i + 1, j + 1);
    *height = u >= v ? h00 + u * (h10 - h00) + v * (h11 - h10) : h00 + v * (h01 - h00) + u * (h11 - h01);
    return true;
}

// Both triangles of cell (i, j) against the segment; the nearer hit.
bool Terrain::CellHit(int i, int j, const Vector3& from, const Vector3& delta, float* t, int32_t* polygon,
                      Vector3* normal) const {
    const Vector3 p00 = Point(i, j), p10 = Point(i + 1, j), p01 = Point(i, j + 1), p11 = Point(i + 1, j + 1);
    const Vector3 corners[2][3] = {{p00, p10, p11}, {p00, p11, p01}};
    bool hit = false;
    for (int k = 0; k < 2; ++k) {
        const Vector3 &a = corners[k][0], &b = corners[k][1], &c = corners[k][2];
        const Vector3 e1 = b - a, e2 = c - a;
        const Vector3 p = delta.Cross(e2);
        const float det = e1.Dot(p);
        // The segment runs along the triangle's plane, or the triangle is seen edge-on. The sign
        // of det is not tested, so hits from below count as well.
        if (std::fabs(det) < 1e-12f) {
            continue;
        }
        const float inverse = 1.0f / det;
        const Vector3 s = from - a;
        const float u = s.Dot(p) * inverse;
        // The small tolerance lets neighbouring triangles overlap slightly, so a ray along a
        // shared edge does not slip between them.
        if (u < -1e-5f || u > 1.0f + 1e-5f) {
            continue;
        }
        const Vector3 q = s.Cross(e1);
        const float v = delta.Dot(q) * inverse;
        if (v < -1e-5f || u + v > 1.0f + 1e-5f) {
            continue;
        }
        const float at = e2.Dot(q) * inverse;
        // `at` is a fraction of the whole segment. On a tie along the diagonal the first triangle
        // is kept.
        if (at < 0.0f || at > 1.0f || (hit && at >= *t)) {
            continue;
        }
        hit = true;
        *t = at;
        *polygon = int32_t((j * (_sizeX - 1) + i) * 2 + k);
        const Vector3 up = e2.Cross(e1); // the triangles are wound so that e1 x e2 points down
        *normal = up * (1.0f / std::max(up.Mag(), 1e-20f));
    }
    return hit;
}

bool Terrain::Intersect(const Vector3& from, const Vector3& to, float* t, int32_t* polygon,
                        Vector3* normal) const {
    if (Empty()) {
        return false;
    }
    const Vector3 delta = to - from;
    // Clip the segment to the field's box first: rays may be a hundred thousand units long.
    float enter = 0.0f, exit = 1.0f;
    const float low[3] = {_originX, _minHeight, _originZ};
    const float high[3] = {_originX + float(_sizeX - 1) * _spacing, _maxHeight,
                           _originZ + float(_sizeZ - 1) * _spacing};
    const float start[3] = {from.x, from.y, from.z}, step[3] = {delta.x, delta.y, delta.z};
    for (int axis = 0; axis < 3; ++axis) {
        // Hardly any movement on this axis: it sets no limits, but a start outside the slab can
        // never enter.
        if (std::fabs(step[axis]) < 1e-20f) {
            if (start[axis] < low[axis] - 1e-3f || start[axis] > high[axis] + 1e-3f) {
                return false;
            }
            continue;
        }
        float a = (low[axis] - start[axis]) / step[axis], b = (high[axis] - start[axis]) / step[axis];
        if (a > b) {
            std::swap(a, b);
        }
        enter = std::max(enter, a);
        exit = std::min(exit, b);
    }
    if (enter > exit + 1e-6f) {
        return false;
    }
    // Walk the cells the segment crosses, in order along it; the first cell with a hit has the
    // nearest one.
    const float inf = std::numeric_limits<float>::infinity();
    // Nudged just past the entry point so that the starting cell is the one being entered, without
    // passing the exit.
    const float mid = std::min(enter + 1e-6f, exit);
    const float sx = (from.x + delta.x * mid - _originX) / _spacing;
    const float sz = (from.z + delta.z * mid - _originZ) / _spacing;
    int i = std::clamp(int(std::floor(sx)), 0, _sizeX - 2),
        j = std::clamp(int(std::floor(sz)), 0, _sizeZ - 2);
    const int stepI = delta.x > 0 ? 1 : -1, stepJ = delta.z > 0 ? 1 : -1;
    auto nextBoundary = [&](float origin, int cell, float d, float s) {
        if (std::fabs(d) < 1e-20f) {
            return inf;
        }
        // Moving up, the next grid line is the cell's far side; moving down, its near side. Origin
        // -20, spacing 10 and cell 1 give 0 or -10.
        const float boundary = origin + float(d > 0 ? cell + 1 : cell) * _spacing;
        return (boundary - s) / d;
    };
    float tMaxI = nextBoundary(_originX, i, delta.x, from.x);
    float tMaxJ = nextBoundary(_originZ, j, delta.z, from.z);
    const float tDeltaI = std::fabs(delta.x) < 1e-20f ? inf : _spacing / std::fabs(delta.x);
    const float tDeltaJ = std::fabs(delta.z) < 1e-20f ? inf : _spacing / std::fabs(delta.z);
    for (;;) {
        if (CellHit(i, j, from, delta, t, polygon, normal)) {
            return true;
        }
        const float next = std::min(tMaxI, tMaxJ);
        // The next crossing lies beyond the box. A vertical segment has both crossings at
        // infinity, so it ends here after its single cell.
        if (next > exit) {
            return false;
        }
        if (tMaxI < tMaxJ) {
            i += stepI;
            tMaxI += tDeltaI;
        } else {
            j += stepJ;
            tMaxJ += tDeltaJ;
        }
        if (i < 0 || j < 0 || i > _sizeX - 2 || j > _sizeZ - 2) {
            return false;
        }
    }
}

} // namespace engine
