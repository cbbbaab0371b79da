// The console as the client uses it: RunConsoleString runs a command or sets a variable
// ("name value"), and the variables the client knows are kept between runs in a small config
// file beside the host. The variables themselves live in the engine's Console, which the server
// reads too.
//
// Defaults: screenwidth 640, screenheight 480, bitdepth 32, music_enabled 1, sound_enabled 1.
// NumConsoleLines, ConsoleEnable, OptimizeSurfaces, FixTJunc, HardwareCursor and CursorCenter are
// stored only (no console is drawn, the engine draws no cursor and never warps the pointer);
// FarZ is the far plane of the 3-D view; RenderThreads the number of threads that draw it (0 or
// unset: one per core).
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>

namespace engine {

class Console;

constexpr const char* CONSOLE_CONFIG_FILE = "ferrolan.cfg";

class ClientConsole {
public:
    explicit ClientConsole(Console* console);

    // Commands: a name and what it does with the rest of the line.
    using Command = std::function<void(const std::string& arguments)>;
    void AddCommand(const std::string& name, Command command);

    // "name value" sets a variable (numbers as numbers, anything else as text); "name" alone
    // prints its value; a command name runs the command. Names of commands are compared without
    // case, variable names exactly.
    void Run(const std::string& line);

    // Reads "name value" lines; unknown lines are skipped, so a damaged file loses only them.
    // False when the file cannot be read (then the defaults stay).
    bool Load(const std::filesystem::path& file);
    // Writes every variable the client knows (the defaults, the file's and those set since),
    // through a temporary file so that a failed write keeps the old one.
    bool Save(const std::filesystem::path& file) const;

    Console& Variables() { return *_console; }
    float Float(const std::string& name) const;
    void SetFloat(const std::string& name, float value);

private:
    static std::string Lower(std::string text);
    void SetFromText(const std::string& name, const std::string& value);

    Console* _console;
    std::map<std::string, Command> _commands; // by lower-case name
    std::set<std::string> _kept;              // variable names written by Save
};

} // namespace engine
