// Piece geometry without the engine: the type table as built, turning the ends, snapping onto an
// end, and linking facing ends.
#include <cmath>
#include <memory>

#include <gtest/gtest.h>

#include "object/track/TrackLayout.h"
#include "object/track/TrackPiece.h"

namespace {

// Takes ownership of the new piece; an unknown type gives an empty pointer.
std::unique_ptr<TrackPiece> Make(int32_t type, Vector3 at = {}) {
    return std::unique_ptr<TrackPiece>(MakeTrackPiece(type, at));
}

void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST(TrackTypes, EveryIdBuildsItsTypeWithTwoFreeEnds) {
    for (int32_t type = TRACK_STRAIGHT_10; type <= TRACK_HALF_CURVE_FLIP; ++type) {
        SCOPED_TRACE(type);
        const auto piece = Make(type, {1, 2, 3});
        ASSERT_NE(piece, nullptr);
        EXPECT_EQ(piece->_type, type);
        EXPECT_EQ(piece->_position, Vector3(1, 2, 3));
        EXPECT_EQ(piece->_yaw, 0.0f);
        EXPECT_EQ(piece->_object, 0u);
        EXPECT_EQ(piece->_occupied, 0);
        ASSERT_EQ(piece->_endCount, 2);
        EXPECT_EQ(piece->_ends[0]._direction, Vector3(0, 0, 1));
        EXPECT_EQ(piece->_ends[0]._linked, nullptr);
        EXPECT_EQ(piece->_ends[1]._linked, nullptr);
        // The tolerance allows for directions rounded to four decimals: (-0.7071, 0, -0.7071) has
        // length 0.99999.
        EXPECT_NEAR(piece->_ends[1]._direction.Mag(), 1.0f, 2e-4f) << "end directions are unit vectors";
    }
    EXPECT_EQ(MakeTrackPiece(999, {}), nullptr);
    EXPECT_EQ(MakeTrackPiece(1008, {}), nullptr);
}

TEST(TrackTypes, MirroredTypesAreMirrorImages) {
    const int32_t pairs[][2] = {{TRACK_CURVE, TRACK_CURVE_FLIP}, {TRACK_HALF_CURVE, TRACK_HALF_CURVE_FLIP}};
    for (const auto& pair : pairs) {
        const auto left = Make(pair[0]);
        const auto right = Make(pair[1]);
        EXPECT_EQ(left->_length, right->_length);
        EXPECT_EQ(left->_halfExtents, right->_halfExtents);
        for (int i = 0; i < 2; ++i) {
            // The mirror lies across x: x changes sign and z is kept. End 0 has direction x 0,
            // which passes since 0 equals -0.
            EXPECT_EQ(left->_ends[i]._position.x, -right->_ends[i]._position.x);
            EXPECT_EQ(left->_ends[i]._position.z, right->_ends[i]._position.z);
            EXPECT_EQ(left->_ends[i]._direction.x, -right->_ends[i]._direction.x);
        }
    }
}

// RotateEnds turns just the ends about the vertical axis; whoever calls it must bring _yaw into
// line. A positive angle takes +z towards +x: end 0 faces (0, 0, 1) and after 1.5707964 faces (1,
// 0, 0).
TEST(TrackTurning, RotateEndsTurnsPositionsAndDirectionsButNotTheYaw) {
    const float angles[] = {0.3926991f, 1.5707964f, -0.7f, 3.1415927f};
    for (float a : angles) {
        SCOPED_TRACE(a);
        auto piece = Make(TRACK_CURVE);
        const Vector3 end1 = piece->_ends[1]._position;
        piece->RotateEnds(a);
        EXPECT_EQ(piece->_yaw, 0.0f);
        ExpectNear(piece->_ends[0]._direction, {std::sin(a), 0, std::cos(a)});
        ExpectNear(piece->_ends[1]._position, {end1.x * std::cos(a) + end1.z * std::sin(a), 0,
                                               -end1.x * std::sin(a) + end1.z * std::cos(a)});
        EXPECT_NEAR(piece->_ends[1]._position.Mag(), end1.Mag(), 1e-4f) << "turning keeps distances";
    }
}

// Yaws are in radians. expectedYaw is the direction opposite the other end's: when that faces +x,
// at 1.5707964, the piece must face -x, at 1.5707964 - 3.1415927 = -1.5707964.
struct AttachCase {
    const char* name;
    float yawOfOther; // the other piece's ends are turned by this first
    int otherEnd;
    float expectedYaw;
};

TEST(TrackSnapping, AttachFirstEndTurnsEndZeroAgainstTheOtherEndAndMeetsIt) {
    const AttachCase cases[] = {
        {"already facing: no turn", 0.0f, 1, 0.0f},
        {"facing +z: half a turn", 0.0f, 0, 3.1415927f},
        {"other end faces +x", 1.5707964f, 0, -1.5707964f},
        {"other end faces -x", -1.5707964f, 0, 1.5707964f},
        {"other end an eighth turn off +z", 0.7853982f, 0, -2.3561945f},
        {"other end three eighths off +z", -2.3561945f, 0, 0.7853982f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto other = Make(TRACK_STRAIGHT_10, {100, 1.4f, -40});
        other->RotateEnds(c.yawOfOther);
        auto piece = Make(TRACK_CURVE, {90, 0, -60});
        piece->AttachFirstEnd(*other, c.otherEnd);
        const Vector3 d = other->_ends[c.otherEnd]._direction;
        // Angles a full turn apart are the same, so the difference is reduced to its nearest
        // remainder; 3.1415927 and -3.1415927 both pass for half a turn.
        EXPECT_NEAR(std::remainder(piece->_yaw - c.expectedYaw, 6.2831853f), 0.0f, 1e-5f);
        ExpectNear(piece->_ends[0]._direction, -d);
        const Vector3 meet = other->EndPoint(c.otherEnd);
        EXPECT_NEAR(piece->EndPoint(0).x, meet.x, 1e-4f);
        EXPECT_NEAR(piece->EndPoint(0).z, meet.z, 1e-4f);
        EXPECT_EQ(piece->_position.y, 0.0f) << "y is left as placed";
        EXPECT_EQ(piece->_ends[0]._linked, other.get());
        EXPECT_EQ(other->_ends[c.otherEnd]._linked, piece.get());
        EXPECT_EQ(piece->_ends[1]._linked, nullptr);
    }
}

// The other's end 1 lies at z -25 and a straight's end 0 is 25 in front of its centre, so the
// centre comes to -25 - 25 = -50; the placed x 3 and z -30 are lost.
TEST(TrackSnapping, StraightOntoStraightLiesFiftyUnitsFurtherAlong) {
    auto other = Make(TRACK_STRAIGHT_10, {0, 1.4f, 0});
    auto piece = Make(TRACK_STRAIGHT_10, {3, 0, -30});
    piece->AttachFirstEnd(*other, 1);
    EXPECT_EQ(piece->_yaw, 0.0f);
    EXPECT_EQ(piece->_position, Vector3(0, 0, -50));
    EXPECT_EQ(piece->_ends[0]._direction, Vector3(0, 0, 1));
}

TEST(TrackSnapping, DirectionJustOutsideUnitRangeNeverGivesNaN) {
    // A direction restored from a file may be a rounding step longer than 1.
    const float strays[] = {1.0000001f, -1.0000001f, 1.00001f};
    for (float dz : strays) {
        SCOPED_TRACE(dz);
        auto other = Make(TRACK_STRAIGHT_10);
        other->_ends[0]._direction = {0.0f, 0.0f, dz};
        auto piece = Make(TRACK_STRAIGHT_10, {0, 0, 60});
        piece->AttachFirstEnd(*other, 0);
        // A NaN yaw would spread through the turned ends into the position, so all three are
        // looked at.
        EXPECT_FALSE(std::isnan(piece->_yaw));
        EXPECT_FALSE(std::isnan(piece->_position.x));
        EXPECT_FALSE(std::isnan(piece->_ends[1]._position.z));
    }
}

// With its end 1 the piece is moved but not turned, so the two ends meet at z 25 without facing
// each other: the other's end looks along +z and this one along (-0.7071, 0, -0.7071).
TEST(TrackSnapping, AttachWithEndOneOnlySlides) {
    auto other = Make(TRACK_STRAIGHT_10, {0, 1.4f, 0});
    auto piece = Make(TRACK_CURVE, {10, 5, 80});
    piece->Attach(*other, 0, 1);
    EXPECT_EQ(piece->_yaw, 0.0f);
    EXPECT_EQ(piece->_ends[1]._direction, Vector3(-0.7071f, 0, -0.7071f));
    EXPECT_NEAR(piece->EndPoint(1).x, 0.0f, 1e-4f);
    EXPECT_NEAR(piece->EndPoint(1).z, 25.0f, 1e-4f);
    EXPECT_EQ(piece->_position.y, 5.0f);
    EXPECT_EQ(piece->_ends[1]._linked, other.get());
    EXPECT_EQ(other->_ends[0]._linked, piece.get());
}

// The limit itself counts as near: 10 and 40 within 30 give 30, 10 and 41 give -1. A distance of 0
// is a valid answer, so callers have to test for a negative result.
TEST(TrackNear, NearWithinGivesTheDistanceOrMinusOne) {
    struct Case {
        float a, b, tolerance, expected;
    } cases[] = {{10, 39, 30, 29}, {10, 40, 30, 30}, {10, 41, 30, -1},
                 {-5, 5, 30, 10},  {3, 3, 0, 0},     {0, 5.5f, 5, -1}};
    for (const auto& c : cases) {
        EXPECT_EQ(NearWithin(c.a, c.b, c.tolerance), c.expected) << c.a << " " << c.b << " " << c.tolerance;
    }
}

// AutoLink works on pieces already in the list; these are appended directly (no engine model).
class TrackAutoLink : public ::testing::Test {
protected:
    TrackAutoLink() { _layout._pieces._ownsPieces = 1; }

    // Appends straight to the list, so nothing snaps, links or is refused on the way; the list
    // then owns the piece. RotateEnds leaves _yaw alone, so it is set by hand.
    TrackPiece* Lay(int32_t type, Vector3 at, float yaw = 0.0f) {
        TrackPiece* piece = MakeTrackPiece(type, at);
        piece->RotateEnds(yaw);
        piece->_yaw = yaw;
        _layout._pieces.Append(piece);
        return piece;
    }
    TrackLayout _layout;
};

// The reach is strict here: 30 in x and 1 in height already fail, whereas NearWithin accepts its
// limit.
TEST_F(TrackAutoLink, FacingEndsWithinReachLinkBothWays) {
    struct Case {
        const char* name;
        Vector3 gap; // from the first piece's end 1 to the second's end 0
        bool linked;
    } cases[] = {
        {"touching", {0, 0, 0}, true},
        {"20 apart in x", {20, 0, 0}, true},
        {"29.9 apart in z", {0, 0, -29.9f}, true},
        {"30 apart in x", {30, 0, 0}, false},
        {"height 0.99", {0, 0.99f, 0}, true},
        {"height 1", {0, 1, 0}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        _layout._pieces.Clear();
        TrackPiece* a = Lay(TRACK_STRAIGHT_10, {0, 1.4f, 0});
        const Vector3 end = a->EndPoint(1) + c.gap;
        // A straight's centre lies 25 behind its end 0, so end 0 falls exactly on the wanted
        // point: for no gap, z is -25 - 25 = -50.
        TrackPiece* b = Lay(TRACK_STRAIGHT_10, {end.x, end.y, end.z - 25});
        _layout.AutoLink(b);
        EXPECT_EQ(b->_ends[0]._linked, c.linked ? a : nullptr);
        EXPECT_EQ(a->_ends[1]._linked, c.linked ? b : nullptr);
        EXPECT_EQ(a->_ends[0]._linked, nullptr);
        EXPECT_EQ(b->_ends[1]._linked, nullptr);
    }
}

TEST_F(TrackAutoLink, EndsThatDoNotFaceExactlyStayFree) {
    TrackPiece* a = Lay(TRACK_STRAIGHT_10, {0, 1.4f, 0});
    // Turned by 0.01 radians, end 0 shifts by only about 25 * 0.01 = 0.25 units, so distance
    // cannot be what keeps the ends apart.
    TrackPiece* b = Lay(TRACK_STRAIGHT_10, {0, 1.4f, -50}, 0.01f);
    _layout.AutoLink(b);
    EXPECT_EQ(a->_ends[1]._linked, nullptr);
    EXPECT_EQ(b->_ends[0]._linked, nullptr);
}

// The new end 0 at (5, -25) is 5 units from both candidates, at x 0 and x 10; list order decides,
// not distance.
TEST_F(TrackAutoLink, AnEndLinksOnlyToTheFirstMatchingPiece) {
    TrackPiece* first = Lay(TRACK_STRAIGHT_10, {0, 1.4f, 0});
    TrackPiece* second = Lay(TRACK_STRAIGHT_10, {10, 1.4f, 0});
    TrackPiece* fresh = Lay(TRACK_STRAIGHT_10, {5, 1.4f, -50});
    _layout.AutoLink(fresh);
    EXPECT_EQ(fresh->_ends[0]._linked, first);
    EXPECT_EQ(first->_ends[1]._linked, fresh);
    EXPECT_EQ(second->_ends[1]._linked, nullptr);
}

// The link is set on one side by hand. The touching end of b must neither replace it nor link one
// way to a.
TEST_F(TrackAutoLink, AlreadyLinkedEndsAreLeftAlone) {
    TrackPiece* a = Lay(TRACK_STRAIGHT_10, {0, 1.4f, 0});
    TrackPiece* other = Lay(TRACK_STRAIGHT_10, {500, 1.4f, 0});
    TrackPiece* b = Lay(TRACK_STRAIGHT_10, {0, 1.4f, -50});
    a->_ends[1]._linked = other;
    _layout.AutoLink(b);
    EXPECT_EQ(a->_ends[1]._linked, other);
    EXPECT_EQ(b->_ends[0]._linked, nullptr);
}

} // namespace
