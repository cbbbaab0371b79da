/*
 * Loads a client library, checks its exports and version, and has it create the shell that the
 * rest of the host uses. Load goes through these steps in a fixed order and gives up at the first
 * that fails, with a message in error. The destructor undoes whatever part was reached.
 */
#include "engine/host/ClientModule.h"

#include <dlfcn.h>

#include "engine/sdk/Constants.h"

namespace engine {

namespace {
using SetInstanceHandleFn = void (*)(void* instance);
}

std::unique_ptr<ClientModule> ClientModule::Load(const std::string& path, ClientInterface* client,
                                                 std::string* error) {
    // Owned from the start, so every early return below closes the library through the destructor.
    std::unique_ptr<ClientModule> module(new ClientModule());
    module->_library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!module->_library) {
        // Reading dlerror clears it, so the text is fetched once and kept.
        const char* why = dlerror();
        *error = "cannot load the client module \"" + path + "\": " + (why ? why : "unknown error");
        return nullptr;
    }
    auto functions =
        reinterpret_cast<GetClientShellFunctionsFn>(dlsym(module->_library, "GetClientShellFunctions"));
    auto version =
        reinterpret_cast<GetClientShellVersionFn>(dlsym(module->_library, "GetClientShellVersion"));
    auto instance = reinterpret_cast<SetInstanceHandleFn>(dlsym(module->_library, "SetInstanceHandle"));
    if (!functions || !version) {
        *error = "\"" + path +
                 "\" is not a client module (GetClientShellFunctions or GetClientShellVersion missing)";
        return nullptr;
    }
    if (const int32_t answered = version(); answered != CLIENT_SHELL_VERSION) {
        *error = "\"" + path + "\" is client module version " + std::to_string(answered) +
                 ", this engine needs " + std::to_string(CLIENT_SHELL_VERSION);
        return nullptr;
    }
    // This export is optional, unlike the two tested above.
    if (instance) {
        instance(module->_library);
    }
    CreateClientShellFn create = nullptr;
    functions(&create, &module->_destroy);
    module->_shell = create ? create(client) : nullptr;
    if (!module->_shell) {
        *error = "the client module \"" + path + "\" made no client shell";
        return nullptr;
    }
    return module;
}

ClientModule::~ClientModule() {
    // The shell goes first, because its code lives in the library closed next.
    if (_shell && _destroy) {
        _destroy(_shell);
    }
    if (_library) {
        dlclose(_library);
    }
}

} // namespace engine
