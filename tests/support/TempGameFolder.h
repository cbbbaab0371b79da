// A throw-away game folder for tests: <temp>/Bin/engine.rez, Bin/, scripts/, Saves/, html/images/,
// Data/Data.rez/. Removed again when the fixture goes.
//
//   TempGameFolder game;
//   game.Write("scripts/mission.log", "3\n0\n");
//   game.Write("Data/Data.rez/worlds/test.dat", "ferrolan-world 1\n");
//   ServerHarness harness(game.Options());                  // built Object.so, built assets
//   ServerHarness harness(game.Options(LinkedObjectModule())); // module sources linked in
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "engine/host/ServerHarness.h"

class TempGameFolder {
public:
    TempGameFolder();
    ~TempGameFolder();
    TempGameFolder(const TempGameFolder&) = delete;
    TempGameFolder& operator=(const TempGameFolder&) = delete;

    const std::filesystem::path& Root() const { return _root; }
    std::filesystem::path Path(const std::string& relative) const { return _root / relative; }
    // Writes a file (folders made as needed) relative to the root.
    void Write(const std::string& relative, const std::string& contents) const;
    // The file's contents, or nothing when it cannot be read.
    std::optional<std::string> Read(const std::string& relative) const;
    bool Exists(const std::string& relative) const;

    // Harness options for this folder: the built Object.so (or the linked entry points), this
    // folder's archives first, then the built game's Data.rez (models, sounds, worlds).
    engine::HarnessOptions Options() const;
    engine::HarnessOptions Options(const engine::ServerModuleExports& linked) const;

    // The game folder the build lays out, and its Object.so.
    static std::filesystem::path BuiltGameFolder();
    static std::filesystem::path BuiltObjectModule();

private:
    std::filesystem::path _root;
};
