/*
 * Turns lines of text, typed or read from a config file, into command calls or changes to
 * variables in the shared Console. Run looks for a command first and treats the line as a variable
 * otherwise; Load takes variables only. Both end in SetFromText, which checks display and switch
 * values before storing them. Names that are set also go into _kept, the list Save writes out. The
 * constructor fills in the defaults, so Load has to come after it to override them.
 */
#include "engine/core/client/ClientConsole.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "engine/core/Console.h"
#include "engine/media/RegularFile.h"

namespace engine {

using media::ReadRegularFile;

namespace {

const std::pair<const char*, float> DEFAULTS[] = {
    {"screenwidth", 640.0f}, {"screenheight", 480.0f}, {"bitdepth", 32.0f},
    {"music_enabled", 1.0f}, {"sound_enabled", 1.0f},
};

// A variable name: letters, digits and "_", not starting with a digit.
bool IsName(const std::string& name) {
    return !name.empty() && !std::isdigit(static_cast<unsigned char>(name[0])) &&
           std::all_of(name.begin(), name.end(), [](unsigned char c) { return std::isalnum(c) || c == '_'; });
}

// The display mode's variables hold a mode the engine can open: sides of 1 to 8192 pixels and a
// common colour depth; the music and sound switches hold a number (0 is off). Anything else (from
// the file or typed) is replaced by the default, so a damaged file never silences the game.
bool UsableModeValue(const std::string& name, float value) {
    if (name == "music_enabled" || name == "sound_enabled") {
        return value >= 0.0f;
    }
    if (name == "screenwidth" || name == "screenheight") {
        // The range tests come first because converting a float outside int's range is undefined.
        // The last test refuses fractions, so 640.5 fails; NaN already fails the first comparison.
        return value >= 1.0f && value <= 8192.0f && value == float(int(value));
    }
    if (name == "bitdepth") {
        return value == 8.0f || value == 16.0f || value == 24.0f || value == 32.0f;
    }
    return true;
}

// SetFromText asks only for names that UsableModeValue checks, and those are all in the table, so
// it does not reach the final 0.
float DefaultOf(const std::string& name) {
    for (const auto& [known, value] : DEFAULTS) {
        if (name == known) {
            return value;
        }
    }
    return 0.0f;
}

std::string Trim(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t\r\n");
    // Text of nothing but blanks has to leave here, since substr throws when its start is npos.
    if (first == std::string::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

} // namespace

// The Console is borrowed and must outlive this object. Going through SetFloat also puts the
// defaults in _kept, so Save writes them even when nobody changed them.
ClientConsole::ClientConsole(Console* console) : _console(console) {
    for (const auto& [name, value] : DEFAULTS) {
        SetFloat(name, value);
    }
}

std::string ClientConsole::Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

void ClientConsole::AddCommand(const std::string& name, Command command) {
    _commands[Lower(name)] = std::move(command);
}

float ClientConsole::Float(const std::string& name) const {
    return _console->GetFloat(_console->Find(name.c_str()));
}

// For values set by code: stored as given, while the display mode checks sit in SetFromText.
void ClientConsole::SetFloat(const std::string& name, float value) {
    _console->Set(name.c_str(), value);
    _kept.insert(name);
}

void ClientConsole::SetFromText(const std::string& name, const std::string& value) {
    errno = 0;
    char* end = nullptr;
    const float number = std::strtof(value.c_str(), &end);
    // A number must use up the whole text: "12abc" counts as text, and so does "1e99", where
    // strtof reports overflow through errno. That is why errno is cleared first.
    const bool numeric = end && *end == '\0' && end != value.c_str() && errno == 0;
    const std::string lower = Lower(name);
    // Text that is no number is tested as -1, which the checked names refuse and other names
    // ignore: "screenwidth wide" becomes 640, while an ordinary variable goes on to be stored as
    // text.
    if (!UsableModeValue(lower, numeric ? number : -1.0f)) {
        const float fallback = DefaultOf(lower);
        char shown[32];
        std::snprintf(shown, sizeof shown, "%g", fallback);
        _console->Print((lower + " \"" + value + "\" is not a usable value; using " + shown).c_str());
        _console->Set(name.c_str(), fallback);
    } else if (numeric) {
        _console->Set(name.c_str(), number);
    } else {
        _console->SetString(name.c_str(), value);
    }
    _kept.insert(name);
}

void ClientConsole::Run(const std::string& line) {
    const std::string text = Trim(line);
    if (text.empty()) {
        return;
    }
    const size_t blank = text.find_first_of(" \t");
    const std::string name = text.substr(0, blank);
    const std::string rest = blank == std::string::npos ? std::string() : Trim(text.substr(blank));
    // A command wins over a variable of the same name, whatever the case typed.
    if (auto command = _commands.find(Lower(name)); command != _commands.end()) {
        command->second(rest);
        return;
    }
    if (!IsName(name)) {
        _console->Print(("Unknown console command \"" + name + "\"").c_str());
        return;
    }
    if (rest.empty()) {
        const ConsoleVarHandle variable = _console->Find(name.c_str());
        _console->Print(variable ? (name + " = " + _console->GetString(variable)).c_str()
                                 : ("Unknown console variable \"" + name + "\"").c_str());
        return;
    }
    SetFromText(name, rest);
}

// Values are set on top of those already there, so of two lines for one name the later wins.
bool ClientConsole::Load(const std::filesystem::path& file) {
    std::string text;
    if (!ReadRegularFile(file.string(), &text)) {
        return false;
    }
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        line = Trim(line);
        const size_t blank = line.find_first_of(" \t");
        // A line without a blank has no value, so it is dropped along with empty lines and #
        // comments.
        if (line.empty() || line[0] == '#' || blank == std::string::npos) {
            continue;
        }
        const std::string name = line.substr(0, blank);
        const std::string value = Trim(line.substr(blank));
        // A command's name is skipped, so the config file can neither run a command nor store a
        // variable that Run could not reach.
        if (IsName(name) && !value.empty() && _commands.count(Lower(name)) == 0) {
            SetFromText(name, value);
        }
    }
    return true;
}

bool ClientConsole::Save(const std::filesystem::path& file) const {
    std::ostringstream text;
    text << "# Console variables kept between runs: one \"name value\" per line.\n";
    for (const std::string& name : _kept) {
        const ConsoleVarHandle variable = _console->Find(name.c_str());
        std::string value = _console->GetString(variable);
        // Load reads one variable per line, so a line break inside a value would split it in two.
        value.erase(std::remove(value.begin(), value.end(), '\n'), value.end());
        if (variable && !value.empty()) {
            text << name << ' ' << value << '\n';
        }
    }
    std::filesystem::path temporary = file;
    temporary += ".tmp";
    bool written = false;
    {
        // The inner block closes the file before the rename, which some platforms refuse for an
        // open file. A failed open shows in the result of flush as well.
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << text.str();
        written = bool(out.flush());
    }
    std::error_code error;
    if (written) {
        // The old file is replaced only here, once the new text has been written out.
        std::filesystem::rename(temporary, file, error);
    }
    if (!written || error) {
        // Nothing half-written is left beside the kept file (a folder in its place is not ours).
        if (!std::filesystem::is_directory(temporary, error)) {
            std::filesystem::remove(temporary, error);
        }
        return false;
    }
    return true;
}

} // namespace engine
