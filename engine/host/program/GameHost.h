// The engine host: one window, the client module loaded once, the server module per world, and
// the frame loop. Each frame, in this order:
//   1. the input script's steps (headless play), then the window's messages are pumped through
//      its current procedure (the client's, once it has hooked the window);
//   2. the commands' state from the keys; OnCommandOn for each command that switched on;
//   3. pending world changes (leave, start) and render restarts;
//   4. server ticks (0.01 s each) for the frame's time, which deliver the client's messages;
//   5. the server's messages to the client (OnServerMessage), its sounds to the mixer;
//   6. particles and sounds advance by the frame's time;
//   7. OnFrameUpdate (the client draws and presents inside it);
//   8. a shutdown asked for during the frame is carried out.
// The clock is sampled once at the start of each frame.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Console.h"
#include "engine/core/Resources.h"
#include "engine/core/client/AudioOutput.h"
#include "engine/core/client/ClientEngine.h"
#include "engine/core/client/FrameClock.h"
#include "engine/host/ClientModule.h"
#include "engine/host/ServerRunner.h"
#include "engine/host/program/HostOptions.h"
#include "engine/host/program/InputScript.h"
#include "platform/win32.h"

namespace engine {

using media::Surface;

// Headless frames take this long on the virtual clock: two server ticks each.
constexpr double HEADLESS_FRAME_SECONDS = 0.02;
// A window's frame rate is held to this.
constexpr int MAX_FRAMES_PER_SECOND = 60;
// At most this many server ticks per frame; a slower frame loses time rather than catching up.
constexpr int MAX_TICKS_PER_FRAME = 10;
// The mode a window starts in when the one asked for does not fit the screen.
constexpr int SMALLEST_MODE_WIDTH = 640;
constexpr int SMALLEST_MODE_HEIGHT = 480;

class GameHost final : public ClientLink, public ScriptTarget {
public:
    explicit GameHost(HostOptions options);
    ~GameHost() override;
    GameHost(const GameHost&) = delete;
    GameHost& operator=(const GameHost&) = delete;

    // Runs the game to its end; the process exit code (0 for a normal end, 1 for a failure to
    // start, 2 for a script error).
    int Run();

    // Frame-by-frame play for tests that drive the host in-process, as Run does: Begin starts
    // it (false with the reason), StepFrame runs one frame, and the destructor stops it.
    bool Begin(std::string* error);
    void StepFrame();
    ClientShellBase* Shell() const { return _module ? _module->Shell() : nullptr; }
    ClientEngine& Client() { return *_client; }
    ServerRunner& Server() { return _server; }
    bool InWorld() const { return _inWorld; }
    HWND Window() const { return _window; }
    // Sees every message the client sends to the server, as its id and bytes (dropped ones too).
    using MessageTap = std::function<void(uint8_t id, const std::vector<uint8_t>& bytes)>;
    void SetClientMessageTap(MessageTap tap) { _tap = std::move(tap); }

    // The engine's own window procedure, behind whatever the client hooks in front of it.
    LRESULT WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    // ClientLink.
    bool RequestWorld(const std::string& name) override;
    bool PostToServer(uint8_t id, std::vector<uint8_t> bytes) override;
    ObjectHandle ClientObject() override;
    bool ObjectPlacement(ObjectHandle object, Vector3* position, Rotation* rotation) override;
    void Present(const Surface& screen) override;
    void ShowCursor(bool visible) override;
    const WorldFile* RunningWorld() override;
    void VisibleObjects(std::vector<MirrorObject>* objects) override;

    // ScriptTarget.
    void MouseMove(int x, int y) override;
    void MouseButton(int button, bool down, int x, int y) override;
    void Key(uint32_t key, bool down) override;
    uint32_t KeyForCommand(long command) override;
    bool Screenshot(const std::string& file, std::string* error) override;
    void Quit() override;
    double Now() override { return _clock.Now(); }

private:
    bool Start(std::string* error);
    bool OpenWindow(const RenderModeRecord& mode, std::string* error);
    void Frame();
    void PumpWindow();
    void RunCommands();
    void ApplyRequests(const ClientRequests& requests);
    void EnterWorld(const std::string& name);
    void ExitClientWorld();
    void LeaveWorld();
    RenderModeRecord UsableMode(const RenderModeRecord& fallback);
    void RestartRender();
    void StepServer(double seconds);
    void DeliverServerMessages();
    void DeliverEvents();
    void Stop();

    HostOptions _options;
    Console _console;
    Resources _resources;
    FrameClock _clock;
    ServerRunner _server;
    std::unique_ptr<AudioOutput> _audio;
    std::unique_ptr<ClientEngine> _client;
    std::unique_ptr<ClientModule> _module; // goes before the engine it calls
    HWND _window = nullptr;
    InputScript _script;
    bool _scripted = false;
    bool _inWorld = false;
    bool _quit = false;
    bool _stopped = false;
    int _exitCode = 0;
    long _frame = 0;
    double _tickCarry = 0.0;
    bool _cursorHidden = false;
    bool _minimised = false;
    std::pair<float, float> _keptSize;     // the saved mode that --size stands in for
    std::vector<uint32_t> _events;         // engine events raised by the window, in order
    std::vector<SoundHandle> _worldSounds; // sounds the server started, stopped with its world
    MessageTap _tap;
};

} // namespace engine
