/*
 * Runs server and client in one process, joined by a shared console, resource set and frame clock.
 * Each frame takes script and window input, carries out the world and display changes the client
 * asked for, steps the server in fixed ticks, passes its messages and sounds to the client, and
 * ends with the client shell's update. The client engine calls back into this object to post
 * messages, look up server objects and show its picture. Frames may run only after Start has
 * succeeded, and Stop takes everything down once, even after a start that failed halfway.
 */
#include "engine/host/program/GameHost.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "engine/core/ByteMessage.h"
#include "engine/host/program/PngFile.h"
#include "engine/media/RegularFile.h"
#include "platform/platform.h"

namespace engine {

namespace {

constexpr const char* WINDOW_CLASS = "LTFerrolanHost";
constexpr const char* BINDINGS_FILE = "bindings.cfg";
constexpr uint32_t AUDIO_RATE = 44100;
constexpr WPARAM SIZE_RESTORED_VALUE = 0;
constexpr WPARAM SIZE_MINIMIZED_VALUE = 1;

// The window procedure is a plain function with no object of its own, so it finds the host here.
// While this is null, messages get the default handling.
GameHost* g_host = nullptr;

LRESULT HostWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return g_host ? g_host->WindowProc(window, message, wParam, lParam)
                  : DefWindowProcA(window, message, wParam, lParam);
}

// Windows paths on the command line ("..\Data\Data.rez") name the same folders here.
std::string LocalPath(std::string path) {
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}

// Headless runs get a fixed frame length, so their timing does not depend on the speed of the
// machine.
std::optional<double> VirtualStep(const HostOptions& options) {
    return options._headless ? std::optional<double>(HEADLESS_FRAME_SECONDS) : std::nullopt;
}

} // namespace

// The later initialisers read the member _options, as the parameter has been moved from; it must
// therefore be declared before them. The seed is always 1, so the server module's random generator
// starts alike in every run.
GameHost::GameHost(HostOptions options)
    : _options(std::move(options)), _clock(VirtualStep(_options)),
      _server(&_console, &_resources, ServerModuleSource{_options._serverModule, std::nullopt}, 1) {
    g_host = this;
}

GameHost::~GameHost() {
    // Stop destroys the window, whose messages still come through g_host, so the pointer is
    // cleared only afterwards.
    Stop();
    if (g_host == this) {
        g_host = nullptr;
    }
}

// --- Start and stop ---------------------------------------------------------------------------

bool GameHost::Start(std::string* error) {
    _console.SetEcho(true);
    std::vector<std::string> archives = _options._archives;
    if (archives.empty()) {
        archives = {"engine.rez", "../Data/Data.rez"};
    }
    for (const std::string& archive : archives) {
        const std::string path = LocalPath(archive);
        std::error_code ignored;
        // A missing archive is reported but does not end the start, and its path is added all the
        // same. The error code keeps the check from throwing.
        if (!std::filesystem::is_directory(path, ignored)) {
            _console.Print(("Resource archive \"" + path + "\" not found").c_str());
        }
        _resources.AddArchive(path);
    }

    auto reader = [this](const std::string& name, std::vector<uint8_t>* bytes) {
        std::string contents;
        if (!_resources.Read(name, &contents)) {
            return false;
        }
        bytes->assign(contents.begin(), contents.end());
        return true;
    };
    if (!_options._headless) {
        std::string why;
        _audio = AudioOutput::Open(AUDIO_RATE, &why);
        if (!_audio) {
            _console.Print(("No sound device (" + why + "); playing silently").c_str());
        }
    }
    _client = std::make_unique<ClientEngine>(&_console, reader, this, &_clock,
                                             _audio ? _audio->Rate() : AUDIO_RATE);

    // Loaded before the --size values are set, so that the size kept below is the one from the
    // file.
    _client->ConsoleCommands().Load(CONSOLE_CONFIG_FILE);
    if (_options._size) {
        // --size is for this run: the kept mode comes back at the end unless the client changed it.
        _keptSize = {_client->ConsoleCommands().Float("screenwidth"),
                     _client->ConsoleCommands().Float("screenheight")};
        _client->ConsoleCommands().SetFloat("screenwidth", float(_options._size->first));
        _client->ConsoleCommands().SetFloat("screenheight", float(_options._size->second));
    }
    // A failure without a reason is passed over silently; in both cases the start goes on.
    if (std::string why; !_client->Bindings().Load(BINDINGS_FILE, &why) && !why.empty()) {
        _console.Print((std::string(BINDINGS_FILE) + ": " + why + "; using the default bindings").c_str());
    }

    if (!_options._scriptFile.empty()) {
        if (!_script.Load(_options._scriptFile, error)) {
            // Marks a script failure with 2; Run gives 1 for a failed start that set no code.
            _exitCode = 2;
            return false;
        }
        _scripted = true;
    }

    // The backend first: the mode must fit its screen.
    const platform::BackendKind kind =
        _options._headless ? platform::BackendKind::Headless : platform::BackendKind::Sdl;
    if (!platform::UseBackend(kind)) {
        _console.Print("No display could be opened; running without a window on screen");
    }
    // Only the size is replaced, so the fallback keeps the other fields of the current mode.
    RenderModeRecord smallest = _client->CurrentMode();
    smallest._width = SMALLEST_MODE_WIDTH;
    smallest._height = SMALLEST_MODE_HEIGHT;
    const RenderModeRecord mode = UsableMode(smallest);
    if (!OpenWindow(mode, error)) {
        return false;
    }
    // The client engine has its mode and window before the module is loaded, so the client's code
    // finds both in place.
    _client->ApplyMode(mode);
    _client->SetWindowHandle(_window);

    _module = ClientModule::Load(_options._clientModule, _client.get(), error);
    if (!_module) {
        return false;
    }
    RenderModeRecord ready = mode;
    // An error here is only printed, and the start still counts as successful.
    if (_module->Shell()->OnEngineReady(&ready, nullptr) != LT_OK) {
        _console.Print("The client module's start-up reported an error");
    }
    return true;
}

bool GameHost::OpenWindow(const RenderModeRecord& mode, std::string* error) {
    WNDCLASSEXA windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.style = CS_DBLCLKS;
    windowClass.lpfnWndProc = HostWindowProc;
    windowClass.lpszClassName = WINDOW_CLASS;
    RegisterClassExA(&windowClass);
    _window = CreateWindowExA(0, WINDOW_CLASS, _options._windowTitle.c_str(), WS_OVERLAPPEDWINDOW, 0, 0,
                              mode._width, mode._height, nullptr, nullptr, nullptr, nullptr);
    if (!_window) {
        *error = "cannot create the window";
        return false;
    }
    ShowWindow(_window, SW_SHOW);
    SetFocus(_window);
    return true;
}

// Begin or Run may call this before the destructor does, so the flag is set first and later calls
// return at once. The members are tested because Start can fail before they exist.
void GameHost::Stop() {
    if (_stopped) {
        return;
    }
    _stopped = true;
    if (_module && _inWorld) {
        _module->Shell()->OnWorldExit();
    }
    _inWorld = false;
    if (_client) {
        _client->EndWorld();
    }
    // The client's procedure goes away with its module: the window gets the engine's back first.
    if (_window) {
        SetWindowLongA(_window, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(&HostWindowProc));
    }
    // The client's statics free their surfaces through the engine while it unloads.
    _module.reset();
    _server.EndWorld();
    if (_client) {
        ClientConsole& console = _client->ConsoleCommands();
        // The kept size returns only if both variables still hold the --size values. With 800x600
        // kept and --size 1024x768, an unchanged 1024x768 is saved as 800x600, while a 1280x720
        // chosen during play is saved as it is.
        if (_options._size && console.Float("screenwidth") == float(_options._size->first) &&
            console.Float("screenheight") == float(_options._size->second)) {
            console.SetFloat("screenwidth", _keptSize.first);
            console.SetFloat("screenheight", _keptSize.second);
        }
        // Saved after the module has gone, so that variables it changed while closing are
        // included.
        if (!console.Save(CONSOLE_CONFIG_FILE)) {
            _console.Print("Could not save the console variables");
        }
        _client->Sounds().KillAll();
    }
    _audio.reset();
    // The client engine still exists at this point, because WindowProc uses it for messages that
    // destroying the window may send.
    if (_window) {
        DestroyWindow(_window);
        _window = nullptr;
    }
}

// For a caller that drives the frames itself through StepFrame. A failed start is cleaned up here,
// and the message stays in error.
bool GameHost::Begin(std::string* error) {
    if (Start(error)) {
        return true;
    }
    Stop();
    return false;
}

// Does nothing once the host has stopped or been told to quit. The frame limit and the client's
// shutdown request are checked by Run alone.
void GameHost::StepFrame() {
    if (!_stopped && !_quit) {
        Frame();
    }
}

int GameHost::Run() {
    std::string error;
    if (!Start(&error)) {
        std::fprintf(stderr, "LTFerrolan: %s\n", error.c_str());
        Stop();
        return _exitCode ? _exitCode : 1;
    }
    while (!_quit) {
        // Tested before the frame, so a count of 0 runs none.
        if (_options._frames && _frame >= *_options._frames) {
            break;
        }
        // The wait is measured from here, so the frame's own work counts towards its share and a
        // slow frame is not delayed further.
        const auto frameStart = std::chrono::steady_clock::now();
        Frame();
        if (!_options._headless) {
            // A window shows at most this many frames a second; headless play runs flat out.
            std::this_thread::sleep_until(frameStart +
                                          std::chrono::microseconds(1000000 / MAX_FRAMES_PER_SECOND));
        }
        if (_client->ShutdownRequested()) {
            break;
        }
        // A headless script that has run out ends the run unless a frame count was given.
        if (_options._headless && _scripted && _script.Finished() && !_options._frames) {
            break;
        }
    }
    Stop();
    return _exitCode;
}

// --- The frame --------------------------------------------------------------------------------

void GameHost::Frame() {
    // Read once, so that the server, the particles and the sound all advance by the same time.
    const double seconds = _clock.BeginFrame();
    if (_options._headless) {
        // The platform clock takes whole milliseconds, so the step is rounded: 0.0166 seconds
        // would count as 17.
        platform::AdvanceClock(DWORD(std::lround(seconds * 1000.0)));
    }
    if (_scripted && !_script.Finished()) {
        std::string error;
        // Runs ahead of PumpWindow, so that input the script injects can be handled in the same
        // frame. An error abandons the rest of the frame and ends the run with code 2.
        if (!_script.RunFrame(*this, &error)) {
            std::fprintf(stderr, "LTFerrolan: %s\n", error.c_str());
            _exitCode = 2;
            _quit = true;
            return;
        }
    }
    PumpWindow();
    DeliverEvents();
    RunCommands();
    // Taken after events and commands, so what they ask for happens before the server steps.
    // Requests made in OnFrameUpdate wait for the next frame.
    ApplyRequests(_client->TakeRequests());
    StepServer(seconds);
    DeliverServerMessages();
    _client->SyncWorld();
    _client->World3D().AdvanceParticles(seconds);
    // Mixed even without a sound device, so that sounds still advance; the samples are then
    // dropped.
    const std::vector<int16_t>& samples = _client->Sounds().MixSeconds(seconds);
    if (_audio) {
        _audio->Queue(samples);
    }
    _module->Shell()->OnFrameUpdate();
    ++_frame;
}

void GameHost::PumpWindow() {
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        // Only asks for a shutdown and goes on emptying the queue; Run leaves its loop after this
        // frame.
        if (message.message == WM_QUIT) {
            _client->Shutdown();
            continue;
        }
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
}

void GameHost::DeliverEvents() {
    std::vector<uint32_t> events;
    // The swap lets a handler cause new events without disturbing this loop; they wait for the
    // next frame.
    events.swap(_events);
    for (uint32_t event : events) {
        _module->Shell()->OnEngineEvent(event, 0);
    }
}

void GameHost::RunCommands() {
    for (int32_t command : _client->Bindings().Update()) {
        _module->Shell()->OnCommandOn(command);
    }
}

void GameHost::ApplyRequests(const ClientRequests& requests) {
    // Leaving comes before starting, so that both in one frame end the old world and then enter
    // the new one. The display restarts last, with the new world already in place.
    if (requests._leaveGame) {
        LeaveWorld();
    }
    if (requests._startWorld) {
        EnterWorld(*requests._startWorld);
    }
    if (requests._restartRender) {
        RestartRender();
    }
}

// The client's side of leaving: its OnWorldExit while the world's objects still exist, then the
// world's sounds and every local object go.
void GameHost::ExitClientWorld() {
    // The flag makes a second call harmless: leaving and entering in the same frame runs
    // OnWorldExit once.
    if (_inWorld) {
        _module->Shell()->OnWorldExit();
        _inWorld = false;
    }
    // The list holds looping sounds only, which would otherwise play on after their world has
    // gone.
    for (SoundHandle sound : _worldSounds) {
        _client->Sounds().KillSound(sound);
    }
    _worldSounds.clear();
    _client->EndWorld();
}

void GameHost::LeaveWorld() {
    ExitClientWorld();
    _server.EndWorld();
}

void GameHost::EnterWorld(const std::string& name) {
    // The client leaves first, because the server destroys the old objects when it starts the next
    // world. The server uses the name it noted in RequestWorld; the one passed here only serves
    // the message.
    ExitClientWorld();
    std::string error;
    if (!_server.ProcessPendingWorld(&error)) {
        _console.Print(("Could not start the world \"" + name + "\": " + error).c_str());
        // Back to the client's menus, as after leaving a world.
        _module->Shell()->OnWorldExit();
        return;
    }
    // Time left over from the old world must not count towards the new one.
    _tickCarry = 0.0;
    _inWorld = true;
    // Synchronised before the shell is told, so that the world's objects are there when
    // OnWorldEnter runs.
    _client->SyncWorld();
    _module->Shell()->OnWorldEnter();
    _module->Shell()->OnEngineEvent(ENGINE_EVENT_WORLD_LOADED, 0);
}

// The mode the console variables ask for, when the display can hold a window of that size;
// otherwise the fallback, written back into the variables so that they tell the mode in effect.
RenderModeRecord GameHost::UsableMode(const RenderModeRecord& fallback) {
    RenderModeRecord mode = _client->CurrentMode();
    const int screenWidth = GetSystemMetrics(SM_CXSCREEN);
    const int screenHeight = GetSystemMetrics(SM_CYSCREEN);
    // A screen size of zero or less counts as unknown, and the mode is accepted. Otherwise both
    // sides must fit: 1920x1080 on a 1366x768 screen falls back, and so does 800x1200.
    if (screenWidth <= 0 || screenHeight <= 0 ||
        (mode._width <= screenWidth && mode._height <= screenHeight)) {
        return mode;
    }
    _console.Print(("The display mode " + std::to_string(mode._width) + "x" + std::to_string(mode._height) +
                    " does not fit the screen (" + std::to_string(screenWidth) + "x" +
                    std::to_string(screenHeight) + "); using " + std::to_string(fallback._width) + "x" +
                    std::to_string(fallback._height))
                       .c_str());
    ClientConsole& console = _client->ConsoleCommands();
    console.SetFloat("screenwidth", float(fallback._width));
    console.SetFloat("screenheight", float(fallback._height));
    mode._width = fallback._width;
    mode._height = fallback._height;
    return mode;
}

// A new display mode from the console variables: the screen surface and the window take its size
// (the surface keeps its handle, and every other surface stays as it is). A mode the display
// cannot hold leaves the current one in place.
void GameHost::RestartRender() {
    ClientShellBase* shell = _module->Shell();
    shell->OnEngineEvent(ENGINE_EVENT_RENDER_LOST, 0);
    const Surface* screen = _client->Graphics().Screen();
    RenderModeRecord current = _client->CurrentMode();
    // The variables already hold the new size by now, so the size still in effect is taken from
    // the screen surface.
    current._width = screen ? screen->Width() : current._width;
    current._height = screen ? screen->Height() : current._height;
    const RenderModeRecord mode = UsableMode(current);
    _client->ApplyMode(mode);
    // The flags keep the window's place and stacking order, so the zero position is ignored.
    SetWindowPos(_window, nullptr, 0, 0, mode._width, mode._height, SWP_NOMOVE | SWP_NOZORDER);
    shell->OnEngineEvent(ENGINE_EVENT_RENDER_RESTORED, 0);
}

void GameHost::StepServer(double seconds) {
    if (!_server.Running()) {
        _tickCarry = 0.0;
        return;
    }
    // The carry is counted in ticks: 0.4 left over plus a frame worth 1.8 makes 2.2, so two ticks
    // run and 0.2 stays.
    _tickCarry += seconds / SERVER_TICK_SECONDS;
    // The small addition lets a sum such as 1.9999999 count as 2 despite rounding. The carry can
    // then fall just below zero, which the next line corrects.
    const int ticks = std::min(int(std::floor(_tickCarry + 1e-6)), MAX_TICKS_PER_FRAME);
    _tickCarry = std::max(_tickCarry - ticks, 0.0);
    // After a long stall the time beyond the limit is dropped, so the world falls behind rather
    // than running a burst of ticks in later frames.
    if (ticks == MAX_TICKS_PER_FRAME) {
        _tickCarry = 0.0; // no catching up
    }
    for (int i = 0; i < ticks; ++i) {
        _server.Tick();
    }
}

void GameHost::DeliverServerMessages() {
    for (const QueuedMessage& queued : _server.World().TakeClientMessages()) {
        ByteMessage message(queued._bytes);
        _module->Shell()->OnServerMessage(queued._id, &message);
    }
    for (const SoundRequest& request : _server.World().TakeSoundRequests()) {
        if (request._result != LT_OK) {
            continue;
        }
        // PlaySound takes a pointer it may write through, so it gets a copy of the const request.
        PlaySoundRecord record = request._record;
        SoundHandle sound = 0;
        // Only loops are remembered, for ExitClientWorld to stop.
        if (_client->Sounds().PlaySound(&record, &sound) == LT_OK && (record._flags & PLAYSOUND_LOOP)) {
            _worldSounds.push_back(sound);
        }
    }
}

// --- The engine's window procedure ------------------------------------------------------------

LRESULT GameHost::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        _client->Bindings().KeyDown(uint32_t(wParam));
        return 0;
    case WM_KEYUP:
    case WM_SYSKEYUP:
        _client->Bindings().KeyUp(uint32_t(wParam));
        return 0;
    case WM_KILLFOCUS:
        // The release of a key held now may go to another window, and the key would then seem to
        // stay down.
        _client->Bindings().ReleaseAll();
        return 0;
    case WM_CLOSE:
        // The window is not destroyed here; it stays until Stop, after the loop has seen the
        // request.
        _client->Shutdown();
        return 0;
    case WM_SIZE:
        // Every "hidden" is followed by a "restored", and neither comes twice in a row.
        if (wParam == SIZE_MINIMIZED_VALUE && !_minimised) {
            _minimised = true;
            // Queued for DeliverEvents and not sent directly, since the window can receive
            // messages before the client module is loaded.
            _events.push_back(ENGINE_EVENT_APP_HIDDEN);
        } else if (wParam == SIZE_RESTORED_VALUE && _minimised) {
            _minimised = false;
            _events.push_back(ENGINE_EVENT_APP_RESTORED);
        }
        return 0;
    default:
        return DefWindowProcA(window, message, wParam, lParam);
    }
}

// --- ClientLink -------------------------------------------------------------------------------

bool GameHost::RequestWorld(const std::string& name) {
    // An unknown name is refused at once. A known one is only noted, and EnterWorld starts it at
    // its place in the frame.
    if (!_resources.Find(name)) {
        return false;
    }
    _server.RequestWorld(name);
    return true;
}

bool GameHost::PostToServer(uint8_t id, std::vector<uint8_t> bytes) {
    // The tap looks at the bytes before they are moved away, and so also sees messages the server
    // then drops.
    if (_tap) {
        _tap(id, bytes);
    }
    return _server.PostClientMessage(id, std::move(bytes));
}

ObjectHandle GameHost::ClientObject() {
    return _server.Running() ? _server.World().ClientObject() : 0;
}

bool GameHost::ObjectPlacement(ObjectHandle object, Vector3* position, Rotation* rotation) {
    // When the object is unknown, both outputs keep their old values.
    const EngineObject* found = _server.World().Find(object);
    if (!found) {
        return false;
    }
    *position = found->_position;
    *rotation = found->_rotation;
    return true;
}

void GameHost::Present(const Surface& screen) {
    if (_window && screen.Width() > 0 && screen.Height() > 0) {
        platform::PresentPixels(_window, screen.Row(0), screen.Width(), screen.Height(), screen.Width());
    }
}

const WorldFile* GameHost::RunningWorld() {
    // Points at the runner's own copy, whose contents change when another world starts.
    return _server.Running() ? &_server.CurrentWorld() : nullptr;
}

// Fills the list with copies, so the client holds no pointers to server objects that may be
// destroyed. Without a running world the list comes back empty.
void GameHost::VisibleObjects(std::vector<MirrorObject>* objects) {
    objects->clear();
    if (!_server.Running()) {
        return;
    }
    for (const EngineObject* object : _server.World().Objects()) {
        if (!(object->_flags & OBJFLAG_VISIBLE)) {
            continue;
        }
        MirrorObject& copy = objects->emplace_back();
        copy._handle = object->_handle;
        copy._flags = object->_flags;
        copy._flags2 = object->_flags2;
        copy._position = object->_position;
        copy._rotation = object->_rotation;
        copy._scale = object->_scale;
        copy._dims = object->_dims;
        std::copy(std::begin(object->_colour), std::end(object->_colour), copy._colour);
        copy._modelFile = object->_modelFile;
        copy._skin = object->_skins[0];
    }
}

void GameHost::ShowCursor(bool visible) {
    // The system call counts shows and hides, so repeating one would need as many opposite calls
    // to undo; only real changes get through.
    if (visible == !_cursorHidden) {
        return;
    }
    _cursorHidden = !visible;
    ::ShowCursor(visible ? TRUE : FALSE);
}

// --- ScriptTarget -----------------------------------------------------------------------------

void GameHost::MouseMove(int x, int y) {
    // Script input goes in through the platform layer, so that it takes the same way through the
    // window as real input.
    platform::InjectMouseMove(_window, x, y);
}

void GameHost::MouseButton(int button, bool down, int x, int y) {
    platform::InjectMouseButton(_window, button, down, x, y);
}

void GameHost::Key(uint32_t key, bool down) {
    platform::InjectKey(UINT(key), down);
}

uint32_t GameHost::KeyForCommand(long command) {
    return _client->Bindings().KeyFor(int32_t(command));
}

bool GameHost::Screenshot(const std::string& file, std::string* error) {
    return WritePng(*_client->Graphics().Screen(), file, error);
}

void GameHost::Quit() {
    // The current frame is still completed; Run and StepFrame look at the flag before the next
    // one.
    _quit = true;
}

} // namespace engine
