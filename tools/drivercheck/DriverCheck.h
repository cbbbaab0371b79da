// DriverCheck: tests the creation date of the display driver file in the system folder and tells
// the player whether it is missing, out of date or sufficient, offering the driver installer.
#pragma once

#include "platform/win32.h"

namespace drivercheck {

extern const char* const DriverFile;
extern const char* const InstallerFile;
extern const char* const MissingDirectoryText;
extern const char* const MissingDirectoryCaption;
extern const char* const MissingDriverText;
extern const char* const OutOfDateText;
extern const char* const SufficientText;
extern const char* const Caption;

int CheckDisplayDriver(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int showCommand);
void AskToRunInstaller(const char* file, const char* text, const char* caption);
// Before 1 May 2002 (UTC).
bool IsOutOfDate(const SYSTEMTIME& created);

} // namespace drivercheck
