// The module's three entry points and the shell functions GetClientShellFunctions hands out.
#pragma once

#include <cstdint>

#include "engine/sdk/ClientShellBase.h"
#include "engine/sdk/Export.h"

MODULE_EXPORT void GetClientShellFunctions(CreateClientShellFn* create, DestroyClientShellFn* destroy);
MODULE_EXPORT int32_t GetClientShellVersion();
MODULE_EXPORT void SetInstanceHandle(void* instance);

// Keeps the ClientInterface and its SoundInterface module-wide and returns the static shell.
ClientShellBase* CreateClientShell(ClientInterface* client);
// The shell is static and goes at unload, so this does nothing.
void DestroyClientShell(ClientShellBase* shell);
