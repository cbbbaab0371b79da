// Any bytes as the registry store: keys open or not, values read with their types, and a value
// set writes the store back keeping every line it did not understand.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <unistd.h>

#include "platform/platform.h"
#include "platform/win32.h"

namespace {

// The process id gives each fuzzing process a store of its own, so parallel runs do not overwrite
// each other's input.
const std::string STORE = "/tmp/registry_store_fuzz_" + std::to_string(getpid()) + ".ini";

std::string ReadBack() {
    std::ifstream in(STORE, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The static initialiser runs on the first input only, so the variable is in place before any
    // registry call below.
    static const bool ready = (setenv("FERROLAN_REGISTRY", STORE.c_str(), 1), true);
    (void)ready;
    const std::string text(reinterpret_cast<const char*>(data), size);
    // Mode "wb" empties the store first, so nothing written for the previous input survives;
    // closing it flushes the bytes before the registry reads them.
    if (std::FILE* f = std::fopen(STORE.c_str(), "wb")) {
        std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Vantorel\\Ferrolan", 0, KEY_QUERY_VALUE, &key) ==
        ERROR_SUCCESS) {
        for (const char* name : {"installed", "location", "executable", "parameters", ""}) {
            char buffer[300];
            DWORD type = 0;
            DWORD length = sizeof buffer;
            // length goes in as the buffer's 300 bytes and comes back as the value's size, so
            // success with 301 would mean a value that cannot have fitted.
            if (RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<BYTE*>(buffer), &length) ==
                    ERROR_SUCCESS &&
                length > sizeof buffer) {
                std::abort();
            }
        }
        RegCloseKey(key);
    }
    if (RegCreateKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Fuzz", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                        nullptr) == ERROR_SUCCESS) {
        DWORD one = 1;
        const bool set =
            RegSetValueExA(key, "v", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&one), 4) == ERROR_SUCCESS;
        RegCloseKey(key);
        // Only a successful set promises a rewritten store, so a refused one is not compared.
        if (set) {
            // Lines that are no section and no value of ours come back verbatim.
            const std::string after = ReadBack();
            std::istringstream lines(text);
            for (std::string line; std::getline(lines, line);) {
                // getline splits at '\n' alone; without this a line "abc\r" would have to come
                // back with its carriage return.
                while (!line.empty() && line.back() == '\r') {
                    line.pop_back();
                }
                // Lines the store may parse and rewrite are exempt: "x=dword:5" is skipped, while
                // "x=5" must survive.
                const bool ours = line.empty() || line.front() == '[' ||
                                  line.find("=dword:") != std::string::npos ||
                                  line.find("=sz:") != std::string::npos;
                if (!ours && after.find(line) == std::string::npos) {
                    std::abort();
                }
            }
        }
    }
    return 0;
}
