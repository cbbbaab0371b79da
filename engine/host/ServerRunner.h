// Runs the server side of a game: the server module, loaded afresh for every world, and the
// server world. A world starts in this order:
//   1. the old world is left: OnClientExitWorld, every object destroyed, the module unloaded;
//   2. the module is loaded afresh and started (exports in order, versions checked);
//   3. the world file is read and its objects created (PRECREATE with fData 1.0);
//   4. OnWorldStarted;
//   5. the client messages queued since the start was requested are delivered in order;
//   6. OnClientEnterWorld; its answer becomes the client's object.
// Client messages sent while no world runs and none is requested are dropped.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/core/ServerWorld.h"
#include "engine/core/WorldFile.h"
#include "engine/host/ServerModule.h"

namespace engine {

class Console;
class Resources;

// Where the server module comes from: a shared library path, or entry points linked in.
struct ServerModuleSource {
    std::string _path;
    std::optional<ServerModuleExports> _linked;
};

class ServerRunner {
public:
    ServerRunner(Console* console, Resources* resources, ServerModuleSource source, uint32_t seed);
    ~ServerRunner();
    ServerRunner(const ServerRunner&) = delete;
    ServerRunner& operator=(const ServerRunner&) = delete;

    // Starts the world file found under this resource name (e.g. "worlds/flat.dat").
    bool StartWorld(const std::string& worldName, std::string* error);
    bool StartWorld(const WorldFile& world, std::string* error);
    // Leaves the running world (if any) and unloads the module.
    void EndWorld();

    // A start asked for now and done by ProcessPendingWorld (the host's frame does it before the
    // server tick); client messages sent in between are kept for the new world.
    void RequestWorld(const std::string& worldName);
    bool HasPendingWorld() const { return _pendingWorld.has_value(); }
    bool ProcessPendingWorld(std::string* error);

    // False when the message was dropped (no world running or requested).
    bool PostClientMessage(uint8_t id, std::vector<uint8_t> bytes);
    void Tick();

    bool Running() const { return _world.Running(); }
    ServerWorld& World() { return _world; }
    const ServerWorld& World() const { return _world; }
    ServerModule* Module() const { return _module.get(); }
    const WorldFile& CurrentWorld() const { return _worldFile; }
    const std::string& CurrentWorldName() const { return _worldName; }

private:
    bool LoadModule(std::string* error);
    void Leave();
    // fileName, when known, leads every message about the file's contents.
    bool Start(const WorldFile& world, const std::string& fileName, std::string* error);

    Console* _console;
    Resources* _resources;
    ServerModuleSource _source;
    uint32_t _seed;
    ServerWorld _world;
    std::unique_ptr<ServerModule> _module;
    WorldFile _worldFile;
    std::string _worldName;
    std::optional<std::string> _pendingWorld;
};

} // namespace engine
