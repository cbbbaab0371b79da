// The server module ("Object"): loaded from a shared library with dlopen, or taken from entry
// points linked into the program (unit tests). Start calls the exports in the engine's order and
// checks the versions: SetInstanceHandle, ObjectDLLSetup (version 1), GetServerShellVersion (2),
// GetServerShellFunctions, CreateServerShell, then seeds the module's random generator.
// Stop calls DestroyServerShell; the destructor unloads the library.
#pragma once

#include <memory>
#include <string>

#include "engine/sdk/Records.h"
#include "engine/sdk/ServerShellBase.h"

namespace engine {

// The module's C entry points, as found by name.
struct ServerModuleExports {
    SetInstanceHandleFn _setInstanceHandle = nullptr;
    ObjectDLLSetupFn _objectDLLSetup = nullptr;
    GetServerShellVersionFn _getServerShellVersion = nullptr;
    GetServerShellFunctionsFn _getServerShellFunctions = nullptr;
};

class ServerModule {
public:
    // Loads the library afresh (RTLD_NOW | RTLD_LOCAL); null with a message on failure.
    static std::unique_ptr<ServerModule> Load(const std::string& path, std::string* error);
    // Uses entry points linked into this program: its statics live as long as the program.
    static std::unique_ptr<ServerModule> FromExports(const ServerModuleExports& exports, std::string* error);

    ~ServerModule();
    ServerModule(const ServerModule&) = delete;
    ServerModule& operator=(const ServerModule&) = delete;

    bool Start(ServerInterface* server, uint32_t seed, std::string* error);
    void Stop();

    ServerShellBase* Shell() const { return _shell; }
    ClassDefinition** Classes() const { return _classes; }
    int32_t ClassCount() const { return _classCount; }
    bool Linked() const { return _library == nullptr; }
    const ServerModuleExports& Exports() const { return _exports; }

private:
    ServerModule() = default;

    void* _library = nullptr;
    ServerModuleExports _exports;
    CreateServerShellFn _create = nullptr;
    DeleteServerShellFn _destroy = nullptr;
    ServerShellBase* _shell = nullptr;
    ClassDefinition** _classes = nullptr;
    int32_t _classCount = 0;
};

} // namespace engine
