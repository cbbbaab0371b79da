// How a car moves on a piece: along a straight line on the straights, along the arc (turning with
// the tangent) on the curves. Angle constants are 32-bit floats; the sums run in double.
#include <cmath>

#include "object/track/TrackPiece.h"

namespace {

constexpr float ARC_START_DEGREES = 270.0f;
constexpr float DEGREES_TO_RADIANS = 0.017453292f;
constexpr float HALF_PI = 1.5707964f;

// Degrees of arc already run.
double ArcRun(const TrackPiece& piece, const TrackCarPose& pose) {
    return static_cast<double>(pose._distance) / piece._length * piece.Info()._arcDegrees;
}

// The tangent angle theta (degrees) of the car heading for end 1 (or placed), by the bend.
double ArcThetaTowardsEnd1(const TrackPiece& piece, double run) {
    return piece.Info()._bend < 0 ? ARC_START_DEGREES + run : ARC_START_DEGREES - run;
}

double ArcThetaTowardsEnd0(const TrackPiece& piece, double run) {
    const float arc = piece.Info()._arcDegrees;
    if (piece.Info()._bend < 0) {
        return static_cast<float>(ARC_START_DEGREES + arc) - run;
    }
    return static_cast<float>(ARC_START_DEGREES - arc) + run;
}

double Phi(const TrackPiece& piece, double theta) {
    return theta * DEGREES_TO_RADIANS + static_cast<double>(piece._yaw);
}

// Moves the car by step along the tangent phi, forwards along the arc or backwards.
void StepAlongArc(TrackCarPose& pose, double phi, double step, bool towardsEnd1) {
    const double sign = towardsEnd1 ? 1.0 : -1.0;
    pose._rotAngle = static_cast<float>(phi + sign * HALF_PI);
    pose._position.x = static_cast<float>(pose._position.x - sign * std::cos(phi) * step);
    pose._position.z = static_cast<float>(pose._position.z + sign * std::sin(phi) * step);
}

} // namespace

void AdvanceOnStraight(const TrackPiece& piece, TrackCarPose& pose) {
    const Vector3& direction = piece._ends[pose._forward != 0 ? 0 : 1]._direction;
    pose._position -= direction * pose._speed;
}

void PlaceOnArc(const TrackPiece& piece, TrackCarPose& pose) {
    const double phi = Phi(piece, ArcThetaTowardsEnd1(piece, ArcRun(piece, pose)));
    StepAlongArc(pose, phi, 1.0, true);
}

void AdvanceOnArc(const TrackPiece& piece, TrackCarPose& pose) {
    const double run = ArcRun(piece, pose);
    const bool towardsEnd1 = pose._forward != 0;
    const double theta = towardsEnd1 ? ArcThetaTowardsEnd1(piece, run) : ArcThetaTowardsEnd0(piece, run);
    StepAlongArc(pose, Phi(piece, theta), pose._speed, towardsEnd1);
}
