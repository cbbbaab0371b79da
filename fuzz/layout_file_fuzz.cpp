// Any bytes as a layout file given to the server's load. The world holds a small layout (pieces
// with a link and accessories) before every input; a file the load refuses must leave exactly
// that layout behind and send nothing, and an accepted one must rebuild without harm.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "common/Messages.h"
#include "engine/core/Console.h"
#include "engine/core/Resources.h"
#include "engine/host/ServerRunner.h"
#include "object/shell/LayoutFile.h"
#include "object/shell/ServerShell.h"
#include "object/track/TrackPiece.h"
#include "tests/support/LinkedObjectModule.h"

using engine::Console;
using engine::QueuedMessage;
using engine::Resources;
using engine::ServerModuleSource;
using engine::ServerRunner;
using engine::WORLD_FILE_VERSION;
using engine::WorldFile;

namespace {

namespace fs = std::filesystem;

constexpr const char* BASELINE = "../Saves/baseline.sav";
constexpr const char* REFERENCE = "../Saves/reference.sav";
constexpr const char* INPUT = "../Saves/input.sav";
constexpr const char* AFTER = "../Saves/after.sav";
constexpr float BASELINE_CASH = 123.0f;

std::vector<uint8_t> ReadBytes(const char* path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// The module's sources are linked in, so its statics live for the whole run: one world, with the
// baseline layout saved once.
struct FuzzServer {
    FuzzServer() {
        char pattern[] = "/tmp/ferrolan-layout-fuzz-XXXXXX";
        if (!mkdtemp(pattern))
            std::abort();
        fs::path root = pattern;
        fs::create_directories(root / "Bin");
        fs::create_directories(root / "scripts");
        fs::create_directories(root / "Saves");
        _bin = root / "Bin";
        fs::current_path(_bin);
        _runner = std::make_unique<ServerRunner>(&_console, &_resources,
                                                 ServerModuleSource{"", LinkedObjectModule()}, 1);
        std::string error;
        WorldFile world;
        world._version = WORLD_FILE_VERSION;
        if (!_runner->StartWorld(world, &error))
            std::abort();
        Call([] {
            ServerShell& shell = g_serverShell;
            shell._baseHeight = 0.0f;
            shell._accessoryLayout.OnBaseHeight();
            for (float z : {0.0f, -40.0f}) {
                TrackPiece* piece = MakeTrackPiece(TRACK_STRAIGHT_10, Vector3(0, 0, z));
                piece->_refund = TRACK_REFUND;
                if (!shell._trackLayout.AddTrack(0, 0, z, piece))
                    delete piece;
            }
            shell._accessoryLayout.AddAccessory(2023, Vector3(200, 0, 0), 0.0f, false);
            shell._accessoryLayout.AddAccessory(2008, Vector3(-200, 0, 50), 0.0f, false);
            shell.SaveLayout(BASELINE, "baseline", 0, 1, BASELINE_CASH);
            shell.LoadLayout(BASELINE);
            shell.SaveLayout(REFERENCE, "baseline", 0, 1, BASELINE_CASH);
        });
        _reference = ReadBytes(REFERENCE);
        if (_reference.size() != LAYOUT_PREFIX_SIZE + 2 * TRACK_RECORD_SIZE + 2 * ACCESSORY_RECORD_SIZE)
            std::abort();
        _runner->World().TakeClientMessages();
    }

    template <class F> void Call(F&& call) { _runner->World().CallModule(std::forward<F>(call)); }

    fs::path _bin;
    Console _console;
    Resources _resources;
    std::unique_ptr<ServerRunner> _runner;
    std::vector<uint8_t> _reference;
};

bool SentSetCash(const std::vector<QueuedMessage>& messages) {
    for (const QueuedMessage& message : messages)
        if (message._id == MSG_SET_CASH)
            return true;
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Taken before the server's first set-up moves into its folder, so libFuzzer's relative
    // corpus paths keep working.
    const fs::path previous = fs::current_path();
    static FuzzServer server;
    fs::current_path(server._bin);

    server.Call([] { g_serverShell.LoadLayout(BASELINE); });
    {
        std::ofstream out(INPUT, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    LayoutFileData decoded;
    bool accepted = ReadLayoutFile(INPUT, &decoded);
    server._runner->World().TakeClientMessages();
    server.Call([] { g_serverShell.LoadLayout(INPUT); });
    bool setCash = SentSetCash(server._runner->World().TakeClientMessages());
    if (setCash != accepted)
        std::abort(); // a load answers with the cash exactly when it took the file
    if (!accepted) {
        server.Call([] { g_serverShell.SaveLayout(AFTER, "baseline", 0, 1, BASELINE_CASH); });
        if (ReadBytes(AFTER) != server._reference)
            std::abort(); // a refused file changed the layout
    }
    server._runner->Tick();
    server._runner->World().TakeClientMessages();
    server._runner->World().TakeSoundRequests();
    fs::current_path(previous);
    return 0;
}
