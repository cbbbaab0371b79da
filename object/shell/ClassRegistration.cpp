// Load-time set-up of the module, in one file so that its order is exact whatever the link order:
//   1. LTTrackObj, LTTrainObj, CObject, LTClientObj register;
//   2. the eighteen standard world classes register;
//   3. the clean-up that frees the class array at unload is set up;
//   4. the server shell is constructed;
//   5. the script database is constructed;
//   6. CWorldModel and LTAccObj register.
// Unload runs in reverse: the database goes first, then the shell, then the class array.
#include "object/shell/ClassRegistration.h"

#include "object/shell/ClassRecords.h"
#include "object/shell/ServerShell.h"

ClassRegistration* EngineClassList = nullptr;

void RegisterEngineClass(ClassRegistration* node, ClassDefinition* definition) {
    node->_definition = definition;
    node->_next = EngineClassList;
    EngineClassList = node;
}

ClassDefinition** CopyClassList(const ClassRegistration* head, int32_t* count) {
    int32_t total = 0;
    for (const ClassRegistration* node = head; node; node = node->_next)
        ++total;
    auto* array = new (std::nothrow) ClassDefinition*[total];
    if (!array) {
        *count = 0;
        return nullptr;
    }
    int32_t copied = 0;
    for (const ClassRegistration* node = head; node; node = node->_next)
        array[copied++] = node->_definition;
    *count = copied;
    return array;
}

namespace {

constexpr int kModuleClassCount = 6;

ClassRegistration g_moduleNodes[kModuleClassCount];
ClassRegistration g_standardNodes[STANDARD_CLASS_COUNT];

ClassDefinition** g_classArray = nullptr;
int32_t g_classArrayCount = 0;

// Step 1.
struct RegisterFirstClasses {
    RegisterFirstClasses() {
        RegisterEngineClass(&g_moduleNodes[0], LTTrackObjClass());
        RegisterEngineClass(&g_moduleNodes[1], LTTrainObjClass());
        RegisterEngineClass(&g_moduleNodes[2], CObjectClass());
        RegisterEngineClass(&g_moduleNodes[3], LTClientObjClass());
    }
} g_registerFirstClasses;

// Step 2.
struct RegisterStandardClasses {
    RegisterStandardClasses() {
        for (int i = 0; i < STANDARD_CLASS_COUNT; ++i)
            RegisterEngineClass(&g_standardNodes[i], g_standardClasses[i]);
    }
} g_registerStandardClasses;

// Step 3: constructed before the shell, so destroyed after it.
struct ClassArrayCleanup {
    ~ClassArrayCleanup() {
        delete[] g_classArray;
        g_classArray = nullptr;
        g_classArrayCount = 0;
    }
} g_classArrayCleanup;

} // namespace

// Step 4.
ServerShell g_serverShell;

namespace {

// Step 6.
struct RegisterLastClasses {
    RegisterLastClasses() {
        RegisterEngineClass(&g_moduleNodes[4], CWorldModelClass());
        RegisterEngineClass(&g_moduleNodes[5], LTAccObjClass());
    }
} g_registerLastClasses;

} // namespace

ClassDefinition** EngineClassArray(int32_t* count) {
    // The chain never changes after load, so a repeated call hands out the same array.
    if (!g_classArray)
        g_classArray = CopyClassList(EngineClassList, &g_classArrayCount);
    *count = g_classArrayCount;
    return g_classArray;
}
