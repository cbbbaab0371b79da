#include "viewdeck/shell/ClientShell.h"

#include "engine/sdk/ClientInterface.h"
#include "viewdeck/hud/HudManager.h"
#include "viewdeck/hud/ModuleValues.h"

ClientShell g_clientShell;

ClientShell::ClientShell() = default;

ClientShell::~ClientShell() = default;

LTRESULT ClientShell::OnEngineReady(RenderModeRecord* mode, void*) {
    const LTRESULT result = g_client->ApplyRenderMode(mode);
    if (result != LT_OK) {
        g_client->DebugPrint("Error in InitRenderer()\n");
        g_client->Shutdown();
    }
    ReadScreenValues();
    g_hudManager.HookWindow();
    return result;
}

void ClientShell::OnFrameUpdate() {
    g_client->ClearScreen(nullptr, CLEARSCREEN_COLOUR | CLEARSCREEN_DEPTH, 0);
    g_hudManager.Draw(0);
    g_hudManager.DrawCursor();
    g_client->FlipScreen(FLIPSCREEN_NORMAL);
}
