// Any bytes as a run of server messages to the client shell in a world: each message is one id
// byte, one length byte and that many bytes of fields (cut short at the end of the input), read
// as the engine hands them over. Every few messages a frame runs, so the smoke fades, the
// catalogue draws and the notices age. The client module's sources are linked in and run
// against the real client engine, in a flat world with no player object.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

#include "engine/core/ByteMessage.h"
#include "engine/core/Console.h"
#include "engine/core/WorldFile.h"
#include "engine/core/client/ClientEngine.h"
#include "engine/sdk/ClientShellBase.h"
#include "platform/platform.h"

using media::Surface;

using engine::ByteMessage;
using engine::ClientEngine;
using engine::ClientLink;
using engine::Console;
using engine::FrameClock;
using engine::WORLD_FILE_VERSION;
using engine::WorldFile;

extern "C" void GetClientShellFunctions(CreateClientShellFn* create, DestroyClientShellFn* destroy);

namespace {

constexpr size_t MAX_MESSAGES = 64;
constexpr size_t MESSAGES_PER_FRAME = 8;

struct FuzzLink final : ClientLink {
    bool RequestWorld(const std::string&) override { return true; }
    bool PostToServer(uint8_t, std::vector<uint8_t>) override { return true; }
    ObjectHandle ClientObject() override { return 0; }
    bool ObjectPlacement(ObjectHandle, Vector3*, Rotation*) override { return false; }
    void Present(const Surface&) override {}
    void ShowCursor(bool) override {}
    const WorldFile* RunningWorld() override { return &_world; }
    WorldFile _world;
};

struct FuzzClient {
    FuzzClient() {
        // The module writes its progress file beside "../scripts/": it runs in a folder of our own.
        char pattern[] = "/tmp/ferrolan-client-fuzz-XXXXXX";
        if (!mkdtemp(pattern)) {
            std::abort();
        }
        _root = pattern;
        std::filesystem::create_directories(_root / "Bin");
        std::filesystem::create_directories(_root / "scripts");
        std::filesystem::current_path(_root / "Bin");
        platform::UseBackend(platform::BackendKind::Headless);

        _link._world._version = WORLD_FILE_VERSION;
        _engine = std::make_unique<ClientEngine>(&_console, nullptr, &_link, &_clock, 22050);
        _engine->ConsoleCommands().SetFloat("screenwidth", 160);
        _engine->ConsoleCommands().SetFloat("screenheight", 120);
        RenderModeRecord mode = _engine->CurrentMode();
        _engine->ApplyMode(mode);
        CreateClientShellFn create = nullptr;
        DestroyClientShellFn destroy = nullptr;
        GetClientShellFunctions(&create, &destroy);
        _shell = create(_engine.get());
        _shell->OnEngineReady(&mode, nullptr);
        _clock.BeginFrame();
        _engine->SyncWorld();
        _shell->OnWorldEnter();
    }

    void Frame() {
        const double seconds = _clock.BeginFrame();
        _engine->World3D().AdvanceParticles(seconds);
        _shell->OnFrameUpdate();
        _console.ClearLines();
    }

    std::filesystem::path _root;
    Console _console;
    FuzzLink _link;
    FrameClock _clock{0.5};
    std::unique_ptr<ClientEngine> _engine;
    ClientShellBase* _shell = nullptr;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static FuzzClient* client = new FuzzClient();
    size_t at = 0;
    for (size_t count = 0; count < MAX_MESSAGES && at < size; ++count) {
        const uint8_t id = data[at++];
        const size_t length = at < size ? data[at++] : 0;
        const size_t take = std::min(length, size - at);
        ByteMessage message(std::span<const uint8_t>(data + at, take));
        at += take;
        client->_shell->OnServerMessage(id, &message);
        if ((count + 1) % MESSAGES_PER_FRAME == 0) {
            client->Frame();
        }
    }
    client->Frame();
    return 0;
}
