// What the programs did, kept for tests, and the reset between tests.
#include "platform/src/Records.h"
#include "platform/src/Backend.h"

namespace platform::detail {

// Keeps one set of records for the whole process, made on first use, which the accessors hand out
// by reference. ClearRecords empties only the lists, while ResetForTests also destroys the windows
// and puts input, focus and message state back.
Records& TheRecords() {
    static Records records;
    return records;
}

} // namespace platform::detail

namespace platform {
using namespace detail;

void QueueMessageBoxAnswer(int result) {
    TheRecords().answers.push_back(result);
}
// This is the live list: later boxes appear in it and ClearRecords empties it.
const std::vector<MessageBoxRecord>& MessageBoxesShown() {
    return TheRecords().boxes;
}
void RecordShellInsteadOfRunning(bool on) {
    TheRecords().recordShell = on;
}
const std::vector<ShellRecord>& ShellRequests() {
    return TheRecords().shell;
}
const std::vector<SoundRecord>& SoundsPlayed() {
    return TheRecords().sounds;
}
const std::vector<int>& DialogsShown() {
    return TheRecords().dialogs;
}

void ClearRecords() {
    Records& r = TheRecords();
    r.boxes.clear();
    r.shell.clear();
    r.sounds.clear();
    r.dialogs.clear();
    r.answers.clear();
}

void ResetForTests() {
    State& s = S();
    while (!s.windows.empty()) {
        HWND handle = Handle(*s.windows.begin()->second);
        // The first entry is looked up afresh on each pass, as destroying a window can change the
        // map. If DestroyWindow refuses, erasing the entry by hand lets the loop end.
        if (!DestroyWindow(handle)) {
            s.windows.erase(s.windows.begin());
        }
    }
    s.classes.clear();
    {
        std::lock_guard lock(s.postedLock);
        s.posted.clear();
    }
    s.input.clear();
    s.quitPosted = false;
    s.quitCode = 0;
    s.capture = nullptr;
    s.focus = nullptr;
    s.active = nullptr;
    s.cursorCount = 0;
    std::fill(std::begin(s.keys), std::end(s.keys), 0);
    s.buttons = 0;
    s.cursor = {};
    s.lastPress = {};
    SetIdleHandler(nullptr);
    ClearRecords();
    TheRecords().recordShell = false;
    ResetSubsystems();
}

} // namespace platform
