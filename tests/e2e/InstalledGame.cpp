/*
 * Installs the build into a fresh folder under /tmp, runs the host there through the shell and
 * reads back what it leaves behind. The constructor does the install and reports failure through
 * Installed() and Error() instead of throwing, so callers check that before playing. Every path is
 * resolved against _root. Play replaces the script file and fills _output, and Screenshot finds
 * only what a run has already written.
 */
#include "tests/e2e/InstalledGame.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/host/program/PngFile.h"

#include <gtest/gtest.h>

using media::Surface;

using engine::ReadPng;

namespace {

// Wraps a word in single quotes for the shell. A quote inside it closes the string, adds an
// escaped quote and opens it again: it's becomes 'it'\''s'.
std::string Quoted(const std::string& text) {
    std::string out = "'";
    for (char c : text) {
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return out + "'";
}

int Run(const std::string& command) {
    // std::system returns a wait status, not an exit code, so it is unpacked; -1 stands for a
    // shell that did not exit normally.
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace

InstalledGame::InstalledGame() {
    // mkdtemp writes the chosen name over the X's, so this must be a writable array. If it fails,
    // _root stays empty and the destructor touches nothing.
    char pattern[] = "/tmp/ferrolan-e2e-XXXXXX";
    if (!mkdtemp(pattern)) {
        _error = "no temporary folder";
        return;
    }
    _root = pattern;
    const std::string log = (_root / "install.log").string();
    const int status = Run("cmake --install " + Quoted(FERROLAN_BINARY_DIR) + " --prefix " +
                           Quoted(_root.string()) + " > " + Quoted(log) + " 2>&1");
    // A zero exit status is not enough: the host program must also be in place.
    _installed = status == 0 && std::filesystem::exists(_root / "Bin/LTFerrolan");
    if (!_installed) {
        _error = "cmake --install failed: " + Read("install.log").value_or("");
    }
}

InstalledGame::~InstalledGame() {
    // FERROLAN_E2E_SHOTS names a folder that keeps each play-through's screenshots in a folder of
    // the test's name (the README shows them; scripts/play names them).
    if (const char* shots = std::getenv("FERROLAN_E2E_SHOTS"); shots && *shots && !_root.empty()) {
        // There is no current test info outside a running test; the folder is then called "play".
        const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
        const std::filesystem::path folder = std::filesystem::path(shots) / (test ? test->name() : "play");
        std::error_code ignored;
        std::filesystem::create_directories(folder, ignored);
        for (const auto& entry : std::filesystem::directory_iterator(_root / "Bin", ignored)) {
            if (entry.path().extension() == ".png") {
                std::filesystem::copy_file(entry.path(), folder / entry.path().filename(),
                                           std::filesystem::copy_options::overwrite_existing, ignored);
            }
        }
    }
    if (!_root.empty() && !std::getenv("FERROLAN_KEEP_E2E")) {
        std::error_code ignored;
        std::filesystem::remove_all(_root, ignored);
    }
}

std::optional<std::string> InstalledGame::Read(const std::string& relative) const {
    std::ifstream in(_root / relative, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::ostringstream text;
    // Streaming an empty file sets only the fail bit of text, so the result is an empty string;
    // nullopt means the file could not be opened.
    text << in.rdbuf();
    return text.str();
}

void InstalledGame::Write(const std::string& relative, const std::string& contents) const {
    std::filesystem::create_directories((_root / relative).parent_path());
    std::ofstream(_root / relative, std::ios::binary) << contents;
}

int InstalledGame::Play(const std::string& script, const std::vector<std::string>& extra) {
    Write("Bin/playthrough.txt", script);
    // The host starts inside Bin because the resource paths, the script and output.txt are all
    // relative to it.
    std::string command = "cd " + Quoted((_root / "Bin").string()) +
                          " && ./LTFerrolan -rez engine.rez -rez ../Data/Data.rez -windowtitle \"Ferrolan\""
                          " --headless --script playthrough.txt";
    for (const std::string& word : extra) {
        command += " " + Quoted(word);
    }
    command += " > output.txt 2>&1";
    const int status = Run(command);
    _output = Read("Bin/output.txt").value_or("");
    // A silent run gets a substitute text, so that a failed assertion printing Output() still says
    // something.
    if (_output.empty()) {
        _output = "(no output from the host, exit status " + std::to_string(status) + "; the game folder " +
                  (std::filesystem::exists(_root / "Bin/LTFerrolan") ? "is still there)" : "was removed)");
    }
    return status;
}

std::optional<Surface> InstalledGame::Screenshot(const std::string& name) const {
    Surface picture;
    std::string error;
    if (!ReadPng((_root / "Bin" / name).string(), &picture, &error)) {
        return std::nullopt;
    }
    return picture;
}
