/*
 * Holds the one shared state object and the helpers that turn its windows into something visible.
 * Handles are window ids in disguise, looked up in the state's map, and sizes are derived from the
 * outer rectangle less the border. Presenting a window draws its border into its pixel buffer and
 * passes it to the backend. The backend is made on first use, or earlier by an explicit choice,
 * and also supplies the clock.
 */
#include "platform/src/State.h"

#include "platform/src/Backend.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>

namespace platform::detail {

State& S() {
    static State state;
    return state;
}

Backend& TheBackend() {
    State& s = S();
    if (!s.backend) {
        UseBackend(BackendKind::Automatic);
    }
    return *s.backend;
}

// A null, stale or unknown handle gives nullptr, so callers can test the result instead of keeping
// window pointers.
Window* Find(HWND handle) {
    auto id = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(handle));
    auto& windows = S().windows;
    auto it = windows.find(id);
    return it == windows.end() ? nullptr : it->second.get();
}

int BorderOf(const Window& w) {
    // A captioned window is framed by the desktop; a bordered one gets our one-pixel line.
    if ((w.style & WS_CAPTION) == WS_CAPTION || (w.style & WS_CHILD)) {
        // WS_CAPTION is two bits, WS_BORDER and WS_DLGFRAME, which is why the test above compares
        // with the whole mask. A child gets a line for WS_BORDER but not for WS_DLGFRAME alone.
        return (w.style & WS_CHILD) && (w.style & WS_BORDER) ? 1 : 0;
    }
    return (w.style & (WS_BORDER | WS_DLGFRAME)) ? 1 : 0;
}

POINT ClientOrigin(const Window& w) {
    int b = BorderOf(w);
    return {b, b};
}

int ClientWidth(const Window& w) {
    // A bordered window 100 pixels wide has 98 for its client; one 1 pixel wide would give -1 and
    // is held at 0.
    return std::max(0, int(w.rect.right - w.rect.left) - 2 * BorderOf(w));
}
int ClientHeight(const Window& w) {
    return std::max(0, int(w.rect.bottom - w.rect.top) - 2 * BorderOf(w));
}

void DrawFrame(Window& w) {
    int width = w.rect.right - w.rect.left;
    int height = w.rect.bottom - w.rect.top;
    // The loops below index pixels by the outer size, so the buffer must hold width * height
    // entries.
    if (BorderOf(w) == 0 || width <= 0 || height <= 0) {
        return;
    }
    const uint32_t frame = 0x000000;
    for (int x = 0; x < width; ++x) {
        w.pixels[x] = frame;
        w.pixels[size_t(height - 1) * width + x] = frame;
    }
    for (int y = 0; y < height; ++y) {
        w.pixels[size_t(y) * width] = frame;
        w.pixels[size_t(y) * width + width - 1] = frame;
    }
}

void Present(Window& w) {
    if (!w.visible) {
        return;
    }
    DrawFrame(w);
    TheBackend().PresentNative(w);
}

DWORD Now() {
    return TheBackend().Ticks();
}

std::string Lower(std::string text) {
    // Going through unsigned char matters: tolower is undefined for negative values, which plain
    // char can hold.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

std::string TranslatePath(const char* path) {
    std::string out = path ? path : "";
    std::replace(out.begin(), out.end(), '\\', '/');
    return out;
}

} // namespace platform::detail

namespace platform {
using namespace detail;

bool UseBackend(BackendKind kind) {
    State& s = S();
    if (kind == BackendKind::Automatic) {
        // The variable counts only for an automatic choice. Setting it to "sdl" makes the request
        // explicit, so a failure to get SDL then returns false, although the headless backend is
        // still installed.
        const char* setting = std::getenv("FERROLAN_PLATFORM");
        if (setting && Lower(setting) == "headless") {
            kind = BackendKind::Headless;
        } else if (setting && Lower(setting) == "sdl") {
            kind = BackendKind::Sdl;
        }
    }
    bool ok = true;
    std::unique_ptr<Backend> backend;
    if (kind != BackendKind::Headless) {
        backend = MakeSdlBackend();
        ok = backend != nullptr || kind == BackendKind::Automatic;
    }
    if (!backend) {
        backend = MakeHeadlessBackend();
    }
    s.kind = backend->Kind();
    s.backend = std::move(backend);
    return ok;
}

BackendKind ActiveBackend() {
    // Called for its effect: before a backend exists, kind would still read Automatic.
    TheBackend();
    return S().kind;
}

} // namespace platform
