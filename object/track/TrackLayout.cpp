#include "object/track/TrackLayout.h"

#include <cmath>

#include "engine/sdk/ServerInterface.h"
#include "object/base/ClientMessages.h"
#include "object/track/TrackPiece.h"
#include "object/track/TrackSound.h"
#include "object/trains/TrainManager.h"

namespace {

constexpr double FACING_EPSILON = 1e-10;
// Facing ends link across a gap: strictly within these per-axis distances.
constexpr float LINK_REACH_XZ = 30.0f;
constexpr float LINK_REACH_Y = 1.0f;

bool NearOnAllAxes(const Vector3& a, const Vector3& b, float tolerance) {
    return NearWithin(a.x, b.x, tolerance) != -1.0f && NearWithin(a.y, b.y, tolerance) != -1.0f &&
           NearWithin(a.z, b.z, tolerance) != -1.0f;
}

bool EndsFaceEachOther(const TrackEnd& a, const TrackEnd& b) {
    const Vector3 sum = a._direction + b._direction;
    const double squared = static_cast<double>(sum.x) * sum.x + static_cast<double>(sum.y) * sum.y +
                           static_cast<double>(sum.z) * sum.z;
    return squared <= FACING_EPSILON;
}

bool EndsMatch(const TrackPiece& a, int k, const TrackPiece& b, int j) {
    const Vector3 pa = a.EndPoint(k);
    const Vector3 pb = b.EndPoint(j);
    return std::fabs(pa.x - pb.x) < LINK_REACH_XZ && std::fabs(pa.y - pb.y) < LINK_REACH_Y &&
           std::fabs(pa.z - pb.z) < LINK_REACH_XZ && EndsFaceEachOther(a._ends[k], b._ends[j]);
}

// Strictly overlapping on one axis: [a - ha, a + ha] against [b - hb, b + hb].
bool Overlap(float a, float ha, float b, float hb) {
    return b - hb < a + ha && a - ha < b + hb;
}

} // namespace

float NearWithin(float a, float b, float tolerance) {
    const float distance = std::fabs(a - b);
    return distance <= tolerance ? distance : -1.0f;
}

TrackLayout::TrackLayout() = default;

TrackLayout::~TrackLayout() {
    _pieces.Clear();
}

bool TrackLayout::PointInsidePiece(float x, float z) {
    for (TrackPiece* p = _pieces.First(); p; p = _pieces.Next()) {
        const float h = p->_length * 0.5f;
        if (p->_position.x - h < x && x < p->_position.x + h && p->_position.z - h < z &&
            z < p->_position.z + h)
            return true;
    }
    return false;
}

bool TrackLayout::SnapToFreeEnd(float x, float y, float z, TrackPiece& piece, bool* snapped) {
    *snapped = false;
    const Vector3 point(x, y, z);
    for (TrackPiece* p = _pieces.First(); p; p = _pieces.Next()) {
        for (int i = 0; i < p->_endCount; ++i) {
            if (!NearOnAllAxes(point, p->EndPoint(i), TRACK_SNAP_REACH))
                continue;
            if (p->_ends[i]._linked)
                return false;
            piece.AttachFirstEnd(*p, i);
            *snapped = true;
            return true;
        }
    }
    return true;
}

bool TrackLayout::CloseLoop(TrackPiece& piece) {
    const Vector3 farEnd = piece.EndPoint(1);
    for (TrackPiece* q = _pieces.First(); q; q = _pieces.Next()) {
        if (q == &piece)
            continue;
        for (int j = 0; j < q->_endCount; ++j) {
            if (!NearOnAllAxes(farEnd, q->EndPoint(j), TRACK_LOOP_REACH))
                continue;
            if (q->_ends[j]._linked)
                return false;
            piece.Attach(*q, j, 1);
            return true;
        }
    }
    return true;
}

bool TrackLayout::OverlapsLaidPiece(const TrackPiece& n) {
    for (TrackPiece* p = _pieces.First(); p; p = _pieces.Next()) {
        if (Overlap(p->_position.x, p->_halfExtents.x, n._position.x, n._halfExtents.x) &&
            Overlap(p->_position.y, p->_halfExtents.y, n._position.y, n._halfExtents.y) &&
            Overlap(p->_position.z, p->_halfExtents.z, n._position.z, n._halfExtents.z))
            return true;
    }
    return false;
}

void TrackLayout::UnlinkFrom(const TrackPiece* piece) {
    for (TrackPiece* p = _pieces.First(); p; p = _pieces.Next())
        for (int i = 0; i < p->_endCount; ++i)
            if (p->_ends[i]._linked == piece)
                p->_ends[i]._linked = nullptr;
}

void TrackLayout::Unlink(TrackPiece* piece) {
    // The caller destroys a refused piece: no laid piece may keep a link to it.
    UnlinkFrom(piece);
    for (int i = 0; i < piece->_endCount; ++i)
        piece->_ends[i]._linked = nullptr;
}

bool TrackLayout::AddTrack(float x, float y, float z, TrackPiece* piece) {
    if (PointInsidePiece(x, z))
        return false;
    bool snapped = false;
    bool laid = SnapToFreeEnd(x, y, z, *piece, &snapped);
    if (laid && snapped)
        laid = CloseLoop(*piece);
    else if (laid)
        laid = !OverlapsLaidPiece(*piece);
    if (laid)
        laid = piece->Create();
    if (!laid) {
        Unlink(piece);
        return false;
    }
    if (!_pieces.Append(piece)) {
        // Laid nowhere: its model goes again.
        g_serverInterface->RemoveObject(piece->_object);
        piece->_object = 0;
        Unlink(piece);
        return false;
    }
    AutoLink(piece);
    if (_soundsOn)
        PlayTrackSound("sounds/add.wav");
    return true;
}

void TrackLayout::AutoLink(TrackPiece* n) {
    for (TrackPiece* p = _pieces.First(); p; p = _pieces.Next()) {
        if (p == n)
            continue;
        for (int k = 0; k < n->_endCount; ++k) {
            if (n->_ends[k]._linked)
                continue;
            for (int j = 0; j < p->_endCount; ++j) {
                if (p->_ends[j]._linked || !EndsMatch(*n, k, *p, j))
                    continue;
                n->_ends[k]._linked = p;
                p->_ends[j]._linked = n;
                break;
            }
        }
    }
}

TrackPiece* TrackLayout::FindTrackByObject(ObjectHandle h, int32_t* index) {
    int32_t count = 0;
    for (TrackPiece* p = _pieces.First(); p; p = _pieces.Next(), ++count) {
        if (p->_object == h) {
            if (index)
                *index = count;
            return p;
        }
    }
    if (index)
        *index = -1;
    return nullptr;
}

bool TrackLayout::CarStandsOn(const TrackPiece* piece) {
    return _trainManager.FindByPiece(piece) != nullptr;
}

bool TrackLayout::RemoveTrack(ObjectHandle h) {
    int32_t index = -1;
    TrackPiece* piece = FindTrackByObject(h, &index);
    if (h == 0 || !piece || piece->_occupied || CarStandsOn(piece))
        return false;
    g_serverInterface->RemoveObject(h);
    UnlinkFrom(piece);
    const float refund = piece->_refund;
    _pieces.SeekIndex(index);
    _pieces.RemoveAtCursor();
    SendCashDelta(refund);
    if (_soundsOn)
        PlayTrackSound("sounds/remove.wav");
    return true;
}
