// The 3-D side's costs: a frame of a landscape (a 129x129 height field of hills round a flat
// board) with 500 model objects of the game's own models and 200 smoke particles, at 640x480
// (goal: 4 ms on one thread, 2 ms on every core) and 1024x768 (8 ms and 4 ms), each beside its
// floor, a plain clear and copy of a frame of the same size; and 1,000 segment tests of the kind a
// mouse move makes (goal under 20 us each).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <random>

#include "engine/core/Resources.h"
#include "engine/core/render/ClientWorld.h"
#include "engine/core/render/WorkerPool.h"
#include "engine/media/Surface.h"

using media::Surface;

using engine::ClientWorld;
using engine::MirrorObject;
using engine::ParseWorldFile;
using engine::Resources;
using engine::WorkerPool;
using engine::WorldFile;

namespace {

const char* const MODELS[] = {"models/10_0_straight_dim.ltb", "models/0_31l.ltb",
                              "models/280_engine.ltb",        "models/ht9_coach.ltb",
                              "models/280_tanker.ltb",        "models/flag.ltb"};

// The bench scene: the camera stands where the player starts, looking over the board.
struct Scene {
    Resources _resources;
    ClientWorld _world;
    ObjectHandle _camera = 0;
    bool _ready = false;

    Scene(int32_t width, int32_t height, int particles = 200, int models = 500) {
        _resources.AddArchive(std::filesystem::path(FERROLAN_BUILT_GAME_DIR) / "Data" / "Data.rez");
        _world.SetResources(
            [this](const std::string& name, std::vector<uint8_t>* bytes) {
                std::string text;
                if (!_resources.Read(name, &text)) {
                    return false;
                }
                bytes->assign(text.begin(), text.end());
                return true;
            },
            nullptr);
        WorldFile world;
        std::string error;
        _ready =
            ParseWorldFile("ferrolan-world 1\nterrain\nsize 129 129\nspacing 50\n"
                           "generator hills seed 3 height 250 scale 1200\nboard 0 600 1400 1400 0\nend\n",
                           &world, &error) &&
            _world.LoadWorld(world, &error);
        std::mt19937 random(5);
        std::uniform_real_distribution<float> across(-650.0f, 650.0f), along(-50.0f, 1250.0f),
            turn(0.0f, 6.28f);
        std::vector<MirrorObject> objects;
        for (int k = 0; k < models; ++k) {
            MirrorObject o;
            o._handle = ObjectHandle(100 + k);
            o._flags = OBJFLAG_VISIBLE | OBJFLAG_SOLID;
            o._position = {across(random), 6.0f, along(random)};
            o._rotation = _world.Math().EulerToRotation(0, turn(random), 0);
            o._modelFile = MODELS[k % 6];
            o._skin = "textures/flag_red.dtx";
            objects.push_back(o);
        }
        _world.MirrorObjects(objects, 0);
        ObjectCreateRecord record{};
        ResetCreateRecord(&record);
        record._objectType = OBJTYPE_CAMERA;
        _camera = _world.CreateLocalObject(&record);
        _world.SetPlacement(_camera, {0, 96, -300}, _world.Math().EulerToRotation(0.25f, 0, 0));
        _world.SetCameraRect(_camera, 0, 0, 0, width, height);
        _world.SetCameraFOV(_camera, 0.7853982f, float(height) * 0.7853982f / float(width));
        record._objectType = OBJTYPE_PARTICLES;
        const ObjectHandle smoke = _world.CreateLocalObject(&record);
        _world.SetupParticleSystem(smoke, "textures/smoke.dtx", 0, 0, 2.0f);
        for (int k = 0; k < particles; ++k) {
            Particle* p = _world.AddParticle(
                smoke, {across(random) * 0.3f, 20.0f + float(k % 40), along(random) * 0.5f}, {0, 100, 0},
                {200, 200, 200}, 3.0f);
            p->_size = 2.0f + float(k % 40);
            p->_alpha = 0.6f;
        }
    }
};

// Arguments: the number of particles and of model objects (200 and 500 are the scene measured
// against the goals; the others show where the time goes), and the threads (0: one per core).
void Frame(benchmark::State& state, int32_t width, int32_t height) {
    Scene scene(width, height, int(state.range(0)), int(state.range(1)));
    if (!scene._ready) {
        state.SkipWithError("the scene could not be built");
        return;
    }
    scene._world.SetRenderThreads(int32_t(state.range(2)));
    Surface screen(width, height);
    for (auto _ : state) {
        scene._world.RenderCamera(scene._camera, screen);
        benchmark::ClobberMemory();
    }
    state.counters["triangles"] = double(scene._world.LastFrame().TrianglesDrawn());
    state.counters["particle pixels"] = double(scene._world.LastFrame().BillboardPixels());
    state.counters["triangle pixels"] = double(scene._world.LastFrame().FilledPixels());
    state.counters["threads"] = double(scene._world.RenderThreads());
    // A 32-bit hash of the last frame, so a speed change can show that the picture stayed the same.
    uint32_t hash = 2166136261u;
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            hash = (hash ^ screen.Row(y)[x]) * 16777619u;
        }
    }
    state.counters["picture"] = double(hash);
}

// The floor: the frame cleared and copied out once, as the host does with every frame it shows.
void ClearAndCopy(benchmark::State& state, int32_t width, int32_t height) {
    Surface screen(width, height), shown(width, height);
    for (auto _ : state) {
        screen.Fill(nullptr, 0x336699);
        shown.DrawPlain(screen, nullptr, 0, 0);
        benchmark::ClobberMemory();
    }
}

void ClearAndCopy640x480(benchmark::State& state) {
    ClearAndCopy(state, 640, 480);
}
BENCHMARK(ClearAndCopy640x480)->Unit(benchmark::kMillisecond);

void ClearAndCopy1024x768(benchmark::State& state) {
    ClearAndCopy(state, 1024, 768);
}
BENCHMARK(ClearAndCopy1024x768)->Unit(benchmark::kMillisecond);

void LandscapeFrame640x480(benchmark::State& state) {
    Frame(state, 640, 480);
}
BENCHMARK(LandscapeFrame640x480)
    ->Args({200, 500, 1})
    ->Args({200, 500, 0})
    ->Args({0, 500, 1})
    ->Args({0, 0, 1})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

void LandscapeFrame1024x768(benchmark::State& state) {
    Frame(state, 1024, 768);
}
BENCHMARK(LandscapeFrame1024x768)
    ->Args({200, 500, 1})
    ->Args({200, 500, 0})
    ->Args({0, 500, 1})
    ->Args({0, 0, 1})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// The pool's own cost on every core: a piece of work of three parts a thread, each about 20 us,
// as a frame's bands are; ideally 60 us. What is over is the waking and the waiting.
void PoolRun(benchmark::State& state) {
    WorkerPool pool;
    pool.SetThreads(0);
    const int32_t parts = pool.Threads() * 3;
    for (auto _ : state) {
        pool.Run(parts, [](int32_t) {
            const auto until = std::chrono::steady_clock::now() + std::chrono::microseconds(20);
            while (std::chrono::steady_clock::now() < until) {
            }
        });
    }
    state.counters["threads"] = double(pool.Threads());
}
BENCHMARK(PoolRun)->UseRealTime()->Unit(benchmark::kMicrosecond);

// Mouse-move rays: from the point under the cursor away from the camera, 100000 times as long.
void IntersectSegment1000(benchmark::State& state) {
    Scene scene(640, 480);
    std::mt19937 random(9);
    std::uniform_int_distribution<int32_t> x(0, 639), y(0, 479);
    std::vector<IntersectQuery> queries(1000);
    for (IntersectQuery& q : queries) {
        q._from = scene._world.CameraPointToWorld(scene._camera, x(random), y(random), 640, 480);
        q._to = q._from + (q._from - Vector3(0, 96, -300)) * 100000.0f;
        q._flags = 7;
    }
    int64_t hits = 0;
    for (auto _ : state) {
        for (IntersectQuery& q : queries) {
            IntersectResult r;
            hits += scene._world.IntersectSegment(&q, &r) ? 1 : 0;
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * 1000);
    state.counters["hit share"] = double(hits) / double(state.iterations() * 1000);
}
BENCHMARK(IntersectSegment1000)->Unit(benchmark::kMicrosecond);

} // namespace
