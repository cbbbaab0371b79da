// The chain of engine class records that the module's static initialisers build at load time and
// that ObjectDLLSetup hands to the engine as an array.
#pragma once

#include <cstdint>
#include <new>

#include "engine/sdk/Constants.h"
#include "engine/sdk/Records.h"
#include "engine/sdk/StandardClasses.h"

// One node per registered class.
struct ClassRegistration {
    ClassDefinition* _definition;
    ClassRegistration* _next;
};

// Head of the chain: the class registered last comes first. Null until the first registration.
extern ClassRegistration* EngineClassList;

// Pushes the record onto the front of the chain.
void RegisterEngineClass(ClassRegistration* node, ClassDefinition* definition);

// Copies the records of the chain, in chain order, into a new array. The array is taken without
// throwing: when it cannot be had, *count is 0 and the result null.
ClassDefinition** CopyClassList(const ClassRegistration* head, int32_t* count);

// The record every property array starts with.
constexpr PropertyRecord SentinelProperty() {
    return {PROPERTY_SENTINEL_NAME, PT_STRING, Vector3(), 0.0f, "", 0, 0, 0};
}

// The construct function of a module class: builds T in engine memory, nothing for null memory.
template <class T> void ConstructEngineObject(void* memory) {
    if (memory) {
        new (memory) T();
    }
}

// A class record of the module: parent BaseClass, the shared destruct function, the properties
// after the sentinel at properties[0].
template <class T>
constexpr ClassDefinition ModuleClassRecord(const char* name, uint32_t classFlags, PropertyRecord* properties,
                                            int32_t propertyCount) {
    return {name,
            &g_baseClassDefinition,
            classFlags,
            ConstructEngineObject<T>,
            DestructEngineObject,
            0,
            propertyCount,
            properties + 1,
            sizeof(T),
            0,
            0};
}
