// The layout against the real engine: where AddTrack puts a new piece or why it refuses it, the
// model it creates, removal, turning, and the model object's one announcement.
#include <cmath>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "common/Messages.h"
#include "common/Notices.h"
#include "object/track/TrackLayout.h"
#include "object/track/TrackPiece.h"
#include "tests/track/TrackWorld.h"

namespace {

// AddTrack also creates an engine object for each piece it lays, so these tests need the running
// world that TrackWorld brings.
class TrackLayoutTest : public TrackWorld {
protected:
    // The list owns its pieces, as the shell's does.
    TrackLayoutTest() { _layout._pieces._ownsPieces = 1; }

    // Lays a fresh piece through AddTrack; null (and the piece destroyed) when refused.
    TrackPiece* Lay(int32_t type, Vector3 point) {
        // AddTrack takes the piece over only when it returns true. A refused one still belongs to
        // the caller, and no end may point at it any more.
        TrackPiece* piece = MakeTrackPiece(type, point);
        if (_layout.AddTrack(point.x, point.y, point.z, piece)) {
            return piece;
        }
        delete piece;
        return nullptr;
    }
    int Count() {
        int n = 0;
        // First and Next share one position kept in the list, so a walk must not start another
        // walk of the same list.
        for (TrackPiece* p = _layout._pieces.First(); p; p = _layout._pieces.Next()) {
            ++n;
        }
        return n;
    }
    TrackLayout _layout;
};

TEST_F(TrackLayoutTest, FirstPieceStaysAtThePointRaisedByItsHalfHeight) {
    const struct {
        int32_t type;
        float raised;
    } cases[] = {{TRACK_STRAIGHT_10, 1.4f}, {TRACK_CURVE, 1.6f}, {TRACK_HALF_CURVE_FLIP, 1.6f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        _layout._pieces.Clear();
        TrackPiece* piece = Lay(c.type, {200, 0, -300});
        ASSERT_NE(piece, nullptr);
        EXPECT_EQ(piece->_position, Vector3(200, c.raised, -300));
        EXPECT_EQ(piece->_yaw, 0.0f);
        const auto object = Harness().Object(piece->_object);
        ASSERT_TRUE(object.has_value());
        EXPECT_EQ(object->_className, "LTTrackObj");
        EXPECT_EQ(object->_position, piece->_position);
        EXPECT_EQ(object->_flags, 0x2301u);
        EXPECT_EQ(object->_modelFile, FindTrackType(c.type)->_modelFile);
        EXPECT_EQ(object->_skins[0], "textures/track.dtx");
        EXPECT_EQ(_layout._pieces._tail->_piece, piece);
    }
}

TEST_F(TrackLayoutTest, ModelObjectTakesTheModelsBoxAndAnnouncesItselfOnce) {
    TrackPiece* piece = Lay(TRACK_CURVE, {0, 0, 0});
    ASSERT_NE(piece, nullptr);
    EXPECT_EQ(Harness().Object(piece->_object)->_dims, Vector3(20, 1.6f, 27.9f));
    // Four ticks are too early and the fifth brings the message. Taking messages empties the
    // queue, so the last check sees only what the 200 further ticks sent.
    Harness().RunTicks(4);
    EXPECT_TRUE(Harness().TakeMessages(MSG_TRACK_OBJECT_READY).empty()) << "not before 0.05 s";
    Harness().RunTicks(1);
    const auto ready = Harness().TakeMessages(MSG_TRACK_OBJECT_READY);
    ASSERT_EQ(ready.size(), 1u);
    EXPECT_EQ(ready[0]._client, 0u);
    EXPECT_EQ(ready[0]._flags, 1u);
    EXPECT_EQ(ready[0].Reader().ReadObject(), piece->_object);
    Harness().RunTicks(200);
    EXPECT_TRUE(Harness().TakeMessages(MSG_TRACK_OBJECT_READY).empty()) << "and never again";
}

TEST_F(TrackLayoutTest, PointInsideAPieceIsRefusedButItsEdgeIsNot) {
    ASSERT_NE(Lay(TRACK_STRAIGHT_10, {0, 0, 0}), nullptr);
    const struct {
        Vector3 point;
        bool laid;
    } cases[] = {
        {{24.9f, 0, 0}, false},  // inside, although within reach of a free end
        {{0, 0, -24.9f}, false}, // inside, on the far side
        {{-24.9f, 0, 24.9f}, false},
        {{25, 0, 0}, true}, // exactly half a length away is outside (it snaps to an end)
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.point.x << " " << c.point.z);
        EXPECT_EQ(Lay(TRACK_STRAIGHT_10, c.point) != nullptr, c.laid);
    }
}

// The distance is measured from the point as given, before it is raised, and the limit of 30
// counts as within reach: at y 31.4 the point is 31.4 - 1.4 = 30 above the end. A snapped straight
// ends up centred at z -25 - 25 = -50, whatever its point was.
TEST_F(TrackLayoutTest, SnapsToAFreeEndWithin30UnitsOnEveryAxis) {
    // The straight's end 1 lies at (0, 1.4, -25).
    const struct {
        const char* name;
        Vector3 point;
        bool laid;
        bool snapped;
    } cases[] = {
        {"29 in x", {29, 0, -25}, true, true},
        {"31 in x", {31, 0, -25}, true, false}, // stands free beside it
        {"29 in z", {0, 0, -54}, true, true},
        {"31 in z", {0, 0, -56}, false, false}, // stands free and overlaps the first piece
        {"29 in y", {0, 30.4f, -35}, true, true},
        {"31 in y", {0, 32.4f, -35}, true, false}, // stands free above it
        {"30 on each axis", {30, 31.4f, -55}, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        _layout._pieces.Clear();
        TrackPiece* first = Lay(TRACK_STRAIGHT_10, {0, 0, 0});
        TrackPiece* piece = Lay(TRACK_STRAIGHT_10, c.point);
        ASSERT_EQ(piece != nullptr, c.laid);
        if (!piece) {
            continue;
        }
        EXPECT_EQ(first->_ends[1]._linked == piece, c.snapped);
        EXPECT_EQ(piece->_ends[0]._linked == first, c.snapped);
        if (c.snapped) {
            EXPECT_EQ(piece->_position.x, 0.0f);
            EXPECT_EQ(piece->_position.z, -50.0f);
            EXPECT_EQ(piece->_position.y, c.point.y + 1.4f) << "snapping leaves the height as placed";
        } else {
            EXPECT_EQ(piece->_position, c.point + Vector3(0, 1.4f, 0));
        }
    }
}

// The search stops at the first end within reach, in list order, even when that end is taken: the
// piece is refused and not tried on the next end. The point (30, -25) is exactly 30 from a's end 1
// at (0, -25) and also 30 in x from b's end 0 at (60, 0).
TEST_F(TrackLayoutTest, TheFirstEndWithinReachDecides) {
    TrackPiece* a = Lay(TRACK_STRAIGHT_10, {0, 0, 0});
    TrackPiece* c = Lay(TRACK_STRAIGHT_10, {10, 0, -40}); // snaps onto a's end 1
    ASSERT_NE(c, nullptr);
    ASSERT_EQ(a->_ends[1]._linked, c);
    TrackPiece* b = Lay(TRACK_STRAIGHT_10, {60, 0, -25}); // free, ends at (60, 0) and (60, -50)
    ASSERT_NE(b, nullptr);
    ASSERT_EQ(b->_ends[0]._linked, nullptr);
    // Within reach of a's linked end 1 (first in list order) and of b's free end 0.
    EXPECT_EQ(Lay(TRACK_STRAIGHT_10, {30, 0, -25}), nullptr);
    EXPECT_EQ(b->_ends[0]._linked, nullptr);
    EXPECT_EQ(Count(), 3);
    // Out of reach of a, the free end of b is taken.
    TrackPiece* d = Lay(TRACK_STRAIGHT_10, {85, 0, -5});
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(b->_ends[0]._linked, d);
}

// The snapped piece first lands at z -50 with its end 1 at -75. The end 0 of b is at -103 + 25 =
// -78, so 3 units are closed and the two ends coincide exactly, without a turn.
TEST_F(TrackLayoutTest, SnappedPieceClosesALoopWithin5Units) {
    TrackPiece* a = Lay(TRACK_STRAIGHT_10, {0, 0, 0});
    TrackPiece* b = Lay(TRACK_STRAIGHT_10, {0, 0, -103}); // its end 0 lies 3 units past a new piece's end 1
    ASSERT_NE(b, nullptr);
    // At x -26 the point is just outside a's 25-unit square yet within 30 of its end 1, so it is
    // laid and snaps.
    TrackPiece* n = Lay(TRACK_STRAIGHT_10, {-26, 0, -30});
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(n->_yaw, 0.0f);
    EXPECT_EQ(n->EndPoint(1).x, b->EndPoint(0).x);
    EXPECT_EQ(n->EndPoint(1).z, b->EndPoint(0).z);
    EXPECT_EQ(n->_ends[0]._linked, a);
    EXPECT_EQ(a->_ends[1]._linked, n);
    EXPECT_EQ(n->_ends[1]._linked, b);
    EXPECT_EQ(b->_ends[0]._linked, n);
}

// The new straight snaps to a at z -9 - 25 = -34, which puts its end 1 at -34 - 25 = -59, where
// b's end 0 is already linked to f. The refusal comes after the link to a is made, so that link
// has to be undone or a would point at a deleted piece.
TEST_F(TrackLayoutTest, LoopOntoALinkedEndIsRefusedAndFreesTheSnappedEnd) {
    TrackPiece* a = Lay(TRACK_STRAIGHT_35, {0, 0, 0});     // ends at z 9 and -9
    TrackPiece* b = Lay(TRACK_STRAIGHT_10, {0, 0, -84});   // end 0 at z -59
    TrackPiece* f = Lay(TRACK_STRAIGHT_35, {-20, 0, -45}); // snaps onto b's end 0
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(b->_ends[0]._linked, f);
    // Snaps onto a's end 1; its end 1 then lands on b's end 0, which is linked.
    EXPECT_EQ(Lay(TRACK_STRAIGHT_10, {-20, 0, -25}), nullptr);
    EXPECT_EQ(a->_ends[1]._linked, nullptr) << "the end it had snapped to is free again";
    EXPECT_EQ(b->_ends[0]._linked, f);
    EXPECT_EQ(Count(), 3);
}

// A piece whose model cannot be made, to see what a late refusal leaves behind.
class NoModelPiece : public TrackStraight10 {
public:
    using TrackStraight10::TrackStraight10;
    bool Create() override { return false; }
};

// The straights stand 100 apart, so one snapped to a at z -50 fits between them and ends exactly
// at b's end 0, z -75. Both neighbours must be left without a link to the refused piece.
TEST_F(TrackLayoutTest, FailedModelRefusesThePieceAndFreesEveryEndLinkedToIt) {
    TrackPiece* a = Lay(TRACK_STRAIGHT_10, {0, 0, 0});
    TrackPiece* b = Lay(TRACK_STRAIGHT_10, {0, 0, -100});
    // On the stack, which works only because a refused piece is never taken into the list that
    // deletes what it owns.
    NoModelPiece piece({-26, 0, -30}); // would snap to a and close onto b
    EXPECT_FALSE(_layout.AddTrack(-26, 0, -30, &piece));
    EXPECT_EQ(a->_ends[1]._linked, nullptr);
    EXPECT_EQ(b->_ends[0]._linked, nullptr);
    EXPECT_EQ(Count(), 2);
}

// A straight's box reaches 50 each way in z, twice as far as its ends, so two in line need 100
// between their centres. The new piece's height counts before it is raised: 2.8 over the first
// one's centre at 0 just touches. From z 90 the nearest end is 65 away, too far to snap.
TEST_F(TrackLayoutTest, FreeStandingPieceMayTouchButNotOverlapAnother) {
    // Laid at y -1.4, the straight's box runs over x [-8, 8], y [-1.4, 1.4] and z [-50, 50].
    const struct {
        const char* name;
        Vector3 point;
        bool laid;
    } cases[] = {
        {"touching in z", {0, 0, 100}, true},   {"overlapping in z", {0, 0, 99.9f}, false},
        {"touching in y", {0, 2.8f, 90}, true}, {"overlapping in y", {0, 2.7f, 90}, false},
        {"touching in x", {16, 0, 90}, true},   {"overlapping in x", {15.9f, 0, 90}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        _layout._pieces.Clear();
        ASSERT_NE(Lay(TRACK_STRAIGHT_10, {0, -1.4f, 0}), nullptr);
        EXPECT_EQ(Lay(TRACK_STRAIGHT_10, c.point) != nullptr, c.laid);
    }
}

// At z -50 the new end 1 is at (0, 2, -75), 2 being 0.6 + 1.4. When level, far's end 0 is at (20,
// 2, -75): too far to close a loop within 5 units, but near enough to link. One unit higher it is
// at 3, and a height difference of 1 is already too much.
TEST_F(TrackLayoutTest, AddTrackLinksAFacingEndAcrossAGapButNotAcrossAStep) {
    // The new piece snaps onto a's end 1; its own end 1 then faces c's end 0 from 20 units in x.
    const struct {
        const char* name;
        float heightOfC;
        bool linked;
    } cases[] = {{"level", 0.6f, true}, {"one unit higher", 1.6f, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        _layout._pieces.Clear();
        TrackPiece* a = Lay(TRACK_STRAIGHT_10, {0, 0, 0});
        TrackPiece* far = Lay(TRACK_STRAIGHT_10, {20, c.heightOfC, -100});
        TrackPiece* n = Lay(TRACK_STRAIGHT_10, {-26, 0.6f, -30});
        ASSERT_NE(n, nullptr);
        ASSERT_EQ(n->_ends[0]._linked, a);
        EXPECT_EQ(n->_ends[1]._linked, c.linked ? far : nullptr);
        EXPECT_EQ(far->_ends[0]._linked, c.linked ? n : nullptr);
    }
}

TEST_F(TrackLayoutTest, RemovingAPieceBetweenTwoFreesItsNeighboursAndRefundsIt) {
    TrackPiece* a = Lay(TRACK_STRAIGHT_10, {0, 0, 0});
    TrackPiece* b = Lay(TRACK_STRAIGHT_10, {10, 0, -40});
    TrackPiece* c = Lay(TRACK_STRAIGHT_10, {10, 0, -90});
    ASSERT_NE(c, nullptr);
    ASSERT_EQ(b->_ends[1]._linked, c);
    // RemoveTrack pays out what the piece carries in _refund, so it is set here. The refund goes
    // out as a negative change, -3.5.
    b->_refund = TRACK_REFUND;
    // Copied, since the removal destroys b and the checks below still need its handle.
    const ObjectHandle object = b->_object;
    Harness().TakeMessages();
    _layout._soundsOn = 1;
    EXPECT_TRUE(_layout.RemoveTrack(object));
    EXPECT_EQ(a->_ends[1]._linked, nullptr);
    EXPECT_EQ(c->_ends[0]._linked, nullptr);
    EXPECT_FALSE(Harness().Object(object).has_value());
    const auto deltas = Harness().TakeMessages();
    ASSERT_EQ(deltas.size(), 1u);
    EXPECT_EQ(deltas[0]._id, MSG_CASH_DELTA);
    EXPECT_EQ(deltas[0].Reader().ReadFloat(), -3.5f);
    const auto sounds = Harness().TakeSounds();
    ASSERT_EQ(sounds.size(), 1u);
    EXPECT_STREQ(sounds[0]._record._fileName, "sounds/remove.wav");
    int32_t index = 0;
    EXPECT_EQ(_layout.FindTrackByObject(c->_object, &index), c);
    EXPECT_EQ(index, 1);
}

TEST_F(TrackLayoutTest, RemoveTrackRefusesSilently) {
    TrackPiece* a = Lay(TRACK_STRAIGHT_10, {0, 0, 0});
    TrackPiece* busy = Lay(TRACK_STRAIGHT_10, {200, 0, 0});
    busy->_occupied = 1;
    // Sounds are on, so the silence checked below comes from the refusal.
    _layout._soundsOn = 1;
    Harness().TakeMessages();
    const ObjectHandle handles[] = {0, a->_object + 1000, busy->_object};
    for (ObjectHandle h : handles) {
        EXPECT_FALSE(_layout.RemoveTrack(h)) << h;
    }
    EXPECT_EQ(Count(), 2);
    EXPECT_TRUE(Harness().TakeMessages().empty());
    EXPECT_TRUE(Harness().TakeSounds().empty());
    EXPECT_TRUE(Harness().Object(busy->_object).has_value());
}

TEST_F(TrackLayoutTest, FindTrackByObjectGivesTheListIndex) {
    Lay(TRACK_STRAIGHT_10, {0, 0, 0});
    TrackPiece* second = Lay(TRACK_CURVE, {300, 0, 0});
    // Starts at a value that is no answer, so the -1 shows that a miss writes the index too.
    int32_t index = 7;
    EXPECT_EQ(_layout.FindTrackByObject(0, &index), nullptr);
    EXPECT_EQ(index, -1);
    EXPECT_EQ(_layout.FindTrackByObject(second->_object, &index), second);
    EXPECT_EQ(index, 1);
}

TEST_F(TrackLayoutTest, SoundsOnlyWhenSwitchedOn) {
    Lay(TRACK_STRAIGHT_10, {0, 0, 0});
    EXPECT_TRUE(Harness().TakeSounds().empty());
    _layout._soundsOn = 1;
    Lay(TRACK_STRAIGHT_10, {200, 0, 0});
    const auto sounds = Harness().TakeSounds();
    ASSERT_EQ(sounds.size(), 1u);
    EXPECT_STREQ(sounds[0]._record._fileName, "sounds/add.wav");
    EXPECT_EQ(sounds[0]._record._flags, 0x1240u);
    EXPECT_EQ(sounds[0]._record._priority, 150);
    EXPECT_EQ(sounds[0]._record._volume, 100);
}

TEST_F(TrackLayoutTest, TurningAPiece) {
    TrackPiece* piece = Lay(TRACK_CURVE, {0, 0, 0});
    // A turn about the vertical axis has x and z of 0, so a call that set the model's yaw would
    // visibly overwrite this marker.
    const Rotation marker(0.5f, 0.5f, 0.5f, 0.5f);
    Harness().World().SetObjectRotation(piece->_object, marker);
    piece->SetRotation(0.0f);
    EXPECT_EQ(Harness().Object(piece->_object)->_rotation, marker) << "the same yaw makes no engine call";

    // One step is 0.3926991, a sixteenth of a full turn. The model gets it as a quaternion, whose
    // y and w are the sine and cosine of half the angle, 0.1951 and 0.9808.
    piece->RotateStep();
    EXPECT_EQ(piece->_yaw, 0.3926991f);
    EXPECT_NEAR(piece->_ends[0]._direction.x, std::sin(0.3926991f), 1e-6f);
    const float half = 0.3926991f / 2;
    const Rotation turned = Harness().Object(piece->_object)->_rotation;
    EXPECT_NEAR(turned.y, std::sin(half), 1e-6f);
    EXPECT_NEAR(turned.w, std::cos(half), 1e-6f);

    // The angle is absolute, not a step: from 0.3926991 the ends have to be turned by -1.3926991
    // to face along -1.0.
    piece->SetRotation(-1.0f);
    EXPECT_FLOAT_EQ(piece->_yaw, -1.0f);
    EXPECT_NEAR(piece->_ends[0]._direction.x, std::sin(-1.0f), 1e-5f);
    EXPECT_NEAR(piece->_ends[0]._direction.z, std::cos(-1.0f), 1e-5f);
}

// One linked end is enough to hold the piece: neither yaw, ends nor model change, and a single
// notice is sent.
TEST_F(TrackLayoutTest, ALinkedPieceDoesNotTurn) {
    TrackPiece* a = Lay(TRACK_STRAIGHT_10, {0, 0, 0});
    Lay(TRACK_STRAIGHT_10, {10, 0, -40});
    const Rotation before = Harness().Object(a->_object)->_rotation;
    Harness().TakeMessages();
    a->RotateStep();
    EXPECT_EQ(a->_yaw, 0.0f);
    EXPECT_EQ(a->_ends[1]._direction, Vector3(0, 0, -1));
    EXPECT_EQ(Harness().Object(a->_object)->_rotation, before);
    const auto notices = Harness().TakeMessages();
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0]._id, MSG_NOTICE);
    EXPECT_EQ(notices[0].Reader().ReadWord(), NOTICE_TRACK_CONNECTED);
}

} // namespace
