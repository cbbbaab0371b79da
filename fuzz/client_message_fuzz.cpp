// Any bytes as a run of client messages to a started world: each message is one id byte, one
// length byte and that many bytes of fields (cut short at the end of the input). Every message
// is delivered as the client would send it, followed by a few server ticks.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <new>
#include <vector>

#include "engine/core/Console.h"
#include "engine/core/Resources.h"
#include "engine/host/ServerRunner.h"
#include "object/script/ObjectDefinition.h"
#include "object/script/ScriptDatabase.h"
#include "object/shell/ServerShell.h"
#include "tests/support/LinkedObjectModule.h"

using engine::Console;
using engine::Resources;
using engine::ServerModuleSource;
using engine::ServerRunner;
using engine::WORLD_FILE_VERSION;
using engine::WorldFile;

namespace {

constexpr size_t MAX_MESSAGES = 64;
constexpr int INPUTS_PER_WORLD = 64;
constexpr int TICKS_PER_MESSAGE = 3;

// The module's sources are linked in, so its statics live for the whole run. As the host loads
// the module afresh for every world, a new world is started every few inputs with the shell and
// the database built anew, which keeps what the inputs lay down from growing without bound.
struct FuzzServer {
    FuzzServer() {
        // The module reads and writes beside "../scripts/": it runs inside a folder of our own.
        char pattern[] = "/tmp/ferrolan-fuzz-XXXXXX";
        if (!mkdtemp(pattern))
            std::abort();
        std::filesystem::path root = pattern;
        std::filesystem::create_directories(root / "Bin");
        std::filesystem::create_directories(root / "scripts");
        _bin = root / "Bin";
        _runner = std::make_unique<ServerRunner>(&_console, &_resources,
                                                 ServerModuleSource{"", LinkedObjectModule()}, 1);
    }

    ~FuzzServer() {
        _runner.reset();
        std::error_code error;
        std::filesystem::remove_all(_bin.parent_path(), error);
    }

    ServerRunner& Runner() {
        std::filesystem::current_path(_bin);
        if (++_inputs % INPUTS_PER_WORLD == 0 && _runner->Running()) {
            _runner->EndWorld();
            g_scriptDatabase.~ScriptDatabase();
            g_serverShell.~ServerShell();
            new (&g_serverShell) ServerShell();
            new (&g_scriptDatabase) ScriptDatabase();
        }
        if (!_runner->Running()) {
            std::string error;
            WorldFile world;
            world._version = WORLD_FILE_VERSION;
            if (!_runner->StartWorld(world, &error))
                std::abort();
        }
        _console.ClearLines();
        return *_runner;
    }

    std::filesystem::path _bin;
    int _inputs = 0;
    Console _console;
    Resources _resources;
    std::unique_ptr<ServerRunner> _runner;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The module's files live under its own folder; the fuzzer's corpus paths stay as given, so
    // the folder is taken before the server's first set-up moves into its own.
    const std::filesystem::path previous = std::filesystem::current_path();
    static FuzzServer server;
    ServerRunner& runner = server.Runner();
    size_t at = 0;
    for (size_t sent = 0; at + 2 <= size && sent < MAX_MESSAGES; ++sent) {
        uint8_t id = data[at];
        size_t length = data[at + 1];
        at += 2;
        length = std::min(length, size - at);
        runner.PostClientMessage(id, std::vector<uint8_t>(data + at, data + at + length));
        at += length;
        for (int tick = 0; tick < TICKS_PER_MESSAGE; ++tick)
            runner.Tick();
    }
    runner.World().TakeClientMessages();
    runner.World().TakeSoundRequests();
    std::filesystem::current_path(previous);
    return 0;
}
