// Stand-in records for module classes whose own code has not arrived yet. Each block has the
// class's name, flags and properties, and builds a plain object with no behaviour of its own.
// The class's owner deletes its block (and its line in PlaceholderClasses.h) and names the real
// record in ClassRegistration.cpp instead.
#include "object/shell/PlaceholderClasses.h"
#include "engine/sdk/BaseClass.h"
#include "object/shell/ClassRegistration.h"

// ---- LTTrainObj ----
namespace {
class LTTrainObjStandIn : public BaseClass {};
constinit PropertyRecord g_ltTrainObjProperties[] = {SentinelProperty()};
constinit ClassDefinition g_ltTrainObjClass =
    ModuleClassRecord<LTTrainObjStandIn>("LTTrainObj", 1, g_ltTrainObjProperties, 0);
} // namespace
ClassDefinition* LTTrainObjClass() {
    return &g_ltTrainObjClass;
}

// ---- CObject ----
namespace {
class CObjectStandIn : public BaseClass {};
constinit PropertyRecord g_cObjectProperties[] = {
    SentinelProperty(),
    {"Model", PT_STRING, Vector3(), 0.0f, "", PF_FILENAME, 0, 0},
    {"Skin0", PT_STRING, Vector3(), 0.0f, "", PF_FILENAME, 0, 0},
    {"Skin1", PT_STRING, Vector3(), 0.0f, "", PF_FILENAME, 0, 0},
    {"Name", PT_STRING, Vector3(), 0.0f, "", 0, 0, 0},
    {"SoundFile", PT_STRING, Vector3(), 0.0f, "", PF_FILENAME, 0, 0},
    {"InnerRadius", PT_REAL, Vector3(), 0.0f, "", 0, 0, 0},
    {"OuterRadius", PT_REAL, Vector3(), 0.0f, "", 0, 0, 0},
    {"SoundLooping", PT_BOOL, Vector3(), 1.0f, "", 0, 0, 0},
    {"Visible", PT_BOOL, Vector3(), 1.0f, "", 0, 0, 0},
};
constinit ClassDefinition g_cObjectClass =
    ModuleClassRecord<CObjectStandIn>("CObject", 0, g_cObjectProperties, 9);
} // namespace
ClassDefinition* CObjectClass() {
    return &g_cObjectClass;
}
