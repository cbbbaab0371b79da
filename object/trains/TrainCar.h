// One vehicle of the layout's train: where it stands on the track, where it heads and how it moves.
// The 27 rolling-stock types derive from it (RollingStock.h); the TrainManager owns them.
#pragma once

#include <cstdint>

#include "engine/sdk/Types.h"

class TrackPiece;
class LTTrainObj;
class TrainManager;

constexpr int TRAIN_SOUND_NAME_SIZE = 128;

class TrainCar {
public:
    TrainCar() = default;
    TrainCar(const TrainCar&) = delete;
    TrainCar& operator=(const TrainCar&) = delete;
    virtual ~TrainCar();

    // The vehicle's CarType id.
    virtual int32_t GetType() const = 0;
    // Creates the vehicle's LTTrainObj; true when the vehicle has a model object.
    virtual bool CreateModel() = 0;

    void InitDefaults();
    // Stands an engine on the middle of the piece.
    void PlaceOnPiece(TrackPiece* piece);
    // Couples a new car where the last vehicle of the train stands.
    void AttachBehind(TrainCar* previous);
    // One motion step, run once per update of the car's object. False when the step removed this
    // very car (a step given up at a dead end): the caller must not touch the car or its object again.
    bool Move();
    // A click on the car's object: its name, a turn about while fresh, its bell.
    void OnSelect();
    // Recolours the navigation flags the car has come near; the last step of Move.
    void CheckNavFlags();

    bool IsEngine() const { return GetType() <= 7; }
    // Plays one of the car's sounds when the server's sound switch is on.
    void PlayCarSound(const char* file, uint8_t priority, uint8_t volume) const;

    Vector3 _position;
    float _height = 0.0f;
    float _length = 0.0f;
    Vector3 _smokeOffset;
    ObjectHandle _object = 0;
    float _rotAngle = 0.0f;
    float _speed = 0.0f;
    float _distance = 0.0f;
    TrackPiece* _piece = nullptr;
    uint8_t _forward = 1;
    uint8_t _fresh = 1;
    int32_t _nameNotice = 0;
    TrainCar* _engine = nullptr;
    // The train the car belongs to (set when it is added); null for a car not yet in one.
    TrainManager* _train = nullptr;
    uint8_t _stopped = 0;
    uint8_t _endCar = 0;
    float _stepToGo = 0.0f;
    float _stepDone = 0.0f;
    float _refund = 0.0f;
    char _bellSound[TRAIN_SOUND_NAME_SIZE] = {};
    char _forwardSound[TRAIN_SOUND_NAME_SIZE] = {};
    char _stopSound[TRAIN_SOUND_NAME_SIZE] = {};
    char _movingSound[TRAIN_SOUND_NAME_SIZE] = {};
    uint8_t _hasFollowerRule = 0;
    int32_t _requiredFollower = 0;
    int32_t _followerNotice = -1;
    // The model object driving this car, so that deleting the car can detach it first; the object
    // clears it when the engine destroys it.
    LTTrainObj* _model = nullptr;

protected:
    // The one body of every type's CreateModel: "models/<stem>.ltb" skinned with "textures/<skin>.dtx".
    bool CreateModelFiles(const char* stem, const char* skin);

private:
    void PassOnto(TrackPiece* next);
    bool StopAtDeadEnd();
    void ShowInWorld() const;
};
