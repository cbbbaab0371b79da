// The client module (Viewdeck.so), loaded once per process. Load checks its exports and version
// (GetClientShellVersion must answer CLIENT_SHELL_VERSION), hands it the instance handle, and
// creates the shell with the ClientInterface. Unloading destroys the shell and closes the
// library, which runs the module's static destructors: the ClientInterface must outlive this.
#pragma once

#include <memory>
#include <string>

#include "engine/sdk/ClientShellBase.h"

class ClientInterface;

namespace engine {

class ClientModule {
public:
    static std::unique_ptr<ClientModule> Load(const std::string& path, ClientInterface* client,
                                              std::string* error);
    ~ClientModule();
    ClientModule(const ClientModule&) = delete;
    ClientModule& operator=(const ClientModule&) = delete;

    ClientShellBase* Shell() const { return _shell; }

private:
    ClientModule() = default;

    void* _library = nullptr;
    DestroyClientShellFn _destroy = nullptr;
    ClientShellBase* _shell = nullptr;
};

} // namespace engine
