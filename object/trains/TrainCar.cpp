/*
 * Moves one vehicle along linked track pieces and keeps its model object in place with it.
 * PlaceOnPiece or AttachBehind stands the car on a piece; after that Move advances it, hands it to
 * the next piece at the end it heads for, then updates the object and the flags. The cars of a
 * train share the engine's _stopped, which freezes them all. Move reads _engine and _piece
 * unchecked, so both must be set before it first runs.
 */
#include "object/trains/TrainCar.h"

#include <cstdio>
#include <cstdlib>

#include "common/Notices.h"
#include "engine/sdk/Constants.h"
#include "engine/sdk/ServerInterface.h"
#include "object/base/ClientMessages.h"
#include "object/base/GameSound.h"
#include "object/flags/NavFlag.h"
#include "object/track/TrackPiece.h"
#include "object/trains/LTTrainObj.h"
#include "object/trains/TrainManager.h"

namespace {

constexpr float TURN_ABOUT = 3.1415927f;
// A running car that passes onto the next piece plays its moving sound 21 times in 100.
constexpr int MOVING_SOUND_CHANCE = 20;

} // namespace

TrainCar::~TrainCar() {
    if (_model) {
        _model->_car = nullptr;
    }
}

void TrainCar::InitDefaults() {
    _speed = 0.0f;
    _stepToGo = 0.0f;
    _stepDone = 0.0f;
    _refund = 0.0f;
    _stopped = 0;
    _endCar = 0;
    _fresh = 1;
    _forward = 1;
    _smokeOffset = Vector3();
    _bellSound[0] = '\0';
    _forwardSound[0] = '\0';
    _stopSound[0] = '\0';
    _movingSound[0] = '\0';
    _hasFollowerRule = 0;
    _requiredFollower = 0;
    _followerNotice = -1;
}

// The middle is equally far from both ends, so _distance stays right when OnSelect turns a fresh
// engine about: on a piece of length 10 it is 5 either way.
void TrainCar::PlaceOnPiece(TrackPiece* piece) {
    _piece = piece;
    _position = piece->_position;
    _position.y += _height;
    _rotAngle = piece->_yaw;
    _distance = piece->_length * 0.5f;
    piece->PlaceCar(*this);
}

void TrainCar::AttachBehind(TrainCar* previous) {
    // Not fresh, so a click rings the bell without turning this car against the train.
    _fresh = 0;
    _piece = previous->_piece;
    _rotAngle = _piece->_yaw;
    _forward = previous->_forward;
    _engine = previous->_engine;
    _position = Vector3(previous->_position.x, _piece->_position.y + _height, previous->_position.z);
    _distance = previous->_distance;
    _piece->PlaceCar(*this);
}

bool TrainCar::Move() {
    // A frozen train waits for track at the end its engine heads for.
    if (_engine->_stopped) {
        // Only the engine tests for new track; the other cars wait for its flag. It returns even
        // in the update that clears the flag, and moves again from its next one.
        if (_engine == this && _piece->_ends[_forward]._linked) {
            _stopped = 0;
        }
        return true;
    }
    _position.y = _piece->_position.y + _height;
    if (_stepToGo != 0.0f) {
        _speed = 1.0f;
    }
    _piece->Advance(*this);
    // Set on each move because another car leaving the same piece clears it in PassOnto.
    _piece->_occupied = 1;
    _distance += _speed;
    // Each move of a step runs at 1.0 and then drops the speed to zero, so a step is rounded up to
    // whole moves: 2.5 takes three moves and covers 3.0.
    if (_stepToGo != 0.0f) {
        _stepDone += _speed;
        _speed = 0.0f;
        if (_stepDone >= _stepToGo) {
            _stepToGo = 0.0f;
            _stepDone = 0.0f;
        }
    }
    TrackPiece* next = _piece->_ends[_forward]._linked;
    if (!next) {
        // With no piece ahead the car stops its own length short: length 3 on a piece of 10 halts
        // once the distance reaches 7. After a false from StopAtDeadEnd this car is deleted, so no
        // member may be read.
        if (_distance >= _piece->_length - _length && !StopAtDeadEnd()) {
            return false;
        }
    } else if (_distance >= _piece->_length) {
        PassOnto(next);
    }
    ShowInWorld();
    CheckNavFlags();
    return true;
}

void TrainCar::CheckNavFlags() {
    if (_train && PassNavFlags(_train->_navFlags, _position, _bellSound, _train->_soundsOn != 0)) {
        _train->_navFlagTouched = 1;
    }
}

bool TrainCar::StopAtDeadEnd() {
    _engine->_stopped = 1;
    if (!_train) {
        return true;
    }
    TrainManager& train = *_train;
    train.StopAll();
    if (_stepToGo == 0.0f) {
        return true;
    }
    // The step was making room for the newest car: there is none, so that car goes again.
    TrainCar* newest = train.Back();
    // Worked out before Remove deletes the newest car; if that is this one, only locals such as
    // train may be used afterwards.
    bool removedSelf = newest == this;
    train.Remove(newest);
    train.CancelStep();
    SendClientNotice(NOTICE_NO_ROOM_FOR_CAR);
    return !removedSelf;
}

void TrainCar::PassOnto(TrackPiece* next) {
    // Carries the overshoot along: 10.5 on a piece of length 10 becomes 0.5 on the next. This
    // needs the old _piece, as do the end point and distances below.
    _distance -= _piece->_length;
    if (_speed != 0.0f || _stepToGo != 0.0f) {
        Vector3 endPoint = _piece->EndPoint(_forward);
        _position.x = endPoint.x;
        _position.z = endPoint.z;
    }
    // Head for the end of the next piece that lies farther from the piece being left.
    float distSpot[2];
    for (int i = 0; i < 2; ++i) {
        distSpot[i] = (next->EndPoint(i) - _piece->_position).Mag();
    }
    _piece->_occupied = 0;
    next->_occupied = 1;
    _piece = next;
    // The two pieces may number their ends differently, so the old index can point backwards. With
    // end 0 at distance 12 and end 1 at 4, a _forward of 1 becomes 0; a tie leaves it alone.
    if (distSpot[_forward] < distSpot[1 - _forward]) {
        _forward = static_cast<uint8_t>(1 - _forward);
    }
    if (_speed != 0.0f && _stepToGo == 0.0f && std::rand() % 100 <= MOVING_SOUND_CHANCE) {
        PlayCarSound(_movingSound, 150, 70);
    }
}

void TrainCar::ShowInWorld() const {
    Rotation rotation = g_serverInterface->Math()->EulerToRotation(0.0f, _rotAngle, 0.0f);
    g_serverInterface->SetObjectRotation(_object, rotation);
    g_serverInterface->SetObjectPos(_object, _position);
}

void TrainCar::OnSelect() {
    SendClientNotice(static_cast<uint32_t>(_nameNotice));
    if (_fresh) {
        _rotAngle += TURN_ABOUT;
        _forward = static_cast<uint8_t>(1 - _forward);
    }
    PlayCarSound(_bellSound, 200, 100);
}

void TrainCar::PlayCarSound(const char* file, uint8_t priority, uint8_t volume) const {
    if (_train && _train->_soundsOn) {
        PlayGameSound(file, priority, volume);
    }
}

bool TrainCar::CreateModelFiles(const char* stem, const char* skin) {
    ObjectCreateRecord record;
    ResetCreateRecord(&record);
    Rotation rotation = g_serverInterface->Math()->EulerToRotation(0.0f, _rotAngle, 0.0f);
    // Each name holds at most 126 characters and its terminator.
    std::snprintf(record._fileName, MAX_CS_FILENAME_LEN - 1, "models/%s.ltb", stem);
    std::snprintf(record._skinNames[0], MAX_CS_FILENAME_LEN - 1, "textures/%s.dtx", skin);
    record._objectType = OBJTYPE_MODEL;
    record._flags = OBJFLAG_VISIBLE | 0x100 | OBJFLAG_SOLID;
    record._position = _position;
    record._rotation = rotation;
    ClassHandle trainClass = g_serverInterface->FindClass(TRAIN_OBJECT_CLASS);
    if (!trainClass) {
        return false;
    }
    BaseClass* object = g_serverInterface->CreateObject(trainClass, &record);
    if (!object) {
        return false;
    }
    _model = static_cast<LTTrainObj*>(object);
    _model->_car = this;
    _object = g_serverInterface->ObjectToHandle(object);
    return _object != 0;
}
