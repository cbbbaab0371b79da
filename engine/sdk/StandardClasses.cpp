/*
 * Builds the records of the standard classes as plain data. A macro stamps out one property array
 * and one record per class, all sharing one construct function, one destruct function and the size
 * of BaseClass, so the classes differ only in name and in their place under the root record. The
 * table at the end gathers the addresses of these records. Memory stays with the caller
 * throughout: construction happens in place and destruction gives nothing back.
 */
#include "engine/sdk/StandardClasses.h"

#include <new>

// The pointer arrives untyped, so the cast holds only if it is the address of the object's
// BaseClass part. Null is ignored.
void DestructEngineObject(void* object) {
    if (object) {
        static_cast<BaseClass*>(object)->~BaseClass();
    }
}

namespace {

// Placement new allocates nothing: the memory must hold at least sizeof(BaseClass) bytes, suitably
// aligned. Null builds nothing, and the caller is not told.
void ConstructBaseObject(void* memory) {
    if (memory) {
        new (memory) BaseClass();
    }
}

// One sentinel-only property array per class, as the registration rules require.
#define FERROLAN_STANDARD_CLASS(NAME, PARENT)                                                                \
    constinit PropertyRecord g_props##NAME[1] = {{PROPERTY_SENTINEL_NAME, 0, Vector3(), 0.0f, "", 0, 0, 0}}; \
    constinit ClassDefinition g_class##NAME = {#NAME,                                                        \
                                               PARENT,                                                       \
                                               0,                                                            \
                                               ConstructBaseObject,                                          \
                                               DestructEngineObject,                                         \
                                               0,                                                            \
                                               0,                                                            \
                                               g_props##NAME + 1,                                            \
                                               sizeof(BaseClass),                                            \
                                               0,                                                            \
                                               0};

} // namespace

constinit PropertyRecord g_propsBaseClass[1] = {{PROPERTY_SENTINEL_NAME, 0, Vector3(), 0.0f, "", 0, 0, 0}};
// The null parent makes this the root. The property pointer is one past the one-element array, so
// the sentinel sits just before it and the pointer itself must not be read through.
constinit ClassDefinition g_baseClassDefinition = {"BaseClass",          nullptr, 0, ConstructBaseObject,
                                                   DestructEngineObject, 0,       0, g_propsBaseClass + 1,
                                                   sizeof(BaseClass),    0,       0};

namespace {
// This line yields g_propsWorldSection and g_classWorldSection, with "WorldSection" as the name
// text. Both are local to this source, so other code reaches them through the table.
FERROLAN_STANDARD_CLASS(WorldSection, &g_baseClassDefinition)
FERROLAN_STANDARD_CLASS(Terrain, &g_baseClassDefinition)
FERROLAN_STANDARD_CLASS(Container, &g_baseClassDefinition)
FERROLAN_STANDARD_CLASS(Sound, &g_baseClassDefinition)
FERROLAN_STANDARD_CLASS(InsideDef, &g_baseClassDefinition)
FERROLAN_STANDARD_CLASS(OutsideDef, &g_baseClassDefinition)
FERROLAN_STANDARD_CLASS(FastApproxArea, &g_baseClassDefinition)
FERROLAN_STANDARD_CLASS(Light, &g_baseClassDefinition)
FERROLAN_STANDARD_CLASS(ObjectLight, &g_baseClassDefinition)
FERROLAN_STANDARD_CLASS(DirLight, &g_baseClassDefinition)
FERROLAN_STANDARD_CLASS(StaticSunLight, &g_baseClassDefinition)
FERROLAN_STANDARD_CLASS(Brush, &g_baseClassDefinition)
FERROLAN_STANDARD_CLASS(DemoSkyWorldModel, &g_baseClassDefinition)
FERROLAN_STANDARD_CLASS(SkyPointer, &g_baseClassDefinition)
FERROLAN_STANDARD_CLASS(RaySelecter, &g_baseClassDefinition)
FERROLAN_STANDARD_CLASS(GenericObject, &g_baseClassDefinition)
FERROLAN_STANDARD_CLASS(Zone, &g_baseClassDefinition)
} // namespace

#undef FERROLAN_STANDARD_CLASS

// One root plus seventeen macro uses fill the 18 slots. A new class needs a macro use, an entry
// here and a higher count: a surplus entry fails to compile, but a missing one silently leaves a
// null at the end.
ClassDefinition* const g_standardClasses[STANDARD_CLASS_COUNT] = {
    &g_baseClassDefinition, &g_classWorldSection,
    &g_classTerrain,        &g_classContainer,
    &g_classSound,          &g_classInsideDef,
    &g_classOutsideDef,     &g_classFastApproxArea,
    &g_classLight,          &g_classObjectLight,
    &g_classDirLight,       &g_classStaticSunLight,
    &g_classBrush,          &g_classDemoSkyWorldModel,
    &g_classSkyPointer,     &g_classRaySelecter,
    &g_classGenericObject,  &g_classZone,
};
