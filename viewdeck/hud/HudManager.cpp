/*
 * Puts HudWndProc in front of the engine window's procedure and turns mouse messages into calls on
 * g_hudManager. Presses and moves go through Panel; a press reaches the manager's own callback
 * only when Panel returns 0, while moves and releases always reach theirs. Other messages go on to
 * the previous procedure. HookWindow needs g_client set and loads the cursor picture that
 * DrawCursor draws; the destructor undoes the hook.
 */
#include "viewdeck/hud/HudManager.h"

#include "engine/sdk/ClientInterface.h"
#include "viewdeck/hud/ModuleValues.h"

HudManager g_hudManager;

namespace {

// The window hooked, its previous procedure, and how often HookWindow has hooked.
HWND g_hookedWindow = nullptr;
WNDPROC g_previousProc = nullptr;
// HookWindow acts only while this is 0, so it stays 0 or 1 until the destructor resets it.
int32_t g_hookCount = 0;

// Run in this order, so RestartRender comes after the settings.
const char* const INTERFACE_SETTINGS[] = {
    "OptimizeSurfaces 1", "FarZ 10000",      "CursorCenter 0",    "FixTJunc 1",
    "HardwareCursor 0",   "ConsoleEnable 0", "NumConsoleLines 0", "RestartRender",
};

// The signed halves of a mouse message's lParam.
int PointX(LPARAM lParam) {
    // With the mouse captured, a point left of the window is negative: 0xFFFB must become -5, not
    // 65531.
    return int16_t(uint16_t(uintptr_t(lParam) & 0xFFFF));
}
int PointY(LPARAM lParam) {
    return int16_t(uint16_t((uintptr_t(lParam) >> 16) & 0xFFFF));
}

} // namespace

int32_t HookWindowCount() {
    return g_hookCount;
}

HudManager::HudManager() = default;

HudManager::~HudManager() {
    // The hook belongs to the global manager; destroying another HudManager must leave it alone.
    if (this == &g_hudManager && g_hookCount != 0) {
        // Put the engine's procedure back only while ours is still in front: the host may have
        // restored its own already, and then there is nothing of ours left to take away.
        const LONG_PTR current = GetWindowLongA(g_hookedWindow, GWL_WNDPROC);
        if (current == reinterpret_cast<LONG_PTR>(&HudWndProc)) {
            SetWindowLongA(g_hookedWindow, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(g_previousProc));
        }
        if (GetCapture() == g_hookedWindow) {
            ReleaseCapture();
        }
        g_hookedWindow = nullptr;
        g_previousProc = nullptr;
        g_hookCount = 0;
    }
    // The surface can only be deleted through the client, so a null g_client skips this.
    if (_cursorSurface && g_client) {
        g_client->DeleteSurface(_cursorSurface);
    }
}

int HudManager::OnLButtonUp(int x, int y) {
    if (_leftUp) {
        _leftUp(x, y);
    }
    return 0;
}

int HudManager::OnRButtonUp(int x, int y) {
    if (_rightUp) {
        _rightUp(x, y);
    }
    return 0;
}

int HudManager::OnLButtonDown(int x, int y, int doubleClick) {
    const int taken = Panel::OnLButtonDown(x, y, doubleClick);
    if (taken == 0 && _leftDown) {
        _leftDown(x, y, doubleClick);
    }
    return taken;
}

int HudManager::OnRButtonDown(int x, int y, int flag) {
    const int taken = Panel::OnRButtonDown(x, y, flag);
    if (taken == 0 && _rightDown) {
        _rightDown(x, y, flag);
    }
    return taken;
}

void HudManager::Draw(SurfaceHandle target) {
    if (!target) {
        target = g_client->GetScreenSurface();
    }
    if (!_visible || _children.empty()) {
        return;
    }
    DrawChildren(target);
}

void HudManager::OnWindowMouseMove(int x, int y) {
    // Stored before the handlers run, so one that calls GetCursorPos gets the new position.
    _cursorX = x;
    _cursorY = y;
    Panel::OnMouseMove(x, y);
    if (_move) {
        _move(x, y);
    }
}

void HudManager::GetCursorPos(int* x, int* y) const {
    if (x) {
        *x = _cursorX;
    }
    if (y) {
        *y = _cursorY;
    }
}

void HudManager::HookWindow() {
    if (g_hookCount != 0) {
        return;
    }
    HWND window = nullptr;
    g_client->GetEngineValue("HWND", &window);
    // Saved before the replacement, so HudWndProc has a procedure to forward to as soon as it
    // receives messages.
    g_previousProc = reinterpret_cast<WNDPROC>(GetWindowLongA(window, GWL_WNDPROC));
    SetWindowLongA(window, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(&HudWndProc));
    g_hookedWindow = window;
    // Capture brings mouse messages from beyond the window's borders too; the destructor releases
    // it.
    SetCapture(window);
    if (CursorInterface* cursor = g_client->Cursor()) {
        cursor->SetCursorMode(0);
    }
    _cursorSurface = g_client->LoadSurfaceImage("arrow.pcx");
    for (const char* setting : INTERFACE_SETTINGS) {
        g_client->RunConsoleString(setting);
    }
    ++g_hookCount;
}

void HudManager::DrawCursor() {
    g_client->DrawSurfaceTransparent(g_client->GetScreenSurface(), _cursorSurface, nullptr, _cursorX,
                                     _cursorY, 0);
}

// Mouse messages handled here return 0 without being forwarded, so the previous procedure does not
// see them.
LRESULT CALLBACK HudWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    const int x = PointX(lParam);
    const int y = PointY(lParam);
    switch (message) {
    case WM_MOUSEMOVE:
        g_hudManager.OnWindowMouseMove(x, y);
        return 0;
    case WM_LBUTTONDOWN:
        g_hudManager.OnLButtonDown(x, y, 0);
        return 0;
    case WM_LBUTTONUP:
        g_hudManager.OnLButtonUp(x, y);
        return 0;
    // The second press of a double click arrives as this message in place of WM_LBUTTONDOWN, so it
    // is handled as a press, marked with 1.
    case WM_LBUTTONDBLCLK:
        g_hudManager.OnLButtonDown(x, y, 1);
        return 0;
    case WM_RBUTTONDOWN:
        g_hudManager.OnRButtonDown(x, y, 0);
        return 0;
    case WM_RBUTTONUP:
        g_hudManager.OnRButtonUp(x, y);
        return 0;
    default:
        // Calling through a null procedure would fail, so Windows' default handling stands in.
        if (!g_previousProc) {
            return DefWindowProcA(window, message, wParam, lParam);
        }
        return CallWindowProcA(g_previousProc, window, message, wParam, lParam);
    }
}
