#include "tools/starter/Starter.h"

namespace starter {

const char* const HostFolder = ".\\Bin\\";
const char* const HostProgram = "LTFerrolan.exe";
const char* const HostParameters = "-rez engine.rez -rez ..\\Data\\Data.rez -windowtitle \"Ferrolan\"";

int RunEngineHost(HINSTANCE, HINSTANCE, LPSTR, int) {
    // The host runs with Bin as its current directory, so the modules' "../" paths reach the game folder.
    SetCurrentDirectoryA(HostFolder);
    ShellExecuteA(nullptr, "open", HostProgram, HostParameters, nullptr, SW_SHOW);
    return 0;
}

} // namespace starter
