// The server shell the module hands to the engine. Each operation has a default.
#pragma once

#include <cstdint>
#include <cstdlib>

#include "engine/sdk/BaseClass.h"
#include "engine/sdk/EngineMessage.h"
#include "engine/sdk/Records.h"
#include "engine/sdk/Types.h"

class ServerInterface;

class ServerShellBase {
public:
    virtual ~ServerShellBase() = default;

    // Returns the object the engine takes as the client's object (or null).
    virtual BaseClass* OnClientEnterWorld(ClientHandle, void*, uint32_t) { return nullptr; }
    virtual void OnClientExitWorld(ClientHandle) {}
    virtual void OnWorldStarted() {}
    virtual void OnClientMessage(ClientHandle, uint8_t, EngineMessage*) {}
    // Called by the engine once before the first world: seeds the module's standard generator.
    virtual void SeedRandom(uint32_t seed) { std::srand(seed); }
};

// Signatures of the server module's exports.
using CreateServerShellFn = ServerShellBase* (*)(ServerInterface* server);
using DeleteServerShellFn = void (*)(ServerShellBase* shell);
extern "C" {
using GetServerShellFunctionsFn = void (*)(CreateServerShellFn* create, DeleteServerShellFn* destroy);
using GetServerShellVersionFn = int32_t (*)();
using ObjectDLLSetupFn = ClassDefinition** (*)(int32_t* count, ServerInterface* server, int32_t* version);
using SetInstanceHandleFn = void (*)(void* instance);
}
