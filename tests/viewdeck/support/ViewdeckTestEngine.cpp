/*
 * Keeps one headless client engine per process and shares it between tests, so pictures, the
 * message log and console settings carry over from one test to the next. Pictures are held as
 * encoded PCX bytes in a map; the reader handed to the engine looks them up there, with names
 * normalised the same way on storing and on reading. The module's globals point at the engine from
 * the end of its constructor until the start of its destructor. A gtest environment deletes the
 * engine after the last test.
 */
#include "tests/viewdeck/support/ViewdeckTestEngine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>

#include "engine/core/Console.h"
#include "engine/media/Pcx.h"
#include "platform/platform.h"
#include "viewdeck/hud/ModuleValues.h"

using media::EncodePcx24;
using media::Surface;

using engine::ClientEngine;
using engine::ClientLink;
using engine::Console;
using engine::FrameClock;

namespace {

ViewdeckTestEngine* g_instance = nullptr;

// Built on first use, so it does not depend on the order in which statics are initialised. Tearing
// the engine down leaves its entries in place.
std::map<std::string, std::vector<uint8_t>>& Pictures() {
    static std::map<std::string, std::vector<uint8_t>> pictures;
    return pictures;
}

// Turns "\HUD\Slide.PCX" into "hud/slide.pcx". Backslashes are replaced first, so that leading
// ones are stripped too; a name made only of slashes becomes empty.
std::string Key(std::string name) {
    std::replace(name.begin(), name.end(), '\\', '/');
    name.erase(0, name.find_first_not_of('/'));
    for (char& c : name) {
        c = char(std::tolower(static_cast<unsigned char>(c)));
    }
    return name;
}

// Tears the engine down after the last test, before the process's statics go.
class EngineEnvironment : public ::testing::Environment {
public:
    void TearDown() override { ViewdeckTestEngine::TearDown(); }
};
// Registered during static initialisation, before the tests run. gtest owns the environment and
// deletes it.
[[maybe_unused]] ::testing::Environment* const g_environment =
    ::testing::AddGlobalTestEnvironment(new EngineEnvironment);

} // namespace

// Plays a host with no server: requests are refused and there is no client object.
struct ViewdeckTestEngine::Link final : ClientLink {
    bool RequestWorld(const std::string&) override { return false; }
    bool PostToServer(uint8_t, std::vector<uint8_t>) override { return false; }
    ObjectHandle ClientObject() override { return 0; }
    bool ObjectPlacement(ObjectHandle, Vector3*, Rotation*) override { return false; }
    void Present(const Surface&) override {}
    void ShowCursor(bool) override {}
};

ViewdeckTestEngine& ViewdeckTestEngine::Get() {
    if (!g_instance) {
        g_instance = new ViewdeckTestEngine();
    }
    return *g_instance;
}

void ViewdeckTestEngine::TearDown() {
    // Harmless when no test asked for the engine. Clearing the pointer lets a later Get() build a
    // new one.
    delete g_instance;
    g_instance = nullptr;
}

std::vector<WindowMessage>& ViewdeckTestEngine::EngineWindowLog() {
    static std::vector<WindowMessage> log;
    return log;
}

LRESULT CALLBACK ViewdeckTestEngine::EngineWindowProc(HWND window, UINT message, WPARAM wParam,
                                                      LPARAM lParam) {
    // Get() is called for mouse messages only: g_instance is still null while the constructor
    // creates the window, so calling it for creation messages would start another engine.
    if (message >= WM_MOUSEFIRST && message <= WM_MOUSELAST) {
        Get().EngineWindowLog().push_back({message, wParam, lParam});
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

ViewdeckTestEngine::ViewdeckTestEngine() {
    platform::UseBackend(platform::BackendKind::Headless);
    WNDCLASSA wc{};
    wc.lpfnWndProc = &EngineWindowProc;
    wc.lpszClassName = "ViewdeckTestEngine";
    RegisterClassA(&wc);
    _window = CreateWindowExA(0, "ViewdeckTestEngine", "Ferrolan", WS_POPUP, 0, 0, SCREEN_WIDTH,
                              SCREEN_HEIGHT, nullptr, nullptr, nullptr, nullptr);

    _link = new Link();
    _console = new Console();
    _clock = new FrameClock(0.02);
    auto reader = [](const std::string& name, std::vector<uint8_t>* bytes) {
        auto found = Pictures().find(Key(name));
        // A missing picture is reported as false and leaves the output bytes untouched.
        if (found == Pictures().end()) {
            return false;
        }
        *bytes = found->second;
        return true;
    };
    _engine = new ClientEngine(_console, reader, _link, _clock, 22050);
    _engine->SetWindowHandle(_window);
    RenderModeRecord mode;
    mode._width = SCREEN_WIDTH;
    mode._height = SCREEN_HEIGHT;
    mode._bitDepth = 32;
    _engine->ApplyMode(mode);
    // These must agree with the mode applied above and be set before ReadScreenValues() runs.
    _engine->RunConsoleString("screenwidth 640");
    _engine->RunConsoleString("screenheight 480");
    _engine->RunConsoleString("bitdepth 32");

    g_client = _engine;
    g_sound = _engine->Sound();
    ReadScreenValues();
}

ViewdeckTestEngine::~ViewdeckTestEngine() {
    // The globals are cleared first so nothing reaches a dying engine, which in turn goes before
    // the clock, console and link it was given.
    g_client = nullptr;
    g_sound = nullptr;
    delete _engine;
    delete _clock;
    delete _console;
    delete _link;
    DestroyWindow(_window);
}

void ViewdeckTestEngine::AddPicture(const std::string& name, const Surface& picture) {
    Pictures()[Key(name)] = EncodePcx24(picture);
}

void ViewdeckTestEngine::AddPicture(const std::string& name, int32_t w, int32_t h, uint32_t pixel) {
    Surface picture(w, h);
    picture.Fill(nullptr, pixel);
    AddPicture(name, picture);
}

uint32_t ViewdeckTestEngine::SurfaceMark() {
    const SurfaceHandle probe = _engine->CreateSurface(1, 1);
    // Freed at once, so the probe does not stay in the LiveSurfaces() count.
    _engine->DeleteSurface(probe);
    return probe;
}

void ViewdeckTestEngine::ClearScreen(uint32_t pixel) {
    Screen().Fill(nullptr, pixel);
}

LRESULT ViewdeckTestEngine::SendMouse(UINT message, int x, int y) {
    return SendMessageA(_window, message, 0, MousePoint(x, y));
}
