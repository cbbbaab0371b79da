// Starter: starts the engine host in "Bin" with the game's two resource archives and window title.
#pragma once

#include "platform/win32.h"

namespace starter {

extern const char* const HostFolder;
extern const char* const HostProgram;
extern const char* const HostParameters;

int RunEngineHost(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int showCommand);

} // namespace starter
