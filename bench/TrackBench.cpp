// Laying track through TrackLayout::AddTrack: N straights end to end, each clicked just beyond the
// free end of the one before. Every placement scans the whole layout (point test, snap, loop
// closing, linking), so building is quadratic by design. Reported: the time per piece over a
// whole build, and the time to lay one more piece onto a layout of N - 1. Goal: the 1,000th piece
// under 50 us.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

#include "engine/core/WorldFile.h"
#include "engine/host/ServerHarness.h"
#include "object/track/TrackLayout.h"
#include "object/track/TrackPiece.h"
#include "tests/support/LinkedObjectModule.h"

namespace {

constexpr float PIECE_LENGTH = 50.0f;

// A running world with the module linked in; the layout under test is a fresh one each time.
class TrackBenchWorld {
public:
    TrackBenchWorld() {
        _folder =
            std::filesystem::temp_directory_path() / ("ferrolan_track_bench_" + std::to_string(::getpid()));
        std::filesystem::create_directories(_folder / "Bin");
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
    bool Restart() {
        _layout = std::make_unique<TrackLayout>();
        _layout->_pieces._ownsPieces = 1;
        WorldFile world;
        world._version = WORLD_FILE_VERSION;
        return _harness->StartWorld(world);
    }

    // Lays piece i of the chain (piece 0 at the origin, the rest snapped on along -z).
    bool Lay(int i) {
        const Vector3 click = i == 0 ? Vector3() : Vector3(10.0f, 0.0f, -PIECE_LENGTH * (i - 1) - 40.0f);
        TrackPiece* piece = new TrackStraight10(click);
        if (_layout->AddTrack(click.x, click.y, click.z, piece))
            return true;
        delete piece;
        return false;
    }

    TrackLayout& Layout() { return *_layout; }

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
        if (!World().Restart()) {
            state.SkipWithError("no world");
            return;
        }
        state.ResumeTiming();
        for (int i = 0; i < count; ++i)
            if (!World().Lay(i)) {
                state.SkipWithError("a piece was refused");
                return;
            }
    }
    state.counters["per_piece"] = benchmark::Counter(count, benchmark::Counter::kIsIterationInvariantRate |
                                                                benchmark::Counter::kInvert);
}

void LayOneMore(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    if (!World().Restart()) {
        state.SkipWithError("no world");
        return;
    }
    for (int i = 0; i + 1 < count; ++i)
        World().Lay(i);
    TrackLayout& layout = World().Layout();
    for (auto _ : state) {
        if (!World().Lay(count - 1)) {
            state.SkipWithError("a piece was refused");
            return;
        }
        state.PauseTiming();
        layout.RemoveTrack(layout._pieces._tail->_piece->_object);
        state.ResumeTiming();
    }
}

} // namespace

BENCHMARK(LayEndToEnd)->Arg(100)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);
BENCHMARK(LayOneMore)->Arg(100)->Arg(1000)->Arg(5000)->Unit(benchmark::kMicrosecond);
