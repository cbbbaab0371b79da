#include "object/track/TrackIndex.h"

#include <algorithm>
#include <cmath>

#include "object/track/TrackPiece.h"

namespace {

// Two and a half 10 inch straights: a snap or a link looks at two cells by two.
constexpr float CELL_SIZE = 128.0f;
// Cells cover positions up to this far from the origin on each axis; pieces beyond are kept aside.
constexpr float GRID_LIMIT = 1.0e9f;

} // namespace

void TrackIndex::Clear() {
    _cells.clear();
    _outside.clear();
    _count = 0;
    _nextOrder = 0;
    _halfLength = _halfExtent = _endReach = 0.0f;
}

uint64_t TrackIndex::CellKey(int64_t i, int64_t j) {
    return (uint64_t(uint32_t(int32_t(i))) << 32) | uint64_t(uint32_t(int32_t(j)));
}

bool TrackIndex::CellOf(float x, float z, int64_t* i, int64_t* j) {
    if (!(std::fabs(x) < GRID_LIMIT && std::fabs(z) < GRID_LIMIT)) {
        return false; // also not-a-number
    }
    *i = int64_t(std::floor(x / CELL_SIZE));
    *j = int64_t(std::floor(z / CELL_SIZE));
    return true;
}

void TrackIndex::Add(TrackPiece* piece) {
    const Entry entry{piece, _nextOrder++};
    int64_t i = 0, j = 0;
    if (CellOf(piece->_position.x, piece->_position.z, &i, &j)) {
        _cells[CellKey(i, j)].push_back(entry);
    } else {
        _outside.push_back(entry);
    }
    ++_count;
    // Reaches that are not numbers would hide pieces from every search: they count as endless.
    auto widen = [](float& reach, float value) {
        reach = std::isnan(value) ? INFINITY : std::max(reach, std::fabs(value));
    };
    widen(_halfLength, piece->_length * 0.5f);
    widen(_halfExtent, piece->_halfExtents.x);
    widen(_halfExtent, piece->_halfExtents.z);
    for (int e = 0; e < piece->_endCount; ++e) {
        const Vector3& p = piece->_ends[e]._position;
        widen(_endReach, std::sqrt(p.x * p.x + p.z * p.z));
    }
}

void TrackIndex::Remove(const TrackPiece* piece) {
    auto drop = [&](std::vector<Entry>& entries) {
        auto at =
            std::find_if(entries.begin(), entries.end(), [&](const Entry& e) { return e._piece == piece; });
        if (at == entries.end()) {
            return false;
        }
        entries.erase(at); // keeps the rest in laying order
        return true;
    };
    int64_t i = 0, j = 0;
    bool dropped = false;
    if (CellOf(piece->_position.x, piece->_position.z, &i, &j)) {
        auto cell = _cells.find(CellKey(i, j));
        dropped = cell != _cells.end() && drop(cell->second);
        if (dropped && cell->second.empty()) {
            _cells.erase(cell);
        }
    } else {
        dropped = drop(_outside);
    }
    if (!dropped) {
        // Moved since it was added: looked for everywhere.
        dropped = drop(_outside);
        for (auto cell = _cells.begin(); !dropped && cell != _cells.end(); ++cell) {
            dropped = drop(cell->second);
        }
    }
    _count -= dropped ? 1 : 0;
}

bool TrackIndex::Near(float x, float z, float reach, std::vector<TrackPiece*>* out) const {
    out->clear();
    int64_t i0 = 0, j0 = 0, i1 = 0, j1 = 0;
    if (!(reach >= 0.0f) || !CellOf(x - reach, z - reach, &i0, &j0) ||
        !CellOf(x + reach, z + reach, &i1, &j1)) {
        return false;
    }
    const int64_t cells = (i1 - i0 + 1) * (j1 - j0 + 1);
    if (cells > int64_t(_count) * 4 + 64) {
        return false; // more cells than a walk would visit pieces
    }
    std::vector<Entry>& found = _found;
    found.assign(_outside.begin(), _outside.end());
    for (int64_t i = i0; i <= i1; ++i) {
        for (int64_t j = j0; j <= j1; ++j) {
            auto cell = _cells.find(CellKey(i, j));
            if (cell != _cells.end()) {
                found.insert(found.end(), cell->second.begin(), cell->second.end());
            }
        }
    }
    std::sort(found.begin(), found.end(), [](const Entry& a, const Entry& b) { return a._order < b._order; });
    for (const Entry& e : found) {
        out->push_back(e._piece);
    }
    return true;
}
