// The module's engine interfaces and its exports. g_serverInterface (engine/sdk) holds the
// ServerInterface; the SoundInterface taken from it serves every sound the module plays.
#pragma once

#include <cstdint>

#include "engine/sdk/Export.h"
#include "engine/sdk/ServerInterface.h"
#include "engine/sdk/ServerShellBase.h"

extern SoundInterface* g_soundInterface;

MODULE_EXPORT void GetServerShellFunctions(CreateServerShellFn* create, DeleteServerShellFn* destroy);
MODULE_EXPORT int32_t GetServerShellVersion();
MODULE_EXPORT void SetInstanceHandle(void* instance);
MODULE_EXPORT ClassDefinition** ObjectDLLSetup(int32_t* count, ServerInterface* server, int32_t* version);

// Handed out by GetServerShellFunctions: keeps the interface and returns the one static shell.
ServerShellBase* CreateServerShell(ServerInterface* server);
// The shell is static and goes at unload, so this does nothing.
void DestroyServerShell(ServerShellBase* shell);
