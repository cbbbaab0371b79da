// Where the laid pieces are: a grid of square cells over the ground (x and z), each holding the
// pieces whose _position lies in it, so that the layout's searches look only at the pieces near a
// point instead of walking the whole list. The index also keeps the largest reach of any piece it
// holds (half length, box half extent, distance of a rail end from its piece), so that a search
// knows how far round a point a piece may stand and still matter. Pieces are numbered in laying
// order and every answer comes in that order.
//
// A laid piece keeps its _position, _length and _halfExtents; its ends may turn with it (turning
// keeps their distance from the piece). Whatever else changes a laid piece must go through the
// list, which makes the layout build its index afresh.
#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

class TrackPiece;

class TrackIndex {
public:
    void Clear();
    // Adds a laid piece as the last in laying order.
    void Add(TrackPiece* piece);
    void Remove(const TrackPiece* piece);

    // The pieces whose _position lies within reach of (x, z) on both axes, in laying order, into
    // out. False when the square is not one the grid can answer (not finite, or wider than the
    // pieces are many): the caller then walks the list.
    bool Near(float x, float z, float reach, std::vector<TrackPiece*>* out) const;

    // The largest reach of the pieces held (or ever held since the last Clear).
    float HalfLength() const { return _halfLength; }
    float HalfExtent() const { return _halfExtent; }
    float EndReach() const { return _endReach; }

private:
    struct Entry {
        TrackPiece* _piece;
        uint64_t _order;
    };
    static uint64_t CellKey(int64_t i, int64_t j);
    static bool CellOf(float x, float z, int64_t* i, int64_t* j);

    std::unordered_map<uint64_t, std::vector<Entry>> _cells;
    std::vector<Entry> _outside; // pieces too far out (or not finite) for the grid: always answered
    size_t _count = 0;
    mutable std::vector<Entry> _found; // Near's gathering, kept for its memory
    uint64_t _nextOrder = 0;
    float _halfLength = 0.0f, _halfExtent = 0.0f, _endReach = 0.0f;
};
