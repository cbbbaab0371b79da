// The client shell the module hands to the engine: one static object that runs only inside the
// engine's callbacks. For now it sets the display mode, hooks the window for the interface and
// draws the (still empty) interface each frame; the screens come later.
#pragma once

#include "engine/sdk/ClientShellBase.h"

class ClientShell : public ClientShellBase {
public:
    ClientShell();
    ~ClientShell() override;

    LTRESULT OnEngineReady(RenderModeRecord* mode, void* unused) override;
    void OnFrameUpdate() override;
};

extern ClientShell g_clientShell;
