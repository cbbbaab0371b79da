// The game as a player has it: the build's game folder installed with `cmake --install` into a
// throw-away folder, and the real host program run in its Bin folder, headless, driven by an input
// script. Nothing reaches into the modules: a play-through sees only the screenshots and the files
// the game writes. The folder goes with the object (FERROLAN_KEEP_E2E keeps it; FERROLAN_E2E_SHOTS
// names a folder that receives its screenshots).
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/media/Surface.h"

class InstalledGame {
public:
    InstalledGame();
    ~InstalledGame();
    InstalledGame(const InstalledGame&) = delete;
    InstalledGame& operator=(const InstalledGame&) = delete;

    // False (with Error()) when the install failed.
    bool Installed() const { return _installed; }
    const std::string& Error() const { return _error; }
    const std::filesystem::path& Root() const { return _root; }
    std::filesystem::path Path(const std::string& relative) const { return _root / relative; }
    std::optional<std::string> Read(const std::string& relative) const;
    void Write(const std::string& relative, const std::string& contents) const;

    // Runs Bin/LTFerrolan --headless --script with the game's own command line and the extra
    // switches; its exit code. Standard output and error are kept (Output()).
    int Play(const std::string& script, const std::vector<std::string>& extra = {});
    const std::string& Output() const { return _output; }

    // A screenshot the script wrote into Bin.
    std::optional<media::Surface> Screenshot(const std::string& name) const;

private:
    std::filesystem::path _root;
    bool _installed = false;
    std::string _error;
    std::string _output;
};
