/*
 * Finds the display driver's file in the system folder, reads when it was created and answers with
 * one of four message boxes. A missing driver and an old one both lead to an offer to open the
 * installer. CheckDisplayDriver returns 0 whatever it finds, so the outcome reaches the player but
 * not the caller.
 */
#include "tools/drivercheck/DriverCheck.h"

#include <cstdio>

namespace drivercheck {

const char* const DriverFile = "nv4_disp.dll";
const char* const InstallerFile = "29.42_winxp.exe";
const char* const MissingDirectoryText = "Driver Verification";
const char* const MissingDirectoryCaption = "An Unknown Error has Occurred";
const char* const MissingDriverText =
    "Attention Windows 2000/XP Users!\n\nYou must be running nVidia Display Drivers 29.42 or\nHigher in "
    "order for "
    "Ferrolan to run correctly!\n\nDo you want to Install these Drivers now?\n\nNote: If you are running "
    "Windows "
    "95/98/ME or\nif you are sure you are running nVidia Display\nDrivers 29.42 or Higher Click NO.";
const char* const OutOfDateText =
    "Your nVidia Drivers appear to be out of date.\n\nWe seriously recommend you are running nVidia\nDisplay "
    "Drivers "
    "version 29.42 or higher.\n\nDo you want to update your Drivers to\nVersion 29.42 now?";
const char* const SufficientText =
    "Your nVidia Drivers appear to be sufficient to run Ferrolan.\n\nIf you experience any difficulties "
    "please "
    "download the Latest Detonator\nDrivers from the nVidia website (http://www.nvidia.com) for your "
    "Operating\nSystem.";
const char* const Caption = "Ferrolan";

// The month counts only within 2002: April 2002 is out of date, while May 2002 and January 2003
// are not.
bool IsOutOfDate(const SYSTEMTIME& created) {
    return created.wYear < 2002 || (created.wYear == 2002 && created.wMonth < 5);
}

void AskToRunInstaller(const char* file, const char* text, const char* caption) {
    if (MessageBoxA(nullptr, text, caption, MB_YESNO | MB_ICONWARNING) == IDYES) {
        ShellExecuteA(nullptr, "open", file, nullptr, nullptr, SW_SHOW);
    }
}

int CheckDisplayDriver(HINSTANCE, HINSTANCE, LPSTR, int) {
    char directory[MAX_PATH];
    // The length is 0 on failure and at least MAX_PATH when the buffer is too small. Both are
    // tested before snprintf so that directory is not read in those cases.
    UINT length = GetSystemDirectoryA(directory, MAX_PATH);
    char path[MAX_PATH];
    // A folder whose path (with the file name) does not fit the buffers counts as not found.
    if (length == 0 || length >= MAX_PATH ||
        std::snprintf(path, sizeof path, "%s\\%s", directory, DriverFile) >= int(sizeof path)) {
        MessageBoxA(nullptr, MissingDirectoryText, MissingDirectoryCaption, MB_ICONERROR);
        return 0;
    }
    // OPEN_EXISTING makes a missing driver fail here instead of creating an empty file.
    HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        // MB_DEFBUTTON2 makes No the default answer, which AskToRunInstaller does not do, so this
        // box is shown separately.
        if (MessageBoxA(nullptr, MissingDriverText, Caption, MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2) ==
            IDYES) {
            ShellExecuteA(nullptr, "open", InstallerFile, nullptr, nullptr, SW_SHOW);
        }
        return 0;
    }
    FILETIME creation{};
    SYSTEMTIME created{};
    // A date that cannot be read proves nothing: the driver counts as out of date.
    bool known = GetFileTime(file, &creation, nullptr, nullptr) && FileTimeToSystemTime(&creation, &created);
    if (!known || IsOutOfDate(created)) {
        AskToRunInstaller(InstallerFile, OutOfDateText, Caption);
    } else {
        MessageBoxA(nullptr, SufficientText, Caption, MB_OK);
    }
    // Both answers above come through here, so the handle is closed once, after the player has
    // dismissed the box.
    CloseHandle(file);
    return 0;
}

} // namespace drivercheck
