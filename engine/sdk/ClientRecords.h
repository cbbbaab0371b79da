// Handles and records of the client side of the engine. Field order is fixed; every record is
// plain data that the caller value-initialises ({}), so "every other field 0" is the default.
#pragma once

#include <cstdint>

#include "engine/sdk/Constants.h"
#include "engine/sdk/Types.h"

// Opaque 2-D handles; 0 always means none. A handle value is never reused within a process, and
// every operation accepts 0 or a stale handle and then does nothing (returning 0, false or 0x0).
using SurfaceHandle = uint32_t;
using ColorHandle = uint32_t; // colour 0 stands for black wherever a colour is read
using FontHandle = uint32_t;
using StringHandle = uint32_t;

// A rectangle in whole pixels from the top-left of its surface: (x, y) is the top-left corner.
struct SurfaceRect {
    int32_t _x = 0;
    int32_t _y = 0;
    int32_t _width = 0;
    int32_t _height = 0;
};

// StartGame modes. Mode 4 starts a local single-player game on the named world, with the server
// module loaded in-process.
constexpr int32_t STARTGAME_LOCAL = 4;
constexpr int STARTGAME_WORLD_LEN = 100;

struct StartGameRequest {
    int32_t _mode = 0;
    char _worldName[STARTGAME_WORLD_LEN] = {}; // resource name of the world, e.g. "worlds/x.dat"
    uint32_t _flags = 0;                       // unused
    void* _userData = nullptr;                 // unused
};

// The display mode the engine hands to OnEngineReady and takes back in ApplyRenderMode. The engine
// fills it from the console variables screenwidth, screenheight and bitdepth; modules pass it on
// untouched.
struct RenderModeRecord {
    int32_t _width = 0;
    int32_t _height = 0;
    int32_t _bitDepth = 0; // stored and reported; surfaces are 32-bit whatever it says
    uint8_t _windowed = 1;
};

// InitSound's record. The mixer honours the voice count and the master volume; the rest is stored.
constexpr int SOUNDINIT_DRIVER_LEN = 32;

struct SoundInitRecord {
    char _driverName[SOUNDINIT_DRIVER_LEN] = {}; // "" = the default device
    uint8_t _voices = 0;                         // most sounds heard at once (32)
    uint8_t _voices3D = 0;                       // of those, positional (10)
    uint16_t _sampleRate = 0;                    // Hz (22050); the output rate is the device's
    uint16_t _bitsPerSample = 0;                 // 16
    uint32_t _flags = 0;
    uint16_t _volume = 0; // master volume 0-100
    float _distanceFactor = 0.0f;
    uint32_t _reserved[4] = {};
};

// Sound flags of PlaySoundRecord::_flags beyond PLAYSOUND_LOOP (Constants.h). The other bits the
// server uses (0x2, 0x8, 0x200, 0x1000) are stored only.
constexpr uint32_t PLAYSOUND_LOCAL = 0x01;     // heard everywhere, not positional
constexpr uint32_t PLAYSOUND_GETHANDLE = 0x40; // the caller keeps the handle

// Segment test flags of IntersectQuery::_flags. INTERSECT_OBJECTS hits objects that are visible
// and either solid or ray-hit; INTERSECT_HPOLY reports the polygon id of world geometry.
constexpr uint32_t INTERSECT_WORLD = 0x1;
constexpr uint32_t INTERSECT_OBJECTS = 0x2;
constexpr uint32_t INTERSECT_HPOLY = 0x4;

struct IntersectQuery {
    Vector3 _from;
    Vector3 _to;
    uint32_t _flags = 0;
    void* _filter = nullptr;   // unused
    void* _userData = nullptr; // unused
};

// Polygon id of a hit: >= 0 for world geometry (the landscape), -1 for an object.
constexpr int32_t INTERSECT_NO_POLYGON = -1;

struct IntersectResult {
    Vector3 _point;
    ObjectHandle _object = 0;
    int32_t _polygonId = INTERSECT_NO_POLYGON;
    Vector3 _normal;
};

// Handed to the model hook before each model is drawn. _colour points at the draw colour on a
// 0-255 scale, filled from the object's colour; the hook may change it for that draw only.
struct ModelHookData {
    ObjectHandle _object = 0;
    Vector3* _colour = nullptr;
    uint32_t _flags = 0;
};

using ModelHookFn = void (*)(ModelHookData* data, void* user);

// One particle of a particle system. Positions are relative to the system; velocity is in units
// per second; _size is the billboard radius in world units; colour 0-255 and alpha 0-1 are what
// the renderer uses, and the client may rewrite them every frame. The engine moves each particle,
// counts _lifetime down and drops the particle when it runs out.
struct Particle {
    Vector3 _position;
    Vector3 _velocity;
    Vector3 _colour;
    float _alpha = 1.0f;
    float _size = 0.0f;
    float _lifetime = 0.0f;      // seconds left
    float _totalLifetime = 0.0f; // seconds at birth
    Particle* _next = nullptr;
    Particle* _prev = nullptr;
};

// The client names the particle-system object type so.
constexpr uint16_t OBJTYPE_PARTICLES = OBJTYPE_PARTICLE_SYSTEM;

// Engine events passed to OnEngineEvent. Every "off" is followed by an "on".
constexpr uint32_t ENGINE_EVENT_RENDER_RESTORED = 3; // the renderer is back (after a mode change)
constexpr uint32_t ENGINE_EVENT_RENDER_LOST = 4;     // the renderer is going down (mode change)
constexpr uint32_t ENGINE_EVENT_APP_RESTORED = 5;    // the window is shown again
constexpr uint32_t ENGINE_EVENT_APP_HIDDEN = 6;      // the window is minimised or hidden
constexpr uint32_t ENGINE_EVENT_WORLD_LOADED = 7;    // a world finished loading

// ClearScreen flags.
constexpr uint32_t CLEARSCREEN_COLOUR = 0x1;
constexpr uint32_t CLEARSCREEN_DEPTH = 0x2;
// End3D flags: 1 lets the engine add its own overlay (this engine has none).
constexpr uint32_t END3D_CANDRAWCONSOLE = 0x1;
// FlipScreen flags: 1 is the normal present.
constexpr uint32_t FLIPSCREEN_NORMAL = 0x1;
