// Laying track through TrackLayout::AddTrack: N straights end to end, each clicked just beyond the
// free end of the one before. Reported: the time per piece over a whole build, and the time to lay
// 100 more pieces onto a layout of N - 1 (per piece); the second argument 1 with the layout's index of where
// the pieces are, 0 walking the whole list in every search (the floor the index is measured against,
// quadratic in N). Goals: the N-th piece costs the same at N = 100 and N = 20,000 (within 2x), and
// 20,000 pieces are laid in under 0.5 s.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

#include "engine/core/WorldFile.h"
#include "engine/host/ServerHarness.h"
#include "object/shell/ServerShell.h"
#include "object/track/TrackLayout.h"
#include "object/track/TrackPiece.h"
#include "tests/support/LinkedObjectModule.h"

using engine::HarnessOptions;
using engine::ServerHarness;
using engine::WORLD_FILE_VERSION;
using engine::WorldFile;

namespace {

constexpr float PIECE_LENGTH = 50.0f;

// A running world with the module linked in; the layout under test is a fresh one each time.
class TrackBenchWorld {
public:
    TrackBenchWorld() {
        _folder =
            std::filesystem::temp_directory_path() / ("ferrolan_track_bench_" + std::to_string(::getpid()));
        std::filesystem::create_directories(_folder / "Bin");
        std::filesystem::create_directories(_folder / "Saves");
        HarnessOptions options;
        options._gameFolder = _folder;
        options._linked = LinkedObjectModule();
        _harness = std::make_unique<ServerHarness>(options);
    }
    ~TrackBenchWorld() {
        _layout.reset();
        _harness.reset();
        std::filesystem::remove_all(_folder);
    }

    // A new world and an empty layout.
    bool Restart(bool indexed) {
        _layout = std::make_unique<TrackLayout>();
        _layout->_pieces._ownsPieces = 1;
        _layout->SetIndexed(indexed);
        WorldFile world;
        world._version = WORLD_FILE_VERSION;
        return _harness->StartWorld(world);
    }

    // Lays piece i of the chain (piece 0 at the origin, the rest snapped on along -z).
    bool Lay(int i) {
        const Vector3 click = i == 0 ? Vector3() : Vector3(10.0f, 0.0f, -PIECE_LENGTH * (i - 1) - 40.0f);
        TrackPiece* piece = new TrackStraight10(click);
        if (_layout->AddTrack(click.x, click.y, click.z, piece)) {
            return true;
        }
        delete piece;
        return false;
    }

    TrackLayout& Layout() { return *_layout; }
    ServerHarness& Harness() { return *_harness; }

private:
    std::filesystem::path _folder;
    std::unique_ptr<ServerHarness> _harness;
    std::unique_ptr<TrackLayout> _layout;
};

TrackBenchWorld& World() {
    static TrackBenchWorld world;
    return world;
}

void LayEndToEnd(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        if (!World().Restart(state.range(1) != 0)) {
            state.SkipWithError("no world");
            return;
        }
        state.ResumeTiming();
        for (int i = 0; i < count; ++i) {
            if (!World().Lay(i)) {
                state.SkipWithError("a piece was refused");
                return;
            }
        }
    }
    state.counters["per_piece"] = benchmark::Counter(count, benchmark::Counter::kIsIterationInvariantRate |
                                                                benchmark::Counter::kInvert);
}

// The next 100 pieces onto a layout of N - 1, per piece. The layout is laid afresh (untimed) before
// each round, as a removal would walk the whole list between the timed placements.
void LayOneMore(benchmark::State& state) {
    constexpr int MORE = 100;
    const int count = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        if (!World().Restart(state.range(1) != 0)) {
            state.SkipWithError("no world");
            return;
        }
        for (int i = 0; i + 1 < count; ++i) {
            World().Lay(i);
        }
        state.ResumeTiming();
        for (int i = 0; i < MORE; ++i) {
            if (!World().Lay(count - 1 + i)) {
                state.SkipWithError("a piece was refused");
                return;
            }
        }
    }
    state.counters["per_piece"] =
        benchmark::Counter(MORE, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// A saved layout of 10,000 straights end to end loaded into an empty layout, as the module loads
// it (inside one call from the engine). Goal: under 20 ms.
void LoadLayout10000(benchmark::State& state) {
    constexpr const char* PATH = "../Saves/bench.sav";
    ServerHarness& harness = World().Harness();
    WorldFile world;
    world._version = WORLD_FILE_VERSION;
    if (!harness.StartWorld(world)) {
        state.SkipWithError("no world");
        return;
    }
    ServerShell& shell = g_serverShell;
    harness.World().CallModule([&] {
        shell.ClearLayout();
        for (int i = 0; i < 10000; ++i) {
            const Vector3 click = i == 0 ? Vector3() : Vector3(10.0f, 0.0f, -PIECE_LENGTH * (i - 1) - 40.0f);
            TrackPiece* piece = new TrackStraight10(click);
            if (!shell._trackLayout.AddTrack(click.x, click.y, click.z, piece)) {
                delete piece;
            }
        }
        shell.SaveLayout(PATH, "bench", 0, 0, 100.0f);
    });
    for (auto _ : state) {
        state.PauseTiming();
        harness.World().CallModule([&] { shell.ClearLayout(); });
        state.ResumeTiming();
        harness.World().CallModule([&] { shell.LoadLayout(PATH); });
    }
    int32_t pieces = 0;
    for (TrackPiece* p = shell._trackLayout._pieces.First(); p; p = shell._trackLayout._pieces.Next()) {
        ++pieces;
    }
    state.counters["pieces"] = pieces;
    harness.World().CallModule([&] { shell.ClearLayout(); });
}

} // namespace

BENCHMARK(LayEndToEnd)
    ->Args({100, 1})
    ->Args({1000, 1})
    ->Args({20000, 1})
    ->Args({100, 0})
    ->Args({1000, 0})
    ->Args({5000, 0})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(LayOneMore)
    ->Args({100, 1})
    ->Args({1000, 1})
    ->Args({20000, 1})
    ->Args({100, 0})
    ->Args({1000, 0})
    ->Args({5000, 0})
    ->Iterations(30) // each round lays the whole layout untimed first
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(LoadLayout10000)->Unit(benchmark::kMillisecond);
