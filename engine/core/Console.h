// The engine console: the lines printed to it and the named variables that both sides share.
// Variable handles are index + 1 into the variable store, so 0 is never a variable.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/sdk/Types.h"

namespace engine {

class Console {
public:
    Console();

    // One line per call; a trailing line break is dropped. Echoed to stdout when echo is on.
    void Print(const char* text);
    const std::vector<std::string>& Lines() const { return _lines; }
    void ClearLines() { _lines.clear(); }
    void SetEcho(bool echo) { _echo = echo; }
    // Called for every printed line (after it is stored); the host's front ends hook it.
    void SetListener(std::function<void(const std::string&)> listener) { _listener = std::move(listener); }

    // 0 when no such variable exists.
    ConsoleVarHandle Find(const char* name) const;
    // Creates the variable when it is missing; returns its handle.
    ConsoleVarHandle Set(const char* name, float value);
    ConsoleVarHandle SetString(const char* name, const std::string& value);
    float GetFloat(ConsoleVarHandle variable) const; // 0.0 for 0 or an unknown handle
    std::string GetString(ConsoleVarHandle variable) const;

private:
    struct Variable {
        std::string _name;
        std::string _text;
        float _value = 0.0f;
    };
    ConsoleVarHandle FindOrAdd(const char* name);

    std::vector<std::string> _lines;
    std::vector<Variable> _variables;
    std::function<void(const std::string&)> _listener;
    bool _echo = false;
};

} // namespace engine
