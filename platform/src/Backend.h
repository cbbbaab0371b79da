// What the platform core needs of a windowing backend: native windows that show a window's pixels,
// input fed back into the core's Raw* functions, the screen, the clock and message boxes.
#pragma once

#include "platform/src/State.h"

namespace platform::detail {

class Backend {
public:
    virtual ~Backend() = default;
    virtual BackendKind Kind() const = 0;
    virtual void Screen(int& width, int& height) = 0;
    virtual RECT WorkArea() = 0;
    virtual void CreateNative(Window& w) = 0;
    virtual void DestroyNative(Window& w) = 0;
    virtual void ShowNative(Window& w, bool show) = 0;
    virtual void MoveNative(Window& w) = 0;
    virtual void TitleNative(Window&) {}
    virtual void PresentNative(Window& w) = 0;
    virtual void CaptureNative(bool) {}
    virtual void CursorNative(bool) {}
    // Feeds pending input into the core. With wait, blocks until some input or timeoutMs passed
    // (-1: no limit). Returns false when there is no input to wait for (headless, nothing injected).
    virtual bool Pump(bool wait, int timeoutMs) = 0;
    virtual DWORD Ticks() = 0;
    virtual void Advance(DWORD) {}
    // Shows a message box; returns its result, or -1 when this backend cannot show one.
    virtual int MessageBox(Window* owner, const char* text, const char* caption, UINT type) = 0;
};

std::unique_ptr<Backend> MakeHeadlessBackend();
std::unique_ptr<Backend> MakeSdlBackend(); // null when no display can be opened

} // namespace platform::detail
