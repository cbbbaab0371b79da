// The root panel of the interface: every screen, tab and icon is registered in it by name, it
// draws them each frame, and it is the one place where mouse input enters the module. It puts its
// own procedure in front of the engine window's, routes presses to the visible screens under the
// cursor and hands what no screen takes, every move and every release to the 3-D callbacks. Only
// the HudManager touches window procedures.
#pragma once

#include <cstdint>

#include "platform/win32.h"
#include "viewdeck/hud/Panel.h"

using WorldButtonDownFn = void (*)(int x, int y, int flag); // flag: 1 for a double click
using WorldPointFn = void (*)(int x, int y);

class HudManager : public Panel {
public:
    HudManager();
    // Deletes every registered screen (the panel's part), puts the window's previous procedure
    // back if ours is still in front, and releases the mouse capture.
    ~HudManager() override;

    // Own operations, continuing the panel's. Releases go only to the 3-D callbacks; both return 0.
    virtual int OnLButtonUp(int x, int y);
    virtual int OnRButtonUp(int x, int y);

    // The screens' count of the press; the 3-D callback gets it only when that count is 0.
    int OnLButtonDown(int x, int y, int doubleClick) override;
    int OnRButtonDown(int x, int y, int flag) override;
    // Each visible screen straight onto the target at its own position (target 0 = the screen).
    void Draw(SurfaceHandle target) override;

    // A move from the window: kept as the cursor position, given to the screens under it, and
    // always to the 3-D move callback.
    void OnWindowMouseMove(int x, int y);

    void SetLeftDownCallback(WorldButtonDownFn callback) { _leftDown = callback; }
    void SetRightDownCallback(WorldButtonDownFn callback) { _rightDown = callback; }
    void SetMouseMoveCallback(WorldPointFn callback) { _move = callback; }
    void SetLeftUpCallback(WorldPointFn callback) { _leftUp = callback; }
    void SetRightUpCallback(WorldPointFn callback) { _rightUp = callback; }
    void GetCursorPos(int* x, int* y) const;

    // Once per process: hooks HudWndProc in front of the engine window's procedure, captures the
    // mouse, turns the engine's cursor off, loads "arrow.pcx" and runs the interface's console
    // settings. Later calls do nothing.
    void HookWindow();
    // The cursor picture at the last mouse position, on the screen.
    void DrawCursor();

    SurfaceHandle GetCursorSurface() const { return _cursorSurface; }

protected:
    SurfaceHandle _cursorSurface = 0;
    int32_t _cursorX = 0;
    int32_t _cursorY = 0;
    WorldButtonDownFn _leftDown = nullptr;
    WorldButtonDownFn _rightDown = nullptr;
    WorldPointFn _move = nullptr;
    WorldPointFn _leftUp = nullptr;
    WorldPointFn _rightUp = nullptr;
};

// The window procedure the HudManager puts in front of the engine's: the six mouse messages
// (move, left and right down, up and left double click) go to the HudManager and stop there;
// every other message goes on to the previous procedure.
LRESULT CALLBACK HudWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// The one HudManager of the module, constructed at load and destroyed at unload.
extern HudManager g_hudManager;

// How often HookWindow has hooked (0 or 1).
int32_t HookWindowCount();
