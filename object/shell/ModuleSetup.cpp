// Load-time set-up of the module, in one file so that its order is exact whatever the link order:
//   1. LTTrackObj, LTTrainObj, CObject, LTClientObj register;
//   2. the eighteen standard world classes register;
//   3. the clean-up that frees the class array at unload is set up;
//   4. the server shell is constructed;
//   5. the script database is constructed;
//   6. CWorldModel and LTAccObj register.
// Unload runs in reverse: the database goes first, then the shell, then the class array.
//
// Each engine class of the module keeps its record and its property array (sentinel first)
// constant-initialised beside its code and declares the record in its header, e.g.
//
//     constinit PropertyRecord g_fooProperties[] = {SentinelProperty()};
//     constinit ClassDefinition g_fooClass = ModuleClassRecord<Foo>("Foo", 1, g_fooProperties, 0);
//
// so that the record is complete whichever file the linker initialises first; this file names
// the record at its place in the chain.
#include "object/base/ClassRegistration.h"
#include "object/scenery/LTAccObj.h"
#include "object/script/CObject.h"
#include "object/script/ObjectDefinition.h"
#include "object/script/ScriptDatabase.h"
#include "object/shell/CWorldModel.h"
#include "object/shell/Exports.h"
#include "object/shell/LTClientObj.h"
#include "object/shell/ServerShell.h"
#include "object/track/LTTrackObj.h"
#include "object/trains/LTTrainObj.h"

namespace {

constexpr int MODULE_CLASS_COUNT = 6;

ClassRegistration g_moduleNodes[MODULE_CLASS_COUNT];
ClassRegistration g_standardNodes[STANDARD_CLASS_COUNT];

ClassDefinition** g_classArray = nullptr;
int32_t g_classArrayCount = 0;

// Step 1.
struct RegisterFirstClasses {
    RegisterFirstClasses() {
        RegisterEngineClass(&g_moduleNodes[0], &g_trackObjClass);
        RegisterEngineClass(&g_moduleNodes[1], &g_trainObjClass);
        RegisterEngineClass(&g_moduleNodes[2], CObject::GetClassDefinition());
        RegisterEngineClass(&g_moduleNodes[3], &g_ltClientObjClass);
    }
} g_registerFirstClasses;

// Step 2.
struct RegisterStandardClasses {
    RegisterStandardClasses() {
        for (int i = 0; i < STANDARD_CLASS_COUNT; ++i) {
            RegisterEngineClass(&g_standardNodes[i], g_standardClasses[i]);
        }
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
// Step 5.
ScriptDatabase g_scriptDatabase;

namespace {

// Step 6.
struct RegisterLastClasses {
    RegisterLastClasses() {
        RegisterEngineClass(&g_moduleNodes[4], &g_cWorldModelClass);
        RegisterEngineClass(&g_moduleNodes[5], &g_classLTAccObj);
    }
} g_registerLastClasses;

} // namespace

ClassDefinition** EngineClassArray(int32_t* count) {
    // The chain never changes after load, so a repeated call hands out the same array.
    if (!g_classArray) {
        g_classArray = CopyClassList(EngineClassList, &g_classArrayCount);
    }
    *count = g_classArrayCount;
    return g_classArray;
}
