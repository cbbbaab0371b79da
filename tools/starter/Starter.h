// Starter: starts the engine host in "Bin" with the game's two resource archives and window title.
// When the host cannot be started it says what is missing in an error box and returns 1.
#pragma once

#include "platform/win32.h"

namespace starter {

extern const char* const HostFolder;
extern const char* const HostProgram;
extern const char* const HostParameters;
extern const char* const MissingFolderText;
extern const char* const MissingHostText;

int RunEngineHost(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int showCommand);

} // namespace starter
