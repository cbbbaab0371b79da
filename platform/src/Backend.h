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
    // Calendar milliseconds since 1970 (UTC); the real clock unless the backend keeps its own.
    virtual int64_t CalendarMilliseconds();
    // Shows a message box; returns its result, or -1 when this backend cannot show one.
    virtual int MessageBox(Window* owner, const char* text, const char* caption, UINT type) = 0;
    // Shows a dialog's texts and buttons natively and returns the id of the button pressed
    // (IDCANCEL when it is closed), or -1 when dialogs run as in-memory windows instead.
    struct DialogButton {
        int id;
        std::string text;
        bool isDefault;
    };
    virtual int NativeDialog(Window*, const std::string&, const std::string&,
                             const std::vector<DialogButton>&) {
        return -1;
    }
};

std::unique_ptr<Backend> MakeHeadlessBackend();
std::unique_ptr<Backend> MakeSdlBackend(); // null when no display can be opened

} // namespace platform::detail
