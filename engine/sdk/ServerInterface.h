// What the server module may ask of the engine. Calls with 0 or stale handles do nothing, return
// an error result and zero their outputs. Everything runs on the engine's one thread.
#pragma once

#include <cstdint>

#include "engine/sdk/EngineMessage.h"
#include "engine/sdk/Records.h"
#include "engine/sdk/Types.h"

class BaseClass;
struct SoundInitRecord;

class MathInterface {
public:
    // Yaw turns about +y: (x, y, z) -> (x cos a + z sin a, y, -x sin a + z cos a); pitch about x,
    // roll about z; composed as q = q_yaw * q_pitch * q_roll.
    virtual Rotation EulerToRotation(float pitch, float yaw, float roll) = 0;
    // right = R(1,0,0), up = R(0,1,0), forward = R(0,0,1).
    virtual void GetRotationVectors(const Rotation& rotation, Vector3* up, Vector3* right,
                                    Vector3* forward) = 0;

protected:
    virtual ~MathInterface() = default;
};

class PhysicsInterface {
public:
    // Velocities are in units per second; the engine moves the object by them every tick.
    virtual LTRESULT GetVelocity(ObjectHandle object, Vector3* velocity) = 0;
    virtual LTRESULT SetVelocity(ObjectHandle object, const Vector3& velocity) = 0;

protected:
    virtual ~PhysicsInterface() = default;
};

class CommonInterface {
public:
    // The model's unscaled half extents; (0,0,0) and LT_ERROR for an unknown model.
    virtual LTRESULT GetModelDims(ObjectHandle object, Vector3* dims, uint32_t reserved) = 0;
    // which: OFT_FLAGS or OFT_FLAGS2.
    virtual uint32_t GetObjectFlags(ObjectHandle object, uint32_t which) = 0;
    virtual LTRESULT SetObjectFlags(ObjectHandle object, uint32_t which, uint32_t flags) = 0;

protected:
    virtual ~CommonInterface() = default;
};

class SoundInterface {
public:
    // Results: LT_INVALIDPARAMS for an empty name, LT_MISSINGFILE when no such sound exists,
    // LT_ERROR for any other failure, else LT_OK. Only PLAYSOUND_LOOP is honoured.
    virtual LTRESULT PlaySound(PlaySoundRecord* record, SoundHandle* sound) = 0;

    // The client's further sound calls; the defaults are a sink that holds no voices. A
    // non-looping sound frees itself when it ends; a looping one plays until KillSound.
    virtual LTRESULT InitSound(SoundInitRecord* record) {
        (void)record;
        return LT_OK;
    }
    // *done = true for a finished, killed or unknown handle (0 included).
    virtual LTRESULT IsSoundDone(SoundHandle sound, bool* done) {
        (void)sound;
        if (done) {
            *done = true;
        }
        return LT_OK;
    }
    // Stops and frees the sound; harmless for 0 or a stale handle.
    virtual LTRESULT KillSound(SoundHandle sound) {
        (void)sound;
        return LT_OK;
    }

protected:
    virtual ~SoundInterface() = default;
};

class ServerInterface {
public:
    virtual MathInterface* Math() = 0;
    virtual PhysicsInterface* Physics() = 0;
    virtual CommonInterface* Common() = 0;
    virtual SoundInterface* Sound() = 0;

    // Classes and objects.
    virtual ClassHandle FindClass(const char* name) = 0; // exact name; 0 when unknown
    // Construct -> PRECREATE (record writable) -> object made -> INITIAL_UPDATE, all inside the
    // call; null for an unknown class or when no world runs.
    virtual BaseClass* CreateObject(ClassHandle classHandle, ObjectCreateRecord* record) = 0;
    virtual ObjectHandle ObjectToHandle(BaseClass* object) = 0; // null -> 0
    // Marks the object dead at once; its memory goes after the current callback returns.
    virtual LTRESULT RemoveObject(ObjectHandle object) = 0;

    virtual LTRESULT GetObjectPos(ObjectHandle object, Vector3* position) = 0;
    virtual LTRESULT SetObjectPos(ObjectHandle object, const Vector3& position) = 0;
    virtual LTRESULT GetObjectRotation(ObjectHandle object, Rotation* rotation) = 0;
    virtual LTRESULT SetObjectRotation(ObjectHandle object, const Rotation& rotation) = 0;
    // Half extents of the object's box for segment tests.
    virtual LTRESULT SetObjectDims(ObjectHandle object, const Vector3& dims, uint32_t flags) = 0;
    virtual LTRESULT GetModelDims(ObjectHandle object, Vector3* dims, uint32_t reserved) = 0;
    virtual LTRESULT GetObjectColor(ObjectHandle object, float* r, float* g, float* b, float* a) = 0;
    virtual LTRESULT SetObjectColor(ObjectHandle object, float r, float g, float b, float a) = 0;

    // Updates: arms exactly one ENGINE_MSG_UPDATE at now + delay (replacing any armed one).
    virtual LTRESULT SetNextUpdate(ObjectHandle object, float delay) = 0;

    // Messages.
    virtual EngineMessage* CreateMessage() = 0;
    virtual uint32_t MessageReadDWord(EngineMessage* message) = 0;
    virtual float MessageReadFloat(EngineMessage* message) = 0;
    virtual Vector3 MessageReadVector(EngineMessage* message) = 0;
    virtual Rotation MessageReadRotation(EngineMessage* message) = 0;
    virtual ObjectHandle MessageReadObject(EngineMessage* message) = 0;
    // client 0 = every client. Delivered at the client's next frame, in send order.
    virtual LTRESULT SendToClient(EngineMessage* message, uint8_t id, ClientHandle client,
                                  uint32_t flags) = 0;
    // Delivered synchronously to the target's OnObjectMessage; dead or unknown targets drop it.
    virtual LTRESULT SendToObject(EngineMessage* message, uint32_t id, ObjectHandle sender,
                                  ObjectHandle target, uint32_t flags) = 0;

    // Console: one line per call.
    virtual void ConsolePrint(const char* text) = 0;
    virtual ConsoleVarHandle GetConsoleVar(const char* name) = 0;    // 0 when missing
    virtual float GetConsoleVarFloat(ConsoleVarHandle variable) = 0; // 0.0 for 0

    // World-file properties: answer only during a world-file PRECREATE and only for properties
    // the world file gives; otherwise LT_ERROR and the output untouched.
    virtual LTRESULT GetPropString(const char* name, char* buffer, int32_t size) = 0;
    virtual LTRESULT GetPropReal(const char* name, float* value) = 0;

    // Per-client data the module keeps with the engine.
    virtual LTRESULT SetClientUserData(ClientHandle client, void* data) = 0;
    virtual void* GetClientUserData(ClientHandle client) = 0;

protected:
    virtual ~ServerInterface() = default;
};

// The module's engine interface, set by the module when the engine hands it over.
extern ServerInterface* g_serverInterface;
