// The engine object that shows one scenery accessory. It does nothing of its own once placed:
// it takes its model's box at the first update and keeps an update armed every 0.01 s.
#pragma once

#include <cstdint>

#include "engine/sdk/BaseClass.h"
#include "engine/sdk/Records.h"

class Accessory;

constexpr const char* LTACCOBJ_CLASS_NAME = "LTAccObj";

class LTAccObj : public BaseClass {
public:
    LTAccObj() = default;
    ~LTAccObj() override;

    uint32_t OnEngineMessage(uint32_t id, void* data, float fData) override;
    uint32_t OnObjectMessage(ObjectHandle sender, uint32_t id, EngineMessage* message) override;

    Accessory* _owner = nullptr; // set by Accessory::Create right after the engine made the object
};

// The class record of LTAccObj (class flags 1, no properties), for the module's class registration.
extern ClassDefinition g_classLTAccObj;
