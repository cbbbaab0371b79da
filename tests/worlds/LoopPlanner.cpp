/*
 * Turns a wanted track layout into the clicks that produce it, by trying ground points against a
 * model of the pieces laid so far. Seeding and extending both end in Lay(), which records the
 * click and takes ownership of the piece; the returned pointers stay valid as the list grows,
 * because each piece has its own allocation. The first error sticks: after it nothing more is laid
 * and null is passed along, so a caller can run a whole plan and check Failed() once at the end.
 */
#include "tests/worlds/LoopPlanner.h"

#include <cmath>

namespace {

constexpr float SNAP_REACH = 30.0f;
constexpr float CLOSE_REACH = 5.0f;

// Compares each axis separately, limits included, so the reach is a box and not a sphere: an
// offset of (30, 0, 30) is still within 30. Height counts as well.
bool Within(const Vector3& a, const Vector3& b, float reach) {
    return std::fabs(a.x - b.x) <= reach && std::fabs(a.y - b.y) <= reach && std::fabs(a.z - b.z) <= reach;
}

} // namespace

float LoopPlanner::CornerWidth() {
    LoopPlanner probe(0.0f);
    TrackPiece* straight = probe.Seed(TRACK_STRAIGHT_10, 0.0f, 0.0f);
    TrackPiece* corner = probe.ExtendRun(straight, 1, TRACK_CURVE, 2);
    return std::fabs(corner->EndPoint(1).x - straight->EndPoint(1).x);
}

bool LoopPlanner::InsideAnyPiece(const Vector3& point) const {
    for (const auto& piece : _pieces) {
        // The square is aligned to the axes however the piece is turned, and its edges count as
        // outside. A length of 50 covers less than 25 either way from the centre.
        const float h = piece->_length * 0.5f;
        const Vector3& p = piece->_position;
        if (p.x - h < point.x && point.x < p.x + h && p.z - h < point.z && point.z < p.z + h) {
            return true;
        }
    }
    return false;
}

bool LoopPlanner::FirstEndInReach(const Vector3& point, const TrackPiece** piece, int* end) const {
    for (const auto& laid : _pieces) {
        for (int i = 0; i < laid->_endCount; ++i) {
            // Linked ends match too, and the first match wins even when a later end is nearer.
            // Without a match the outputs are left alone.
            if (Within(point, laid->EndPoint(i), SNAP_REACH)) {
                *piece = laid.get();
                *end = i;
                return true;
            }
        }
    }
    return false;
}

TrackPiece* LoopPlanner::Lay(std::unique_ptr<TrackPiece> piece, const Vector3& point) {
    piece->_position.y += piece->_halfExtents.y; // as the model's creation raises it
    TrackClick click;
    click._type = piece->_type;
    click._point = point;
    click._position = piece->_position;
    // End 1 is linked by now only if Extend() joined it to another piece. It has to be read before
    // the piece is moved into the list.
    click._closesLoop = piece->_ends[1]._linked != nullptr;
    _clicks.push_back(click);
    _pieces.push_back(std::move(piece));
    return _pieces.back().get();
}

TrackPiece* LoopPlanner::Seed(int32_t type, float x, float z) {
    if (Failed()) {
        return nullptr;
    }
    const Vector3 point(x, _groundY, z);
    const TrackPiece* near = nullptr;
    int end = 0;
    // An end within reach would make the piece snap to it and not stand free.
    if (InsideAnyPiece(point) || FirstEndInReach(point, &near, &end)) {
        _error = "a free-standing piece would touch the layout";
        return nullptr;
    }
    return Lay(std::unique_ptr<TrackPiece>(MakeTrackPiece(type, point)), point);
}

TrackPiece* LoopPlanner::Extend(TrackPiece* from, int end, int32_t type) {
    if (Failed() || !from) {
        return nullptr;
    }
    const Vector3 target = from->EndPoint(end);
    const Vector3 out = from->_ends[end]._direction;
    // The outward direction turned a quarter in the ground plane: (0, 0, 1) gives (-1, 0, 0).
    const Vector3 side(-out.z, 0.0f, out.x);
    // Just past the free end, where the player clicks; further out or to the side when another
    // piece's square or end is in the way.
    for (float along : {20.0f, 12.0f, 6.0f, 26.0f}) {
        // Up to 36 points are tried, straight ahead first. On a 45 degree end, 26 along with 24
        // across is about 35 on one axis, beyond SNAP_REACH, so that point is passed over.
        for (float across : {0.0f, 10.0f, -10.0f, 20.0f, -20.0f, 14.0f, -14.0f, 24.0f, -24.0f}) {
            Vector3 point = target + out * along + side * across;
            point.y = _groundY;
            const TrackPiece* first = nullptr;
            int firstEnd = 0;
            // Being near the wanted end is not enough: it must be the first one found in list
            // order, or the click would snap to another piece.
            if (InsideAnyPiece(point) || !FirstEndInReach(point, &first, &firstEnd) || first != from ||
                firstEnd != end || (_filter && !_filter(point))) {
                continue;
            }
            std::unique_ptr<TrackPiece> piece(MakeTrackPiece(type, point));
            // The far end is meaningful only after this, so the closing test below has to follow
            // it.
            piece->AttachFirstEnd(*from, end);
            for (const auto& other : _pieces) {
                for (int j = 0; j < other->_endCount; ++j) {
                    // The new piece is not in the list yet, so it cannot match its own ends.
                    if (Within(other->EndPoint(j), piece->EndPoint(1), CLOSE_REACH)) {
                        if (other->_ends[j]._linked) {
                            _error = "the far end of a piece lands on a linked end";
                            return nullptr;
                        }
                        piece->Attach(*other, j, 1);
                        return Lay(std::move(piece), point);
                    }
                }
            }
            return Lay(std::move(piece), point);
        }
    }
    _error = "no click reaches the end alone";
    return nullptr;
}

TrackPiece* LoopPlanner::ExtendRun(TrackPiece* from, int end, int32_t type, int count) {
    // Only the first piece uses the caller's end; the rest continue from end 1, since end 0 joins
    // the piece before. A count of 0 returns `from` unchanged.
    for (int i = 0; i < count && from; ++i, end = 1) {
        from = Extend(from, end, type);
    }
    return from;
}

bool LoopPlanner::Closed() const {
    for (const auto& piece : _pieces) {
        for (int i = 0; i < piece->_endCount; ++i) {
            if (!piece->_ends[i]._linked) {
                return false;
            }
        }
    }
    // An empty layout does not count as closed.
    return !_pieces.empty();
}

void PlanRectangleLoop(LoopPlanner& planner, int halfSide, int shortSide) {
    // With n = 3 each long side stands one corner width plus 75 from the centre, leaving 150
    // between the corners for three straights of 50.
    const float x = LoopPlanner::CornerWidth() + 25.0f * float(shortSide);
    TrackPiece* right = planner.Seed(TRACK_STRAIGHT_10, x, 0.0f);
    TrackPiece* left = planner.Seed(TRACK_STRAIGHT_10, -x, 0.0f);
    // One straight is held back to close the side: n = 5 splits into 2 and 2 plus the closing one,
    // n = 2 into 1 and 0 plus the closing one.
    const int fromRight = shortSide / 2, fromLeft = shortSide - 1 - fromRight;
    // Down each long side, round the near corners, along the near short side, which the last
    // straight closes; then the same from the other ends of the two free straights.
    for (int end : {1, 0}) {
        // Seen along the run, the right side turns left (towards -x) and the left side right.
        const int32_t rightCurve = end == 1 ? TRACK_CURVE : TRACK_CURVE_FLIP;
        // Leaving from end 0 reverses the direction of travel, so the curves that turn inwards
        // swap over.
        const int32_t leftCurve = end == 1 ? TRACK_CURVE_FLIP : TRACK_CURVE;
        TrackPiece* a = planner.ExtendRun(right, end, TRACK_STRAIGHT_10, halfSide);
        a = planner.ExtendRun(planner.ExtendRun(a, 1, rightCurve, 2), 1, TRACK_STRAIGHT_10, fromRight);
        TrackPiece* b = planner.ExtendRun(left, end, TRACK_STRAIGHT_10, halfSide);
        planner.ExtendRun(planner.ExtendRun(b, 1, leftCurve, 2), 1, TRACK_STRAIGHT_10, fromLeft);
        // Needs the left run already laid: Extend() finds that run's free end by itself and links
        // to it.
        planner.Extend(a, 1, TRACK_STRAIGHT_10);
    }
}
