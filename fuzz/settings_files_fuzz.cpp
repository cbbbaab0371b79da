// Any bytes as ferrolan.cfg and as bindings.cfg. The console keeps the display mode usable
// whatever the file says, and what it saves reads back to the same values; the bindings are
// replaced only by a file that binds at least one key.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "engine/core/Console.h"
#include "engine/core/client/ClientConsole.h"
#include "engine/core/client/CommandBindings.h"

using engine::ClientConsole;
using engine::CommandBindings;
using engine::Console;

namespace {

const std::string FOLDER = "/tmp/settings_files_fuzz_" + std::to_string(getpid());

void Write(const std::string& path, const uint8_t* data, size_t size) {
    if (std::FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
}

bool UsableMode(const ClientConsole& console) {
    const float width = console.Float("screenwidth"), height = console.Float("screenheight");
    const float depth = console.Float("bitdepth");
    return width >= 1 && width <= 8192 && height >= 1 && height <= 8192 &&
           (depth == 8 || depth == 16 || depth == 24 || depth == 32);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = (std::system(("mkdir -p " + FOLDER).c_str()), true);
    (void)ready;
    const std::string config = FOLDER + "/ferrolan.cfg";
    Write(config, data, size);
    Console engine;
    ClientConsole console(&engine);
    console.Load(config);
    if (!UsableMode(console)) {
        std::abort();
    }
    const std::string saved = FOLDER + "/saved.cfg";
    if (console.Save(saved)) {
        Console again;
        ClientConsole reread(&again);
        if (!reread.Load(saved) || !again.Lines().empty()) {
            std::abort(); // what was saved is read back without a complaint
        }
        for (const char* name :
             {"screenwidth", "screenheight", "bitdepth", "music_enabled", "sound_enabled"}) {
            if (reread.Float(name) != console.Float(name)) {
                std::abort();
            }
        }
    }

    const std::string bindingsFile = FOLDER + "/bindings.cfg";
    Write(bindingsFile, data, size);
    CommandBindings bindings;
    std::string why;
    const bool loaded = bindings.Load(bindingsFile, &why);
    if (loaded != why.empty() || (!loaded && bindings.CommandsOf(0x1B).empty())) {
        std::abort(); // a refused file leaves the defaults, Escape included
    }
    return 0;
}
