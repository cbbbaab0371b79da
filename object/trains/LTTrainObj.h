// The engine object that shows one vehicle. Its updates, every 0.01 s, are the train's clock: each
// runs the vehicle's motion step; smoke engines also feed the client's locomotive smoke.
#pragma once

#include <cstdint>

#include "engine/sdk/BaseClass.h"
#include "engine/sdk/Records.h"

class TrainCar;

constexpr const char* TRAIN_OBJECT_CLASS = "LTTrainObj";
constexpr float TRAIN_UPDATE_INTERVAL = 0.01f;

class LTTrainObj : public BaseClass {
public:
    LTTrainObj() = default;
    ~LTTrainObj() override;

    uint32_t OnEngineMessage(uint32_t id, void* data, float fData) override;
    uint32_t OnObjectMessage(ObjectHandle sender, uint32_t id, EngineMessage* message) override;

    // The vehicle shown; none once the vehicle is deleted (the object then idles until removed).
    TrainCar* _car = nullptr;
    uint8_t _announceSmoke = 0;
    uint32_t _updateCount = 0;

private:
    void InitialUpdate();
    void Update();
    void SendSmokeEmitter();
    void SendSmokePuff();
};

// The engine class record of LTTrainObj: no properties, class flags 1.
extern ClassDefinition g_trainObjClass;

// The smoke-stack offset turned by a unit quaternion (its rotation matrix times the offset).
Vector3 TurnOffset(const Rotation& rotation, const Vector3& offset);
