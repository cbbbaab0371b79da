// The Object module's entry points, for test programs that link the module's sources
// (object_sources) directly beside the engine core.
#pragma once

#include "engine/host/ServerModule.h"

extern "C" {
void SetInstanceHandle(void* instance);
ClassDefinition** ObjectDLLSetup(int32_t* count, ServerInterface* server, int32_t* version);
int32_t GetServerShellVersion();
void GetServerShellFunctions(CreateServerShellFn* create, DeleteServerShellFn* destroy);
}

inline engine::ServerModuleExports LinkedObjectModule() {
    return {SetInstanceHandle, ObjectDLLSetup, GetServerShellVersion, GetServerShellFunctions};
}
