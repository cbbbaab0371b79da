/*
 * Starts a server world around the module under test and turns what the server sends back into
 * values that a test can compare. The shell is one global that outlives a single test, so it is
 * emptied on both sides of a test, and set-up also discards the traffic of starting the world.
 * Message takes share one inbox: taking one kind leaves the other kinds waiting for a later take.
 */
#include "tests/trains/TrainFixture.h"

#include "engine/core/WorldFile.h"
#include "tests/support/LinkedObjectModule.h"
#include "tests/trains/TrackChain.h"

using engine::ServerHarness;
using engine::ServerMessage;
using engine::SoundRequest;
using engine::WORLD_FILE_VERSION;
using engine::WorldFile;

void TrainFixture::SetUp() {
    _harness = std::make_unique<ServerHarness>(_game.Options(LinkedObjectModule()));
    WorldFile world;
    world._version = WORLD_FILE_VERSION;
    ASSERT_TRUE(_harness->StartWorld(world)) << _harness->LastError();
    ResetShell();
    DropMessages();
    _harness->TakeSounds();
}

void TrainFixture::TearDown() {
    // The cars are deleted while the world still runs; the harness goes last.
    ResetShell();
    _harness.reset();
}

void TrainFixture::ResetShell() {
    ServerShell& shell = g_serverShell;
    TrainManager& train = shell._trackLayout._trainManager;
    for (TrainCar* car : train._cars) {
        DeleteVehicle(car);
    }
    // Until this clear the list still holds pointers to deleted cars.
    train._cars.clear();
    train._navFlagTouched = 0;
    train._soundsOn = 0;
    shell._trackLayout._pieces.Clear();
    shell._trackLayout._soundsOn = 0;
    shell._navFlagList.clear();
    shell._navFlagPasses = 0;
    shell._missionComplete = 0;
    shell._soundsOn = 0;
    shell._clientCash = 0.0f;
}

std::vector<TrackPiece*> TrainFixture::LayChain(const std::vector<int32_t>& types, bool closeLoop) {
    std::vector<TrackPiece*> pieces = LayTrackChain(g_serverShell._trackLayout, types, closeLoop);
    // A piece is laid even when its model could not be made, so a missing one is reported here;
    // the test carries on.
    for (const TrackPiece* piece : pieces) {
        EXPECT_NE(piece->_object, 0u);
    }
    return pieces;
}

std::vector<TrackPiece*> TrainFixture::LayLoop(int straightsPerSide) {
    return LayChain(LoopTrackTypes(straightsPerSide), true);
}

void TrainFixture::Buy(uint32_t id, const TrackPiece* piece) {
    ObjectHandle object = piece ? piece->_object : 0;
    Call([&] { g_serverShell.BuyRollingStock(id, object); });
}

void TrainFixture::SetCash(float cash) {
    g_serverShell._clientCash = cash;
}

std::vector<ServerMessage> TrainFixture::TakeMessages(uint8_t id) {
    // New messages go behind those left by earlier takes, which keeps arrival order within a kind.
    for (ServerMessage& message : _harness->TakeMessages()) {
        _inbox.push_back(std::move(message));
    }
    std::vector<ServerMessage> taken;
    std::vector<ServerMessage> kept;
    for (ServerMessage& message : _inbox) {
        (message._id == id ? taken : kept).push_back(std::move(message));
    }
    _inbox = std::move(kept);
    return taken;
}

std::vector<uint16_t> TrainFixture::TakeNotices() {
    std::vector<uint16_t> notices;
    for (const ServerMessage& message : TakeMessages(MSG_NOTICE)) {
        notices.push_back(message.Reader().ReadWord());
    }
    return notices;
}

std::vector<float> TrainFixture::TakeCashDeltas() {
    std::vector<float> deltas;
    for (const ServerMessage& message : TakeMessages(MSG_CASH_DELTA)) {
        deltas.push_back(message.Reader().ReadFloat());
    }
    return deltas;
}

void TrainFixture::DropMessages() {
    // Both stores must be emptied, or older messages would turn up in a later take.
    _harness->TakeMessages();
    _inbox.clear();
}

std::vector<std::string> TrainFixture::TakeSoundFiles() {
    std::vector<std::string> files;
    for (const SoundRequest& sound : _harness->TakeSounds()) {
        files.emplace_back(sound._record._fileName);
    }
    return files;
}
