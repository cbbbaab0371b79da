// The client shell the module hands to the engine. Each operation has a default that returns 0
// or does nothing. The engine calls them on its one thread, never from inside each other, and
// never from inside the window procedure.
#pragma once

#include <cstdint>

#include "engine/sdk/ClientRecords.h"
#include "engine/sdk/EngineMessage.h"
#include "engine/sdk/Types.h"

class ClientInterface;

class ClientShellBase {
public:
    // The engine never deletes the shell; a module's static shell goes at module unload.
    virtual ~ClientShellBase() = default;

    // A bound command switched on (edge), in the menus as in a world.
    virtual void OnCommandOn(int32_t command) { (void)command; }
    // One server message, in send order; the engine frees the message afterwards.
    virtual void OnServerMessage(uint8_t id, EngineMessage* message) {
        (void)id;
        (void)message;
    }
    // The world started by StartGame is loaded and the player's object exists.
    virtual void OnWorldEnter() {}
    // The world is about to end (LeaveGame, a new StartGame, or Shutdown while in a world); its
    // objects still exist.
    virtual void OnWorldExit() {}
    // Once per frame, after input, the server step and the server's messages.
    virtual void OnFrameUpdate() {}
    // Once, before the first frame: the window exists, the console variables hold the display
    // mode and 2-D, text and files work. The engine passes its mode record for ApplyRenderMode.
    virtual LTRESULT OnEngineReady(RenderModeRecord* mode, void* unused) {
        (void)mode;
        (void)unused;
        return LT_OK;
    }
    // ENGINE_EVENT_*; the engine ignores the result.
    virtual uint32_t OnEngineEvent(uint32_t event, uint32_t unused) {
        (void)event;
        (void)unused;
        return 0;
    }
};

// Signatures of the client module's exports. The engine accepts only CLIENT_SHELL_VERSION.
using CreateClientShellFn = ClientShellBase* (*)(ClientInterface* client);
using DestroyClientShellFn = void (*)(ClientShellBase* shell);
extern "C" {
using GetClientShellFunctionsFn = void (*)(CreateClientShellFn* create, DestroyClientShellFn* destroy);
using GetClientShellVersionFn = int32_t (*)();
}
