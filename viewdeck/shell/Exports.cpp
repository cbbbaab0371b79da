/*
 * Connects the engine to the one static shell: the engine fetches the create and destroy
 * functions, and the create call fills the module-wide client and sound pointers before it returns
 * the shell's address.
 */
#include "viewdeck/shell/Exports.h"

#include "engine/sdk/ClientInterface.h"
#include "viewdeck/hud/ModuleValues.h"
#include "viewdeck/shell/ClientShell.h"

namespace {
void* g_instanceHandle = nullptr; // kept for the engine; nothing reads it
}

MODULE_EXPORT void GetClientShellFunctions(CreateClientShellFn* create, DestroyClientShellFn* destroy) {
    // Either pointer may be null and is then skipped.
    if (create) {
        *create = CreateClientShell;
    }
    if (destroy) {
        *destroy = DestroyClientShell;
    }
}

MODULE_EXPORT int32_t GetClientShellVersion() {
    return 2;
}

MODULE_EXPORT void SetInstanceHandle(void* instance) {
    g_instanceHandle = instance;
}

ClientShellBase* CreateClientShell(ClientInterface* client) {
    g_client = client;
    g_sound = client ? client->Sound() : nullptr;
    return &g_clientShell;
}

void DestroyClientShell(ClientShellBase*) {
}
