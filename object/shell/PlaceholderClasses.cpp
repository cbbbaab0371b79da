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
