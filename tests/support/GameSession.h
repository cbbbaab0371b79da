// The game host run in-process and headless, frame by frame, with the built client and server
// modules, in a throw-away game folder whose Bin is the working directory while it runs (the
// modules' "../scripts/" and "../Saves/" resolve there). Every message the client sends to the
// server is kept, so a test can read its fields in order.
//
//   GameSession session;                 // 640x480, the built Viewdeck.so and Object.so
//   ASSERT_TRUE(session.Start()) << session.Error();
//   session.Frames(3);
//   for (ByteMessage& m : session.SentOf(MSG_INPUT_STATE)) { ... m.ReadDWord() ... }
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/ByteMessage.h"
#include "engine/host/program/GameHost.h"
#include "tests/support/TempGameFolder.h"

struct SentMessage {
    uint8_t _id = 0;
    std::vector<uint8_t> _bytes;
    long _frame = 0; // the session frame during which it was sent
};

class GameSession {
public:
    explicit GameSession(int width = 640, int height = 480);
    ~GameSession();
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    // The folder is set up before Start: extra files, scripts, key bindings.
    TempGameFolder& Game() { return _game; }
    // Starts the host (OnEngineReady has run when it returns true).
    bool Start();
    const std::string& Error() const { return _error; }

    void Frames(int count);
    // Frames until the host is in a world, at most limit; whether it got there.
    bool FramesUntilInWorld(int limit = 20);
    long Frame() const { return _frame; }

    engine::GameHost& Host() { return *_host; }
    ClientShellBase* Shell() { return _host->Shell(); }
    engine::ClientEngine& Client() { return _host->Client(); }
    engine::ServerWorld& Server() { return _host->Server().World(); }

    // Mouse and keys as the player gives them; they reach the module at the next frame.
    void MouseMove(int x, int y) { _host->MouseMove(x, y); }
    void Click(int button, int x, int y);
    void KeyDown(uint32_t key) { _host->Key(key, true); }
    void KeyUp(uint32_t key) { _host->Key(key, false); }
    uint32_t KeyFor(int command) { return _host->KeyForCommand(command); }

    const std::vector<SentMessage>& Sent() const { return _sent; }
    // The messages of one id, each ready to be read from its first field.
    std::vector<engine::ByteMessage> SentOf(uint8_t id) const;
    std::vector<uint8_t> SentIds() const;
    void ClearSent() { _sent.clear(); }

    // A pixel of the screen surface as 0xRRGGBB.
    uint32_t Pixel(int x, int y);
    bool Screenshot(const std::string& file);

    static std::filesystem::path BuiltClientModule();

private:
    TempGameFolder _game;
    int _width, _height;
    std::unique_ptr<engine::GameHost> _host;
    std::filesystem::path _previousDirectory;
    std::vector<SentMessage> _sent;
    std::string _error;
    long _frame = 0;
};
