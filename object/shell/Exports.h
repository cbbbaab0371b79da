// The module's exports. g_serverInterface (engine/sdk) holds the ServerInterface; the
// SoundInterface taken from it (g_soundInterface, object/base/GameSound.h) serves every sound the
// module plays.
#pragma once

#include <cstdint>

#include "engine/sdk/Export.h"
#include "engine/sdk/ServerInterface.h"
#include "engine/sdk/ServerShellBase.h"

MODULE_EXPORT void GetServerShellFunctions(CreateServerShellFn* create, DeleteServerShellFn* destroy);
MODULE_EXPORT int32_t GetServerShellVersion();
MODULE_EXPORT void SetInstanceHandle(void* instance);
MODULE_EXPORT ClassDefinition** ObjectDLLSetup(int32_t* count, ServerInterface* server, int32_t* version);

// Handed out by GetServerShellFunctions: keeps the interface and returns the one static shell.
ServerShellBase* CreateServerShell(ServerInterface* server);
// The shell is static and goes at unload, so this does nothing.
void DestroyServerShell(ServerShellBase* shell);

// The array ObjectDLLSetup returns (the module's class chain, object/base/ClassRegistration.h);
// built on the first call, freed at unload.
ClassDefinition** EngineClassArray(int32_t* count);
