// A car's motion on a piece: straight lines on the straights, the arc with its tangent on curves.
#include <cmath>
#include <memory>

#include <gtest/gtest.h>

#include "object/track/TrackPiece.h"

namespace {

constexpr float S = 2.0f; // the speed of the single-step cases

struct StepCase {
    int32_t type;
    float distanceShare; // _distance as a share of the piece's length
    uint8_t forward;
    Vector3 step; // expected change of position for speed S
    float rotAngle;
};

TEST(TrackMotion, ArcStepFollowsTheTangentAtTheCarsDistance) {
    const float c = 0.70710677f;
    const float hs = 0.38268343f, hc = 0.92387953f; // sin and cos of 22.5 degrees
    const StepCase cases[] = {
        // heading for end 1 from end 0: first along (0, 0, -1), at the end along end 1's direction
        {TRACK_CURVE, 0.0f, 1, {0, 0, -S}, 6.2831855f},
        {TRACK_CURVE, 1.0f, 1, {-c * S, 0, -c * S}, 7.0685835f},
        {TRACK_CURVE_FLIP, 0.0f, 1, {0, 0, -S}, 6.2831855f},
        {TRACK_CURVE_FLIP, 1.0f, 1, {c * S, 0, -c * S}, 5.4977871f},
        {TRACK_HALF_CURVE, 1.0f, 1, {-hs * S, 0, -hc * S}, 6.6758844f},
        {TRACK_HALF_CURVE_FLIP, 1.0f, 1, {hs * S, 0, -hc * S}, 5.8904862f},
        // heading for end 0 from end 1: first against end 1's direction, at the end along (0, 0, 1)
        {TRACK_CURVE, 0.0f, 0, {c * S, 0, c * S}, 3.9269908f},
        {TRACK_CURVE, 1.0f, 0, {0, 0, S}, 3.1415927f},
        {TRACK_CURVE_FLIP, 0.0f, 0, {-c * S, 0, c * S}, 2.3561945f},
        {TRACK_HALF_CURVE_FLIP, 1.0f, 0, {0, 0, S}, 3.1415927f},
        {TRACK_HALF_CURVE, 0.0f, 0, {hs * S, 0, hc * S}, 3.5342917f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << c.type << " share " << c.distanceShare << " forward " << int(c.forward));
        const std::unique_ptr<TrackPiece> piece(MakeTrackPiece(c.type, {}));
        TrackCarPose pose;
        pose._distance = piece->_length * c.distanceShare;
        pose._forward = c.forward;
        pose._speed = S;
        pose._position = {10, 7, 20};
        AdvanceOnArc(*piece, pose);
        EXPECT_NEAR(pose._position.x - 10, c.step.x, 2e-5f);
        EXPECT_EQ(pose._position.y, 7.0f) << "y never changes on an arc";
        EXPECT_NEAR(pose._position.z - 20, c.step.z, 2e-5f);
        EXPECT_NEAR(pose._rotAngle, c.rotAngle, 2e-5f);
        EXPECT_EQ(pose._distance, piece->_length * c.distanceShare) << "the piece leaves the distance";
    }
}

TEST(TrackMotion, PlaceCarMovesOneUnitWhateverTheSpeedOrHeading) {
    const std::unique_ptr<TrackPiece> piece(MakeTrackPiece(TRACK_CURVE, {}));
    for (uint8_t forward : {0, 1}) {
        TrackCarPose pose;
        pose._distance = piece->_length;
        pose._forward = forward;
        pose._speed = 4.0f;
        PlaceOnArc(*piece, pose);
        EXPECT_NEAR(pose._position.x, -0.70710677f, 2e-5f);
        EXPECT_NEAR(pose._position.z, -0.70710677f, 2e-5f);
        EXPECT_NEAR(pose._rotAngle, 7.0685835f, 2e-5f);
    }
}

TEST(TrackMotion, StraightStepRunsAwayFromTheOtherEnd) {
    const std::unique_ptr<TrackPiece> piece(MakeTrackPiece(TRACK_STRAIGHT_55, {}));
    piece->RotateEnds(1.5707964f); // end 0 now points along +x
    for (uint8_t forward : {0, 1}) {
        TrackCarPose pose;
        pose._forward = forward;
        pose._speed = 3.0f;
        pose._position = {0, 5, 0};
        pose._rotAngle = 0.25f;
        AdvanceOnStraight(*piece, pose);
        EXPECT_NEAR(pose._position.x, forward ? -3.0f : 3.0f, 1e-5f);
        EXPECT_EQ(pose._position.y, 5.0f);
        EXPECT_NEAR(pose._position.z, 0.0f, 1e-5f);
        EXPECT_EQ(pose._rotAngle, 0.25f) << "a straight does not turn the car";
    }
}

// Running a whole arc in small steps from one end brings the car to the other end, at any yaw, in
// either direction, and leaves it facing along that end.
TEST(TrackMotion, SmallStepsAlongAnArcReachTheOtherEnd) {
    const int32_t arcs[] = {TRACK_CURVE, TRACK_CURVE_FLIP, TRACK_HALF_CURVE, TRACK_HALF_CURVE_FLIP};
    const float yaws[] = {0.0f, 0.3926991f, -2.0f};
    for (int32_t type : arcs) {
        for (float yaw : yaws) {
            for (uint8_t forward : {0, 1}) {
                SCOPED_TRACE(::testing::Message() << type << " yaw " << yaw << " forward " << int(forward));
                const std::unique_ptr<TrackPiece> piece(MakeTrackPiece(type, {}));
                piece->RotateEnds(yaw);
                piece->_yaw = yaw;
                const int from = forward ? 0 : 1;
                TrackCarPose pose;
                pose._forward = forward;
                pose._speed = 0.01f;
                pose._position = piece->_ends[from]._position;
                while (pose._distance < piece->_length) {
                    AdvanceOnArc(*piece, pose);
                    pose._distance += pose._speed;
                }
                const Vector3 target = piece->_ends[forward]._position;
                // The table's centre-line lengths run a little longer than the arcs through the ends.
                EXPECT_NEAR(pose._position.x, target.x, 0.6f);
                EXPECT_NEAR(pose._position.z, target.z, 0.6f);
                const Vector3 out = piece->_ends[forward]._direction;
                const double heading = pose._rotAngle - (forward ? 1.5707964 : -1.5707964);
                // The last step ran along (-cos phi, sin phi) for the car heading for end 1.
                const double sign = forward ? 1.0 : -1.0;
                EXPECT_NEAR(-sign * std::cos(heading), out.x, 2e-3);
                EXPECT_NEAR(sign * std::sin(heading), out.z, 2e-3);
            }
        }
    }
}

} // namespace
