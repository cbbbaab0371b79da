/*
 * Lays, links and removes track pieces while keeping the list, the links between rail ends and the
 * spatial index in step. AddTrack tests, snaps and models a new piece, appends it and lets
 * AutoLink join the ends that face it. The position searches go through VisitNear, which takes
 * candidates from the index or walks the list; the visitor makes the exact test, so both ways
 * agree. The index is current only while _indexedChanges equals the list's own change count; any
 * other edit of the list forces a rebuild.
 */
#include "object/track/TrackLayout.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "engine/sdk/ServerInterface.h"
#include "object/base/ClientMessages.h"
#include "object/track/TrackPiece.h"
#include "object/track/TrackSound.h"
#include "object/trains/TrainManager.h"

namespace {

// Bounds the squared length of the summed directions, so the sum itself may be about 1e-5 long.
// (0, 0, 1) and (0, 0, -1) sum to zero and face; (0, 0, 1) and (1, 0, 0) give 2 and do not.
constexpr double FACING_EPSILON = 1e-10;
// Facing ends link across a gap: strictly within these per-axis distances.
constexpr float LINK_REACH_XZ = 30.0f;
constexpr float LINK_REACH_Y = 1.0f;
// Added to every reach asked of the index, against rounding in the sums the tests make.
constexpr float INDEX_MARGIN = 1.0f;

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
    // Boxes that only touch do not overlap: centres 0 and 10 with half sizes 5 and 5 compare 5 <
    // 5, which is false, so pieces can lie flush.
    return b - hb < a + ha && a - ha < b + hb;
}

} // namespace

// A distance of 0 is a hit, hence -1 for a miss. 10 against 40 with tolerance 30 gives 30; against
// 41 it gives -1. A NaN fails the comparison and so is a miss too.
float NearWithin(float a, float b, float tolerance) {
    const float distance = std::fabs(a - b);
    return distance <= tolerance ? distance : -1.0f;
}

TrackLayout::TrackLayout() = default;

TrackLayout::~TrackLayout() {
    _pieces.Clear();
}

bool TrackLayout::SyncIndex() {
    if (!_indexed) {
        return false;
    }
    if (_indexValid && _indexedChanges == _pieces._changes) {
        return true;
    }
    // Cleared before the rebuild, so that running out of memory halfway leaves the index marked
    // unusable, not half filled.
    _indexValid = false;
    try {
        _index.Clear();
        for (TrackPiece* p = _pieces.First(); p; p = _pieces.Next()) {
            _index.Add(p);
        }
    } catch (const std::bad_alloc&) {
        _index.Clear();
        return false; // the searches walk the list
    }
    _indexValid = true;
    _indexedChanges = _pieces._changes;
    return true;
}

// visit must neither call VisitNear again, which would refill _near under the running loop, nor
// walk _pieces, whose single cursor drives the fallback walk.
template <class Visit> bool TrackLayout::VisitNear(float x, float z, float reach, Visit visit) {
    if (_indexed && _indexValid && _indexedChanges == _pieces._changes) {
        bool answered = false;
        try {
            answered = _index.Near(x, z, reach, &_near);
        } catch (const std::bad_alloc&) {
        }
        if (answered) {
            for (TrackPiece* p : _near) {
                if (visit(p)) {
                    return true;
                }
            }
            return false;
        }
    }
    for (TrackPiece* p = _pieces.First(); p; p = _pieces.Next()) {
        if (visit(p)) {
            return true;
        }
    }
    return false;
}

bool TrackLayout::PointInsidePiece(float x, float z) {
    return VisitNear(x, z, _index.HalfLength() + INDEX_MARGIN, [&](TrackPiece* p) {
        const float h = p->_length * 0.5f;
        return p->_position.x - h < x && x < p->_position.x + h && p->_position.z - h < z &&
               z < p->_position.z + h;
    });
}

bool TrackLayout::SnapToFreeEnd(float x, float y, float z, TrackPiece& piece, bool* snapped) {
    *snapped = false;
    // An end within 30 of the point sits at most EndReach from its piece, so the two together
    // bound where that piece can stand.
    const Vector3 point(x, y, z);
    bool laid = true;
    // The first end within reach in laying order decides.
    VisitNear(x, z, TRACK_SNAP_REACH + _index.EndReach() + INDEX_MARGIN, [&](TrackPiece* p) {
        for (int i = 0; i < p->_endCount; ++i) {
            if (!NearOnAllAxes(point, p->EndPoint(i), TRACK_SNAP_REACH)) {
                continue;
            }
            // A linked end in reach settles the matter by refusal, even if a piece laid later has
            // a free end nearer the point.
            if (p->_ends[i]._linked) {
                laid = false;
                return true;
            }
            piece.AttachFirstEnd(*p, i);
            *snapped = true;
            return true;
        }
        return false;
    });
    return laid;
}

// Runs after the snap has turned the piece. Closing the gap slides the whole piece, so end 0
// shifts by the same amount, at most 5 units in x and z, and stays linked.
bool TrackLayout::CloseLoop(TrackPiece& piece) {
    const Vector3 farEnd = piece.EndPoint(1);
    bool laid = true;
    VisitNear(farEnd.x, farEnd.z, TRACK_LOOP_REACH + _index.EndReach() + INDEX_MARGIN, [&](TrackPiece* q) {
        if (q == &piece) {
            return false;
        }
        for (int j = 0; j < q->_endCount; ++j) {
            if (!NearOnAllAxes(farEnd, q->EndPoint(j), TRACK_LOOP_REACH)) {
                continue;
            }
            if (q->_ends[j]._linked) {
                laid = false;
                return true;
            }
            piece.Attach(*q, j, 1);
            return true;
        }
        return false;
    });
    return laid;
}

bool TrackLayout::OverlapsLaidPiece(const TrackPiece& n) {
    const float reach =
        std::max(std::fabs(n._halfExtents.x), std::fabs(n._halfExtents.z)) + _index.HalfExtent();
    return VisitNear(n._position.x, n._position.z, reach + INDEX_MARGIN, [&](TrackPiece* p) {
        return Overlap(p->_position.x, p->_halfExtents.x, n._position.x, n._halfExtents.x) &&
               Overlap(p->_position.y, p->_halfExtents.y, n._position.y, n._halfExtents.y) &&
               Overlap(p->_position.z, p->_halfExtents.z, n._position.z, n._halfExtents.z);
    });
}

void TrackLayout::UnlinkFrom(const TrackPiece* piece) {
    for (TrackPiece* p = _pieces.First(); p; p = _pieces.Next()) {
        for (int i = 0; i < p->_endCount; ++i) {
            if (p->_ends[i]._linked == piece) {
                p->_ends[i]._linked = nullptr;
            }
        }
    }
}

void TrackLayout::Unlink(TrackPiece* piece) {
    // The caller destroys a refused piece: no laid piece may keep a link to it. Only the snap and
    // the loop closing link a piece that is not laid, and they link both ways.
    for (int i = 0; i < piece->_endCount; ++i) {
        TrackPiece* other = piece->_ends[i]._linked;
        for (int j = 0; other && j < other->_endCount; ++j) {
            if (other->_ends[j]._linked == piece) {
                other->_ends[j]._linked = nullptr;
            }
        }
    }
    for (int i = 0; i < piece->_endCount; ++i) {
        piece->_ends[i]._linked = nullptr;
    }
}

bool TrackLayout::AddTrack(float x, float y, float z, TrackPiece* piece) {
    const bool indexed = SyncIndex();
    if (PointInsidePiece(x, z)) {
        return false;
    }
    bool snapped = false;
    bool laid = SnapToFreeEnd(x, y, z, *piece, &snapped);
    if (laid && snapped) {
        laid = CloseLoop(*piece);
    } else if (laid) {
        // Only a piece that found no end in reach gets the box test; a snapped one may overlap its
        // neighbours' boxes.
        laid = !OverlapsLaidPiece(*piece);
    }
    if (laid) {
        // Create follows the snap because the model takes the position and yaw the piece has by
        // then, and precedes the append so that a failure leaves the list untouched.
        laid = piece->Create();
    }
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
    // Append must be the sole change since SyncIndex. With the count at 7 then and 8 now, adding
    // this piece brings the index up to date; at 9 something else changed too, and the next
    // SyncIndex rebuilds.
    if (indexed && _indexedChanges + 1 == _pieces._changes) {
        try {
            _index.Add(piece);
            _indexedChanges = _pieces._changes;
        } catch (const std::bad_alloc&) {
            _indexValid = false; // built afresh (or walked without) next time
        }
    }
    AutoLink(piece);
    if (_soundsOn) {
        PlayTrackSound("sounds/add.wav");
    }
    return true;
}

void TrackLayout::AutoLink(TrackPiece* n) {
    if (n->_endCount <= 0) {
        return;
    }
    SyncIndex();
    // One square round all of n's ends.
    Vector3 low = n->EndPoint(0), high = low;
    for (int k = 1; k < n->_endCount; ++k) {
        const Vector3 e = n->EndPoint(k);
        low = Vector3(std::min(low.x, e.x), 0.0f, std::min(low.z, e.z));
        high = Vector3(std::max(high.x, e.x), 0.0f, std::max(high.z, e.z));
    }
    // The square is centred between the ends. Ends at x = -50 and 50 with equal z give centre 0
    // and half width 50; then come 30 for the gap and EndReach for the distance from the other end
    // to its piece.
    const float reach = std::max(high.x - low.x, high.z - low.z) * 0.5f + LINK_REACH_XZ + _index.EndReach();
    VisitNear((low.x + high.x) * 0.5f, (low.z + high.z) * 0.5f, reach + INDEX_MARGIN, [&](TrackPiece* p) {
        if (p == n) {
            return false;
        }
        for (int k = 0; k < n->_endCount; ++k) {
            // Checked afresh for each visited piece, so an end keeps its first match and pieces
            // laid earlier win.
            if (n->_ends[k]._linked) {
                continue;
            }
            for (int j = 0; j < p->_endCount; ++j) {
                if (p->_ends[j]._linked || !EndsMatch(*n, k, *p, j)) {
                    continue;
                }
                n->_ends[k]._linked = p;
                p->_ends[j]._linked = n;
                break;
            }
        }
        return false;
    });
    _pieces._cursor = nullptr; // as behind a walk of the whole list
}

TrackPiece* TrackLayout::FindTrackByObject(ObjectHandle h, int32_t* index) {
    int32_t count = 0;
    for (TrackPiece* p = _pieces.First(); p; p = _pieces.Next(), ++count) {
        if (p->_object == h) {
            if (index) {
                *index = count;
            }
            return p;
        }
    }
    if (index) {
        *index = -1;
    }
    return nullptr;
}

bool TrackLayout::CarStandsOn(const TrackPiece* piece) {
    return _trainManager.FindByPiece(piece) != nullptr;
}

bool TrackLayout::RemoveTrack(ObjectHandle h) {
    int32_t index = -1;
    TrackPiece* piece = FindTrackByObject(h, &index);
    // 0 is refused by itself because a piece without a model also carries 0 and could be found.
    if (h == 0 || !piece || piece->_occupied || CarStandsOn(piece)) {
        return false;
    }
    g_serverInterface->RemoveObject(h);
    UnlinkFrom(piece);
    const float refund = piece->_refund;
    // Taken before the removal changes the count; afterwards a current index could no longer be
    // told from a stale one.
    const bool indexed = _indexValid && _indexedChanges == _pieces._changes;
    if (indexed) {
        _index.Remove(piece);
    }
    // UnlinkFrom has walked the list and moved its cursor, so the piece is sought again by its
    // index.
    _pieces.SeekIndex(index);
    _pieces.RemoveAtCursor();
    if (indexed) {
        _indexedChanges = _pieces._changes;
    }
    SendCashDelta(refund);
    if (_soundsOn) {
        PlayTrackSound("sounds/remove.wav");
    }
    return true;
}
