/*
 * Turns key events into the set of commands that are on. A multimap from key code to command is
 * filled with defaults at construction and replaced as a whole when Parse succeeds; Load reads a
 * file and passes its text to Parse. KeyDown and KeyUp only note keys, and Update, run once a
 * frame, looks up their commands, stores the new set and returns what was added. IsOn reads that
 * stored set, so it holds still between updates.
 */
#include "engine/core/client/CommandBindings.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "engine/core/TextTokens.h"
#include "engine/media/RegularFile.h"

namespace engine {

using media::ReadRegularFile;

namespace {

// Names must be in lower case here, since KeyCode lowers its input before comparing. Several names
// may share one code, as "esc" and "escape" do.
struct NamedKey {
    const char* _name;
    uint32_t _code;
};

// Windows virtual-key codes of the named keys; letters and digits are their upper-case ASCII.
const NamedKey NAMED_KEYS[] = {
    {"backspace", 0x08}, {"tab", 0x09},    {"enter", 0x0D},  {"return", 0x0D},   {"shift", 0x10},
    {"control", 0x11},   {"ctrl", 0x11},   {"alt", 0x12},    {"escape", 0x1B},   {"esc", 0x1B},
    {"space", 0x20},     {"pageup", 0x21}, {"pgup", 0x21},   {"pagedown", 0x22}, {"pgdn", 0x22},
    {"end", 0x23},       {"home", 0x24},   {"left", 0x25},   {"up", 0x26},       {"right", 0x27},
    {"down", 0x28},      {"insert", 0x2D}, {"delete", 0x2E}, {"del", 0x2E},      {"kp+", 0x6B},
    {"kp-", 0x6D},       {"+", 0xBB},      {"=", 0xBB},      {"plus", 0xBB},     {"-", 0xBD},
    {"minus", 0xBD},     {",", 0xBC},      {".", 0xBE},      {"/", 0xBF},        {";", 0xBA},
};

// These names go through KeyCode without a check, so an unknown name would be bound under code 0.
const std::pair<const char*, int32_t> DEFAULT_BINDINGS[] = {
    {"W", 1},       {"Up", 1},   {"S", 2},    {"Down", 2},   {"D", 3},    {"Right", 3},
    {"A", 4},       {"Left", 4}, {"E", 5},    {"PageUp", 5}, {"Q", 6},    {"PageDown", 6},
    {"Delete", 9},  {"+", 10},   {"kp+", 10}, {"-", 11},     {"kp-", 11}, {"Space", 12},
    {"Escape", 50}, {"Tab", 51}, {"F6", 53},  {"F8", 54},    {"F9", 55},  {"F5", 56},
};

} // namespace

CommandBindings::CommandBindings() {
    for (const auto& [name, command] : DEFAULT_BINDINGS) {
        Bind(KeyCode(name), command);
    }
}

uint32_t CommandBindings::KeyCode(const std::string& name) {
    std::string lower = name;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    // "w" gives 0x57. Other single characters, such as "+", go on to the table.
    if (lower.size() == 1 && std::isalnum(static_cast<unsigned char>(lower[0]))) {
        return uint32_t(std::toupper(static_cast<unsigned char>(lower[0])));
    }
    // The digit test keeps stoi from throwing, and the length limit keeps its number small.
    if (lower.size() >= 2 && lower.size() <= 3 && lower[0] == 'f' &&
        std::isdigit(static_cast<unsigned char>(lower[1]))) {
        const int number = std::stoi(lower.substr(1));
        // stoi stops at the first non-digit and would read "f5x" as 5, so every character is
        // tested. "f5" gives 0x70 + 4 = 0x74; "f25" falls through and ends as 0.
        if (number >= 1 && number <= 24 && std::all_of(lower.begin() + 1, lower.end(), ::isdigit)) {
            return uint32_t(0x70 + number - 1);
        }
    }
    for (const NamedKey& key : NAMED_KEYS) {
        if (lower == key._name) {
            return key._code;
        }
    }
    return 0;
}

bool CommandBindings::Parse(const std::string& text, std::string* error) {
    std::vector<TextLine> lines;
    std::string why;
    if (!SplitTextLines(text, &lines, &why)) {
        if (error) {
            *error = why;
        }
        return false;
    }
    // Collected apart from _bindings, so an error on a late line leaves the old bindings whole.
    std::multimap<uint32_t, int32_t> bindings;
    for (const TextLine& line : lines) {
        // Needs at least one word in each line that SplitTextLines returns.
        const uint32_t code = KeyCode(line._words[0]);
        long command = 0;
        // The word count is tested before the second word is read. Commands 1 to 999 pass; 0 and
        // 1000 are refused.
        if (code == 0 || line._words.size() != 2 || !ParseIntWord(line._words[1], &command) || command <= 0 ||
            command >= 1000) {
            if (error) {
                *error = "line " + std::to_string(line._number) + ": expected \"<key> <command>\"";
            }
            return false;
        }
        bindings.emplace(code, int32_t(command));
    }
    if (bindings.empty()) {
        if (error) {
            *error = "no key is bound in it";
        }
        return false;
    }
    _bindings = std::move(bindings);
    return true;
}

bool CommandBindings::Load(const std::string& path, std::string* error) {
    // Unlike in Parse, error must not be null here.
    error->clear();
    std::string text;
    if (!ReadRegularFile(path, &text)) {
        std::error_code ignored;
        if (std::filesystem::exists(path, ignored)) {
            *error = "it is not a file that can be read";
        }
        return false;
    }
    return Parse(text, error);
}

std::vector<int32_t> CommandBindings::CommandsOf(uint32_t key) const {
    std::vector<int32_t> commands;
    auto [first, last] = _bindings.equal_range(key);
    for (auto it = first; it != last; ++it) {
        commands.push_back(it->second);
    }
    return commands;
}

uint32_t CommandBindings::KeyFor(int32_t command) const {
    // The map is ordered by key, so the first match is the lowest code: with the defaults, command
    // 1 gives Up (0x26), not W (0x57).
    for (const auto& [key, bound] : _bindings) {
        if (bound == command) {
            return key;
        }
    }
    return 0;
}

void CommandBindings::KeyDown(uint32_t key) {
    _held.insert(key);
    _tapped.insert(key);
}

void CommandBindings::KeyUp(uint32_t key) {
    // _tapped keeps the key, so a quick tap still reaches the next Update.
    _held.erase(key);
}

void CommandBindings::ReleaseAll() {
    // _on stays as it is until the next Update, which then finds no keys and switches everything
    // off.
    _held.clear();
    _tapped.clear();
}

std::vector<int32_t> CommandBindings::Update() {
    std::set<int32_t> on;
    for (const std::set<uint32_t>* keys : {&_held, &_tapped}) {
        for (uint32_t key : *keys) {
            for (int32_t command : CommandsOf(key)) {
                on.insert(command);
            }
        }
    }
    _tapped.clear();
    std::vector<int32_t> switchedOn;
    // Both sets are sorted, as set_difference requires. With {1} on before and {1, 5} now, it
    // yields {5}. The old set must still be in _on at this point.
    std::set_difference(on.begin(), on.end(), _on.begin(), _on.end(), std::back_inserter(switchedOn));
    _on = std::move(on);
    return switchedOn;
}

} // namespace engine
