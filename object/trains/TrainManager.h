// The layout's one train: its vehicles in coupling order (engine first, newest last), the speed
// commands, the step that makes room for a bought car, and removal with refunds.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/sdk/Types.h"
#include "object/flags/NavFlag.h"

class TrainCar;
class TrackPiece;

constexpr float TRAIN_TOP_SPEED = 5.0f;
constexpr float TRAIN_SPEED_STEP = 0.5f;

class TrainManager {
public:
    TrainManager() = default;
    TrainManager(const TrainManager&) = delete;
    TrainManager& operator=(const TrainManager&) = delete;
    // Deletes every car; their model objects are the engine's.
    ~TrainManager();

    // Appends the car to the train and makes the train its owner; false (nothing changed) when
    // memory runs out.
    bool Add(TrainCar* car);
    void Faster();
    void Slower();
    void StopAll();
    // Every car of the train stops and then runs the distance forward at 1.0 per update.
    void SetStep(float distance);
    // Ends any step at once on every car.
    void CancelStep();

    TrainCar* FindByPiece(const TrackPiece* piece) const;
    TrainCar* FindByObject(ObjectHandle object) const;
    TrainCar* Back() const;
    bool AnyEngineStopped() const;

    // Removes the car with its refund (resetting touched navigation flags first). True when the
    // car was in the train and has been deleted.
    bool Remove(TrainCar* car);
    // Removes the car with this model object and every car behind it, each with its refund.
    void RemoveByObject(ObjectHandle object);

    uint8_t _navFlagTouched = 0;
    uint8_t _soundsOn = 0;
    std::vector<TrainCar*> _cars;
    // The mission's flags, handed over by the shell that owns them; the cars pass them through it.
    NavFlagRound _navFlags;

private:
    // During a step the speed commands only stop the train; true when they did.
    bool StepGuard();
    void PlaySound(const char* file) const;
    // Takes the car at the index out of the train and deletes it, model object first.
    void DeleteAt(size_t index);
};

// Deletes a vehicle that is no longer (or not yet) in the train, detaching its model object.
void DeleteVehicle(TrainCar* car);
