#include "tools/starter/Starter.h"

namespace starter {

const char* const HostFolder = ".\\Bin\\";
const char* const HostProgram = "LTFerrolan.exe";
const char* const HostParameters = "-rez engine.rez -rez ..\\Data\\Data.rez -windowtitle \"Ferrolan\"";
const char* const Caption = "Ferrolan";
const char* const MissingFolderText =
    "The game cannot start: its folder \"Bin\" is missing, and there is no engine host "
    "\"LTFerrolan.exe\" beside the Starter either.";
const char* const MissingHostText =
    "The game cannot start: the engine host \"Bin\\LTFerrolan.exe\" is missing or cannot be run.";

// ShellExecuteA's result: above 32 when the program was started.
constexpr uintptr_t STARTED_ABOVE = 32;

int RunEngineHost(HINSTANCE, HINSTANCE, LPSTR, int) {
    // The host runs with Bin as its current directory, so the modules' "../" paths reach the game folder.
    // Without Bin the host is looked for where the Starter started.
    const bool inBin = SetCurrentDirectoryA(HostFolder);
    HINSTANCE started = ShellExecuteA(nullptr, "open", HostProgram, HostParameters, nullptr, SW_SHOW);
    if (reinterpret_cast<uintptr_t>(started) <= STARTED_ABOVE) {
        // A start that did not happen is said, and the exit code tells a calling program.
        MessageBoxA(nullptr, inBin ? MissingHostText : MissingFolderText, Caption, MB_OK | MB_ICONERROR);
        return 1;
    }
    return 0;
}

} // namespace starter
