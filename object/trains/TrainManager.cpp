/*
 * Keeps the train as a list of cars it owns and steers them by setting speeds and steps, which
 * each car's Move turns into motion. A step in progress, seen as a non-zero _stepToGo, blocks the
 * speed commands and, unless an engine is frozen, removal by object. Both ways of removing go
 * through DeleteAt, which frees the car, so a refund is read before the call.
 */
#include "object/trains/TrainManager.h"

#include <algorithm>
#include <new>

#include "common/Messages.h"
#include "engine/sdk/Constants.h"
#include "engine/sdk/ServerInterface.h"
#include "object/base/ClientMessages.h"
#include "object/base/GameSound.h"
#include "object/flags/NavFlag.h"
#include "object/track/TrackPiece.h"
#include "object/trains/LTTrainObj.h"
#include "object/trains/TrainCar.h"

void DeleteVehicle(TrainCar* car) {
    if (car->_model) {
        car->_model->_car = nullptr;
    }
    car->_model = nullptr;
    delete car;
}

TrainManager::~TrainManager() {
    for (TrainCar* car : _cars) {
        DeleteVehicle(car);
    }
}

bool TrainManager::Add(TrainCar* car) {
    try {
        _cars.push_back(car);
    } catch (const std::bad_alloc&) {
        return false;
    }
    // Set only once the list holds the car; on failure the caller still owns it.
    car->_train = this;
    PlaySound("sounds/add.wav");
    return true;
}

bool TrainManager::StepGuard() {
    bool stepping =
        std::any_of(_cars.begin(), _cars.end(), [](TrainCar* car) { return car->_stepToGo != 0.0f; });
    if (stepping) {
        // This does not end the step: Move sets the speed back to 1.0 while _stepToGo is non-zero.
        StopAll();
    }
    return stepping;
}

void TrainManager::Faster() {
    if (_cars.empty() || StepGuard()) {
        return;
    }
    for (TrainCar* car : _cars) {
        if (car->_speed >= TRAIN_TOP_SPEED) {
            continue;
        }
        car->_speed += TRAIN_SPEED_STEP;
        car->_fresh = 0;
        // Equal just when the car leaves standstill. Steps of 0.5 are exact in a float, so ten
        // calls take a car from 0 to 5.0, and Slower can likewise compare with zero.
        if (car->_speed == TRAIN_SPEED_STEP) {
            PlaySound(car->_forwardSound);
        }
    }
}

void TrainManager::Slower() {
    if (_cars.empty() || StepGuard()) {
        return;
    }
    for (TrainCar* car : _cars) {
        if (car->_speed <= 0.0f) {
            continue;
        }
        car->_speed -= TRAIN_SPEED_STEP;
        car->_fresh = 0;
        if (car->_speed == 0.0f) {
            PlaySound(car->_stopSound);
        }
    }
}

void TrainManager::StopAll() {
    for (TrainCar* car : _cars) {
        car->_speed = 0.0f;
    }
}

void TrainManager::SetStep(float distance) {
    StopAll();
    for (TrainCar* car : _cars) {
        car->_fresh = 0;
        car->_stepToGo = distance;
    }
}

void TrainManager::CancelStep() {
    for (TrainCar* car : _cars) {
        car->_stepToGo = 0.0f;
        car->_stepDone = 0.0f;
    }
}

TrainCar* TrainManager::FindByPiece(const TrackPiece* piece) const {
    if (!piece) {
        return nullptr;
    }
    // Several cars can stand on one piece; the one nearest the front is returned.
    auto found =
        std::find_if(_cars.begin(), _cars.end(), [piece](TrainCar* car) { return car->_piece == piece; });
    return found == _cars.end() ? nullptr : *found;
}

TrainCar* TrainManager::FindByObject(ObjectHandle object) const {
    auto found =
        std::find_if(_cars.begin(), _cars.end(), [object](TrainCar* car) { return car->_object == object; });
    return found == _cars.end() ? nullptr : *found;
}

TrainCar* TrainManager::Back() const {
    return _cars.empty() ? nullptr : _cars.back();
}

bool TrainManager::AnyEngineStopped() const {
    return std::any_of(_cars.begin(), _cars.end(),
                       [](TrainCar* car) { return car->IsEngine() && car->_stopped; });
}

// The piece and the object handle are reached through the car, so both are dealt with before it is
// deleted, and the list drops its pointer first too. The car must stand on a piece.
void TrainManager::DeleteAt(size_t index) {
    TrainCar* car = _cars[index];
    car->_piece->_occupied = 0;
    g_serverInterface->RemoveObject(car->_object);
    _cars.erase(_cars.begin() + static_cast<std::ptrdiff_t>(index));
    DeleteVehicle(car);
}

bool TrainManager::Remove(TrainCar* car) {
    if (!car) {
        return false;
    }
    if (_navFlagTouched) {
        ResetNavFlags(_navFlags);
        _navFlagTouched = 0;
    }
    auto found = std::find(_cars.begin(), _cars.end(), car);
    if (found == _cars.end()) {
        return false;
    }
    float refund = car->_refund;
    DeleteAt(static_cast<size_t>(found - _cars.begin()));
    SendCashDelta(refund);
    return true;
}

void TrainManager::RemoveByObject(ObjectHandle object) {
    size_t clicked = _cars.size();
    for (size_t i = 0; i < _cars.size(); ++i) {
        // No car leaves while a step runs, unless the train is frozen at a dead end.
        if (_cars[i]->_stepToGo != 0.0f && !AnyEngineStopped()) {
            return;
        }
        if (_cars[i]->_object == object) {
            clicked = i;
            break;
        }
    }
    // The list size stands for "not found", which also covers an empty train.
    if (clicked == _cars.size()) {
        return;
    }
    float refund = _cars[clicked]->_refund;
    DeleteAt(clicked);
    // The cars behind go too, front to back, each with its own refund.
    while (_cars.size() > clicked) {
        // Each removal shifts the rest down, so the index stays put: clicking index 2 of five cars
        // deletes there three times in all and leaves two.
        Remove(_cars[clicked]);
    }
    SendCashDelta(refund);
    ConsoleVarHandle soundEnabled = g_serverInterface->GetConsoleVar("sound_enabled");
    if (g_serverInterface->GetConsoleVarFloat(soundEnabled) != 0.0f) {
        PlayGameSound("sounds/remove.wav", 150, 100);
    }
}

void TrainManager::PlaySound(const char* file) const {
    if (_soundsOn) {
        PlayGameSound(file, 150, 100);
    }
}
