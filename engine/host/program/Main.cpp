// LTFerrolan: the engine host program. It runs with Bin as its working directory.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/host/program/GameHost.h"
#include "engine/host/program/HostOptions.h"

using engine::EnvironmentOptionWords;
using engine::GameHost;
using engine::HostOptions;
using engine::HostUsage;
using engine::ParseHostOptions;

// Returns 2 with the usage text for a bad command line, before any host is built; otherwise the
// host's own exit code.
int main(int argc, char** argv) {
    HostOptions options;
    std::string error;
    std::vector<std::string> arguments(argv + 1, argv + argc);
    // Environment words go after the command line's, so for a switch that holds one value, such as
    // --size, the environment wins.
    for (std::string& word : EnvironmentOptionWords(std::getenv("FERROLAN_HOST_OPTIONS"))) {
        arguments.push_back(std::move(word));
    }
    if (!ParseHostOptions(arguments, &options, &error)) {
        std::fprintf(stderr, "LTFerrolan: %s\n%s", error.c_str(), HostUsage());
        return 2;
    }
    GameHost host(std::move(options));
    return host.Run();
}
