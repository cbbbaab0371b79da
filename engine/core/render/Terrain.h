// The landscape as the client draws and picks it: the world file's height field with every
// height worked out (inline, or made by the seeded "hills" generator, with the flat boards set
// in). Point (i, j) lies at x = (i - (sizeX - 1) / 2) * spacing, z likewise; each grid cell is two
// triangles split along the diagonal from (i, j) to (i + 1, j + 1). A triangle's polygon id is
// (j * (sizeX - 1) + i) * 2 + k, k 0 for the triangle on the +x side of the diagonal, 1 for the other.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/WorldFile.h"
#include "engine/sdk/Types.h"

namespace engine {

class Terrain {
public:
    // False with a message for an unknown generator or parameter; the terrain is then empty.
    bool Build(const HeightField& field, std::string* error);
    void Clear();
    bool Empty() const { return _heights.empty(); }

    int SizeX() const { return _sizeX; }
    int SizeZ() const { return _sizeZ; }
    float Spacing() const { return _spacing; }
    float MinHeight() const { return _minHeight; }
    float MaxHeight() const { return _maxHeight; }
    // The absolute height at grid point (i, j), base included.
    float Height(int i, int j) const { return _heights[size_t(j) * size_t(_sizeX) + size_t(i)]; }
    Vector3 Point(int i, int j) const {
        return {_originX + float(i) * _spacing, Height(i, j), _originZ + float(j) * _spacing};
    }
    // Whether grid point (i, j) lies on one of the world's flat boards.
    bool OnBoard(int i, int j) const { return _onBoard[size_t(j) * size_t(_sizeX) + size_t(i)] != 0; }
    // The boards as the world gives them, their heights made absolute (base included).
    const std::vector<TerrainBoard>& Boards() const { return _boards; }
    // The ground height under (x, z) on the triangles; false outside the field.
    bool GroundHeight(float x, float z, float* height) const;

    // The first point of the segment from -> to that lies on the ground: t in [0, 1] along it,
    // the polygon id and the upward normal of the triangle hit.
    bool Intersect(const Vector3& from, const Vector3& to, float* t, int32_t* polygon, Vector3* normal) const;

    // The generator by itself, for the heights of a field with no inline heights.
    static float Hills(const HillsParameters& hills, float x, float z);

private:
    bool CellHit(int i, int j, const Vector3& from, const Vector3& delta, float* t, int32_t* polygon,
                 Vector3* normal) const;

    int _sizeX = 0;
    int _sizeZ = 0;
    float _spacing = 1.0f;
    float _originX = 0.0f;
    float _originZ = 0.0f;
    float _minHeight = 0.0f;
    float _maxHeight = 0.0f;
    std::vector<float> _heights;
    std::vector<uint8_t> _onBoard;
    std::vector<TerrainBoard> _boards;
};

} // namespace engine
