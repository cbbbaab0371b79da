// The host program's command line:
//   LTFerrolan -rez engine.rez -rez ../Data/Data.rez -windowtitle "Ferrolan"
// -rez names a resource archive (searched in the order given), -windowtitle the window's title.
// Our own switches: --headless (no window on screen, no audio, a virtual clock), --script FILE
// (drive mouse and keys from a text script), --frames N (stop after N frames), --size WxH (the
// display mode for this run), --client FILE and --server FILE (the client and server modules,
// ./Viewdeck.so and ./Object.so by default).
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace engine {

struct HostOptions {
    std::vector<std::string> _archives;
    std::string _windowTitle = "LTFerrolan";
    bool _headless = false;
    std::string _scriptFile;
    std::optional<long> _frames;
    std::optional<std::pair<int, int>> _size;
    std::string _clientModule = "./Viewdeck.so";
    std::string _serverModule = "./Object.so";
};

// False with the reason for a switch it does not know or a missing or malformed value.
bool ParseHostOptions(const std::vector<std::string>& arguments, HostOptions* options, std::string* error);

// The words of FERROLAN_HOST_OPTIONS (switches separated by blanks, no quoting), which the host
// adds after its command line's: how a test or a person gives --script, --size or --frames to a
// host that another program (the Starter) starts with its fixed command line.
std::vector<std::string> EnvironmentOptionWords(const char* value);

// The usage text printed with a command-line error.
const char* HostUsage();

} // namespace engine
