// The engine's eighteen standard world object classes. Their records are constant-initialised,
// so a module may register them from any static initialiser. Every one behaves as BaseClass.
#pragma once

#include "engine/sdk/BaseClass.h"
#include "engine/sdk/Records.h"

constexpr int STANDARD_CLASS_COUNT = 18;

// In registration order: BaseClass, WorldSection, Terrain, Container, Sound, InsideDef,
// OutsideDef, FastApproxArea, Light, ObjectLight, DirLight, StaticSunLight, Brush,
// DemoSkyWorldModel, SkyPointer, RaySelecter, GenericObject, Zone.
extern ClassDefinition* const g_standardClasses[STANDARD_CLASS_COUNT];

// The record of BaseClass, parent of every other class.
extern ClassDefinition g_baseClassDefinition;

// The destruct function shared by all classes: runs the virtual destructor, frees nothing.
void DestructEngineObject(void* object);
