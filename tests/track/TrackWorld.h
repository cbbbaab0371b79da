// A running headless world for the track suites: the module's sources linked in, a flat world,
// and the eight track models (their boxes as the type table gives them) in the test's archive.
// The shell's layout (and train) is emptied around each test, since the linked module's statics
// outlive a world.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <sstream>

#include "engine/host/ServerHarness.h"
#include "object/shell/ServerShell.h"
#include "object/track/TrackTypes.h"
#include "tests/support/LinkedObjectModule.h"
#include "tests/support/TempGameFolder.h"

class TrackWorld : public ::testing::Test {
protected:
    void SetUp() override {
        _game.Write("Data/Data.rez/worlds/track.dat", "ferrolan-world 1\n");
        for (int32_t type = TRACK_STRAIGHT_10; type <= TRACK_HALF_CURVE_FLIP; ++type) {
            const TrackTypeInfo& info = *FindTrackType(type);
            std::ostringstream model;
            model << "ferrolan-model 1\ndims " << info._halfExtents.x << ' ' << info._halfExtents.y << ' '
                  << info._halfExtents.z << '\n';
            _game.Write(std::string("Data/Data.rez/") + info._modelFile, model.str());
        }
        _harness = std::make_unique<engine::ServerHarness>(_game.Options(LinkedObjectModule()));
        ASSERT_TRUE(_harness->StartWorld("worlds/track.dat")) << _harness->LastError();
        Shell()._trackLayout._pieces.Clear();
        Shell()._trackLayout._soundsOn = 0;
        Shell()._clientCash = 0.0f;
        _harness->TakeMessages();
        _harness->TakeSounds();
    }

    void TearDown() override {
        // The train first: its cars stand on the pieces.
        TrainManager& train = Shell()._trackLayout._trainManager;
        _harness->World().CallModule([&] {
            while (!train._cars.empty()) {
                train.Remove(train._cars.back());
            }
        });
        Shell()._trackLayout._pieces.Clear();
        _harness.reset();
    }

    engine::ServerHarness& Harness() { return *_harness; }
    static ServerShell& Shell() { return g_serverShell; }

    TempGameFolder _game;
    std::unique_ptr<engine::ServerHarness> _harness;
};
