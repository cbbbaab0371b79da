// The probe: a small client module of our own that uses the whole client side of the engine as
// the game's client does. It hooks the engine window's procedure, logs every mouse message it
// gets to "probe.log" in the working directory, and draws a fixed picture each frame:
//   - the screen cleared black, a green block at (0, 0) 20x20;
//   - "probe/picture.pcx" at (40, 10) drawn with its magenta key; 0.5-alpha red over white at
//     (100, 10) 20x20;
//   - a marker 6x6 at the last press: yellow for a left press, cyan for a double click, blue
//     for a right press;
//   - the text "Probe" in white at (10, 60);
//   - in a world, first the 3-D view of a fixed camera at (0, 80, -160) looking down at the
//     origin (pitch atan(1/2)), over the whole screen with the fields of view the game uses.
// Commands (key bindings): 56 starts the world "worlds/probe.dat", 50 leaves it, 12 plays
// "sounds/probe.wav", 53 asks for a 400x300 display, 9 shuts the engine down; each is logged.
#include <cstdio>
#include <cstring>
#include <string>

#include "common/Messages.h"
#include "engine/sdk/ClientInterface.h"
#include "engine/sdk/ClientShellBase.h"
#include "engine/sdk/Export.h"
#include "platform/win32.h"

namespace {

// Stays null until CreateShell stores the engine's interface here. The callbacks below use it
// without a check, so it has to be set before the engine calls one of them; only the destructor
// tests it.
ClientInterface* g_client = nullptr;
// The window procedure that was in place before ours. WindowProc hands it each message it does not
// take itself.
WNDPROC g_oldProc = nullptr;

// Opens, appends and closes for each line, so a line is already in the file if the process dies
// right after. Nothing empties the file: lines of an earlier run stay above the new ones. If it
// cannot be opened, the line is dropped.
void Log(const std::string& line) {
    if (std::FILE* file = std::fopen("probe.log", "a")) {
        std::fprintf(file, "%s\n", line.c_str());
        std::fclose(file);
    }
}

// The top left corner and colour of the 6x6 mark. The starting corner of -100 puts the whole
// square, which ends at -94, off the screen until the first press.
struct Marker {
    int _x = -100, _y = -100;
    ColorHandle _colour = 0;
};

class ProbeShell final : public ClientShellBase {
public:
    // Runs when the static g_shell is destroyed, not from DestroyShell. With no client stored
    // there is nothing to give back, and "unloaded" is not logged.
    ~ProbeShell() override {
        // The engine must still answer while the module unloads.
        if (g_client) {
            g_client->DeleteSurface(_picture);
            g_client->DeleteSurface(_block);
            g_client->DeleteSurface(_white);
            for (ColorHandle c : {_key, _red, _green, _yellow, _cyan, _blue, _whiteColour}) {
                g_client->DeleteColor(c);
            }
            g_client->FreeString(_text);
            g_client->DeleteFont(_font);
            Log("unloaded");
        }
    }

    // A failed render mode does not stop the setup: the result is kept, logged after the screen
    // width in the "ready" line, and returned to the engine at the end.
    LTRESULT OnEngineReady(RenderModeRecord* mode, void*) override {
        const LTRESULT result = g_client->ApplyRenderMode(mode);
        HWND window = nullptr;
        g_client->GetEngineValue("HWND", &window);
        // Must be read before the next line replaces it. Read afterwards, it would be WindowProc
        // itself, which would then call itself without end for each message it passes on.
        g_oldProc = reinterpret_cast<WNDPROC>(GetWindowLongA(window, GWL_WNDPROC));
        SetWindowLongA(window, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(&WindowProc));
        SetCapture(window);
        g_client->Cursor()->SetCursorMode(0);
        // Set before the restart that follows, so that the renderer comes up again with the
        // setting already in place. The colours, surfaces and font are made only after that
        // restart.
        g_client->RunConsoleString("HardwareCursor 0");
        g_client->RunConsoleString("RestartRender");

        _key = g_client->CreateColor(1, 0, 1, 1);
        _red = g_client->CreateColor(1, 0, 0, 0);
        _green = g_client->CreateColor(0, 1, 0, 0);
        _yellow = g_client->CreateColor(1, 1, 0, 0);
        _cyan = g_client->CreateColor(0, 1, 1, 0);
        _blue = g_client->CreateColor(0, 0, 1, 0);
        _whiteColour = g_client->CreateColor(1, 1, 1, 0);
        _picture = g_client->LoadSurfaceImage("/Probe/Picture.pcx");
        _block = g_client->CreateSurface(20, 20);
        g_client->FillRect(_block, nullptr, _red);
        // The alpha belongs to the surface, so the plain DrawSurface in OnFrameUpdate blends it:
        // red over white at 0.5 comes out as a pink of about (255, 127, 127).
        g_client->SetSurfaceAlpha(_block, 0.5f);
        _white = g_client->CreateSurface(20, 20);
        g_client->FillRect(_white, nullptr, _whiteColour);
        _font = g_client->CreateFont("Arial", 8, 18, 0, 0, 0);
        _text = g_client->CreateString("Probe");

        SoundInitRecord sound{};
        sound._voices = 32;
        sound._volume = 100;
        g_client->Sound()->InitSound(&sound);
        const ConsoleVarHandle width = g_client->GetConsoleVar("screenwidth");
        Log("ready " + std::to_string(int(g_client->GetConsoleVarFloat(width))) + " " +
            std::to_string(result));
        return result;
    }

    // Logs the size of the screen and of the 20x20 block at the moment of the event, so the log
    // shows whether the block kept its size when the screen changed. The event is returned
    // unchanged.
    uint32_t OnEngineEvent(uint32_t event, uint32_t) override {
        uint32_t w = 0, h = 0;
        g_client->GetSurfaceDims(g_client->GetScreenSurface(), &w, &h);
        uint32_t pw = 0, ph = 0;
        g_client->GetSurfaceDims(_block, &pw, &ph);
        Log("event " + std::to_string(event) + " screen " + std::to_string(w) + "x" + std::to_string(h) +
            " block " + std::to_string(pw) + "x" + std::to_string(ph));
        return event;
    }

    void OnCommandOn(int32_t command) override {
        Log("command " + std::to_string(command));
        if (command == 56) {
            StartGameRequest request{};
            request._mode = STARTGAME_LOCAL;
            std::strcpy(request._worldName, "worlds/probe.dat");
            Log("start " + std::to_string(g_client->StartGame(&request)));
            // Sent right after the request: must reach the new world.
            EngineMessage* message = g_client->NewMessage(0);
            message->WriteFloat(1.0f);
            g_client->SendToServer(message, MSG_MUSIC_SETTING, 1);
            message->Release();
        } else if (command == 50) {
            g_client->LeaveGame();
        } else if (command == 12) {
            PlaySoundRecord record{};
            record._flags = 0x41;
            std::strcpy(record._fileName, "sounds/probe.wav");
            record._volume = 100;
            // Starts at 0, which OnFrameUpdate takes as no sound to wait for. A later play
            // replaces the handle, so "sound done" is then logged for the newer sound only.
            SoundHandle sound = 0;
            Log("sound " + std::to_string(g_client->Sound()->PlaySound(&record, &sound)));
            _sound = sound;
        } else if (command == 53) {
            g_client->RunConsoleString("screenwidth 400");
            g_client->RunConsoleString("screenheight 300");
            g_client->RunConsoleString("RestartRender");
            uint32_t w = 0, h = 0;
            // Read straight after the restart command, so the line holds the size at that moment.
            // The word "still" is fixed text; only the numbers tell whether the size has changed.
            g_client->GetSurfaceDims(g_client->GetScreenSurface(), &w, &h);
            Log("mode asked, screen still " + std::to_string(w) + "x" + std::to_string(h));
        } else if (command == 9) {
            g_client->Shutdown();
            g_client->Shutdown();
        }
    }

    void OnServerMessage(uint8_t id, EngineMessage*) override { Log("server " + std::to_string(id)); }
    void OnWorldEnter() override {
        Log("enter " + std::to_string(g_client->GetClientObject() != 0));
        ObjectCreateRecord record{};
        ResetCreateRecord(&record);
        record._objectType = OBJTYPE_CAMERA;
        record._position = Vector3(0, 80, -160);
        g_client->EulerToRotation(&record._rotation, 0.4636476f, 0, 0);
        _camera = g_client->CreateLocalObject(&record);
        uint32_t w = 0, h = 0;
        g_client->GetSurfaceDims(g_client->GetScreenSurface(), &w, &h);
        g_client->SetCameraRect(_camera, 0, 0, 0, int32_t(w), int32_t(h));
        // The vertical angle is the horizontal one scaled by height over width: at 640x480,
        // 0.7853982 * 480 / 640 = 0.589.
        g_client->SetCameraFOV(_camera, 0.7853982f, float(h) * 0.7853982f / float(w));
    }
    void OnWorldExit() override {
        Log("exit");
        g_client->RemoveObject(_camera);
        // Zero makes OnFrameUpdate skip RenderCamera, so the removed camera is not drawn in later
        // frames.
        _camera = 0;
    }

    void OnFrameUpdate() override {
        ++_frames;
        // Polled once a frame while a handle is held. Clearing it when the sound ends makes "sound
        // done" appear once for it.
        if (_sound) {
            bool done = false;
            g_client->Sound()->IsSoundDone(_sound, &done);
            if (done) {
                Log("sound done");
                _sound = 0;
            }
        }
        // Goes out every frame, in a world or not. The message is released only after it has been
        // sent.
        EngineMessage* input = g_client->NewMessage(0);
        input->WriteDWord(g_client->IsCommandOn(1) ? 1 : 0);
        g_client->SendToServer(input, MSG_INPUT_STATE, 1);
        input->Release();

        const SurfaceHandle screen = g_client->GetScreenSurface();
        g_client->ClearScreen(nullptr, 3, 0);
        g_client->Start3D();
        if (_camera) {
            g_client->RenderCamera(_camera);
        }
        // The 2-D part is nested inside the 3-D one and comes after the camera, so the blocks,
        // picture and text lie over the world. End2D therefore precedes End3D, and the flip comes
        // last.
        g_client->Begin2D();
        SurfaceRect corner{0, 0, 20, 20};
        g_client->FillRect(screen, &corner, _green);
        g_client->DrawSurfaceTransparent(screen, _picture, nullptr, 40, 10, _key);
        g_client->DrawSurface(screen, _white, nullptr, 100, 10);
        // Has to follow the white square at the same place, since the half-transparent red blends
        // with what is already there.
        g_client->DrawSurface(screen, _block, nullptr, 100, 10);
        SurfaceRect mark{_marker._x, _marker._y, 6, 6};
        g_client->FillRect(screen, &mark, _marker._colour);
        int32_t w = 0, h = 0;
        // Measures the text first so that the rectangle fits it exactly, whatever size the font
        // gives.
        g_client->GetStringDims(_font, _text, &w, &h);
        SurfaceRect line{10, 60, w, h};
        g_client->DrawString(screen, _font, _text, &line, _whiteColour, 0);
        g_client->End2D();
        g_client->End3D(1);
        g_client->FlipScreen(1);
    }

    void Mark(int x, int y, ColorHandle colour) { _marker = Marker{x, y, colour}; }
    ColorHandle Yellow() const { return _yellow; }
    ColorHandle Cyan() const { return _cyan; }
    ColorHandle Blue() const { return _blue; }

    // Static because a window procedure receives no object; it reaches the shell through g_shell.
    static LRESULT WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

private:
    ColorHandle _key = 0, _red = 0, _green = 0, _yellow = 0, _cyan = 0, _blue = 0, _whiteColour = 0;
    SurfaceHandle _picture = 0, _block = 0, _white = 0;
    FontHandle _font = 0;
    StringHandle _text = 0;
    SoundHandle _sound = 0;
    ObjectHandle _camera = 0;
    Marker _marker;
    long _frames = 0;
};

ProbeShell g_shell;

LRESULT ProbeShell::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // Takes mouse moves and the left and right button messages. Others, such as the wheel and the
    // middle button, go on to the old procedure.
    if (message < 0x200 || message > 0x205) {
        return CallWindowProcA(g_oldProc, window, message, wParam, lParam);
    }
    // Each half of lParam is a signed 16-bit number. With the mouse captured the pointer can be
    // left of or above the window: 0xFFFB must read as -5, not 65531.
    const int x = int(int16_t(lParam & 0xFFFF)), y = int(int16_t((lParam >> 16) & 0xFFFF));
    char line[64];
    std::snprintf(line, sizeof line, "mouse 0x%x %d %d", message, x, y);
    Log(line);
    if (message == 0x201) {
        g_shell.Mark(x, y, g_shell.Yellow());
    } else if (message == 0x203) {
        g_shell.Mark(x, y, g_shell.Cyan());
    } else if (message == 0x204) {
        g_shell.Mark(x, y, g_shell.Blue());
    }
    // The old procedure never sees the messages handled here.
    return 0;
}

ClientShellBase* CreateShell(ClientInterface* client) {
    g_client = client;
    return &g_shell;
}

// Nothing to free: the shell is a static object that lives as long as the module.
void DestroyShell(ClientShellBase*) {
}

} // namespace

MODULE_EXPORT void GetClientShellFunctions(CreateClientShellFn* create, DestroyClientShellFn* destroy) {
    *create = CreateShell;
    *destroy = DestroyShell;
}

MODULE_EXPORT int32_t GetClientShellVersion() {
    return CLIENT_SHELL_VERSION;
}

MODULE_EXPORT void SetInstanceHandle(void*) {
}
