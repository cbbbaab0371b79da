// Mouse and keyboard input: from the backend's raw events (or a test's injected ones) to window
// messages, with the client-area hit test, capture, double clicks and key state.
#include "platform/src/Backend.h"
#include "platform/src/State.h"

#include <cstdlib>

using namespace platform::detail;

namespace {

// Turns raw mouse and key events into messages for PushInput, which may still drop them. The Raw
// functions take pixels of the outer window and update the shared State before they build a
// message, because the message flags are read from that State. The Inject functions take client
// coordinates, add the client origin and then follow the same path. SetCapture and ReleaseCapture
// change which window MouseTarget picks.
struct Target {
    Window* window = nullptr;
    POINT client{};
};

// The window a mouse event at outer pixel (x, y) of w goes to, and the point in its client area.
Target MouseTarget(Window& w, int x, int y) {
    State& s = S();
    POINT screen{w.rect.left + x, w.rect.top + y};
    // The cursor is stored before the hit test, so GetCursorPos is right even when no window takes
    // the event.
    s.cursor = screen;
    // A captured window gets the event wherever it happens, with no bounds check, so a drag can
    // leave the client area. With its left edge at 100 and a client origin of 4, screen x 90
    // becomes -14. A capture handle that Find no longer knows falls through to the normal hit
    // test.
    if (Window* c = Find(s.capture)) {
        POINT origin = ClientOrigin(*c);
        return {c, {screen.x - c->rect.left - origin.x, screen.y - c->rect.top - origin.y}};
    }
    POINT origin = ClientOrigin(w);
    POINT client{x - origin.x, y - origin.y};
    if (client.x < 0 || client.y < 0 || client.x >= ClientWidth(w) || client.y >= ClientHeight(w)) {
        return {}; // over the frame or outside: no client message
    }
    return {&w, client};
}

// Reads the state after the current event was applied: a press carries its own button flag, a
// release does not.
WPARAM KeyFlags() {
    State& s = S();
    WPARAM flags = s.buttons;
    if (s.keys[VK_SHIFT] & 0x80) {
        flags |= MK_SHIFT;
    }
    if (s.keys[VK_CONTROL] & 0x80) {
        flags |= MK_CONTROL;
    }
    return flags;
}

// The target must have a window; callers check that first. The client point goes into lParam, the
// screen position into the message's point.
void Queue(const Target& t, UINT message, WPARAM wParam) {
    MSG m{Handle(*t.window), message, wParam, MAKELPARAM(t.client.x, t.client.y), Now(), S().cursor};
    PushInput(m);
}

// These five tables share one index: 0 is left, 1 right, 2 middle.
constexpr UINT DownMessage[3] = {WM_LBUTTONDOWN, WM_RBUTTONDOWN, WM_MBUTTONDOWN};
constexpr UINT UpMessage[3] = {WM_LBUTTONUP, WM_RBUTTONUP, WM_MBUTTONUP};
constexpr UINT DoubleMessage[3] = {WM_LBUTTONDBLCLK, WM_RBUTTONDBLCLK, WM_MBUTTONDBLCLK};
constexpr uint8_t ButtonFlag[3] = {MK_LBUTTON, MK_RBUTTON, MK_MBUTTON};
constexpr UINT ButtonKey[3] = {VK_LBUTTON, VK_RBUTTON, VK_MBUTTON};

// The second press of a double click: same window and button, soon enough, close enough.
bool IsDoublePress(const Window& w, int button, DWORD now, POINT screen) {
    const LastPress& last = S().lastPress;
    return (w.cls.style & CS_DBLCLKS) && last.window == w.id && last.button == button &&
           now - last.time <= GetDoubleClickTime() &&
           std::abs(screen.x - last.point.x) <= GetSystemMetrics(SM_CXDOUBLECLK) / 2 &&
           std::abs(screen.y - last.point.y) <= GetSystemMetrics(SM_CYDOUBLECLK) / 2;
}

// Climbs from child to parent and stops at the first window that is not a child or whose parent is
// gone. An unknown handle comes back unchanged.
HWND TopLevel(HWND handle) {
    Window* w = Find(handle);
    while (w && (w->style & WS_CHILD) && Find(w->parent)) {
        handle = w->parent;
        w = Find(handle);
    }
    return handle;
}

} // namespace

namespace platform::detail {

void RawMouseMove(Window& w, int x, int y) {
    Target t = MouseTarget(w, x, y);
    if (t.window) {
        Queue(t, WM_MOUSEMOVE, KeyFlags());
    }
}

void RawMouseButton(Window& w, int button, bool down, int x, int y) {
    if (button < 0 || button > 2) {
        return;
    }
    State& s = S();
    // Button state changes before the target is looked up, so a release over the frame still
    // clears the button instead of leaving it held.
    if (down) {
        s.buttons |= ButtonFlag[button];
        s.keys[ButtonKey[button]] = 0x80;
    } else {
        s.buttons &= ~ButtonFlag[button];
        s.keys[ButtonKey[button]] = 0;
    }
    Target t = MouseTarget(w, x, y);
    if (!t.window) {
        return;
    }
    if (!down) {
        Queue(t, UpMessage[button], KeyFlags());
        return;
    }
    // A press on a disabled window must not move the focus; PushInput will drop its message as
    // well.
    if (t.window->enabled) {
        HWND top = TopLevel(Handle(*t.window));
        s.active = top;
        s.focus = top;
    }
    DWORD now = Now();
    if (IsDoublePress(*t.window, button, now, s.cursor)) {
        // Forget the press, so that a third quick click is not paired with this one and reported
        // as a second double click.
        s.lastPress = {};
        Queue(t, DoubleMessage[button], KeyFlags());
        return;
    }
    s.lastPress = {t.window->id, button, now, s.cursor};
    Queue(t, DownMessage[button], KeyFlags());
}

void RawMouseWheel(Window& w, int delta, int x, int y) {
    // The wheel goes to the focused window with screen coordinates, as the system sends it.
    State& s = S();
    s.cursor = {w.rect.left + x, w.rect.top + y};
    Window* target = Find(s.focus) ? Find(s.focus) : &w;
    // The delta sits in the high word as 16 bits: -120 is stored as 0xFF88.
    MSG m{Handle(*target), WM_MOUSEWHEEL, MAKEWPARAM(KeyFlags(), delta), MAKELPARAM(s.cursor.x, s.cursor.y),
          Now(),           s.cursor};
    PushInput(m);
}

void RawKey(UINT vk, bool down) {
    State& s = S();
    vk &= 0xFF;
    // Must be read before the state changes; it tells a repeated press from a first one.
    bool wasDown = (s.keys[vk] & 0x80) != 0;
    auto set = [&](UINT key) { s.keys[key] = down ? 0x80 : 0; };
    set(vk);
    // A left or right key also sets its general key, which KeyFlags, TranslateMessage and the
    // accelerators look at.
    if (vk == VK_LSHIFT || vk == VK_RSHIFT) {
        set(VK_SHIFT);
    } else if (vk == VK_LCONTROL || vk == VK_RCONTROL) {
        set(VK_CONTROL);
    } else if (vk == VK_LMENU || vk == VK_RMENU) {
        set(VK_MENU);
    }
    // The key state above is already updated, so it stays correct even when no window receives the
    // message.
    HWND target = s.focus ? s.focus : s.active;
    if (!Find(target)) {
        return;
    }
    // Read after the update, so Alt counts as held on its own press but not on its release. The
    // tests on vk below keep that release a system message.
    bool alt = (s.keys[VK_MENU] & 0x80) != 0;
    bool system = alt || vk == VK_MENU || vk == VK_LMENU || vk == VK_RMENU || vk == 0x79; // F10
    UINT message = down ? (system ? WM_SYSKEYDOWN : WM_KEYDOWN) : (system ? WM_SYSKEYUP : WM_KEYUP);
    if (!down && (vk == VK_MENU || vk == VK_LMENU || vk == VK_RMENU)) {
        message = WM_SYSKEYUP;
    }
    // The low word is a repeat count of 1, and the key code stands in bits 16 to 23. Bit 29 means
    // Alt, bit 30 that the key was down before, bit 31 a release. For 'A' (0x41) a first press
    // gives 0x00410001, a repeat 0x40410001 and a release 0xC0410001.
    LPARAM lParam = 1 | (LPARAM(vk) << 16);
    if (alt && down) {
        lParam |= LPARAM(1) << 29;
    }
    if (down && wasDown) {
        lParam |= LPARAM(1) << 30;
    }
    if (!down) {
        lParam |= (LPARAM(1) << 30) | (LPARAM(1) << 31);
        if (alt) {
            lParam |= LPARAM(1) << 29;
        }
    }
    // The window sees the general key in wParam; the left or right code survives only in lParam.
    UINT key = vk;
    if (vk == VK_LSHIFT || vk == VK_RSHIFT) {
        key = VK_SHIFT;
    } else if (vk == VK_LCONTROL || vk == VK_RCONTROL) {
        key = VK_CONTROL;
    } else if (vk == VK_LMENU || vk == VK_RMENU) {
        key = VK_MENU;
    }
    PushInput({target, message, WPARAM(key), LPARAM(uint32_t(lParam)), Now(), s.cursor});
}

void RawClose(Window& w) {
    // A disabled window, such as the owner of an open message box, ignores the close request.
    if (w.enabled) {
        PostMessageA(Handle(w), WM_SYSCOMMAND, SC_CLOSE, 0);
    }
}

void RawExpose(Window& w) {
    InvalidateRect(Handle(w), nullptr, TRUE);
}

} // namespace platform::detail

extern "C" {

HWND SetCapture(HWND window) {
    State& s = S();
    HWND old = s.capture;
    if (!Find(window)) {
        return old;
    }
    // The new owner is stored before the old one is told, so a handler that calls GetCapture sees
    // the new state.
    s.capture = window;
    TheBackend().CaptureNative(true);
    if (old && old != window) {
        SendMessageA(old, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(window));
    }
    return old;
}

BOOL ReleaseCapture() {
    State& s = S();
    HWND old = s.capture;
    // Cleared before the message goes out: a handler that calls ReleaseCapture again finds no
    // owner, and the notice does not repeat.
    s.capture = nullptr;
    TheBackend().CaptureNative(false);
    if (old) {
        SendMessageA(old, WM_CAPTURECHANGED, 0, 0);
    }
    return TRUE;
}

HWND GetCapture() {
    return S().capture;
}

int ShowCursor(BOOL show) {
    State& s = S();
    // Calls are counted, and the cursor shows while the count is 0 or more. Two hides therefore
    // need two shows.
    s.cursorCount += show ? 1 : -1;
    TheBackend().CursorNative(s.cursorCount >= 0);
    return s.cursorCount;
}

HCURSOR LoadCursorA(HINSTANCE, LPCSTR name) {
    // Only the system cursors exist; each stands for itself.
    return IS_INTRESOURCE(name) ? reinterpret_cast<HCURSOR>(const_cast<char*>(name)) : nullptr;
}

HCURSOR SetCursor(HCURSOR cursor) {
    static HCURSOR current = nullptr;
    HCURSOR old = current;
    current = cursor;
    return old;
}

BOOL GetCursorPos(POINT* point) {
    if (!point) {
        return FALSE;
    }
    *point = S().cursor;
    return TRUE;
}

UINT GetDoubleClickTime() {
    return 500;
}

short GetKeyState(int vk) {
    // Reports only whether the key is held; the toggle bit is not given.
    return (S().keys[vk & 0xFF] & 0x80) ? short(0x8000) : 0;
}
short GetAsyncKeyState(int vk) {
    return GetKeyState(vk);
}

} // extern "C"

namespace platform {

void InjectMouseMove(HWND window, int x, int y) {
    if (Window* w = Find(window)) {
        // Client (10, 20) with an origin of (4, 24) becomes (14, 44); MouseTarget takes the origin
        // off again.
        POINT o = ClientOrigin(*w);
        RawMouseMove(*w, x + o.x, y + o.y);
    }
}

void InjectMouseButton(HWND window, int button, bool down, int x, int y) {
    if (Window* w = Find(window)) {
        POINT o = ClientOrigin(*w);
        RawMouseButton(*w, button, down, x + o.x, y + o.y);
    }
}

void InjectMouseWheel(HWND window, int delta, int x, int y) {
    if (Window* w = Find(window)) {
        POINT o = ClientOrigin(*w);
        RawMouseWheel(*w, delta, x + o.x, y + o.y);
    }
}

void InjectKey(UINT virtualKey, bool down) {
    RawKey(virtualKey, down);
}

void InjectClose(HWND window) {
    if (Window* w = Find(window)) {
        RawClose(*w);
    }
}

void AdvanceClock(DWORD milliseconds) {
    TheBackend().Advance(milliseconds);
}

} // namespace platform
