// Engine constants the game modules pass by value. Values the game states are used as stated;
// the rest are the engine's own choice and documented here.
#pragma once

#include <cstdint>

// Object types of ObjectCreateRecord::_objectType.
constexpr uint16_t OBJTYPE_PLAIN = 0;
constexpr uint16_t OBJTYPE_MODEL = 1;
constexpr uint16_t OBJTYPE_WORLD_MODEL = 2;
// Client-side object types (CreateLocalObject).
constexpr uint16_t OBJTYPE_CAMERA = 5;
constexpr uint16_t OBJTYPE_PARTICLE_SYSTEM = 6;

// Object flags (first flags word). Only VISIBLE, SOLID and RAYHIT change what the engine does:
// VISIBLE objects are drawn, SOLID or RAYHIT objects are hit by segment tests. Every other bit
// is stored and reported back unchanged.
constexpr uint32_t OBJFLAG_VISIBLE = 0x1;
constexpr uint32_t OBJFLAG_SHADOW = 0x2;
constexpr uint32_t OBJFLAG_RAYHIT = 0x1000;
constexpr uint32_t OBJFLAG_SOLID = 0x2000;
constexpr uint32_t OBJFLAG_GRAVITY = 0x20000;

// Second flags word.
constexpr uint32_t OBJFLAG2_CHROMAKEY = 0x2;

// Which flags word GetObjectFlags / SetObjectFlags address.
constexpr uint32_t OFT_FLAGS = 0;
constexpr uint32_t OFT_FLAGS2 = 1;

// Engine messages delivered to OnEngineMessage.
constexpr uint32_t ENGINE_MSG_PRECREATE = 0;      // data: ObjectCreateRecord*, fData 1.0 from a world file
constexpr uint32_t ENGINE_MSG_INITIAL_UPDATE = 1; // no data
constexpr uint32_t ENGINE_MSG_UPDATE = 2;         // no data; one per SetNextUpdate

// Property types and flags of PropertyRecord.
constexpr uint16_t PT_STRING = 0;
constexpr uint16_t PT_REAL = 3;
constexpr uint16_t PT_BOOL = 5;
constexpr uint32_t PF_FILENAME = 0x4000;

// Send flags: 1 = reliable, in order (the only kind this engine has).
constexpr uint32_t MESSAGE_GUARANTEED = 1;

// Sound flags of PlaySoundRecord::_flags. Only LOOP changes what the mixer does.
constexpr uint32_t PLAYSOUND_LOOP = 0x4;

// Versions the host checks.
constexpr int32_t SERVER_OBJECT_DLL_VERSION = 1;
constexpr int32_t SERVER_SHELL_VERSION = 2;
constexpr int32_t CLIENT_SHELL_VERSION = 2;
