// Process-wide state of the platform layer: windows, classes, the message queue, input state.
// Everything here is touched from the program's one thread, except the posted queue, which the
// audio thread also fills (clip completion notices).
#pragma once

#include "platform/platform.h"
#include "platform/win32.h"

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace platform::detail {

class Backend;

struct WindowClass {
    std::string name;
    UINT style = 0;
    WNDPROC proc = nullptr;
    HINSTANCE instance = nullptr;
    HCURSOR cursor = nullptr;
    HBRUSH background = nullptr;
    HICON iconSmall = nullptr;
};

struct Window {
    uint32_t id = 0;
    WindowClass cls;
    std::string title;
    DWORD style = 0;
    DWORD exStyle = 0;
    RECT rect{};            // outer rectangle, screen coordinates
    WNDPROC proc = nullptr; // the current procedure
    LONG_PTR userData = 0;
    HWND parent = nullptr; // owner of a pop-up, parent of a child
    HINSTANCE instance = nullptr;
    HMENU menuOrId = nullptr; // a child's control id
    bool visible = false;
    bool enabled = true;
    bool destroying = false;
    std::vector<uint32_t> pixels; // outer size, 0x00RRGGBB; the client area sits at ClientOrigin
    RECT invalid{};               // client coordinates
    bool invalidSet = false;
    bool eraseNeeded = false;
    void* native = nullptr; // the backend's own window
    // Dialogs
    DLGPROC dialogProc = nullptr;
    LONG_PTR dialogMsgResult = 0;
    bool dialogEnded = false;
    INT_PTR dialogResult = 0;
    int defaultId = 0;
    std::string controlClass; // "button", "static" for dialog controls
};

struct LastPress {
    uint32_t window = 0;
    int button = -1;
    DWORD time = 0;
    POINT point{};
};

struct State {
    std::map<uint32_t, std::unique_ptr<Window>> windows;
    uint32_t nextWindowId = 2;                  // 1 is the desktop
    std::map<std::string, WindowClass> classes; // by lower-case name
    std::deque<MSG> posted;
    std::mutex postedLock;
    std::deque<MSG> input;
    bool quitPosted = false;
    int quitCode = 0;
    HWND capture = nullptr;
    HWND focus = nullptr;
    HWND active = nullptr;
    int cursorCount = 0;
    BYTE keys[256] = {};
    uint8_t buttons = 0; // MK_ flags of the mouse buttons held
    POINT cursor{};      // screen coordinates
    LastPress lastPress;
    DWORD messageTime = 0;
    std::unique_ptr<Backend> backend;
    BackendKind kind = BackendKind::Automatic;
};

State& S();
Backend& TheBackend();
Window* Find(HWND handle);
inline HWND Handle(const Window& w) {
    return reinterpret_cast<HWND>(static_cast<uintptr_t>(w.id));
}
inline Window* FindId(uint32_t id) {
    return Find(reinterpret_cast<HWND>(static_cast<uintptr_t>(id)));
}

// Geometry of a window's frame.
int BorderOf(const Window& w);
POINT ClientOrigin(const Window& w); // client (0, 0) in outer pixels
int ClientWidth(const Window& w);
int ClientHeight(const Window& w);

// Fills a window's pixels outside its client area (the one-pixel border).
void DrawFrame(Window& w);
void Present(Window& w);

// Input coming from a backend or from a test, in outer-window pixel coordinates.
void RawMouseMove(Window& w, int x, int y);
void RawMouseButton(Window& w, int button, bool down, int x, int y);
void RawMouseWheel(Window& w, int delta, int x, int y);
void RawKey(UINT vk, bool down);
void RawClose(Window& w);
void RawExpose(Window& w);

void PushInput(const MSG& msg);
DWORD Now();

// Shared by the modal loops of message boxes and dialogs.
void RunModalLoop(Window& dialog);

std::string Lower(std::string text);
std::string TranslatePath(const char* path);

} // namespace platform::detail
