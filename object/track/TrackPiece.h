// A laid (or about to be laid) section of track: its box, its two rail ends, how it turns, how it
// snaps onto another piece's rail end, and how a train car stands on it and moves along it.
#pragma once

#include <cstdint>

#include "engine/sdk/Types.h"
#include "object/track/TrackTypes.h"

class TrainCar;
class TrackPiece;

// One rail end of a piece.
struct TrackEnd {
    Vector3 _position;             // relative to the piece's _position, turned with the piece
    Vector3 _direction;            // unit vector out of the piece, turned with the piece; y is 0
    TrackPiece* _linked = nullptr; // the piece joined here; not owned
};

class TrackPiece {
public:
    virtual ~TrackPiece();

    // Gives the piece its engine model; raises _position.y by the half height first.
    virtual bool Create() = 0;
    // Fits a car that has just been put on the piece (nothing on a straight).
    virtual void PlaceCar(TrainCar& car);
    // Moves a car one step of its speed towards the end it heads for (a straight line here).
    virtual void Advance(TrainCar& car);

    // Turns the ends' positions and directions by angle; the yaw and the model stay.
    void RotateEnds(float angle);
    // Turns the whole piece (ends, yaw and model) by delta.
    void Rotate(float delta);
    // Turns the piece to an absolute yaw; no engine call when it is already there.
    void SetRotation(float yaw);
    // The player's rotate command: another pi/8, or a notice when an end is linked.
    void RotateStep();
    // Snaps this fresh piece's end m onto other's end k (turning it first when m is 0) and links
    // the two ends.
    void Attach(TrackPiece& other, int k, int m);
    void AttachFirstEnd(TrackPiece& other, int k) { Attach(other, k, 0); }

    // World point of end i.
    Vector3 EndPoint(int i) const { return _position + _ends[i]._position; }
    bool AnyEndLinked() const;
    const TrackTypeInfo& Info() const { return *_info; }

    Vector3 _position;
    Vector3 _halfExtents;
    float _length = 0.0f;
    float _yaw = 0.0f;
    int32_t _type = 0;
    ObjectHandle _object = 0;
    TrackEnd* _ends = nullptr;
    int32_t _endCount = 0;
    float _refund = 0.0f;
    uint8_t _occupied = 0;

protected:
    TrackPiece(const TrackTypeInfo& info, const Vector3& position);
    // The creation shared by every type, with the type's model file.
    bool CreateModel();

private:
    TrackPiece(const TrackPiece&) = delete;
    TrackPiece& operator=(const TrackPiece&) = delete;

    const TrackTypeInfo* _info;
    // Where _ends points: inside the piece, so that a piece is one allocation (a layout load
    // builds thousands).
    TrackEnd _endStorage[2];
};

// The four straights keep the base's motion.
class TrackStraight10 : public TrackPiece {
public:
    explicit TrackStraight10(const Vector3& position);
    bool Create() override { return CreateModel(); }
};

class TrackStraight55 : public TrackPiece {
public:
    explicit TrackStraight55(const Vector3& position);
    bool Create() override { return CreateModel(); }
};

class TrackStraight425 : public TrackPiece {
public:
    explicit TrackStraight425(const Vector3& position);
    bool Create() override { return CreateModel(); }
};

class TrackStraight35 : public TrackPiece {
public:
    explicit TrackStraight35(const Vector3& position);
    bool Create() override { return CreateModel(); }
};

// The four arcs move a car along the arc and turn it with the tangent.
class TrackArc : public TrackPiece {
public:
    bool Create() override { return CreateModel(); }
    void PlaceCar(TrainCar& car) override;
    void Advance(TrainCar& car) override;

protected:
    using TrackPiece::TrackPiece;
};

class TrackCurve : public TrackArc {
public:
    explicit TrackCurve(const Vector3& position);
};

class TrackCurveFlip : public TrackArc {
public:
    explicit TrackCurveFlip(const Vector3& position);
};

class TrackHalfCurve : public TrackArc {
public:
    explicit TrackHalfCurve(const Vector3& position);
};

class TrackHalfCurveFlip : public TrackArc {
public:
    explicit TrackHalfCurveFlip(const Vector3& position);
};

// Builds a piece of the given type at the point (yaw 0, no model, no links); null for an id
// outside 1000-1007 or when no memory could be had. The caller owns the piece.
TrackPiece* MakeTrackPiece(int32_t type, const Vector3& position);

// Where a car stands on a piece and where it heads; the piece's motion reads the first three and
// writes the last two. The train code copies its car's members in and out.
struct TrackCarPose {
    float _distance = 0.0f; // distance already run on the piece
    uint8_t _forward = 1;   // index of the end the car heads for
    float _speed = 0.0f;    // step length
    Vector3 _position;
    float _rotAngle = 0.0f;
};

// The motion on a straight and on an arc, apart from the car class; the virtuals apply them.
void AdvanceOnStraight(const TrackPiece& piece, TrackCarPose& pose);
void PlaceOnArc(const TrackPiece& piece, TrackCarPose& pose);
void AdvanceOnArc(const TrackPiece& piece, TrackCarPose& pose);
