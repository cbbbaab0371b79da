// One server tick of a running train: a 20-car train at top speed on a 1,000-piece loop with a
// mission of 12 flags, every car's motion step and flag check, the engine's smoke puff and the
// engine's own tick work. Goal: well under 100 us (1% of the 10 ms tick).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include <unistd.h>

#include "common/Messages.h"
#include "engine/core/WorldFile.h"
#include "engine/host/ServerHarness.h"
#include "object/shell/ServerShell.h"
#include "object/trains/TrainCar.h"
#include "tests/support/LinkedObjectModule.h"
#include "tests/trains/TrackChain.h"

using engine::HarnessOptions;
using engine::ServerHarness;
using engine::WORLD_FILE_VERSION;
using engine::WorldFile;

namespace {

constexpr int STRAIGHTS_PER_SIDE = 496; // with the eight curves: 1,000 pieces
constexpr int FLAG_COUNT = 12;

// The coal car the engine asks for, then coaches up to twenty vehicles.
constexpr uint32_t TRAIN[] = {0, 51, 50, 50, 50, 50, 50, 50, 50, 50, 50, 50, 50, 50, 50, 50, 50, 50, 50, 50};

struct RunningTrain {
    std::filesystem::path _folder;
    std::unique_ptr<ServerHarness> _harness;

    RunningTrain() {
        _folder =
            std::filesystem::temp_directory_path() / ("ferrolan_train_bench_" + std::to_string(::getpid()));
        std::filesystem::create_directories(_folder / "Bin");
        HarnessOptions options;
        options._gameFolder = _folder;
        options._linked = LinkedObjectModule();
        _harness = std::make_unique<ServerHarness>(options);
        WorldFile world;
        world._version = WORLD_FILE_VERSION;
        if (!_harness->StartWorld(world)) {
            return;
        }
        ServerShell& shell = g_serverShell;
        std::vector<TrackPiece*> loop =
            LayTrackChain(shell._trackLayout, LoopTrackTypes(STRAIGHTS_PER_SIDE), true);
        // Six flags beside each long side, 150 units out, each in reach for a short stretch.
        for (int i = 0; i < FLAG_COUNT; ++i) {
            int side = i / 6;
            const TrackPiece* piece = loop[side * (STRAIGHTS_PER_SIDE + 4) + 40 + 76 * (i % 6)];
            float outward = side == 0 ? 150.0f : -150.0f;
            shell._navFlagList.emplace_back(piece->_position + Vector3(outward, 5.0f, 0.0f));
        }
        shell._clientCash = UNLIMITED_CASH;
        for (uint32_t id : TRAIN) {
            _harness->World().CallModule([&] { shell.BuyRollingStock(id, loop[0]->_object); });
            _harness->RunTicks(80);
        }
        _harness->World().CallModule([&] {
            for (int i = 0; i < 10; ++i) {
                shell._trackLayout._trainManager.Faster();
            }
        });
        _harness->TakeMessages();
    }

    ~RunningTrain() {
        _harness.reset();
        std::error_code ignored;
        std::filesystem::remove_all(_folder, ignored);
    }

    // Every vehicle bought and the whole train at top speed.
    bool Ready() const {
        const TrainManager& train = g_serverShell._trackLayout._trainManager;
        if (train._cars.size() != std::size(TRAIN)) {
            return false;
        }
        for (const TrainCar* car : train._cars) {
            if (car->_speed != TRAIN_TOP_SPEED) {
                return false;
            }
        }
        return true;
    }
};

// One train for every run of the benchmark: the module's state outlives a world, so a second
// set-up would find the first train still there.
RunningTrain& TheTrain() {
    static RunningTrain train;
    return train;
}

void BM_TrainTick(benchmark::State& state) {
    RunningTrain& train = TheTrain();
    if (!train.Ready()) {
        state.SkipWithError("the train could not be bought and started");
        return;
    }
    ServerHarness& harness = *train._harness;
    const TrainCar* engine = g_serverShell._trackLayout._trainManager._cars.front();
    Vector3 start = engine->_position;
    for (auto _ : state) {
        harness.RunTicks(1);
        // What the tick sent goes to the client, as the host's frame does with it.
        benchmark::DoNotOptimize(harness.TakeMessages());
    }
    if (engine->_position == start || g_serverShell._trackLayout._trainManager.AnyEngineStopped()) {
        state.SkipWithError("the train did not run");
    }
    state.counters["flag changes"] = static_cast<double>(g_serverShell._navFlagPasses);
}
BENCHMARK(BM_TrainTick)->Unit(benchmark::kMicrosecond);

} // namespace
