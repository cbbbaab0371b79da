// Keys bound to command numbers, and the commands' state from the keys held. Keys are Windows
// virtual-key codes, as the window's key messages carry them. The bindings file has one binding
// per line, "<key name> <command>", with "#" starting a comment; a file replaces the defaults.
//
// Default bindings (held commands are polled, the others switch on once per press):
//   1 W, Up   2 S, Down   3 D, Right   4 A, Left   5 E, PageUp   6 Q, PageDown
//   9 Delete   10 "+" (the "=" key), keypad +   11 "-", keypad -   12 Space
//   50 Escape   51 Tab   53 F6   54 F8   55 F9   56 F5
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace engine {

class CommandBindings {
public:
    CommandBindings(); // the defaults

    // Replaces the bindings with the file's; false with "line N: ..." for a line it cannot
    // read, or when it binds no key at all (the bindings are then unchanged: a file that would
    // leave even Escape unbound is a mistake, not a wish).
    bool Parse(const std::string& text, std::string* error);
    // Parse with the file at path. A missing file is not a fault: false with *error empty. A file
    // that cannot be read or parsed: false with the reason. The bindings change only on true.
    bool Load(const std::string& path, std::string* error);
    void Bind(uint32_t key, int32_t command) { _bindings.emplace(key, command); }
    void Clear() { _bindings.clear(); }
    // The commands the key is bound to.
    std::vector<int32_t> CommandsOf(uint32_t key) const;
    // The lowest key code bound to the command, 0 when none.
    uint32_t KeyFor(int32_t command) const;

    // Key events from the window (or a script).
    void KeyDown(uint32_t key);
    void KeyUp(uint32_t key);
    void ReleaseAll();

    // Once per frame: recomputes which commands are on and returns the ones that switched on, in
    // ascending order. A key pressed and released between two updates counts as held for one.
    std::vector<int32_t> Update();
    bool IsOn(int32_t command) const { return _on.count(command) != 0; }

    // A key's code from its name ("W", "Up", "F5", "Space", "+", ...), 0 when unknown; names
    // are compared without case.
    static uint32_t KeyCode(const std::string& name);

private:
    std::multimap<uint32_t, int32_t> _bindings;
    std::set<uint32_t> _held;
    std::set<uint32_t> _tapped; // pressed since the last update
    std::set<int32_t> _on;
};

} // namespace engine
