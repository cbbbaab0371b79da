// The headless backend: windows live only in memory, the clock moves when a test advances it,
// and the only input is what tests inject.
#include "platform/src/Backend.h"

#include <cstdio>
#include <cstdlib>

namespace platform::detail {

namespace {

// Implements the Backend interface without a display: the native window calls do nothing and Pump
// reports that no event came. Screen size and work area sit in one process-wide object that
// SetScreen and SetWorkArea change directly, so they need no backend instance. The clock belongs
// to the backend object and moves only through Advance.
struct Screen {
    int width = 1024;
    int height = 768;
    RECT workArea{};
    bool workAreaSet = false;
};

Screen& TheScreen() {
    static Screen screen = [] {
        Screen s;
        if (const char* setting = std::getenv("FERROLAN_SCREEN")) {
            int w = 0;
            int h = 0;
            // Both numbers must parse and be positive: "800x600" is taken, while "800" or "0x600"
            // keeps 1024 by 768.
            if (std::sscanf(setting, "%dx%d", &w, &h) == 2 && w > 0 && h > 0) {
                s.width = w;
                s.height = h;
            }
        }
        return s;
    }();
    return screen;
}

class HeadlessBackend final : public Backend {
public:
    BackendKind Kind() const override { return BackendKind::Headless; }
    void Screen(int& width, int& height) override {
        width = TheScreen().width;
        height = TheScreen().height;
    }
    RECT WorkArea() override {
        const auto& s = TheScreen();
        // Until SetWorkArea is called, the work area follows later SetScreen calls.
        return s.workAreaSet ? s.workArea : RECT{0, 0, s.width, s.height};
    }
    void CreateNative(Window&) override {}
    void DestroyNative(Window&) override {}
    void ShowNative(Window&, bool) override {}
    void MoveNative(Window&) override {}
    void PresentNative(Window&) override {}
    bool Pump(bool, int) override { return false; }
    DWORD Ticks() override { return _clock; }
    void Advance(DWORD ms) override { _clock += ms; }
    // The clock starts at 1000, so subtracting 1000 makes the calendar begin at _calendarStart;
    // after Advance(500) it reads 500 ms more.
    int64_t CalendarMilliseconds() override { return _calendarStart + int64_t(_clock) - 1000; }
    // A negative result tells Answer that no box was shown.
    int MessageBox(Window*, const char*, const char*, UINT) override { return -1; }

private:
    DWORD _clock = 1000;
    int64_t _calendarStart = Backend::CalendarMilliseconds();
};

} // namespace

std::unique_ptr<Backend> MakeHeadlessBackend() {
    return std::make_unique<HeadlessBackend>();
}

} // namespace platform::detail

namespace platform {

void SetScreen(int width, int height) {
    detail::TheScreen().width = width;
    detail::TheScreen().height = height;
}

void SetWorkArea(const RECT& area) {
    detail::TheScreen().workArea = area;
    detail::TheScreen().workAreaSet = true;
}

} // namespace platform
