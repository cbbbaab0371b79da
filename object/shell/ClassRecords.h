// The records of the module's six engine classes. Each class's own file defines its accessor and
// keeps its record (and property array, sentinel first) constant-initialised, e.g.
//
//     constinit PropertyRecord g_fooProperties[] = {SentinelProperty()};
//     constinit ClassDefinition g_fooClass = ModuleClassRecord<Foo>("Foo", 1, g_fooProperties, 0);
//     ClassDefinition* FooClass() { return &g_fooClass; }
//
// so that the record is complete whichever file the linker initialises first. The chain itself is
// built in ClassRegistration.cpp, in the one order the engine sees. A class that has not been
// written yet keeps a stand-in record in PlaceholderClasses.cpp; its owner deletes that block
// when the real class arrives.
#pragma once

#include "engine/sdk/Records.h"

ClassDefinition* LTTrackObjClass();
ClassDefinition* LTTrainObjClass();
ClassDefinition* CObjectClass();
ClassDefinition* LTClientObjClass();
ClassDefinition* CWorldModelClass();
ClassDefinition* LTAccObjClass();
