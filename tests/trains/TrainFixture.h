// A running world with the Object module linked in, and the one server shell emptied before and
// after every test: no track, no train, no flags.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "common/Messages.h"
#include "engine/host/ServerHarness.h"
#include "object/shell/ServerShell.h"
#include "object/track/TrackPiece.h"
#include "object/trains/TrainCar.h"
#include "object/trains/TrainManager.h"
#include "tests/support/TempGameFolder.h"

class TrainFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Empties the shell's train, track and flags (engine objects are left to the world).
    static void ResetShell();

    ServerShell& Shell() { return g_serverShell; }
    TrainManager& Train() { return g_serverShell._trackLayout._trainManager; }
    engine::ServerHarness& Harness() { return *_harness; }

    // Lays a chain of pieces, each snapped onto end 1 of the one before; the first stands at
    // the origin. With closeLoop the last piece's end 1 is linked to the first piece's end 0.
    std::vector<TrackPiece*> LayChain(const std::vector<int32_t>& types, bool closeLoop = false);
    // A closed loop: runs straights, four curves, runs straights, four curves.
    std::vector<TrackPiece*> LayLoop(int straightsPerSide);

    // Runs module code the way the engine does: removals take effect once it returns.
    template <class F> void Call(F&& call) { _harness->World().CallModule(std::forward<F>(call)); }
    // Buys on the piece (null: on an object that is no track piece).
    void Buy(uint32_t id, const TrackPiece* piece);
    void SendCommand(uint8_t id) { _harness->Send(engine::ClientMessage(id)); }
    void SetCash(float cash);
    void Tick(int count = 1) { _harness->RunTicks(count); }

    // What reached the client since the last take of that kind; other messages are kept.
    std::vector<engine::ServerMessage> TakeMessages(uint8_t id);
    std::vector<uint16_t> TakeNotices();
    std::vector<float> TakeCashDeltas();
    std::vector<std::string> TakeSoundFiles();
    // Drops everything the server has sent so far.
    void DropMessages();

    TempGameFolder _game;
    std::unique_ptr<engine::ServerHarness> _harness;
    std::vector<engine::ServerMessage> _inbox;
};
