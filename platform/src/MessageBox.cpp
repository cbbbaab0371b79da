// Message boxes: shown by the backend; without a display answered from the test's queue, the
// FERROLAN_MSGBOX_ANSWERS setting, or the terminal, in that order; else the default button.
#include "platform/src/Backend.h"
#include "platform/src/Records.h"
#include "platform/src/State.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>
#include <unistd.h>

using namespace platform::detail;

namespace {

// Asks the user, or a prepared source, for a message box's answer. MessageBoxA disables the owner,
// lets Answer find a result, enables the owner again and records the box. Answer tries queued
// replies and then the setting before it asks the backend, so a prepared reply wins even where a
// box could be shown. Each reply is used up by one box.
int ParseAnswer(std::string word) {
    word = Lower(word);
    struct Name {
        const char* text;
        int id;
    };
    static const Name names[] = {{"ok", IDOK}, {"cancel", IDCANCEL}, {"yes", IDYES}, {"no", IDNO}};
    for (const Name& n : names) {
        if (word == n.text) {
            return n.id;
        }
    }
    char* end = nullptr;
    long value = std::strtol(word.c_str(), &end, 10);
    // The whole word must be a number: "6" gives 6, "6x" gives 0. Zero means no answer, and
    // SettingAnswers skips it.
    return end && *end == '\0' && !word.empty() ? int(value) : 0;
}

// The setting is read once; its answers are used after the test's own.
std::deque<int>& SettingAnswers() {
    static std::deque<int> answers = [] {
        std::deque<int> out;
        if (const char* setting = std::getenv("FERROLAN_MSGBOX_ANSWERS")) {
            std::string list = setting;
            size_t start = 0;
            // Equality is allowed so that a trailing comma ends cleanly: for "yes," the start
            // becomes 4, the length, and the last word is empty and skipped.
            while (start <= list.size()) {
                size_t comma = list.find(',', start);
                std::string word =
                    list.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
                if (int id = ParseAnswer(word)) {
                    out.push_back(id);
                }
                if (comma == std::string::npos) {
                    break;
                }
                start = comma + 1;
            }
        }
        return out;
    }();
    return answers;
}

int DefaultButton(UINT type) {
    // Only a yes/no box looks at the default-button bits; other types give IDOK.
    if ((type & MB_TYPEMASK) == MB_YESNO) {
        return (type & MB_DEFMASK) == MB_DEFBUTTON2 ? IDNO : IDYES;
    }
    return IDOK;
}

int AskTerminal(const char* text, const char* caption, UINT type) {
    bool yesNo = (type & MB_TYPEMASK) == MB_YESNO;
    std::fprintf(stderr, "\n[%s]\n%s\n", caption ? caption : "", text ? text : "");
    for (;;) {
        std::fprintf(stderr, yesNo ? "Yes or No? " : "Press Enter. ");
        std::string line;
        if (!std::getline(std::cin, line)) {
            // End of input must leave the loop, or it would ask forever.
            return DefaultButton(type);
        }
        if (!yesNo) {
            return IDOK;
        }
        if (line.empty()) {
            return DefaultButton(type);
        }
        // Only the first letter counts, and anything but y or n asks again. The cast keeps
        // std::tolower defined for bytes above 127.
        char c = char(std::tolower((unsigned char)line[0]));
        if (c == 'y') {
            return IDYES;
        }
        if (c == 'n') {
            return IDNO;
        }
    }
}

int Answer(Window* owner, const char* text, const char* caption, UINT type) {
    Records& r = TheRecords();
    if (!r.answers.empty()) {
        int id = r.answers.front();
        r.answers.pop_front();
        return id;
    }
    if (!SettingAnswers().empty()) {
        int id = SettingAnswers().front();
        SettingAnswers().pop_front();
        return id;
    }
    int shown = TheBackend().MessageBox(owner, text, caption, type);
    // A negative value means the backend showed nothing; the headless one returns -1.
    if (shown >= 0) {
        return shown;
    }
    // Both ends must be a terminal, so a run with redirected input or error output logs a line
    // instead of waiting.
    if (isatty(STDIN_FILENO) && isatty(STDERR_FILENO)) {
        return AskTerminal(text, caption, type);
    }
    std::fprintf(stderr, "[%s] %s -> %s\n", caption ? caption : "", text ? text : "",
                 DefaultButton(type) == IDNO ? "No" : (DefaultButton(type) == IDYES ? "Yes" : "OK"));
    return DefaultButton(type);
}

} // namespace

extern "C" int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
    Window* o = Find(owner);
    // An owner that was already disabled must stay so afterwards.
    bool wasEnabled = o && o->enabled;
    if (wasEnabled) {
        EnableWindow(owner, FALSE);
    }
    int result = Answer(o, text, caption ? caption : "Error", type);
    // Looked up again because the owner may be gone by the time the answer comes; o could then
    // dangle.
    if (wasEnabled && Find(owner)) {
        EnableWindow(owner, TRUE);
    }
    TheRecords().boxes.push_back({owner, text ? text : "", caption ? caption : "Error", type, result});
    return result;
}
