// The in-game frame through the real client module: terrain, a 100-piece layout, a ten-car train
// with smoke and the interface, at 640x480 and 1024x768. GameFrame times the shell's
// OnFrameUpdate (screens, input report, picking state, smoke fade, the 3-D view, the interface);
// RendererOnly times the engine drawing the same camera's view of the same scene, so the
// client's own share is the difference. MouseMove times one mouse move through the module's
// window procedure: the screens under the cursor and the four segment tests of the pick.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "engine/sdk/ClientInterface.h"
#include "platform/win32.h"
#include "tests/support/GameScene.h"
#include "viewdeck/hud/ShellServices.h"
#include "viewdeck/screens/MainMenu.h"
#include "viewdeck/shell/ClientShell.h"

using engine::ClientEngine;

namespace {

using Clock = std::chrono::steady_clock;

struct Scene {
    explicit Scene(int width, int height) : _session(width, height) {
        if (!_session.Start()) {
            return;
        }
        _shell = static_cast<ClientShell*>(_session.Shell());
        ShellServices* services = _shell;
        services->SetCash(99999);
        // As the player's way through the menus leaves it: the main menu idle and hidden.
        if (MainMenu* menu = services->GetMainMenu()) {
            _session.Frames(1); // the splash has begun: the interface is shown
            services->SetMainMenuState(MAINMENU_IDLE);
            static_cast<WidgetInterface*>(menu)->Hide();
        }
        services->StartLandscape("worlds/flat.dat");
        if (!_session.FramesUntilInWorld()) {
            return;
        }
        _session.MouseMove(width / 2, height / 2);
        _session.Frames(2);
        SceneLayout layout;
        layout._lineLength = 56; // 2800 units: the train smokes along it for the whole run
        layout._loosePieces = 44;
        layout._cars = 9;
        layout._faster = 1;
        _pieces = LayScene(_session, layout);
        _session.Frames(20);
        _ready = _pieces.size() >= 100 && ServerObjectsOfClass(_session, "LTTrainObj").size() >= 10;
    }

    GameSession _session;
    ClientShell* _shell = nullptr;
    std::vector<ObjectHandle> _pieces;
    bool _ready = false;
};

// One scene per size for the whole run (laying it takes a while), ended before the program's
// statics go.
std::unique_ptr<Scene> g_small, g_large;

Scene& SceneOf(int width, int height) {
    // One host at a time: the other size's scene ends first.
    (width == 640 ? g_large : g_small).reset();
    std::unique_ptr<Scene>& scene = width == 640 ? g_small : g_large;
    if (!scene) {
        scene = std::make_unique<Scene>(width, height);
    }
    return *scene;
}

bool Prepare(benchmark::State& state, Scene& scene) {
    if (!scene._ready) {
        state.SkipWithError("the scene could not be laid (built modules and game data needed)");
        return false;
    }
    return true;
}

double Seconds(Clock::time_point from) {
    return std::chrono::duration<double>(Clock::now() - from).count();
}

void GameFrame(benchmark::State& state) {
    Scene& scene = SceneOf(int(state.range(0)), int(state.range(1)));
    if (!Prepare(state, scene)) {
        return;
    }
    for (auto _ : state) {
        scene._session.Frames(1); // the world moves on: server, messages, particles
        const Clock::time_point start = Clock::now();
        scene._session.Shell()->OnFrameUpdate();
        state.SetIterationTime(Seconds(start));
    }
    Particle* first = nullptr;
    Particle* end = nullptr;
    int smoke = 0;
    if (scene._session.Client().GetParticles(scene._shell->SmokeSystem(), &first, &end) == 1) {
        for (Particle* p = first; p != end; p = p->_next) {
            ++smoke;
        }
    }
    state.counters["smoke"] = smoke;
}

void RendererOnly(benchmark::State& state) {
    Scene& scene = SceneOf(int(state.range(0)), int(state.range(1)));
    if (!Prepare(state, scene)) {
        return;
    }
    ClientEngine& engine = scene._session.Client();
    for (auto _ : state) {
        scene._session.Frames(1);
        const Clock::time_point start = Clock::now();
        engine.ClearScreen(nullptr, CLEARSCREEN_COLOUR | CLEARSCREEN_DEPTH, 0);
        engine.Start3D();
        engine.RenderCamera(scene._shell->Cameras().GetCameraObject());
        engine.Begin2D();
        engine.End2D();
        engine.End3D(END3D_CANDRAWCONSOLE);
        engine.FlipScreen(FLIPSCREEN_NORMAL); // the present is the engine's, in both
        state.SetIterationTime(Seconds(start));
    }
}

void MouseMove(benchmark::State& state) {
    Scene& scene = SceneOf(int(state.range(0)), int(state.range(1)));
    if (!Prepare(state, scene)) {
        return;
    }
    HWND window = nullptr;
    scene._session.Client().GetEngineValue("HWND", &window);
    const auto procedure = reinterpret_cast<WNDPROC>(GetWindowLongA(window, GWL_WNDPROC));
    const int width = int(state.range(0)), height = int(state.range(1));
    int step = 0;
    for (auto _ : state) {
        // Over the layout in the lower half of the screen, a different point each time.
        const int x = width / 4 + (step * 37) % (width / 2);
        const int y = height / 2 + 20 + (step * 53) % (height / 2 - 40);
        ++step;
        procedure(window, WM_MOUSEMOVE, 0, MAKELPARAM(x, y));
    }
    scene._session.MouseMove(width / 2, height / 2);
}

// Each size's scene is laid once: its three benchmarks run together.
// 100 frames a run (three runs: 12 s of the train's 16 s along its line before it ends).
BENCHMARK(GameFrame)->Args({640, 480})->Iterations(100)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(RendererOnly)->Args({640, 480})->Iterations(100)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(MouseMove)->Args({640, 480})->Unit(benchmark::kMicrosecond);
BENCHMARK(GameFrame)->Args({1024, 768})->Iterations(100)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(RendererOnly)->Args({1024, 768})->Iterations(100)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(MouseMove)->Args({1024, 768})->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    g_small.reset();
    g_large.reset();
    benchmark::Shutdown();
    return 0;
}
