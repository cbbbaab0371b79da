// The client's 3-D side: its local objects (cameras, particle systems), particles, segment
// tests, the model hook and camera rendering. Objects, cameras and particles are kept here in
// full; drawing the world (RenderCamera) and IntersectSegment are still stubs that draw nothing
// and hit nothing, so a client runs its menus and its world frames safely meanwhile.
#pragma once

#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <string>

#include "engine/core/ServerMath.h"
#include "engine/sdk/ClientRecords.h"
#include "engine/sdk/Records.h"

class Surface;

// Local object handles come from their own range, so they never meet a server object's handle.
constexpr ObjectHandle LOCAL_OBJECT_HANDLE_BASE = 0x80000000u;

class ClientWorld {
public:
    ClientWorld();
    ~ClientWorld();
    ClientWorld(const ClientWorld&) = delete;
    ClientWorld& operator=(const ClientWorld&) = delete;

    // 0 for a null record or a type other than OBJTYPE_CAMERA and OBJTYPE_PARTICLES.
    ObjectHandle CreateLocalObject(const ObjectCreateRecord* record);
    LTRESULT RemoveObject(ObjectHandle object);
    void RemoveAll(); // at world end
    bool IsLocal(ObjectHandle object) const { return _objects.count(object) != 0; }
    size_t LocalObjectCount() const { return _objects.size(); }

    LTRESULT GetPlacement(ObjectHandle object, Vector3* position, Rotation* rotation) const;
    LTRESULT SetPlacement(ObjectHandle object, const Vector3& position, const Rotation& rotation);

    LTRESULT SetCameraRect(ObjectHandle camera, uint8_t fullscreen, int32_t left, int32_t top, int32_t right,
                           int32_t bottom);
    LTRESULT SetCameraFOV(ObjectHandle camera, float fovX, float fovY);
    // (0, 0, 0) for anything that is not a camera.
    Vector3 CameraPointToWorld(ObjectHandle camera, int32_t x, int32_t y, int32_t screenWidth,
                               int32_t screenHeight) const;

    LTRESULT SetupParticleSystem(ObjectHandle system, const char* texture, float gravity, uint32_t flags,
                                 float radius);
    Particle* AddParticle(ObjectHandle system, const Vector3& position, const Vector3& velocity,
                          const Vector3& colour, float lifetime);
    int32_t GetParticles(ObjectHandle system, Particle** first, Particle** end);
    // Moves every particle by its velocity (and the system's gravity), counts its life down and
    // drops it when it runs out.
    void AdvanceParticles(double seconds);

    bool IntersectSegment(const IntersectQuery* query, IntersectResult* result);
    void SetModelHook(ModelHookFn hook, void* user) {
        _modelHook = hook;
        _modelHookUser = user;
    }
    // Draws the world as the camera sees it into its rectangle of the screen. For now: checks
    // the camera and draws nothing.
    LTRESULT RenderCamera(ObjectHandle camera, Surface& screen);

    ServerMath& Math() { return _math; }

private:
    struct ParticleSystem {
        std::string _texture;
        float _gravity = 0.0f;
        uint32_t _flags = 0;
        float _radius = 0.0f;
        Particle _head; // sentinel: first = _head._next, end = &_head
        size_t _count = 0;
    };
    struct LocalObject {
        uint16_t _type = 0;
        uint32_t _flags = 0;
        uint32_t _flags2 = 0;
        Vector3 _position;
        Rotation _rotation;
        // Cameras.
        bool _fullscreen = true;
        int32_t _left = 0, _top = 0, _right = 0, _bottom = 0;
        float _fovX = 0.7853982f, _fovY = 0.7853982f;
        // Particle systems.
        std::unique_ptr<ParticleSystem> _particles;
    };

    LocalObject* Find(ObjectHandle object, uint16_t type);
    const LocalObject* Find(ObjectHandle object, uint16_t type) const;
    static void FreeParticles(ParticleSystem& system);

    std::map<ObjectHandle, LocalObject> _objects;
    ObjectHandle _lastHandle = LOCAL_OBJECT_HANDLE_BASE;
    ServerMath _math;
    ModelHookFn _modelHook = nullptr;
    void* _modelHookUser = nullptr;
};
