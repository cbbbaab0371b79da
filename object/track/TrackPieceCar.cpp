// The pieces' car operations: copy the car's place on the piece into a pose, move it, copy back.
#include "object/track/TrackPiece.h"

#include "object/trains/TrainCar.h"

namespace {

TrackCarPose PoseOf(const TrainCar& car) {
    TrackCarPose pose;
    pose._distance = car._distance;
    pose._forward = car._forward;
    pose._speed = car._speed;
    pose._position = car._position;
    pose._rotAngle = car._rotAngle;
    return pose;
}

void ApplyPose(const TrackCarPose& pose, TrainCar& car) {
    car._position = pose._position;
    car._rotAngle = pose._rotAngle;
}

} // namespace

void TrackPiece::PlaceCar(TrainCar&) {
}

void TrackPiece::Advance(TrainCar& car) {
    TrackCarPose pose = PoseOf(car);
    AdvanceOnStraight(*this, pose);
    ApplyPose(pose, car);
}

void TrackArc::PlaceCar(TrainCar& car) {
    TrackCarPose pose = PoseOf(car);
    PlaceOnArc(*this, pose);
    ApplyPose(pose, car);
}

void TrackArc::Advance(TrainCar& car) {
    TrackCarPose pose = PoseOf(car);
    AdvanceOnArc(*this, pose);
    ApplyPose(pose, car);
}
