// The server's set of laid track: where a new piece goes (snap to a free end within 30 units,
// close a loop within 5, refuse points inside a piece and overlapping boxes), linking of facing
// ends, removal with a refund, and the bill of materials.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/sdk/Types.h"
#include "object/track/TrackIndex.h"
#include "object/track/TrackPieceList.h"
#include "object/trains/TrainManager.h"

class TrackPiece;

// Distance within which a placement point snaps to a free rail end, per axis.
constexpr float TRACK_SNAP_REACH = 30.0f;
// Distance within which a snapped piece's far end closes a loop, per axis.
constexpr float TRACK_LOOP_REACH = 5.0f;

// |a - b| when it is at most tolerance, else -1.
float NearWithin(float a, float b, float tolerance);

class TrackLayout {
public:
    TrackLayout();
    ~TrackLayout();

    // Lays a fresh piece built at (x, y, z). True: the piece is laid and belongs to the list.
    // False: the layout is as it was and the piece is still the caller's.
    bool AddTrack(float x, float y, float z, TrackPiece* piece);
    // Links every free end of a laid piece that exactly faces a free end of another within reach.
    void AutoLink(TrackPiece* piece);
    // The first piece whose model is h, with its 0-based list index; null and -1 when none.
    TrackPiece* FindTrackByObject(ObjectHandle h, int32_t* index);
    // Removes the piece whose model is h and refunds it; false (and nothing done) for 0, an unknown
    // handle or a piece that a train car stands on.
    bool RemoveTrack(ObjectHandle h);
    // Writes the bill of materials to "../html/traintrack.html"; second is not used.
    void WriteTrackReport(int32_t picture, int32_t second);
    // Whether the searches of AddTrack and AutoLink use the index of where the pieces are (the
    // default) or walk the whole list; both give the same answers.
    void SetIndexed(bool indexed) { _indexed = indexed; }

    uint8_t _soundsOn = 0;
    TrainManager _trainManager; // the layout's one train
    TrackPieceList _pieces;

private:
    TrackLayout(const TrackLayout&) = delete;
    TrackLayout& operator=(const TrackLayout&) = delete;

    // Whether any train car stands on the piece (its _occupied mark can be clear under a
    // standing car). The train code answers this.
    bool CarStandsOn(const TrackPiece* piece);
    bool PointInsidePiece(float x, float z);
    bool OverlapsLaidPiece(const TrackPiece& piece);
    // The snap and loop-closing steps; false when the decisive end is linked.
    bool SnapToFreeEnd(float x, float y, float z, TrackPiece& piece, bool* snapped);
    bool CloseLoop(TrackPiece& piece);
    void UnlinkFrom(const TrackPiece* piece);
    // Frees every end linked to or from a refused piece.
    void Unlink(TrackPiece* piece);

    // Calls visit(piece) for each laid piece that may stand within reach of (x, z) on both axes, in
    // laying order, until it returns true; whether one did. Without an index (or memory for it)
    // every piece is visited.
    template <class Visit> bool VisitNear(float x, float z, float reach, Visit visit);
    // Rebuilds the index when the list changed without the layout; false when there is none.
    bool SyncIndex();

    bool _indexed = true;
    TrackIndex _index;
    bool _indexValid = false;
    uint64_t _indexedChanges = 0; // the list's change count the index was built for
    std::vector<TrackPiece*> _near;
};
