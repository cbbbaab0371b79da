#include "tests/trains/TrainFixture.h"

#include "engine/core/WorldFile.h"
#include "tests/support/LinkedObjectModule.h"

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
    ResetShell();
    _harness.reset();
}

void TrainFixture::ResetShell() {
    ServerShell& shell = g_serverShell;
    TrainManager& train = shell._trackLayout._trainManager;
    for (TrainCar* car : train._cars)
        DeleteVehicle(car);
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
    std::vector<TrackPiece*> pieces;
    for (int32_t type : types) {
        TrackPiece* piece = MakeTrackPiece(type, Vector3());
        if (!pieces.empty())
            piece->AttachFirstEnd(*pieces.back(), 1);
        EXPECT_TRUE(piece->Create());
        g_serverShell._trackLayout._pieces.Append(piece);
        pieces.push_back(piece);
    }
    if (closeLoop && pieces.size() > 1) {
        pieces.back()->_ends[1]._linked = pieces.front();
        pieces.front()->_ends[0]._linked = pieces.back();
    }
    return pieces;
}

std::vector<TrackPiece*> TrainFixture::LayLoop(int straightsPerSide) {
    std::vector<int32_t> types;
    for (int side = 0; side < 2; ++side) {
        types.insert(types.end(), straightsPerSide, TRACK_STRAIGHT_10);
        types.insert(types.end(), 4, TRACK_CURVE);
    }
    return LayChain(types, true);
}

void TrainFixture::Buy(uint32_t id, const TrackPiece* piece) {
    ObjectHandle object = piece ? piece->_object : 0;
    Call([&] { g_serverShell.BuyRollingStock(id, object); });
}

void TrainFixture::SetCash(float cash) {
    g_serverShell._clientCash = cash;
}

std::vector<ServerMessage> TrainFixture::TakeMessages(uint8_t id) {
    for (ServerMessage& message : _harness->TakeMessages())
        _inbox.push_back(std::move(message));
    std::vector<ServerMessage> taken;
    std::vector<ServerMessage> kept;
    for (ServerMessage& message : _inbox)
        (message._id == id ? taken : kept).push_back(std::move(message));
    _inbox = std::move(kept);
    return taken;
}

std::vector<uint16_t> TrainFixture::TakeNotices() {
    std::vector<uint16_t> notices;
    for (const ServerMessage& message : TakeMessages(MSG_NOTICE))
        notices.push_back(message.Reader().ReadWord());
    return notices;
}

std::vector<float> TrainFixture::TakeCashDeltas() {
    std::vector<float> deltas;
    for (const ServerMessage& message : TakeMessages(MSG_CASH_DELTA))
        deltas.push_back(message.Reader().ReadFloat());
    return deltas;
}

void TrainFixture::DropMessages() {
    _harness->TakeMessages();
    _inbox.clear();
}

std::vector<std::string> TrainFixture::TakeSoundFiles() {
    std::vector<std::string> files;
    for (const SoundRequest& sound : _harness->TakeSounds())
        files.emplace_back(sound._record._fileName);
    return files;
}
