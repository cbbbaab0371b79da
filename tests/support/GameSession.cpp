/*
 * Runs the real host in a temporary game folder and records what its client sends. The constructor
 * only prepares the folder; Start must come before anything that uses the host, and Frames then
 * drives it. A tap on the host stores each client message with the current frame number, and
 * SentOf and SentIds read that list without emptying it.
 */
#include "tests/support/GameSession.h"

#include <system_error>

using media::Surface;

using engine::ByteMessage;
using engine::GameHost;
using engine::HostOptions;

namespace fs = std::filesystem;

GameSession::GameSession(int width, int height) : _width(width), _height(height) {
    // The game's own scripts (catalogue, missions, flags) as the install lays them out.
    std::error_code ignored;
    fs::copy(TempGameFolder::BuiltGameFolder() / "scripts", _game.Path("scripts"),
             fs::copy_options::recursive | fs::copy_options::overwrite_existing, ignored);
}

GameSession::~GameSession() {
    // The host goes while its folder is still there and still the working directory. The old
    // directory is restored next, before _game's destructor deletes the folder. It is empty if
    // Start never ran.
    _host.reset();
    if (!_previousDirectory.empty()) {
        std::error_code ignored;
        fs::current_path(_previousDirectory, ignored);
    }
}

fs::path GameSession::BuiltClientModule() {
    return TempGameFolder::BuiltGameFolder() / "Bin" / "Viewdeck.so";
}

bool GameSession::Start() {
    HostOptions options;
    options._headless = true;
    options._size = std::pair(_width, _height);
    options._clientModule = BuiltClientModule().string();
    options._serverModule = TempGameFolder::BuiltObjectModule().string();
    const fs::path built = TempGameFolder::BuiltGameFolder();
    for (const fs::path& archive : {_game.Path("Bin/engine.rez"), _game.Path("Data/Data.rez"),
                                    built / "Bin" / "engine.rez", built / "Data" / "Data.rez"}) {
        options._archives.push_back(archive.string());
    }
    _previousDirectory = fs::current_path();
    fs::current_path(_game.Path("Bin"));
    _host = std::make_unique<GameHost>(options);
    // Set before Begin, so messages sent during start-up are kept too, as frame 0.
    _host->SetClientMessageTap([this](uint8_t id, const std::vector<uint8_t>& bytes) {
        _sent.push_back({id, bytes, _frame});
    });
    return _host->Begin(&_error);
}

void GameSession::Frames(int count) {
    for (int i = 0; i < count; ++i) {
        _host->StepFrame();
        // Counted after the step, so messages from the first step also carry frame 0.
        ++_frame;
    }
}

bool GameSession::FramesUntilInWorld(int limit) {
    // Runs no frame if the host is already in a world.
    for (int i = 0; i < limit && !_host->InWorld(); ++i) {
        Frames(1);
    }
    return _host->InWorld();
}

void GameSession::Click(int button, int x, int y) {
    _host->MouseButton(button, true, x, y);
    _host->MouseButton(button, false, x, y);
}

std::vector<ByteMessage> GameSession::SentOf(uint8_t id) const {
    std::vector<ByteMessage> messages;
    for (const SentMessage& sent : _sent) {
        if (sent._id == id) {
            messages.emplace_back(sent._bytes);
        }
    }
    return messages;
}

std::vector<uint8_t> GameSession::SentIds() const {
    std::vector<uint8_t> ids;
    for (const SentMessage& sent : _sent) {
        ids.push_back(sent._id);
    }
    return ids;
}

uint32_t GameSession::Pixel(int x, int y) {
    const Surface* screen = _host->Client().Graphics().Screen();
    // Masks off the top byte, leaving 0xRRGGBB.
    return screen->Row(y)[x] & 0xFFFFFF;
}

bool GameSession::Screenshot(const std::string& file) {
    std::string error;
    return _host->Screenshot(file, &error);
}
