/*
 * Binds the four entry points of a server module, either looked up in a library or passed in
 * directly, and runs its shell. Load and FromExports both refuse an incomplete set, so Start can
 * call the entry points without testing them. Start checks versions and the class array before it
 * creates the shell, and Stop destroys that shell. The destructor stops the module first and only
 * then closes a library it owns.
 */
#include "engine/host/ServerModule.h"

#include <dlfcn.h>

#include "engine/sdk/Constants.h"

namespace engine {

namespace {

bool Missing(const ServerModuleExports& exports, std::string* error) {
    // Tests in a fixed order and names only the first absent export, even when several are absent.
    const char* missing = !exports._setInstanceHandle         ? "SetInstanceHandle"
                          : !exports._objectDLLSetup          ? "ObjectDLLSetup"
                          : !exports._getServerShellVersion   ? "GetServerShellVersion"
                          : !exports._getServerShellFunctions ? "GetServerShellFunctions"
                                                              : nullptr;
    if (missing) {
        *error = std::string("server module lacks ") + missing;
    }
    return missing != nullptr;
}

template <class F> F Symbol(void* library, const char* name) {
    // dlsym gives null for an absent name, which Missing then reports.
    return reinterpret_cast<F>(dlsym(library, name));
}

} // namespace

std::unique_ptr<ServerModule> ServerModule::Load(const std::string& path, std::string* error) {
    void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        const char* why = dlerror();
        *error = "cannot load " + path + ": " + (why ? why : "unknown error");
        return nullptr;
    }
    ServerModuleExports exports;
    exports._setInstanceHandle = Symbol<SetInstanceHandleFn>(library, "SetInstanceHandle");
    exports._objectDLLSetup = Symbol<ObjectDLLSetupFn>(library, "ObjectDLLSetup");
    exports._getServerShellVersion = Symbol<GetServerShellVersionFn>(library, "GetServerShellVersion");
    exports._getServerShellFunctions = Symbol<GetServerShellFunctionsFn>(library, "GetServerShellFunctions");
    if (Missing(exports, error)) {
        *error += " (" + path + ")";
        // No ServerModule owns the handle yet, so it has to be closed by hand here.
        dlclose(library);
        return nullptr;
    }
    std::unique_ptr<ServerModule> module(new ServerModule());
    module->_library = library;
    module->_exports = exports;
    return module;
}

std::unique_ptr<ServerModule> ServerModule::FromExports(const ServerModuleExports& exports,
                                                        std::string* error) {
    if (Missing(exports, error)) {
        return nullptr;
    }
    // The library handle stays null, so the destructor has nothing to close.
    std::unique_ptr<ServerModule> module(new ServerModule());
    module->_exports = exports;
    return module;
}

ServerModule::~ServerModule() {
    Stop();
    if (_library) {
        dlclose(_library);
    }
}

bool ServerModule::Start(ServerInterface* server, uint32_t seed, std::string* error) {
    // Linked exports have no library handle, so this object's own address serves as a non-null
    // instance handle.
    _exports._setInstanceHandle(_library ? _library : this);
    int32_t version = 0;
    int32_t count = 0;
    ClassDefinition** classes = _exports._objectDLLSetup(&count, server, &version);
    // Both outputs start at 0, so a module that leaves the version unwritten is compared as
    // version 0.
    if (version != SERVER_OBJECT_DLL_VERSION) {
        *error = "server module object version " + std::to_string(version) + ", engine needs " +
                 std::to_string(SERVER_OBJECT_DLL_VERSION);
        return false;
    }
    int32_t shellVersion = _exports._getServerShellVersion();
    if (shellVersion != SERVER_SHELL_VERSION) {
        *error = "server shell version " + std::to_string(shellVersion) + ", engine needs " +
                 std::to_string(SERVER_SHELL_VERSION);
        return false;
    }
    // A count of 0 with a null array is accepted; a positive count needs an array.
    if (count < 0 || (count > 0 && !classes)) {
        *error = "server module gave a bad class array";
        return false;
    }
    // Stored only after the checks above, so a refused module leaves the class list as it was.
    _classes = classes;
    _classCount = count;
    _exports._getServerShellFunctions(&_create, &_destroy);
    // The destroy function is required before anything is created, so a shell can always be given
    // back to the module in Stop.
    if (!_create || !_destroy) {
        *error = "server module gave no shell functions";
        return false;
    }
    _shell = _create(server);
    if (!_shell) {
        *error = "server module made no shell";
        return false;
    }
    // Seeding needs the shell, so it comes last, once nothing else can fail.
    _shell->SeedRandom(seed);
    return true;
}

void ServerModule::Stop() {
    if (_shell && _destroy) {
        _destroy(_shell);
    }
    // Cleared so that a second Stop, such as the destructor's after an explicit one, does not
    // destroy the shell twice.
    _shell = nullptr;
}

} // namespace engine
