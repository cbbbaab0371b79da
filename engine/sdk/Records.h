// The records the game modules fill and the engine reads. Field order is fixed; name fields are
// 128 bytes (126 characters copied plus terminator, 127 passed as a buffer size).
#pragma once

#include <cstdint>

#include "engine/sdk/Types.h"

class BaseClass;

// Builds an object of the class in memory the engine provides (does nothing for null memory).
using ConstructFn = void (*)(void* memory);
// Runs the object's destructor without freeing the memory, which the engine owns.
using DestructFn = void (*)(void* object);

struct PropertyRecord {
    const char* _name;
    uint16_t _type; // PT_STRING, PT_REAL, PT_BOOL
    Vector3 _defaultVector;
    float _defaultReal;
    const char* _defaultString;
    uint32_t _flags; // 0 or PF_FILENAME
    uint32_t _reserved1;
    uint32_t _reserved2;
};

// The property name every class's property array starts with.
constexpr const char* PROPERTY_SENTINEL_NAME = "\"__NOPROP__!!\"";

struct ClassDefinition {
    const char* _name;
    ClassDefinition* _parent;
    uint32_t _classFlags;
    ConstructFn _construct;
    DestructFn _destruct;
    uint32_t _reserved0;
    int32_t _propertyCount;      // without the sentinel
    PropertyRecord* _properties; // the record after the sentinel
    uint32_t _objectSize;
    uint32_t _reserved1;
    uint32_t _reserved2;
};

constexpr int MAX_CS_FILENAME_LEN = 128;
constexpr int CREATE_RECORD_SKINS = 3;

struct ObjectCreateRecord {
    uint16_t _objectType;
    uint32_t _flags;
    uint32_t _flags2;
    uint32_t _reserved; // set to 1 by the reset; the engine ignores it
    Vector3 _position;
    Rotation _rotation;
    Vector3 _scale;
    char _name[MAX_CS_FILENAME_LEN];
    float _nameValue; // the float after the name; stored, otherwise ignored
    char _fileName[MAX_CS_FILENAME_LEN];
    char _skinNames[CREATE_RECORD_SKINS][MAX_CS_FILENAME_LEN];
};

// The engine's defaults for a creation record: names empty, identity rotation, unit scale,
// _reserved 1, every other number 0. Every creator starts from this.
inline void ResetCreateRecord(ObjectCreateRecord* record) {
    *record = ObjectCreateRecord{};
    record->_reserved = 1;
    record->_rotation = Rotation();
    record->_scale = Vector3(1.0f, 1.0f, 1.0f);
}

constexpr int PLAYSOUND_FILENAME_LEN = 260;

struct PlaySoundRecord {
    uint32_t _flags; // PLAYSOUND_LOOP loops; the other bits are stored only
    char _fileName[PLAYSOUND_FILENAME_LEN];
    uint8_t _priority;
    uint8_t _volume; // 0-100
    float _innerRadius;
    float _outerRadius;
    Vector3 _position;
    ObjectHandle _object; // 0: unattached
};

inline void ResetSoundRecord(PlaySoundRecord* record) {
    *record = PlaySoundRecord{};
}
