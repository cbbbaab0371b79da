// The real engine client side for tests of the client module's code linked into the test: one
// ClientEngine per process, headless, with a window in memory whose own procedure records what
// reaches it, and pictures the test makes (read by name, case and leading "/" ignored). Creating
// it sets the module's g_client and g_sound, and the interface values for its screen size.
//
//   ViewdeckTestEngine& engine = ViewdeckTestEngine::Get();   // 640x480 screen
//   engine.AddPicture("hud/slide.pcx", surface);
//   ... module code draws ...; engine.Screen().Pixel(x, y)
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/client/ClientEngine.h"
#include "engine/media/Surface.h"
#include "platform/win32.h"

// What the engine window's own procedure received.
struct WindowMessage {
    UINT _message;
    WPARAM _wParam;
    LPARAM _lParam;
};

class ViewdeckTestEngine {
public:
    static constexpr int32_t SCREEN_WIDTH = 640;
    static constexpr int32_t SCREEN_HEIGHT = 480;

    // The process's engine, made on the first call (and torn down after the last test).
    static ViewdeckTestEngine& Get();

    engine::ClientEngine& Engine() { return *_engine; }
    HWND Window() const { return _window; }
    // The engine window's own procedure, as the host installed it.
    static LRESULT CALLBACK EngineWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    std::vector<WindowMessage>& EngineWindowLog();

    // A picture the engine finds under this name from now on (stored as PCX).
    void AddPicture(const std::string& name, const media::Surface& picture);
    // A picture w x h filled with one colour.
    void AddPicture(const std::string& name, int32_t w, int32_t h, uint32_t pixel);

    media::Surface& Screen() { return *_engine->Graphics().Screen(); }
    // The surface behind a handle; nullptr for 0 or a freed one.
    media::Surface* Find(SurfaceHandle surface) { return _engine->Graphics().FindSurface(surface); }
    // Every surface of the engine, the screen included.
    size_t LiveSurfaces() const { return _engine->Graphics().SurfaceCount(); }
    // Surface handles are handed out in order and never twice: the difference of two marks is
    // the number of surfaces made (created or loaded) in between.
    uint32_t SurfaceMark();
    void ClearScreen(uint32_t pixel = 0);

    // Sends a mouse message through the window's current procedure (as the host's pump does).
    LRESULT SendMouse(UINT message, int x, int y);

    // Goes before the process ends (a test environment does it).
    static void TearDown();

private:
    ViewdeckTestEngine();
    ~ViewdeckTestEngine();

    struct Link;
    Link* _link = nullptr;
    engine::Console* _console = nullptr;
    engine::FrameClock* _clock = nullptr;
    engine::ClientEngine* _engine = nullptr;
    HWND _window = nullptr;
};

// The lParam of a mouse message at (x, y).
inline LPARAM MousePoint(int x, int y) {
    return LPARAM((uint32_t(uint16_t(int16_t(y))) << 16) | uint16_t(int16_t(x)));
}
