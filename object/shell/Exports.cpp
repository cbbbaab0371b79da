/*
 * Hands the engine the shell's create and destroy functions, the version numbers and the class
 * array. ObjectDLLSetup and CreateServerShell both store the server interface, but only
 * CreateServerShell sets the sound interface. Callers may pass null for a result they do not want.
 */
#include "object/shell/Exports.h"

#include "object/base/ClassRegistration.h"
#include "object/base/GameSound.h"
#include "object/shell/ServerShell.h"

namespace {
void* g_instanceHandle = nullptr; // kept for the engine; nothing reads it
}

MODULE_EXPORT void GetServerShellFunctions(CreateServerShellFn* create, DeleteServerShellFn* destroy) {
    if (create) {
        *create = CreateServerShell;
    }
    if (destroy) {
        *destroy = DestroyServerShell;
    }
}

MODULE_EXPORT int32_t GetServerShellVersion() {
    return SERVER_SHELL_VERSION;
}

MODULE_EXPORT void SetInstanceHandle(void* instance) {
    g_instanceHandle = instance;
}

MODULE_EXPORT ClassDefinition** ObjectDLLSetup(int32_t* count, ServerInterface* server, int32_t* version) {
    if (version) {
        *version = SERVER_OBJECT_DLL_VERSION;
    }
    g_serverInterface = server;
    // A local takes the count because EngineClassArray writes through its pointer without a test,
    // while the caller's count may be null.
    int32_t copied = 0;
    ClassDefinition** array = EngineClassArray(&copied);
    if (count) {
        *count = copied;
    }
    return array;
}

ServerShellBase* CreateServerShell(ServerInterface* server) {
    g_serverInterface = server;
    g_soundInterface = server ? server->Sound() : nullptr;
    return &g_serverShell;
}

void DestroyServerShell(ServerShellBase*) {
}
