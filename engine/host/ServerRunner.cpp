/*
 * Every start goes through Start, which leaves the old world, brings up a new module instance and
 * hands its class table and shell to the one ServerWorld before that world creates its objects.
 * RequestWorld only notes a name, and ProcessPendingWorld later acts on it. When the module or the
 * world fails to start, EndWorld clears whatever was set up, together with the queued client
 * messages.
 */
#include "engine/host/ServerRunner.h"

#include "engine/core/Console.h"
#include "engine/core/Resources.h"

namespace engine {

ServerRunner::ServerRunner(Console* console, Resources* resources, ServerModuleSource source, uint32_t seed)
    : _console(console), _resources(resources), _source(std::move(source)), _seed(seed),
      _world(console, resources) {
}

ServerRunner::~ServerRunner() {
    EndWorld();
}

bool ServerRunner::LoadModule(std::string* error) {
    _module = _source._linked ? ServerModule::FromExports(*_source._linked, error)
                              : ServerModule::Load(_source._path, error);
    if (!_module) {
        return false;
    }
    if (!_module->Start(&_world, _seed, error)) {
        // The world has not been given the classes or the shell yet, so nothing in it points into
        // the module dropped here.
        _module.reset();
        return false;
    }
    _world.SetClasses(_module->Classes(), _module->ClassCount());
    _world.SetShell(_module->Shell());
    return true;
}

void ServerRunner::EndWorld() {
    Leave();
    _pendingWorld.reset();
    _world.DropClientMessages();
}

// Queued client messages stay: they may belong to the world that starts next.
void ServerRunner::Leave() {
    // The shell is told while its objects still exist. The world then ends before the module goes,
    // because the shell and the class table belong to the library.
    ServerShellBase* shell = _world.Shell();
    if (_world.Running() && shell) {
        _world.CallModule([&] { shell->OnClientExitWorld(LOCAL_CLIENT); });
    }
    _world.End();
    _world.SetShell(nullptr);
    _world.SetClasses(nullptr, 0);
    _module.reset(); // DestroyServerShell, then the library is unloaded
}

bool ServerRunner::StartWorld(const std::string& worldName, std::string* error) {
    std::string text;
    if (!_resources || !_resources->Read(worldName, &text)) {
        *error = "world not found: " + worldName;
        return false;
    }
    WorldFile world;
    // A file that cannot be read or parsed returns before Start, so a running world goes on
    // undisturbed.
    if (!ParseWorldFile(text, &world, error)) {
        *error = worldName + ": " + *error;
        return false;
    }
    if (!Start(world, worldName, error)) {
        return false;
    }
    // Set last because Start clears the name.
    _worldName = worldName;
    return true;
}

bool ServerRunner::StartWorld(const WorldFile& world, std::string* error) {
    return Start(world, "", error);
}

bool ServerRunner::Start(const WorldFile& world, const std::string& fileName, std::string* error) {
    Leave();
    _pendingWorld.reset();
    _worldName.clear();
    if (!LoadModule(error)) {
        EndWorld();
        return false;
    }
    if (!_world.Begin(world, error)) {
        if (!fileName.empty()) {
            *error = fileName + ": " + *error;
        }
        EndWorld();
        return false;
    }
    _worldFile = world;
    ServerShellBase* shell = _world.Shell();
    _world.CallModule([&] { shell->OnWorldStarted(); });
    _world.DeliverClientMessages();
    BaseClass* clientObject = nullptr;
    _world.CallModule([&] { clientObject = shell->OnClientEnterWorld(LOCAL_CLIENT, nullptr, 0); });
    _world.SetClientObject(clientObject);
    return true;
}

void ServerRunner::RequestWorld(const std::string& worldName) {
    _pendingWorld = worldName;
}

bool ServerRunner::ProcessPendingWorld(std::string* error) {
    if (!_pendingWorld) {
        return true;
    }
    // A copy is needed: Start resets _pendingWorld while StartWorld still uses the name through a
    // reference.
    std::string name = *_pendingWorld;
    return StartWorld(name, error);
}

bool ServerRunner::PostClientMessage(uint8_t id, std::vector<uint8_t> bytes) {
    if (!_world.Running() && !_pendingWorld) {
        return false;
    }
    _world.PostClientMessage(LOCAL_CLIENT, id, std::move(bytes));
    return true;
}

void ServerRunner::Tick() {
    if (_world.Running()) {
        _world.Tick();
    }
}

} // namespace engine
