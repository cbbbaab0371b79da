/*
 * Defines the shared globals and derives the interface origin from the display size;
 * ReadScreenValues needs g_client to be set first and without it leaves every value as it was.
 */
#include "viewdeck/hud/ModuleValues.h"

#include "engine/sdk/ClientInterface.h"

ClientInterface* g_client = nullptr;
SoundInterface* g_sound = nullptr;
ShellServices* g_shellServices = nullptr;

float g_screenWidth = 0.0f;
float g_screenHeight = 0.0f;
float g_bitDepth = 0.0f;
UiPoint UiOrigin;

uint8_t CatalogueHoverFlag = 0;
ObjectHandle HoveredObject = 0;
uint8_t LeftButtonHeld = 0;

int32_t g_unnamedChildCount = 0;

void SetScreenSize(float width, float height) {
    g_screenWidth = width;
    g_screenHeight = height;
    // Centres the design: 1024x768 gives (192, 144), and a display smaller than 640x480 gives a
    // negative origin.
    UiOrigin._x = width * 0.5f - 320.0f;
    UiOrigin._y = height * 0.5f - 240.0f;
}

void ReadScreenValues() {
    if (!g_client) {
        return;
    }
    const float width = g_client->GetConsoleVarFloat(g_client->GetConsoleVar("screenwidth"));
    const float height = g_client->GetConsoleVarFloat(g_client->GetConsoleVar("screenheight"));
    g_bitDepth = g_client->GetConsoleVarFloat(g_client->GetConsoleVar("bitdepth"));
    SetScreenSize(width, height);
}
