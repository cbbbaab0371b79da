/*
 * Builds track pieces from rows of the type table, turns them, joins them to other pieces and
 * gives them their engine models. MakeTrackPiece picks the class, whose constructor copies the
 * row's box, length and ends. Attach may then turn and slide the piece, and CreateModel passes the
 * resulting position and yaw to the engine. Ends are stored relative to _position, so a slide
 * carries them along, but each turn must update them together with _yaw.
 */
#include "object/track/TrackPiece.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

#include "common/Notices.h"
#include "engine/sdk/BaseClass.h"
#include "engine/sdk/Constants.h"
#include "engine/sdk/Records.h"
#include "engine/sdk/ServerInterface.h"
#include "object/base/ClientMessages.h"

namespace {

// pi as the 32-bit float the snap uses.
constexpr float TRACK_PI = 3.1415927f;
// Two end directions face each other when their sum is this short (squared).
constexpr double FACING_EPSILON = 1e-10;
// OBJFLAG_VISIBLE | OBJFLAG_SOLID and the engine bits 0x100 and 0x200.
constexpr uint32_t TRACK_OBJECT_FLAGS = 0x2301;

// (x, y, z) -> (x cos a + z sin a, y, -x sin a + z cos a), in double, stored as floats.
Vector3 TurnAboutY(const Vector3& v, double c, double s) {
    // With a = pi/2 (c = 0, s = 1) the direction (0, 0, 1) becomes (1, 0, 0); y passes through
    // unchanged.
    return {static_cast<float>(v.x * c + v.z * s), v.y, static_cast<float>(-v.x * s + v.z * c)};
}

void CopyName(char* destination, const char* source) {
    std::strncpy(destination, source, MAX_CS_FILENAME_LEN - 2);
    destination[MAX_CS_FILENAME_LEN - 2] = '\0';
}

} // namespace

// Only the address of _endStorage is taken here, so its being constructed after _ends does no
// harm. The row is kept by pointer and must outlive the piece.
TrackPiece::TrackPiece(const TrackTypeInfo& info, const Vector3& position)
    : _position(position), _halfExtents(info._halfExtents), _length(info._length), _type(info._type),
      _ends(_endStorage), _endCount(2), _info(&info) {
    for (int i = 0; i < _endCount; ++i) {
        _ends[i]._position = info._endPositions[i];
        _ends[i]._direction = info._endDirections[i];
    }
}

TrackPiece::~TrackPiece() = default;

// Turning about _position keeps each end's distance from the piece, which the layout's index
// relies on for its largest end reach.
void TrackPiece::RotateEnds(float angle) {
    const double c = std::cos(static_cast<double>(angle));
    const double s = std::sin(static_cast<double>(angle));
    for (int i = 0; i < _endCount; ++i) {
        _ends[i]._position = TurnAboutY(_ends[i]._position, c, s);
        _ends[i]._direction = TurnAboutY(_ends[i]._direction, c, s);
    }
}

void TrackPiece::Rotate(float delta) {
    RotateEnds(delta);
    _yaw += delta;
    // The engine gets the summed yaw, not delta: a step of 0.4 on a yaw of 0.4 sets 0.8.
    const Rotation rotation = g_serverInterface->Math()->EulerToRotation(0.0f, _yaw, 0.0f);
    g_serverInterface->SetObjectRotation(_object, rotation);
}

void TrackPiece::SetRotation(float yaw) {
    if (yaw != _yaw) {
        Rotate(yaw - _yaw);
    }
}

bool TrackPiece::AnyEndLinked() const {
    for (int i = 0; i < _endCount; ++i) {
        if (_ends[i]._linked) {
            return true;
        }
    }
    return false;
}

void TrackPiece::RotateStep() {
    // Turning a joined piece would swing its ends away from the neighbours they are linked to.
    if (AnyEndLinked()) {
        SendClientNotice(NOTICE_TRACK_CONNECTED);
        return;
    }
    Rotate(TRACK_ROTATE_STEP);
}

// With m = 1 nothing turns: the yaw chosen when end 0 was joined stays and the piece only slides.
void TrackPiece::Attach(TrackPiece& other, int k, int m) {
    const Vector3 d = other._ends[k]._direction;
    if (m == 0) {
        const Vector3 sum = _ends[0]._direction + d;
        const double squared = static_cast<double>(sum.x) * sum.x + static_cast<double>(sum.y) * sum.y +
                               static_cast<double>(sum.z) * sum.z;
        if (squared > FACING_EPSILON) {
            // A direction read back from a file may stray just outside [-1, 1]; acos must not see it.
            const double dz = std::clamp(static_cast<double>(d.z), -1.0, 1.0);
            // End 0 has to point along -d. Turning (0, 0, 1) by a gives (sin a, 0, cos a), so for
            // an end 0 that starts along +z, cos a = -d.z and sin a = -d.x. For d = (1, 0, 0),
            // acos gives pi/2 and yaw is pi/2, negated because d.x > 0; end 0 then points along
            // (-1, 0, 0). _yaw is assigned, not added to, so the piece must still be unturned.
            double yaw = static_cast<double>(TRACK_PI) - std::acos(dz);
            if (d.x > 0.0f) {
                yaw = -yaw;
            }
            _yaw = static_cast<float>(yaw);
            RotateEnds(_yaw);
        }
    }
    // Slide in x and z only, so that end m lies on the other piece's end k.
    const double ownX = static_cast<double>(_position.x) + _ends[m]._position.x;
    const double ownZ = static_cast<double>(_position.z) + _ends[m]._position.z;
    const double targetX = static_cast<double>(other._position.x) + other._ends[k]._position.x;
    const double targetZ = static_cast<double>(other._position.z) + other._ends[k]._position.z;
    // An end at x = 12 with its target at 10 moves the piece by -2. y is left alone, so ends at
    // different heights stay so.
    _position.x = static_cast<float>(_position.x - (ownX - targetX));
    _position.z = static_cast<float>(_position.z - (ownZ - targetZ));
    // Both sides are set because Unlink finds the neighbours of a refused piece through the
    // piece's own links.
    _ends[m]._linked = &other;
    other._ends[k]._linked = this;
}

// Call it once per piece: each call lifts _position.y by the half height, and does so before the
// steps that can fail.
bool TrackPiece::CreateModel() {
    ObjectCreateRecord record;
    ResetCreateRecord(&record);
    const Rotation rotation = g_serverInterface->Math()->EulerToRotation(0.0f, _yaw, 0.0f);
    _position.y += _halfExtents.y;
    record._objectType = OBJTYPE_MODEL;
    record._flags = TRACK_OBJECT_FLAGS;
    record._position = _position;
    record._rotation = rotation;
    CopyName(record._fileName, _info->_modelFile);
    CopyName(record._skinNames[0], TRACK_SKIN);
    const ClassHandle trackClass = g_serverInterface->FindClass(TRACK_OBJECT_CLASS);
    if (!trackClass) {
        return false;
    }
    BaseClass* object = g_serverInterface->CreateObject(trackClass, &record);
    if (!object) {
        return false;
    }
    _object = g_serverInterface->ObjectToHandle(object);
    return _object != 0;
}

TrackStraight10::TrackStraight10(const Vector3& position)
    : TrackPiece(*FindTrackType(TRACK_STRAIGHT_10), position) {
}
TrackStraight55::TrackStraight55(const Vector3& position)
    : TrackPiece(*FindTrackType(TRACK_STRAIGHT_55), position) {
}
TrackStraight425::TrackStraight425(const Vector3& position)
    : TrackPiece(*FindTrackType(TRACK_STRAIGHT_425), position) {
}
TrackStraight35::TrackStraight35(const Vector3& position)
    : TrackPiece(*FindTrackType(TRACK_STRAIGHT_35), position) {
}
TrackCurve::TrackCurve(const Vector3& position) : TrackArc(*FindTrackType(TRACK_CURVE), position) {
}
TrackCurveFlip::TrackCurveFlip(const Vector3& position)
    : TrackArc(*FindTrackType(TRACK_CURVE_FLIP), position) {
}
TrackHalfCurve::TrackHalfCurve(const Vector3& position)
    : TrackArc(*FindTrackType(TRACK_HALF_CURVE), position) {
}
TrackHalfCurveFlip::TrackHalfCurveFlip(const Vector3& position)
    : TrackArc(*FindTrackType(TRACK_HALF_CURVE_FLIP), position) {
}

namespace {

// The nothrow form gives null when memory runs out, and the constructor is then not run.
template <class Piece> TrackPiece* Build(const Vector3& position) {
    return new (std::nothrow) Piece(position);
}

} // namespace

// A new type needs its case here as well as its class and table row. An unknown id and a lack of
// memory both come back as null, so the caller cannot tell them apart.
TrackPiece* MakeTrackPiece(int32_t type, const Vector3& position) {
    switch (type) {
    case TRACK_STRAIGHT_10:
        return Build<TrackStraight10>(position);
    case TRACK_STRAIGHT_55:
        return Build<TrackStraight55>(position);
    case TRACK_STRAIGHT_425:
        return Build<TrackStraight425>(position);
    case TRACK_STRAIGHT_35:
        return Build<TrackStraight35>(position);
    case TRACK_CURVE:
        return Build<TrackCurve>(position);
    case TRACK_CURVE_FLIP:
        return Build<TrackCurveFlip>(position);
    case TRACK_HALF_CURVE:
        return Build<TrackHalfCurve>(position);
    case TRACK_HALF_CURVE_FLIP:
        return Build<TrackHalfCurveFlip>(position);
    default:
        return nullptr;
    }
}
