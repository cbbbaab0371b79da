/*
 * Keeps a log of printed lines and a store of named variables, each held both as text and as a
 * number. Set and SetString go through FindOrAdd and fill both forms, so either getter answers
 * whichever setter was used. Variables are appended and not removed here, which is what lets a
 * handle stay tied to its variable.
 */
#include "engine/core/Console.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace engine {

Console::Console() {
    Set("sound_enabled", 1.0f);
}

void Console::Print(const char* text) {
    std::string line = text ? text : "";
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) {
        line.pop_back();
    }
    _lines.push_back(line);
    if (_echo) {
        std::printf("%s\n", line.c_str());
    }
    if (_listener) {
        _listener(_lines.back());
    }
}

ConsoleVarHandle Console::Find(const char* name) const {
    if (!name) {
        return 0;
    }
    for (size_t i = 0; i < _variables.size(); ++i) {
        if (_variables[i]._name == name) {
            return static_cast<ConsoleVarHandle>(i + 1);
        }
    }
    return 0;
}

ConsoleVarHandle Console::FindOrAdd(const char* name) {
    if (ConsoleVarHandle found = Find(name)) {
        return found;
    }
    // The new variable lands last, so the size after the push is its index + 1, the same handle
    // Find will give.
    _variables.push_back({name, "", 0.0f});
    return static_cast<ConsoleVarHandle>(_variables.size());
}

ConsoleVarHandle Console::Set(const char* name, float value) {
    if (!name || !*name) {
        return 0;
    }
    ConsoleVarHandle handle = FindOrAdd(name);
    // Taken after FindOrAdd, whose push_back may move the whole store.
    Variable& variable = _variables[handle - 1];
    variable._value = value;
    char text[32];
    // "%g" keeps six significant digits: 0.1234567 is stored as the text "0.123457", while _value
    // keeps the full float.
    std::snprintf(text, sizeof text, "%g", value);
    variable._text = text;
    return handle;
}

ConsoleVarHandle Console::SetString(const char* name, const std::string& value) {
    if (!name || !*name) {
        return 0;
    }
    ConsoleVarHandle handle = FindOrAdd(name);
    Variable& variable = _variables[handle - 1];
    variable._text = value;
    // strtof reads a leading number and ignores the rest: "12abc" gives 12, and text such as "on"
    // gives 0.
    variable._value = std::strtof(value.c_str(), nullptr);
    return handle;
}

float Console::GetFloat(ConsoleVarHandle variable) const {
    if (variable == 0 || variable > _variables.size()) {
        return 0.0f;
    }
    return _variables[variable - 1]._value;
}

std::string Console::GetString(ConsoleVarHandle variable) const {
    if (variable == 0 || variable > _variables.size()) {
        return "";
    }
    return _variables[variable - 1]._text;
}

} // namespace engine
