// Window classes, windows and their procedures.
#include "platform/src/Backend.h"
#include "platform/src/State.h"

#include <algorithm>
#include <cstring>

using namespace platform::detail;

namespace {

// Manages the table of window classes and the live windows, both held in the shared State that S()
// returns. A class must be registered before CreateWindowExA can copy it into a new window; after
// that, the calls work on a handle, which Find turns back into a Window. Rectangles are kept in
// screen coordinates, for child windows too, and each window has a pixel buffer of its rectangle's
// size. Changes to windows without WS_CHILD are passed on to TheBackend(), while children exist
// only in State. A window procedure may destroy its own window during SendMessageA, so code that
// needs the Window afterwards must look the handle up again.
constexpr uint32_t DESKTOP_ID = 1;
HWND Desktop() {
    return reinterpret_cast<HWND>(static_cast<uintptr_t>(DESKTOP_ID));
}

// The lower-cased name is the key, so "Main" and "MAIN" are the same class. The result is the
// table size after insertion, 1 for the first class; it signals success, and windows find their
// class by name.
ATOM AddClass(const WindowClass& wc) {
    if (wc.name.empty() || !wc.proc) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    auto& classes = S().classes;
    auto key = Lower(wc.name);
    if (classes.count(key)) {
        SetLastError(1410); // class already exists
        return 0;
    }
    classes[key] = wc;
    return ATOM(classes.size());
}

// A window is never larger than this a side (the largest screens fit); a larger size asked for
// is cut to it, so a damaged size in a settings file costs at most 256 MB instead of failing.
constexpr int MAX_WINDOW_SIDE = 8192;

// A negative side becomes 0 and 10000 becomes 8192, so the right and bottom edges built from it
// never lie before the left and top ones.
int WindowSide(int side) {
    return std::clamp(side, 0, MAX_WINDOW_SIDE);
}

// Discards the old picture and fills the buffer with white, so a caller has to have the window
// painted again. The cast makes the product a size_t; 640 by 480 gives 307200 entries.
void ResizePixels(Window& w) {
    int width = std::max(0, int(w.rect.right - w.rect.left));
    int height = std::max(0, int(w.rect.bottom - w.rect.top));
    w.pixels.assign(size_t(width) * height, 0xFFFFFF);
}

} // namespace

namespace platform::detail {
// Built-in classes of dialog controls; their procedure is the default one.
LRESULT ControlProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcA(window, message, wParam, lParam);
}
} // namespace platform::detail

extern "C" {

ATOM RegisterClassExA(const WNDCLASSEXA* wc) {
    if (!wc || !wc->lpszClassName) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    WindowClass c;
    c.name = wc->lpszClassName;
    c.style = wc->style;
    c.proc = wc->lpfnWndProc;
    c.instance = wc->hInstance;
    c.cursor = wc->hCursor;
    c.background = wc->hbrBackground;
    c.iconSmall = wc->hIconSm;
    return AddClass(c);
}

ATOM RegisterClassA(const WNDCLASSA* wc) {
    if (!wc) {
        return 0;
    }
    // Widens the older structure to the extended one, with no small icon, so both calls share one
    // path of checks and copying.
    WNDCLASSEXA ex{sizeof ex,         wc->style,        wc->lpfnWndProc,   wc->cbClsExtra,
                   wc->cbWndExtra,    wc->hInstance,    wc->hIcon,         wc->hCursor,
                   wc->hbrBackground, wc->lpszMenuName, wc->lpszClassName, nullptr};
    return RegisterClassExA(&ex);
}

BOOL UnregisterClassA(LPCSTR className, HINSTANCE) {
    // Windows already created hold their own copy of the class and go on working. An unknown name
    // erases nothing and gives FALSE.
    return className && S().classes.erase(Lower(className)) ? TRUE : FALSE;
}

HWND CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR title, DWORD style, int x, int y, int width,
                     int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param) {
    State& s = S();
    if (!className) {
        return nullptr;
    }
    std::string key = Lower(className);
    // The two control classes are added on first use. A class the program registered under the
    // same name earlier is found first and kept.
    if (!s.classes.count(key) && (key == "button" || key == "static")) {
        WindowClass control;
        control.name = key;
        control.proc = ControlProc;
        s.classes[key] = control;
    }
    auto found = s.classes.find(key);
    if (found == s.classes.end()) {
        SetLastError(1407); // class does not exist
        return nullptr;
    }
    auto w = std::make_unique<Window>();
    w->id = s.nextWindowId++;
    w->cls = found->second;
    w->title = title ? title : "";
    w->style = style;
    w->exStyle = exStyle;
    w->proc = w->cls.proc;
    w->parent = parent;
    w->instance = instance;
    w->menuOrId = menu;
    w->controlClass = key;
    // Only overlapped windows take a default position; a pop-up without one sits at (0, 0).
    bool overlapped = !(style & (WS_POPUP | WS_CHILD));
    // A default x also overrides y for an overlapped window; for other windows the y given is
    // kept.
    if (x == CW_USEDEFAULT) {
        x = 0;
        y = overlapped ? 0 : y;
    }
    // A default width decides the height too: 640 by 480 when overlapped, otherwise 0 by the
    // height given. A height left at CW_USEDEFAULT is negative, so WindowSide turns it into 0.
    if (width == CW_USEDEFAULT) {
        width = overlapped ? 640 : 0;
        height = overlapped ? 480 : height;
    }
    // A child's position arrives relative to the parent's client area. With the parent's left at
    // 100 and a client origin of 1, x = 10 becomes 111 on the screen. An owned pop-up keeps its
    // position as given.
    if (Window* p = Find(parent); p && (style & WS_CHILD)) {
        POINT origin = ClientOrigin(*p);
        x += p->rect.left + origin.x;
        y += p->rect.top + origin.y;
    }
    w->rect = {x, y, x + WindowSide(width), y + WindowSide(height)};
    ResizePixels(*w);
    // The reference is taken before the pointer moves into the table; the object itself stays
    // where it is, so ref remains valid. The window must be in the table before the first message,
    // because its procedure will use the handle.
    Window& ref = *w;
    s.windows[w->id] = std::move(w);
    HWND handle = Handle(ref);
    // Dialogs show natively (or stay in memory), so they get no window of the backend.
    if (!(style & WS_CHILD) && key != "#32770") {
        TheBackend().CreateNative(ref);
    }

    // The structure lists height before width and y before x. Defaults are already resolved here,
    // and a child's x and y are screen coordinates by now.
    CREATESTRUCTA cs{param, instance, menu,        parent, height,    width,
                     y,     x,        LONG(style), title,  className, exStyle};
    // The procedure can refuse the window by answering 0 to WM_NCCREATE, in which case WM_CREATE
    // is not sent, or -1 to WM_CREATE. DefWindowProcA answers TRUE to the first, so procedures
    // that pass it on are accepted.
    if (!SendMessageA(handle, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs)) ||
        SendMessageA(handle, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
        DestroyWindow(handle);
        return nullptr;
    }
    // The procedure may have destroyed the window while handling these messages; ref would then
    // refer to a freed object.
    if (!Find(handle)) {
        return nullptr;
    }
    // The bit is cleared so that the style reads as hidden while WM_SHOWWINDOW is handled;
    // ShowWindow sets it again once the window is shown.
    if (style & WS_VISIBLE) {
        ref.style &= ~WS_VISIBLE;
        ShowWindow(handle, SW_SHOW);
    }
    return handle;
}

BOOL DestroyWindow(HWND handle) {
    State& s = S();
    Window* w = Find(handle);
    // A procedure that calls DestroyWindow again from WM_DESTROY gets FALSE here. This stops
    // endless recursion and keeps w valid until the outer call erases it.
    if (!w || w->destroying) {
        return FALSE;
    }
    w->destroying = true;
    // Owned and child windows go first.
    std::vector<HWND> dependants;
    // Handles are collected first because each nested call erases from s.windows, which would
    // break this loop. If a procedure destroys one of them in the meantime, its later call just
    // returns FALSE.
    for (auto& [id, other] : s.windows) {
        if (other->parent == handle && !other->destroying) {
            dependants.push_back(Handle(*other));
        }
    }
    for (HWND d : dependants) {
        DestroyWindow(d);
    }
    if (w->visible) {
        w->visible = false;
        if (!(w->style & WS_CHILD)) {
            TheBackend().ShowNative(*w, false);
        }
    }
    if (s.capture == handle) {
        s.capture = nullptr;
        TheBackend().CaptureNative(false);
    }
    // Both messages go out while the handle can still be looked up, after the calls for the
    // dependants collected above.
    SendMessageA(handle, WM_DESTROY, 0, 0);
    SendMessageA(handle, WM_NCDESTROY, 0, 0);
    if (!(w->style & WS_CHILD)) {
        TheBackend().DestroyNative(*w);
    }
    if (s.focus == handle) {
        s.focus = nullptr;
    }
    if (s.active == handle) {
        s.active = nullptr;
    }
    // Forgets a first click on this window, so that no later press is paired with it.
    if (s.lastPress.window == w->id) {
        s.lastPress = {};
    }
    {
        // The lock covers only the posted queue. Messages still waiting for this handle are
        // dropped from both queues, so none is delivered after the window is gone.
        std::lock_guard lock(s.postedLock);
        std::erase_if(s.posted, [&](const MSG& m) { return m.hwnd == handle; });
    }
    std::erase_if(s.input, [&](const MSG& m) { return m.hwnd == handle; });
    // This ends the life of the Window, so every use of w has to come before it.
    s.windows.erase(w->id);
    return TRUE;
}

BOOL IsWindow(HWND handle) {
    return handle == Desktop() || Find(handle) ? TRUE : FALSE;
}

BOOL IsWindowVisible(HWND handle) {
    Window* w = Find(handle);
    return w && w->visible ? TRUE : FALSE;
}

// Every command except SW_HIDE shows the window. The result is the earlier visibility, not
// success, and asking for the current state sends no message.
BOOL ShowWindow(HWND handle, int command) {
    State& s = S();
    Window* w = Find(handle);
    if (!w) {
        return FALSE;
    }
    bool was = w->visible;
    bool show = command != SW_HIDE;
    if (was == show) {
        return was ? TRUE : FALSE;
    }
    SendMessageA(handle, WM_SHOWWINDOW, show ? TRUE : FALSE, 0);
    if (!(w = Find(handle))) {
        return FALSE;
    }
    w->visible = show;
    if (show) {
        w->style |= WS_VISIBLE;
        if (!(w->style & WS_CHILD)) {
            TheBackend().ShowNative(*w, true);
            // Showing a window without WS_CHILD also makes it active and gives it the focus, by
            // setting State directly without sending messages.
            s.active = handle;
            s.focus = handle;
        }
        InvalidateRect(handle, nullptr, TRUE);
    } else {
        w->style &= ~WS_VISIBLE;
        if (!(w->style & WS_CHILD)) {
            TheBackend().ShowNative(*w, false);
        }
    }
    return was ? TRUE : FALSE;
}

BOOL SetWindowPos(HWND handle, HWND, int x, int y, int width, int height, UINT flags) {
    Window* w = Find(handle);
    if (!w) {
        return FALSE;
    }
    RECT r = w->rect;
    // Moves both pairs of edges by the same distance, which keeps the size. For a child with left
    // 50, a parent client area starting at 101 and x = 10, dx is -40 + 101 = 61 and the new left
    // is 111.
    if (!(flags & SWP_NOMOVE)) {
        int dx = x - r.left;
        int dy = y - r.top;
        if (Window* p = Find(w->parent); p && (w->style & WS_CHILD)) {
            POINT origin = ClientOrigin(*p);
            dx += p->rect.left + origin.x;
            dy += p->rect.top + origin.y;
        }
        r.left += dx;
        r.right += dx;
        r.top += dy;
        r.bottom += dy;
    }
    // Measured from the top-left corner after the move, so this step must follow it.
    if (!(flags & SWP_NOSIZE)) {
        r.right = r.left + WindowSide(width);
        r.bottom = r.top + WindowSide(height);
    }
    // A pure move keeps the pixels and sends no WM_SIZE.
    bool resized = (r.right - r.left) != (w->rect.right - w->rect.left) ||
                   (r.bottom - r.top) != (w->rect.bottom - w->rect.top);
    w->rect = r;
    if (resized) {
        ResizePixels(*w);
        InvalidateRect(handle, nullptr, TRUE);
        // The rectangle and buffer are already updated when the procedure hears of the new size. A
        // client area of 640 by 480 is packed as 0x01E00280, width in the low word.
        SendMessageA(handle, WM_SIZE, 0, MAKELPARAM(ClientWidth(*w), ClientHeight(*w)));
        if (!(w = Find(handle))) {
            return FALSE;
        }
    }
    if (!(w->style & WS_CHILD)) {
        TheBackend().MoveNative(*w);
    }
    if (flags & SWP_SHOWWINDOW) {
        ShowWindow(handle, SW_SHOW);
    }
    return TRUE;
}

BOOL MoveWindow(HWND handle, int x, int y, int width, int height, BOOL) {
    return SetWindowPos(handle, nullptr, x, y, width, height, SWP_NOZORDER);
}

BOOL GetWindowRect(HWND handle, LPRECT rect) {
    if (!rect) {
        return FALSE;
    }
    if (handle == Desktop()) {
        int w = 0;
        int h = 0;
        TheBackend().Screen(w, h);
        *rect = {0, 0, w, h};
        return TRUE;
    }
    Window* w = Find(handle);
    if (!w) {
        return FALSE;
    }
    *rect = w->rect;
    return TRUE;
}

BOOL GetClientRect(HWND handle, LPRECT rect) {
    if (handle == Desktop()) {
        return GetWindowRect(handle, rect);
    }
    Window* w = Find(handle);
    if (!w || !rect) {
        return FALSE;
    }
    *rect = {0, 0, ClientWidth(*w), ClientHeight(*w)};
    return TRUE;
}

BOOL AdjustWindowRectEx(LPRECT rect, DWORD style, BOOL, DWORD) {
    if (!rect) {
        return FALSE;
    }
    // A temporary window carrying only the style lets BorderOf apply the same rule as for real
    // windows. With a border of 1, {0, 0, 100, 50} becomes {-1, -1, 101, 51}; the menu and
    // extended style have no influence.
    Window probe;
    probe.style = style;
    int b = BorderOf(probe);
    rect->left -= b;
    rect->top -= b;
    rect->right += b;
    rect->bottom += b;
    return TRUE;
}

BOOL ClientToScreen(HWND handle, POINT* point) {
    Window* w = Find(handle);
    if (!w || !point) {
        // The desktop's client area is the screen itself, so the point stays unchanged and the
        // call succeeds.
        return handle == Desktop() && point;
    }
    // With the window's left at 200 and a client origin of 1, x = 5 becomes 206; ScreenToClient
    // subtracts the same sum.
    POINT origin = ClientOrigin(*w);
    point->x += w->rect.left + origin.x;
    point->y += w->rect.top + origin.y;
    return TRUE;
}

BOOL ScreenToClient(HWND handle, POINT* point) {
    Window* w = Find(handle);
    if (!w || !point) {
        return handle == Desktop() && point;
    }
    POINT origin = ClientOrigin(*w);
    point->x -= w->rect.left + origin.x;
    point->y -= w->rect.top + origin.y;
    return TRUE;
}

HWND GetDesktopWindow() {
    return Desktop();
}

HWND GetParent(HWND handle) {
    Window* w = Find(handle);
    return w ? w->parent : nullptr;
}

BOOL SetWindowTextA(HWND handle, LPCSTR text) {
    Window* w = Find(handle);
    if (!w) {
        return FALSE;
    }
    w->title = text ? text : "";
    if (!(w->style & WS_CHILD)) {
        TheBackend().TitleNative(*w);
    }
    return TRUE;
}

int GetWindowTextA(HWND handle, LPSTR buffer, int size) {
    Window* w = Find(handle);
    if (!w || !buffer || size <= 0) {
        return 0;
    }
    // One byte is kept for the terminator: "Hello" with size 4 gives "Hel" and returns 3. The
    // check for size above 0 keeps size - 1 from wrapping around.
    size_t n = std::min(w->title.size(), size_t(size - 1));
    std::memcpy(buffer, w->title.data(), n);
    buffer[n] = '\0';
    return int(n);
}

BOOL EnableWindow(HWND handle, BOOL enable) {
    Window* w = Find(handle);
    if (!w) {
        return FALSE;
    }
    // The result tells whether the window was disabled before the call. WM_ENABLE is sent only
    // when the state changes.
    bool wasDisabled = !w->enabled;
    w->enabled = enable != FALSE;
    if (wasDisabled == !w->enabled) {
        return wasDisabled;
    }
    SendMessageA(handle, WM_ENABLE, enable, 0);
    return wasDisabled ? TRUE : FALSE;
}

BOOL IsWindowEnabled(HWND handle) {
    Window* w = Find(handle);
    return w && w->enabled ? TRUE : FALSE;
}

// Null clears the focus and an unknown handle leaves it alone; the previous holder is returned in
// either case.
HWND SetFocus(HWND handle) {
    HWND old = S().focus;
    if (handle == nullptr || Find(handle)) {
        S().focus = handle;
    }
    return old;
}

HWND GetFocus() {
    return S().focus;
}
HWND GetActiveWindow() {
    return S().active;
}

BOOL SetForegroundWindow(HWND handle) {
    if (!Find(handle)) {
        return FALSE;
    }
    S().active = handle;
    S().focus = handle;
    return TRUE;
}

LONG_PTR GetWindowLongA(HWND handle, int index) {
    Window* w = Find(handle);
    if (!w) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    switch (index) {
    case GWL_WNDPROC:
        return reinterpret_cast<LONG_PTR>(w->proc);
    case GWL_HINSTANCE:
        return reinterpret_cast<LONG_PTR>(w->instance);
    case GWL_STYLE:
        return LONG_PTR(w->style);
    case GWL_EXSTYLE:
        return LONG_PTR(w->exStyle);
    case GWL_USERDATA:
        return w->userData;
    case DWL_MSGRESULT:
        return w->dialogMsgResult;
    default:
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
}

LONG_PTR SetWindowLongA(HWND handle, int index, LONG_PTR value) {
    Window* w = Find(handle);
    if (!w) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    // Read before the switch overwrites it. GWL_HINSTANCE can be read but not set, so it ends in
    // the default branch and gives 0.
    LONG_PTR old = GetWindowLongA(handle, index);
    switch (index) {
    case GWL_WNDPROC:
        // A null procedure is ignored, so the window keeps one that can be called.
        if (value) {
            w->proc = reinterpret_cast<WNDPROC>(value);
        }
        break;
    case GWL_STYLE:
        w->style = DWORD(value);
        break;
    case GWL_EXSTYLE:
        w->exStyle = DWORD(value);
        break;
    case GWL_USERDATA:
        w->userData = value;
        break;
    case DWL_MSGRESULT:
        w->dialogMsgResult = value;
        break;
    default:
        return 0;
    }
    return old;
}

LRESULT CallWindowProcA(WNDPROC procedure, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return procedure ? procedure(window, message, wParam, lParam) : 0;
}

LRESULT DefWindowProcA(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
    Window* w = Find(handle);
    if (!w) {
        return 0;
    }
    switch (message) {
    case WM_NCCREATE:
        return TRUE;
    case WM_ERASEBKGND: {
        HBRUSH brush = w->cls.background;
        if (!brush) {
            // Zero tells the sender that the background was not erased.
            return 0;
        }
        RECT r;
        GetClientRect(handle, &r);
        FillRect(reinterpret_cast<HDC>(wParam), &r, brush);
        return 1;
    }
    case WM_PAINT: {
        PAINTSTRUCT ps;
        // The empty pair marks the invalid region as painted; without it WM_PAINT would keep
        // coming back.
        BeginPaint(handle, &ps);
        EndPaint(handle, &ps);
        return 0;
    }
    case WM_CLOSE:
        DestroyWindow(handle);
        return 0;
    case WM_SYSKEYDOWN:
        // Bit 29 of lParam says that Alt is held. The close request is posted, so it runs from the
        // message loop later, and goes on as SC_CLOSE, WM_CLOSE and DestroyWindow unless a
        // procedure on the way intercepts it.
        if (wParam == VK_F4 && (lParam & (1 << 29)) && (w->style & WS_SYSMENU)) {
            PostMessageA(handle, WM_SYSCOMMAND, SC_CLOSE, 0);
        }
        return 0;
    case WM_SYSCOMMAND:
        // The low four bits are not part of the command, so 0xF063 still counts as SC_CLOSE
        // (0xF060).
        if ((wParam & 0xFFF0) == SC_CLOSE) {
            SendMessageA(handle, WM_CLOSE, 0, 0);
        }
        return 0;
    case WM_SETCURSOR:
        SetCursor(w->cls.cursor);
        return TRUE;
    default:
        return 0;
    }
}

} // extern "C"
