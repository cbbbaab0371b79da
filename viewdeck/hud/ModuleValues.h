// The module-wide values of the client module: the engine interfaces every part of the module
// calls, the screen values every screen reads, and the few flags that several screens share. One
// definition each (ModuleValues.cpp); code reads and sets these, never copies of them.
#pragma once

#include <cstdint>

#include "engine/sdk/Types.h"

class ClientInterface;
class SoundInterface;
class ShellServices; // viewdeck/hud/ShellServices.h: what screens may ask of the client shell

// Kept by CreateClientShell; valid until the module unloads (static destructors may use them).
extern ClientInterface* g_client;
extern SoundInterface* g_sound;

// The client shell's services for the screens, set by the shell; none until then.
extern ShellServices* g_shellServices;

// The display as the interface sees it (floats, as read from the console variables).
extern float g_screenWidth;  // W, "screenwidth"
extern float g_screenHeight; // H, "screenheight"
extern float g_bitDepth;     // "bitdepth"

// Where the 640x480 screen designs are placed: (W * 0.5 - 320, H * 0.5 - 240).
struct UiPoint {
    float _x = 0.0f;
    float _y = 0.0f;
};
extern UiPoint UiOrigin;

// Sets W and H and computes the UiOrigin from them.
void SetScreenSize(float width, float height);
// Reads W, H and the bit depth from the console variables and computes the UiOrigin.
void ReadScreenValues();

// 1 keeps the build catalogue open; cleared when the view scrolls or the player moves.
extern uint8_t CatalogueHoverFlag;
// The object under the cursor in the 3-D view, 0 = none.
extern ObjectHandle HoveredObject;
// 1 between a left press and its release in the 3-D view.
extern uint8_t LeftButtonHeld;

// Numbers the unnamed children of every panel ("!!%d"); the first gets 1.
extern int32_t g_unnamedChildCount;
