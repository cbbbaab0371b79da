// The install step of our game folder (not part of the game itself): records in the registry store
// where the game lives, so that the start menu's Play starts it. Run from the game folder, or give
// the folder as the argument.
#include "platform/platform.h"
#include "platform/win32.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

const char* const GameKey = "SOFTWARE\\Vantorel\\Ferrolan";

std::string FolderOfProgram() {
    char buffer[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n <= 0) {
        return "";
    }
    std::string path(buffer, size_t(n));
    return path.substr(0, path.find_last_of('/'));
}

bool SetString(HKEY key, const char* name, const std::string& value) {
    return RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                          DWORD(value.size() + 1)) == ERROR_SUCCESS;
}

// The game's key with where it lives; false when any of it could not be written.
bool Record(const std::string& folder) {
    HKEY key = nullptr;
    DWORD installed = 1;
    bool ok = RegCreateKeyExA(HKEY_LOCAL_MACHINE, GameKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                              nullptr) == ERROR_SUCCESS;
    ok = ok && SetString(key, "location", folder);
    ok = ok && SetString(key, "executable", folder + "/Starter");
    ok = ok && SetString(key, "parameters", "");
    // Marked installed last, once everything it points at is recorded.
    ok = ok && RegSetValueExA(key, "installed", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&installed),
                              sizeof installed) == ERROR_SUCCESS;
    if (key) {
        RegCloseKey(key);
    }
    return ok;
}

} // namespace

int main(int argc, char** argv) {
    std::string folder = argc > 1 ? argv[1] : FolderOfProgram();
    char resolved[PATH_MAX];
    if (folder.empty() || !realpath(folder.c_str(), resolved)) {
        std::fprintf(stderr, "Install: no such folder: %s\n", folder.c_str());
        return 1;
    }
    folder = resolved;
    // A store that cannot be read is left as it is: the entries go to a file beside it.
    const std::string store = platform::RegistryStorePath();
    if (platform::RegistryStoreUnreadable()) {
        const std::string aside = store + ".aside";
        setenv("FERROLAN_REGISTRY", aside.c_str(), 1);
        const bool written = Record(folder);
        const std::string why = "The registry store " + store + " cannot be read, so it was left as it is. " +
                                (written ? "The installation was written to " + aside +
                                               " instead; put it in place of the store once the store is "
                                               "mended or removed."
                                         : std::string("The installation could not be recorded."));
        std::fprintf(stderr, "Install: %s\n", why.c_str());
        MessageBoxA(nullptr, why.c_str(), "Ferrolan", MB_OK | MB_ICONERROR);
        return 1;
    }
    if (!Record(folder)) {
        MessageBoxA(nullptr, "The installation could not be recorded.", "Ferrolan", MB_OK | MB_ICONERROR);
        return 1;
    }
    std::printf("Ferrolan is installed in %s\n", folder.c_str());
    std::string text = "Ferrolan is installed in\n" + folder;
    if (!isatty(STDOUT_FILENO)) {
        MessageBoxA(nullptr, text.c_str(), "Ferrolan", MB_OK | MB_ICONINFORMATION);
    }
    return 0;
}
