/*
 * Turns switch words into a HostOptions record, checking each value as it is read.
 * EnvironmentOptionWords splits an environment string into the same kind of word list, so both
 * sources can go through ParseHostOptions in one call. Parsing stops at the first bad word with
 * the reason in the caller's string; settings read before that word stay in the options, so a
 * failed result should not be used.
 */
#include "engine/host/program/HostOptions.h"

#include "engine/core/TextTokens.h"

namespace engine {

namespace {

// Both bounds are allowed values. On failure the caller's number keeps its old value.
bool ParseNumber(const std::string& text, long low, long high, long* value) {
    long number = 0;
    if (!ParseIntWord(text, &number) || number < low || number > high) {
        return false;
    }
    *value = number;
    return true;
}

} // namespace

const char* HostUsage() {
    return "usage: LTFerrolan [-rez ARCHIVE]... [-windowtitle TITLE] [--headless] [--script FILE]\n"
           "                  [--frames N] [--size WxH] [--client MODULE] [--server MODULE]\n";
}

std::vector<std::string> EnvironmentOptionWords(const char* value) {
    std::vector<std::string> words;
    std::string word;
    // A null pointer, which getenv gives for an unset variable, counts as empty text and yields no
    // words.
    for (const char* p = value ? value : ""; *p; ++p) {
        if (*p == ' ' || *p == '\t' || *p == '\n') {
            if (!word.empty()) {
                words.push_back(word);
            }
            word.clear();
        } else {
            word += *p;
        }
    }
    // The last word has no blank after it to push it in the loop.
    if (!word.empty()) {
        words.push_back(word);
    }
    return words;
}

bool ParseHostOptions(const std::vector<std::string>& arguments, HostOptions* options, std::string* error) {
    auto fail = [error](const std::string& why) {
        *error = why;
        return false;
    };
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& name = arguments[i];
        // Moves the loop's own index, so the value is not read again as a switch. Whatever follows
        // is taken as it stands: "--script --headless" names a script file called "--headless".
        auto value = [&](std::string* out) {
            if (i + 1 >= arguments.size()) {
                return false;
            }
            *out = arguments[++i];
            return true;
        };
        std::string text;
        if (name == "--headless") {
            options->_headless = true;
        } else if (name == "-rez" || name == "--script" || name == "-windowtitle" || name == "--frames" ||
                   name == "--size" || name == "--client" || name == "--server") {
            if (!value(&text)) {
                return fail(name + " needs a value");
            }
            // Archives add up in the order given; for the other switches a later value replaces an
            // earlier one.
            if (name == "-rez") {
                options->_archives.push_back(text);
            } else if (name == "--script") {
                options->_scriptFile = text;
            } else if (name == "-windowtitle") {
                options->_windowTitle = text;
            } else if (name == "--client") {
                options->_clientModule = text;
            } else if (name == "--server") {
                options->_serverModule = text;
            } else if (name == "--frames") {
                long frames = 0;
                if (!ParseNumber(text, 0, 100000000, &frames)) {
                    return fail("--frames needs a whole number of frames, not \"" + text + "\"");
                }
                options->_frames = frames;
            } else {
                // "800x600" splits at index 3 into 800 and 600.
                const size_t x = text.find_first_of("xX");
                long width = 0, height = 0;
                if (x == std::string::npos || !ParseNumber(text.substr(0, x), 1, 8192, &width) ||
                    !ParseNumber(text.substr(x + 1), 1, 8192, &height)) {
                    return fail("--size needs WIDTHxHEIGHT (1 to 8192 each), not \"" + text + "\"");
                }
                options->_size = std::make_pair(int(width), int(height));
            }
        } else {
            return fail("unknown switch \"" + name + "\"");
        }
    }
    return true;
}

} // namespace engine
