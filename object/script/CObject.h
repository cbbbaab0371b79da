// Scene objects made from instance records of the catalogue: a model with two skins standing on
// the ground at a given place, which plays its record's sound actions on itself.
#pragma once

#include <cstdint>
#include <string>

#include "engine/sdk/BaseClass.h"
#include "engine/sdk/Records.h"
#include "engine/sdk/Types.h"

class ObjectDefinition;
class ScriptDatabase;

// The only engine class a scene object may be made with: its objects hold a definition.
constexpr const char* COBJECT_CLASS_NAME = "CObject";
// Longest engine class name a record may give.
constexpr size_t COBJECT_MAX_CLASS_NAME = 31;
// Create-record flags: visible, shadow, engine flag 0x200, solid, gravity.
constexpr uint32_t COBJECT_CREATE_FLAGS = 0x22203;
// Sound flags of a played action; looping actions add PLAYSOUND_LOOP.
constexpr uint32_t COBJECT_SOUND_FLAGS = 0x4A;
constexpr uint8_t COBJECT_SOUND_PRIORITY = 255;
constexpr float COBJECT_UPDATE_DELAY = 1.0f;
constexpr int32_t COBJECT_PROPERTY_COUNT = 9;

class CObject : public BaseClass {
public:
    CObject() = default;
    ~CObject() override = default;

    static void SetDatabase(ScriptDatabase* database);
    static ScriptDatabase* GetDatabase();
    // Makes the scene object of the instance record with that ID; none when there is no such
    // record or the engine refuses (the reason is printed on the console).
    static CObject* Create(const std::string& id, const Vector3& position, const Rotation& rotation);
    // The class record the module registers with the engine.
    static ClassDefinition* GetClassDefinition();

    ObjectHandle GetHandle() const { return _handle; }
    ObjectDefinition* GetDefinition() const { return _definition; }

    uint32_t OnEngineMessage(uint32_t id, void* data, float fData) override;
    uint32_t OnObjectMessage(ObjectHandle sender, uint32_t id, EngineMessage* message) override;
    virtual int UpdateHook();

    uint32_t PlaySoundMessage(EngineMessage* message);

private:
    void LiftOntoGround();

    ObjectDefinition* _definition = nullptr;
};
