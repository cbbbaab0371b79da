// Laying track straight into the shell's layout, piece after piece, without the placement
// rules: for tests and benchmarks that need a known line or loop.
#pragma once

#include <vector>

#include "object/track/TrackLayout.h"
#include "object/track/TrackPiece.h"

// Each piece snapped onto end 1 of the one before; the first stands at the origin. With
// closeLoop the last piece's end 1 is linked to the first piece's end 0. A piece whose model
// could not be made is still laid (the engine's answer is the caller's to check).
inline std::vector<TrackPiece*> LayTrackChain(TrackLayout& layout, const std::vector<int32_t>& types,
                                              bool closeLoop = false) {
    std::vector<TrackPiece*> pieces;
    for (int32_t type : types) {
        TrackPiece* piece = MakeTrackPiece(type, Vector3());
        if (!pieces.empty()) {
            piece->AttachFirstEnd(*pieces.back(), 1);
        }
        piece->Create();
        layout._pieces.Append(piece);
        pieces.push_back(piece);
    }
    if (closeLoop && pieces.size() > 1) {
        pieces.back()->_ends[1]._linked = pieces.front();
        pieces.front()->_ends[0]._linked = pieces.back();
    }
    return pieces;
}

// A closed loop of straights, four curves, straights and four curves: from the origin down -z,
// round to the left and back up.
inline std::vector<int32_t> LoopTrackTypes(int straightsPerSide) {
    std::vector<int32_t> types;
    for (int side = 0; side < 2; ++side) {
        types.insert(types.end(), straightsPerSide, TRACK_STRAIGHT_10);
        types.insert(types.end(), 4, TRACK_CURVE);
    }
    return types;
}
