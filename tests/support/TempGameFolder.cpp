/*
 * Makes a uniquely named game folder for one test and deletes it with the object. Write and Read
 * take paths relative to its root. Options points a harness at this folder, with the built module
 * and the built data archive added.
 */
#include "tests/support/TempGameFolder.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <system_error>

using engine::HarnessOptions;
using engine::ServerModuleExports;

namespace fs = std::filesystem;

TempGameFolder::TempGameFolder() {
    std::string pattern = (fs::temp_directory_path() / "ferrolan-game-XXXXXX").string();
    // mkdtemp replaces the X's in place, so the string must be writable and holds the real name
    // afterwards.
    if (!mkdtemp(pattern.data())) {
        std::abort();
    }
    _root = pattern;
    // The .rez archives are plain directories here, so Write can put single files into them.
    for (const char* folder : {"Bin/engine.rez", "scripts", "Saves", "html/images", "Data/Data.rez"}) {
        fs::create_directories(_root / folder);
    }
}

TempGameFolder::~TempGameFolder() {
    std::error_code error;
    // The error code form does not throw on a failed removal, as a destructor must not.
    fs::remove_all(_root, error);
}

void TempGameFolder::Write(const std::string& relative, const std::string& contents) const {
    fs::path path = _root / relative;
    fs::create_directories(path.parent_path());
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << contents;
}

std::optional<std::string> TempGameFolder::Read(const std::string& relative) const {
    std::ifstream file(_root / relative, std::ios::binary);
    // A missing file gives nullopt, an empty one an empty string.
    if (!file) {
        return std::nullopt;
    }
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

bool TempGameFolder::Exists(const std::string& relative) const {
    return fs::exists(_root / relative);
}

fs::path TempGameFolder::BuiltGameFolder() {
    return FERROLAN_BUILT_GAME_DIR;
}
fs::path TempGameFolder::BuiltObjectModule() {
    return BuiltGameFolder() / "Bin" / "Object.so";
}

HarnessOptions TempGameFolder::Options() const {
    HarnessOptions options;
    options._gameFolder = _root;
    options._modulePath = BuiltObjectModule().string();
    options._archives = {_root / "Bin" / "engine.rez", _root / "Data" / "Data.rez",
                         BuiltGameFolder() / "Data" / "Data.rez"};
    return options;
}

HarnessOptions TempGameFolder::Options(const ServerModuleExports& linked) const {
    HarnessOptions options = Options();
    options._linked = linked;
    return options;
}
