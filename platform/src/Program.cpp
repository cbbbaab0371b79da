// Program entry and the Windows command-line rules.
#include "platform/src/State.h"

namespace platform {

// Turns a command line into arguments with one left-to-right scan, and in the other direction
// joins argv into the single string that a WinMain-style entry takes. The scan carries three
// pieces of state: the text gathered so far, whether a quoted stretch is open, and whether an
// argument has begun. The two functions share no state and do not call each other.
std::vector<std::string> SplitCommandLine(const std::string& line) {
    std::vector<std::string> args;
    std::string current;
    bool inQuotes = false;
    // Kept apart from current being empty, so that "" still yields an empty argument.
    bool have = false;
    for (size_t i = 0; i < line.size();) {
        char c = line[i];
        if (c == '\\') {
            size_t slashes = 0;
            while (i < line.size() && line[i] == '\\') {
                ++slashes;
                ++i;
            }
            if (i < line.size() && line[i] == '"') {
                // 2n backslashes and a quote: n backslashes, then the quote works; 2n+1: a literal quote.
                current.append(slashes / 2, '\\');
                // Three backslashes and a quote give one backslash and a literal quote; after two,
                // i stays on the quote and the next pass toggles quoting.
                if (slashes % 2) {
                    current += '"';
                    ++i;
                }
            } else {
                current.append(slashes, '\\');
            }
            have = true;
            continue;
        }
        if (c == '"') {
            if (inQuotes && i + 1 < line.size() && line[i + 1] == '"') {
                current += '"'; // a doubled quote inside quotes is one quote
                i += 2;
                continue;
            }
            inQuotes = !inQuotes;
            have = true;
            ++i;
            continue;
        }
        if ((c == ' ' || c == '\t') && !inQuotes) {
            if (have) {
                args.push_back(current);
                current.clear();
                have = false;
            }
            ++i;
            continue;
        }
        current += c;
        have = true;
        ++i;
    }
    if (have) {
        args.push_back(current);
    }
    return args;
}

int RunWinMain(WinMainFunction entry, HINSTANCE resources, int argc, char** argv) {
    std::string line;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        bool quote = a.empty() || a.find_first_of(" \t") != std::string::npos;
        line += (i > 1 ? " " : "") + (quote ? "\"" + a + "\"" : a);
    }
    // The entry gets a pointer into the local line, valid only until it returns.
    return entry(resources, nullptr, line.data(), SW_SHOWNORMAL);
}

} // namespace platform
