#include "engine/core/render/ClientWorld.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr uint16_t ANY_TYPE = 0xFFFF;
}

ClientWorld::ClientWorld() = default;

ClientWorld::~ClientWorld() {
    RemoveAll();
}

ObjectHandle ClientWorld::CreateLocalObject(const ObjectCreateRecord* record) {
    if (!record || (record->_objectType != OBJTYPE_CAMERA && record->_objectType != OBJTYPE_PARTICLES)) {
        return 0;
    }
    LocalObject object;
    object._type = record->_objectType;
    object._flags = record->_flags;
    object._flags2 = record->_flags2;
    object._position = record->_position;
    object._rotation = record->_rotation;
    if (object._type == OBJTYPE_PARTICLES) {
        object._particles = std::make_unique<ParticleSystem>();
        object._particles->_head._next = object._particles->_head._prev = &object._particles->_head;
    }
    const ObjectHandle handle = ++_lastHandle;
    _objects.emplace(handle, std::move(object));
    return handle;
}

void ClientWorld::FreeParticles(ParticleSystem& system) {
    Particle* p = system._head._next;
    while (p != &system._head) {
        Particle* next = p->_next;
        delete p;
        p = next;
    }
    system._head._next = system._head._prev = &system._head;
    system._count = 0;
}

LTRESULT ClientWorld::RemoveObject(ObjectHandle object) {
    auto found = _objects.find(object);
    if (found == _objects.end()) {
        return LT_INVALIDPARAMS;
    }
    if (found->second._particles) {
        FreeParticles(*found->second._particles);
    }
    _objects.erase(found);
    return LT_OK;
}

void ClientWorld::RemoveAll() {
    while (!_objects.empty()) {
        RemoveObject(_objects.begin()->first);
    }
}

ClientWorld::LocalObject* ClientWorld::Find(ObjectHandle object, uint16_t type) {
    auto found = _objects.find(object);
    if (found == _objects.end() || (type != ANY_TYPE && found->second._type != type)) {
        return nullptr;
    }
    return &found->second;
}

const ClientWorld::LocalObject* ClientWorld::Find(ObjectHandle object, uint16_t type) const {
    return const_cast<ClientWorld*>(this)->Find(object, type);
}

LTRESULT ClientWorld::GetPlacement(ObjectHandle object, Vector3* position, Rotation* rotation) const {
    const LocalObject* found = Find(object, ANY_TYPE);
    if (position) {
        *position = found ? found->_position : Vector3();
    }
    if (rotation) {
        *rotation = found ? found->_rotation : Rotation();
    }
    return found ? LT_OK : LT_INVALIDPARAMS;
}

LTRESULT ClientWorld::SetPlacement(ObjectHandle object, const Vector3& position, const Rotation& rotation) {
    LocalObject* found = Find(object, ANY_TYPE);
    if (!found) {
        return LT_INVALIDPARAMS;
    }
    found->_position = position;
    found->_rotation = rotation;
    return LT_OK;
}

LTRESULT ClientWorld::SetCameraRect(ObjectHandle camera, uint8_t fullscreen, int32_t left, int32_t top,
                                    int32_t right, int32_t bottom) {
    LocalObject* found = Find(camera, OBJTYPE_CAMERA);
    if (!found) {
        return LT_INVALIDPARAMS;
    }
    found->_fullscreen = fullscreen != 0;
    found->_left = left;
    found->_top = top;
    found->_right = right;
    found->_bottom = bottom;
    return LT_OK;
}

LTRESULT ClientWorld::SetCameraFOV(ObjectHandle camera, float fovX, float fovY) {
    LocalObject* found = Find(camera, OBJTYPE_CAMERA);
    if (!found) {
        return LT_INVALIDPARAMS;
    }
    found->_fovX = fovX;
    found->_fovY = fovY;
    return LT_OK;
}

Vector3 ClientWorld::CameraPointToWorld(ObjectHandle camera, int32_t x, int32_t y, int32_t screenWidth,
                                        int32_t screenHeight) const {
    const LocalObject* c = Find(camera, OBJTYPE_CAMERA);
    if (!c) {
        return Vector3();
    }
    int32_t left = c->_left, top = c->_top, right = c->_right, bottom = c->_bottom;
    if (c->_fullscreen) {
        left = top = 0;
        right = screenWidth;
        bottom = screenHeight;
    }
    const float width = float(std::max(right - left, 1)), height = float(std::max(bottom - top, 1));
    // Pixel centres mapped to [-1, 1], y up, on the plane one unit in front of the camera.
    const float nx = (float(x - left) + 0.5f) / width * 2.0f - 1.0f;
    const float ny = 1.0f - (float(y - top) + 0.5f) / height * 2.0f;
    const Vector3 local(nx * std::tan(c->_fovX * 0.5f), ny * std::tan(c->_fovY * 0.5f), 1.0f);
    return c->_position + ServerMath::Rotate(c->_rotation, local);
}

LTRESULT ClientWorld::SetupParticleSystem(ObjectHandle system, const char* texture, float gravity,
                                          uint32_t flags, float radius) {
    LocalObject* found = Find(system, OBJTYPE_PARTICLES);
    if (!found) {
        return LT_INVALIDPARAMS;
    }
    found->_particles->_texture = texture ? texture : "";
    found->_particles->_gravity = gravity;
    found->_particles->_flags = flags;
    found->_particles->_radius = radius;
    return LT_OK;
}

Particle* ClientWorld::AddParticle(ObjectHandle system, const Vector3& position, const Vector3& velocity,
                                   const Vector3& colour, float lifetime) {
    LocalObject* found = Find(system, OBJTYPE_PARTICLES);
    if (!found) {
        return nullptr;
    }
    ParticleSystem& s = *found->_particles;
    auto* p = new Particle();
    p->_position = position;
    p->_velocity = velocity;
    p->_colour = colour;
    p->_size = s._radius;
    p->_lifetime = p->_totalLifetime = lifetime;
    // Appended at the end: the list runs from the oldest particle to the newest.
    p->_prev = s._head._prev;
    p->_next = &s._head;
    s._head._prev->_next = p;
    s._head._prev = p;
    ++s._count;
    return p;
}

int32_t ClientWorld::GetParticles(ObjectHandle system, Particle** first, Particle** end) {
    LocalObject* found = Find(system, OBJTYPE_PARTICLES);
    if (first) {
        *first = found ? found->_particles->_head._next : nullptr;
    }
    if (end) {
        *end = found ? &found->_particles->_head : nullptr;
    }
    return found ? 1 : 0;
}

void ClientWorld::AdvanceParticles(double seconds) {
    const float dt = float(seconds);
    for (auto& [handle, object] : _objects) {
        if (!object._particles) {
            continue;
        }
        ParticleSystem& s = *object._particles;
        Particle* p = s._head._next;
        while (p != &s._head) {
            Particle* next = p->_next;
            p->_lifetime -= dt;
            if (p->_lifetime <= 0.0f) {
                p->_prev->_next = p->_next;
                p->_next->_prev = p->_prev;
                delete p;
                --s._count;
            } else {
                p->_velocity.y -= s._gravity * dt;
                p->_position += p->_velocity * dt;
            }
            p = next;
        }
    }
}

bool ClientWorld::IntersectSegment(const IntersectQuery* query, IntersectResult* result) {
    (void)query;
    if (result) {
        *result = IntersectResult();
    }
    return false;
}

LTRESULT ClientWorld::RenderCamera(ObjectHandle camera, Surface& screen) {
    (void)screen;
    return Find(camera, OBJTYPE_CAMERA) ? LT_OK : LT_INVALIDPARAMS;
}
