// The class records the module hands to the engine at set-up.
#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/sdk/StandardClasses.h"
#include "object/base/ClassRegistration.h"
#include "object/shell/CWorldModel.h"
#include "object/shell/Exports.h"
#include "object/shell/LTClientObj.h"

namespace {

// Checks the class records that ObjectDLLSetup hands out along with their count and a version
// number. SetUpClasses copies the array of pointers into a vector for the tests that loop or
// search; others use a record such as g_cWorldModelClass directly. Between them they cover the
// order, parents, flags, properties and object sizes, then run the construct and destruct
// functions on raw memory. The records themselves are shared by all the tests, not copied.
std::vector<ClassDefinition*> SetUpClasses(int32_t* version) {
    int32_t count = -1;
    ClassDefinition** array = ObjectDLLSetup(&count, g_serverInterface, version);
    // A null array becomes an empty vector, so the count is not used and the size check in the
    // chain order test reports the failure.
    return array ? std::vector<ClassDefinition*>(array, array + count) : std::vector<ClassDefinition*>();
}

TEST(ClassRegistration, SetUpReturnsTheTwentyFourRecordsInChainOrder) {
    const char* expected[] = {
        "LTAccObj",          "CWorldModel", "Zone",           "GenericObject", "RaySelecter", "SkyPointer",
        "DemoSkyWorldModel", "Brush",       "StaticSunLight", "DirLight",      "ObjectLight", "Light",
        "FastApproxArea",    "OutsideDef",  "InsideDef",      "Sound",         "Container",   "Terrain",
        "WorldSection",      "BaseClass",   "LTClientObj",    "CObject",       "LTTrainObj",  "LTTrackObj"};
    int32_t version = 0;
    std::vector<ClassDefinition*> classes = SetUpClasses(&version);
    EXPECT_EQ(version, 1);
    // The loop below indexes expected with the size of classes, so a difference in length has to
    // stop the test here.
    ASSERT_EQ(classes.size(), std::size(expected));
    for (size_t i = 0; i < classes.size(); ++i) {
        EXPECT_STREQ(classes[i]->_name, expected[i]) << "at index " << i;
    }
    // This is a separate number from the version that set-up writes: the one is 2, the other 1.
    EXPECT_EQ(GetServerShellVersion(), 2);
}

TEST(ClassRegistration, RepeatedSetUpHandsOutTheSameArray) {
    int32_t first = 0, second = 0, version = 0;
    ClassDefinition** a = ObjectDLLSetup(&first, g_serverInterface, &version);
    ClassDefinition** b = ObjectDLLSetup(&second, g_serverInterface, &version);
    // Compares the addresses, not the contents: the second call must return the first array
    // instead of building another.
    EXPECT_EQ(a, b);
    EXPECT_EQ(first, 24);
    EXPECT_EQ(second, 24);
}

TEST(ClassRegistration, EveryPropertyArrayStartsWithTheSentinel) {
    int32_t version = 0;
    for (ClassDefinition* record : SetUpClasses(&version)) {
        // _properties points just past the sentinel, so index 0 is the first real property and the
        // sentinel sits at -1, outside _propertyCount. It has to be there even for a class with no
        // properties.
        const PropertyRecord& sentinel = record->_properties[-1];
        SCOPED_TRACE(record->_name);
        EXPECT_STREQ(sentinel._name, "\"__NOPROP__!!\"");
        // The double quotes are part of the name: 12 characters between them plus the 2 quotes
        // make 14.
        EXPECT_EQ(std::strlen(sentinel._name), 14u);
        EXPECT_EQ(sentinel._type, 0);
        EXPECT_EQ(sentinel._defaultVector, Vector3());
        EXPECT_EQ(sentinel._defaultReal, 0.0f);
        EXPECT_STREQ(sentinel._defaultString, "");
        EXPECT_EQ(record->_reserved0, 0u);
        EXPECT_EQ(record->_reserved1, 0u);
        EXPECT_EQ(record->_reserved2, 0u);
        EXPECT_EQ(record->_destruct, &DestructEngineObject);
        // BaseClass is the root of the chain of parents; every other record names it directly,
        // with no class in between.
        if (std::string(record->_name) == "BaseClass") {
            EXPECT_EQ(record->_parent, nullptr);
        } else {
            EXPECT_EQ(record->_parent, &g_baseClassDefinition);
        }
    }
}

TEST(ClassRegistration, ModuleClassesCarryTheirFlagsAndPropertyCounts) {
    struct Expected {
        const char* _name;
        uint32_t _flags;
        int32_t _properties;
    } expected[] = {{"LTTrackObj", 1, 0},  {"LTTrainObj", 1, 0},  {"CObject", 0, 9},
                    {"LTClientObj", 1, 0}, {"CWorldModel", 8, 4}, {"LTAccObj", 1, 0}};
    int32_t version = 0;
    std::vector<ClassDefinition*> classes = SetUpClasses(&version);
    for (const Expected& want : expected) {
        SCOPED_TRACE(want._name);
        // Looks records up by name, so this test does not depend on their order in the array.
        auto found = std::find_if(classes.begin(), classes.end(),
                                  [&](ClassDefinition* c) { return std::string(c->_name) == want._name; });
        // Must stop the test when the name is missing, because the lines below dereference the
        // iterator.
        ASSERT_NE(found, classes.end());
        EXPECT_EQ((*found)->_classFlags, want._flags);
        EXPECT_EQ((*found)->_propertyCount, want._properties);
    }
}

TEST(ClassRegistration, WorldModelPropertiesFollowTheSentinel) {
    ClassDefinition* record = (&g_cWorldModelClass);
    struct Expected {
        const char* _name;
        uint16_t _type;
        float _real;
    } expected[] = {{"Visible", PT_BOOL, 1.0f},
                    {"Solid", PT_BOOL, 0.0f},
                    {"Chromakey", PT_BOOL, 0.0f},
                    {"Alpha", PT_REAL, 1.0f}};
    ASSERT_EQ(record->_propertyCount, 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_STREQ(record->_properties[i]._name, expected[i]._name);
        EXPECT_EQ(record->_properties[i]._type, expected[i]._type);
        // Switches keep their default in the same float field as real numbers, so Visible is on by
        // default with 1.0 and Solid is off with 0.0.
        EXPECT_EQ(record->_properties[i]._defaultReal, expected[i]._real);
        EXPECT_EQ(record->_properties[i]._flags, 0u);
    }
    EXPECT_STREQ(record->_properties[3]._defaultString, "");
    // The size must be that of the whole derived class. Whoever allocates by _objectSize, as the
    // construct test below does, would otherwise give the constructor too little memory.
    EXPECT_EQ(record->_objectSize, sizeof(CWorldModel));
}

TEST(ClassRegistration, PlayerClassHasNoPropertiesAndItsOwnSize) {
    ClassDefinition* record = (&g_ltClientObjClass);
    EXPECT_EQ(record->_propertyCount, 0);
    EXPECT_STREQ(record->_properties[-1]._name, PROPERTY_SENTINEL_NAME);
    EXPECT_EQ(record->_objectSize, sizeof(LTClientObj));
}

TEST(ClassRegistration, ConstructFunctionsBuildInEngineMemoryAndIgnoreNull) {
    int32_t version = 0;
    for (ClassDefinition* record : SetUpClasses(&version)) {
        SCOPED_TRACE(record->_name);
        record->_construct(nullptr); // must do nothing
        // Elements of max_align_t give the storage an alignment that suits ordinary types, and the
        // + 1 rounds the size up. With 16-byte elements, a 40-byte object gets 40 / 16 + 1 = 3 of
        // them, or 48 bytes.
        std::vector<std::max_align_t> memory(record->_objectSize / sizeof(std::max_align_t) + 1);
        // Fills the memory with a nonzero pattern, so a zero handle and a null list afterwards can
        // only come from the constructor.
        std::memset(memory.data(), 0xAB, memory.size() * sizeof(std::max_align_t));
        record->_construct(memory.data());
        auto* object = reinterpret_cast<BaseClass*>(memory.data());
        EXPECT_EQ(object->_handle, 0u);
        EXPECT_EQ(object->_aggregates, nullptr);
        // Ends the object's life while its memory still exists; the vector owns that memory and
        // frees it at the end of the loop body.
        record->_destruct(object);
    }
}

TEST(ClassRegistration, PlayerObjectStartsWithZeroYaw) {
    alignas(LTClientObj) unsigned char memory[sizeof(LTClientObj)];
    // The same kind of fill as above: a yaw that the constructor forgot would read as the pattern
    // and not as 0.
    std::memset(memory, 0xCD, sizeof memory);
    (&g_ltClientObjClass)->_construct(memory);
    auto* player = reinterpret_cast<LTClientObj*>(memory);
    EXPECT_EQ(player->_yaw, 0.0f);
    // The object lives in a plain byte array, so no destructor would run for it on its own.
    DestructEngineObject(player);
}

// Only the addresses written through the two pointers are compared; no shell is created or
// destroyed here.
TEST(ClassRegistration, ShellFunctionsHandOutCreateAndDestroy) {
    CreateServerShellFn create = nullptr;
    DeleteServerShellFn destroy = nullptr;
    GetServerShellFunctions(&create, &destroy);
    EXPECT_EQ(create, &CreateServerShell);
    EXPECT_EQ(destroy, &DestroyServerShell);
}

} // namespace
