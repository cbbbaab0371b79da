// The message queue, dispatching, key translation and accelerators.
#include "platform/src/Backend.h"
#include "platform/src/State.h"

#include <cstring>
#include <thread>

using namespace platform::detail;

namespace {

// Gathers messages from several sources and hands them to window procedures. Take searches in a
// fixed order: posted messages, the quit request, input, and last paint messages made up on the
// spot. PeekMessageA tries once, while GetMessageA loops over the backend and the idle handler
// until something arrives. The posted queue has a lock because PostMessageA also serves other
// threads; the input queue has none, so PushInput belongs on the thread that reads messages. Key
// translation and accelerators depend on the key state kept by RawKey.
std::function<bool()>& IdleHandler() {
    static std::function<bool()> handler;
    return handler;
}

bool Matches(const MSG& m, HWND filter, UINT lo, UINT hi) {
    if (filter && m.hwnd != filter) {
        // A window filter also lets through messages of its direct children, but not of deeper
        // descendants.
        Window* w = Find(m.hwnd);
        if (!w || w->parent != filter) {
            return false;
        }
    }
    // A range of 0 to 0 accepts every message.
    return (lo == 0 && hi == 0) || (m.message >= lo && m.message <= hi);
}

bool TakeFrom(std::deque<MSG>& queue, MSG* out, HWND filter, UINT lo, UINT hi, bool remove) {
    // Takes the oldest match and leaves skipped messages in their order. Returning right after the
    // erase matters, since the iterator is no longer valid.
    for (auto it = queue.begin(); it != queue.end(); ++it) {
        if (Matches(*it, filter, lo, hi)) {
            *out = *it;
            if (remove) {
                queue.erase(it);
            }
            return true;
        }
    }
    return false;
}

bool Take(MSG* out, HWND filter, UINT lo, UINT hi, bool remove) {
    State& s = S();
    {
        std::lock_guard lock(s.postedLock);
        if (TakeFrom(s.posted, out, filter, lo, hi, remove)) {
            return true;
        }
    }
    // Checked after the posted queue, so matching posted messages are still delivered before the
    // program quits. The window filter does not apply to it.
    if (s.quitPosted && (lo == 0 || (WM_QUIT >= lo && WM_QUIT <= hi))) {
        *out = {nullptr, WM_QUIT, WPARAM(s.quitCode), 0, Now(), s.cursor};
        if (remove) {
            s.quitPosted = false;
        }
        return true;
    }
    if (TakeFrom(s.input, out, filter, lo, hi, remove)) {
        return true;
    }
    // Paint comes last, so painting waits until no other matching message is left. Nothing is
    // queued or cleared here: the same window is reported again until its invalidSet is reset.
    if (lo == 0 || (WM_PAINT >= lo && WM_PAINT <= hi)) {
        for (auto& [id, w] : s.windows) {
            if (w->visible && w->invalidSet && (!filter || Handle(*w) == filter)) {
                *out = {Handle(*w), WM_PAINT, 0, 0, Now(), s.cursor};
                return true;
            }
        }
    }
    return false;
}

char CharOf(UINT vk, bool shift, bool control) {
    if (vk >= 'A' && vk <= 'Z') {
        if (control) {
            // Control turns a letter into codes 1 to 26, whatever Shift says: Ctrl+C gives 3.
            return char(vk - 'A' + 1);
        }
        return char(shift ? vk : vk - 'A' + 'a');
    }
    if (vk >= '0' && vk <= '9') {
        // The string is indexed by digit, so Shift with '2' picks '@'.
        return shift ? ")!@#$%^&*("[vk - '0'] : char(vk);
    }
    if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD0 + 9) {
        return char('0' + vk - VK_NUMPAD0);
    }
    struct Pair {
        UINT vk;
        char normal;
        char shifted;
    };
    static const Pair table[] = {
        {VK_SPACE, ' ', ' '},      {VK_RETURN, '\r', '\r'},  {VK_TAB, '\t', '\t'},
        {VK_BACK, '\b', '\b'},     {VK_ESCAPE, 27, 27},      {VK_OEM_1, ';', ':'},
        {VK_OEM_PLUS, '=', '+'},   {VK_OEM_COMMA, ',', '<'}, {VK_OEM_MINUS, '-', '_'},
        {VK_OEM_PERIOD, '.', '>'}, {VK_OEM_2, '/', '?'},     {VK_OEM_3, '`', '~'},
        {VK_OEM_4, '[', '{'},      {VK_OEM_5, '\\', '|'},    {VK_OEM_6, ']', '}'},
        {VK_OEM_7, '\'', '"'},     {VK_MULTIPLY, '*', '*'},  {VK_ADD, '+', '+'},
        {VK_SUBTRACT, '-', '-'},   {VK_DECIMAL, '.', '.'},   {VK_DIVIDE, '/', '/'},
    };
    for (const Pair& p : table) {
        if (p.vk == vk) {
            return shift ? p.shifted : p.normal;
        }
    }
    // Zero means the key makes no character, and TranslateMessage then posts nothing.
    return 0;
}

std::map<uint32_t, std::vector<ACCEL>>& AcceleratorTables() {
    static std::map<uint32_t, std::vector<ACCEL>> tables;
    return tables;
}

bool KeyHeld(UINT vk) {
    return (S().keys[vk & 0xFF] & 0x80) != 0;
}

// The first call fixes the answer for the whole run, which is why PeekMessageA and GetMessageA
// call it and ignore the result. One of them must run on the main thread before another thread
// posts, or that thread would be taken for the main one.
std::thread::id MainThread() {
    static std::thread::id id = std::this_thread::get_id();
    return id;
}

} // namespace

namespace platform::detail {

void PollSounds();

void PushInput(const MSG& msg) {
    State& s = S();
    Window* w = Find(msg.hwnd);
    // Input for a disabled window is dropped here, which keeps the owner of an open message box
    // quiet. Posted messages do not pass this check.
    if (!w || !w->enabled) {
        return;
    }
    // Moves are coalesced, as the system does: only the latest position waits in the queue.
    if (msg.message == WM_MOUSEMOVE && !s.input.empty() && s.input.back().message == WM_MOUSEMOVE &&
        s.input.back().hwnd == msg.hwnd) {
        s.input.back() = msg;
        return;
    }
    s.input.push_back(msg);
}

HACCEL AddAcceleratorTable(const ACCEL* entries, int count) {
    // Ids start at 1 because a null handle means failure.
    static uint32_t next = 1;
    if (!entries || count <= 0) {
        return nullptr;
    }
    uint32_t id = next++;
    // The entries are copied, so the caller may free its array.
    AcceleratorTables()[id] = std::vector<ACCEL>(entries, entries + count);
    return reinterpret_cast<HACCEL>(static_cast<uintptr_t>(id));
}

} // namespace platform::detail

namespace platform {
void SetIdleHandler(std::function<bool()> handler) {
    IdleHandler() = std::move(handler);
}
} // namespace platform

extern "C" {

BOOL PeekMessageA(LPMSG msg, HWND window, UINT lo, UINT hi, UINT remove) {
    MainThread();
    TheBackend().Pump(false, 0);
    PollSounds();
    // A local copy is needed because msg may be null; with PM_REMOVE the message is consumed even
    // then.
    MSG m;
    if (!Take(&m, window, lo, hi, (remove & PM_REMOVE) != 0)) {
        return FALSE;
    }
    S().messageTime = m.time;
    if (msg) {
        *msg = m;
    }
    return TRUE;
}

BOOL GetMessageA(LPMSG msg, HWND window, UINT lo, UINT hi) {
    if (!msg) {
        return -1;
    }
    MainThread();
    Backend& backend = TheBackend();
    for (;;) {
        backend.Pump(false, 0);
        PollSounds();
        if (Take(msg, window, lo, hi, true)) {
            S().messageTime = msg->time;
            // FALSE for WM_QUIT is what ends the usual message loop.
            return msg->message == WM_QUIT ? FALSE : TRUE;
        }
        if (backend.Pump(true, 50)) {
            continue;
        }
        // Reached when the backend has no event to wait for, as with the headless one. A handler
        // that returns true must have made progress, for example by advancing the clock, or this
        // loop spins without end.
        if (IdleHandler() && IdleHandler()()) {
            continue;
        }
        // Nothing can ever arrive: end the wait as the program's own quit would.
        PostQuitMessage(-1);
    }
}

BOOL WaitMessage() {
    return TheBackend().Pump(true, 50) ? TRUE : FALSE;
}

LRESULT SendMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    Window* w = Find(window);
    if (!w) {
        return 0;
    }
    // Calls the procedure directly, past the queues. The procedure may destroy the window, so w
    // must not be used after the call.
    return w->proc ? w->proc(window, message, wParam, lParam)
                   : DefWindowProcA(window, message, wParam, lParam);
}

BOOL PostMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    State& s = S();
    MSG m{window, message, wParam, lParam, 0, {}};
    // Windows, clock and cursor are read only on the main thread. Other threads just add to the
    // locked queue, with time 0 and no check of the handle; if the window is gone by then,
    // SendMessageA returns 0 on dispatch.
    if (std::this_thread::get_id() == MainThread()) {
        if (window && !Find(window)) {
            return FALSE;
        }
        m.time = Now();
        m.pt = s.cursor;
    }
    std::lock_guard lock(s.postedLock);
    s.posted.push_back(m);
    return TRUE;
}

void PostQuitMessage(int exitCode) {
    // Quitting is a flag and not a queue entry, so a second call before it is taken only replaces
    // the exit code.
    S().quitPosted = true;
    S().quitCode = exitCode;
}

LRESULT DispatchMessageA(const MSG* msg) {
    if (!msg || !msg->hwnd) {
        return 0;
    }
    return SendMessageA(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

BOOL TranslateMessage(const MSG* msg) {
    if (!msg || (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN)) {
        return FALSE;
    }
    // Shift and Control are read as they are at this call, not from the message.
    char c = CharOf(UINT(msg->wParam), KeyHeld(VK_SHIFT), KeyHeld(VK_CONTROL));
    if (!c) {
        return FALSE;
    }
    UINT charMessage = msg->message == WM_KEYDOWN ? WM_CHAR : WM_SYSCHAR;
    State& s = S();
    std::lock_guard lock(s.postedLock);
    // Put at the front so the character comes before messages already waiting and directly follows
    // its key press. The cast stops a negative char from filling the upper bits of wParam.
    s.posted.push_front({msg->hwnd, charMessage, WPARAM((unsigned char)c), msg->lParam, msg->time, msg->pt});
    return TRUE;
}

DWORD GetMessageTime() {
    return S().messageTime;
}
DWORD GetTickCount() {
    return Now();
}

HACCEL CreateAcceleratorTableA(const ACCEL* entries, int count) {
    return AddAcceleratorTable(entries, count);
}

BOOL DestroyAcceleratorTable(HACCEL table) {
    return AcceleratorTables().erase(static_cast<uint32_t>(reinterpret_cast<uintptr_t>(table))) ? TRUE
                                                                                                : FALSE;
}

int TranslateAcceleratorA(HWND window, HACCEL table, LPMSG msg) {
    auto found = AcceleratorTables().find(static_cast<uint32_t>(reinterpret_cast<uintptr_t>(table)));
    if (!msg || !window || found == AcceleratorTables().end()) {
        return 0;
    }
    // RawKey sets bit 29 while Alt is held.
    bool alt = (msg->lParam & (1 << 29)) != 0;
    for (const ACCEL& a : found->second) {
        bool hit = false;
        if (a.fVirt & FVIRTKEY) {
            // Modifiers must match exactly: an entry for Ctrl+S does not fire on Ctrl+Shift+S.
            hit = (msg->message == WM_KEYDOWN || msg->message == WM_SYSKEYDOWN) && msg->wParam == a.key &&
                  KeyHeld(VK_SHIFT) == ((a.fVirt & FSHIFT) != 0) &&
                  KeyHeld(VK_CONTROL) == ((a.fVirt & FCONTROL) != 0) && alt == ((a.fVirt & FALT) != 0);
        } else {
            // Character entries need TranslateMessage to have run first. Only Alt is compared, as
            // Shift and Control have already shaped the character.
            hit = (msg->message == WM_CHAR || msg->message == WM_SYSCHAR) && msg->wParam == a.key &&
                  alt == ((a.fVirt & FALT) != 0);
        }
        if (hit) {
            // The 1 in the high word marks the command as coming from an accelerator. It is sent,
            // not posted, so it has finished before the return. Leaving at once also matters
            // because the handler may destroy the table being walked.
            SendMessageA(window, WM_COMMAND, MAKEWPARAM(a.cmd, 1), 0);
            return 1;
        }
    }
    return 0;
}

} // extern "C"
