// The ClientInterface the client module calls: the 2-D side, text, console, time, commands,
// sound, messages to the server, and the 3-D side. World changes, render restarts and the
// shutdown are only requested here; the host carries them out at the frame boundary, in the order
// its frame loop gives.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/client/ClientConsole.h"
#include "engine/core/client/ClientLink.h"
#include "engine/core/client/CommandBindings.h"
#include "engine/core/client/FrameClock.h"
#include "engine/core/client/Graphics2D.h"
#include "engine/core/client/Mixer.h"
#include "engine/core/render/ClientWorld.h"
#include "engine/sdk/ClientInterface.h"

namespace engine {

using media::ResourceReader;

class Console;

// What the client asked for since the host last looked.
struct ClientRequests {
    // An engaged optional means a start is wanted, so no name has to stand for "no request". There
    // is one slot, so one start at most can be pending.
    std::optional<std::string> _startWorld; // StartGame
    // The flags are separate from _startWorld. A leave and a start can therefore both be set in
    // one record, which does not keep the order they came in.
    bool _leaveGame = false;
    bool _restartRender = false;
    bool _shutdown = false;
};

// Works as a front for parts it holds by value (graphics, mixer, bindings, 3-D world, cursor),
// while the console, link and clock are reached through pointers. The parts live exactly as long
// as the engine, so anything that keeps a pointer to one must be gone first.
class ClientEngine final : public ClientInterface {
public:
    // The console, link and clock are kept as plain pointers and must stay valid while the engine
    // uses them.
    ClientEngine(Console* console, ResourceReader reader, ClientLink* link, FrameClock* clock,
                 uint32_t audioRate);
    ~ClientEngine() override;
    // Sound() and Cursor() hand out addresses of members. A copy would have its own mixer and
    // cursor, and the pointers already given out would still lead to the first engine.
    ClientEngine(const ClientEngine&) = delete;
    ClientEngine& operator=(const ClientEngine&) = delete;

    // --- The host's side -------------------------------------------------------------------
    void SetWindowHandle(void* window) { _window = window; }
    // The mode the console variables hold, as OnEngineReady gets it.
    RenderModeRecord CurrentMode() const;
    // Gives the screen surface the mode's size.
    void ApplyMode(const RenderModeRecord& mode);
    // The record is returned by value, so the host can act on it while the client makes new
    // requests.
    ClientRequests TakeRequests();
    // Either flag is enough, so the answer need not turn false once the host has taken the record
    // that held the request.
    bool ShutdownRequested() const { return _requests._shutdown || _shutdownLatched; }
    // These accessors return references to the engine's own members, so changes made through them
    // act on the live state.
    ClientConsole& ConsoleCommands() { return _consoleCommands; }
    Graphics2D& Graphics() { return _graphics; }
    Mixer& Sounds() { return _mixer; }
    CommandBindings& Bindings() { return _bindings; }
    ClientWorld& World3D() { return _world3D; }
    // Prints a line on the engine console (echoed to stdout by the host).
    void Report(const std::string& line);
    // Every local object, the terrain and the copied objects go when a world ends.
    void EndWorld() {
        // Only the 3-D side is emptied here. Surfaces, sounds, bindings and pending requests are
        // not touched when a world ends.
        _world3D.RemoveAll();
        _world3D.ClearWorld();
    }
    // Copies the running world's terrain (once per world) and its visible objects (each frame)
    // into the 3-D side, which draws and picks them.
    void SyncWorld();

    // --- ClientInterface -------------------------------------------------------------------
    SoundInterface* Sound() override { return &_mixer; }
    CursorInterface* Cursor() override { return &_cursor; }

    // The new world is not yet running when this returns, so its objects cannot be used straight
    // after the call.
    LTRESULT StartGame(StartGameRequest* request) override;
    void LeaveGame() override;
    void Shutdown() override;
    // The restart comes later than this call, so the return value cannot tell how the restart
    // went.
    LTRESULT ApplyRenderMode(RenderModeRecord* mode) override;
    LTRESULT GetEngineValue(const char* name, void* value) override;
    void DebugPrint(const char* text) override;

    LTRESULT ClearScreen(const SurfaceRect* rect, uint32_t flags, ColorHandle colour) override;
    LTRESULT Start3D() override;
    LTRESULT RenderCamera(ObjectHandle camera) override;
    LTRESULT Begin2D() override;
    LTRESULT End2D() override;
    LTRESULT End3D(uint32_t flags) override;
    LTRESULT FlipScreen(uint32_t flags) override;

    SurfaceHandle GetScreenSurface() override;
    SurfaceHandle CreateSurface(int32_t width, int32_t height) override;
    SurfaceHandle LoadSurfaceImage(const char* name) override;
    LTRESULT DeleteSurface(SurfaceHandle surface) override;
    LTRESULT GetSurfaceDims(SurfaceHandle surface, uint32_t* width, uint32_t* height) override;
    LTRESULT SetSurfaceColorKey(SurfaceHandle surface, ColorHandle key) override;
    LTRESULT ClearSurfaceColorKey(SurfaceHandle surface) override;
    LTRESULT SetSurfaceAlpha(SurfaceHandle surface, float alpha) override;
    LTRESULT FillRect(SurfaceHandle surface, const SurfaceRect* rect, ColorHandle colour) override;
    LTRESULT DrawSurface(SurfaceHandle dst, SurfaceHandle src, const SurfaceRect* srcRect, int32_t x,
                         int32_t y) override;
    LTRESULT DrawSurfaceTransparent(SurfaceHandle dst, SurfaceHandle src, const SurfaceRect* srcRect,
                                    int32_t x, int32_t y, ColorHandle key) override;
    LTRESULT DrawSurfaceSolid(SurfaceHandle dst, SurfaceHandle src, const SurfaceRect* srcRect, int32_t x,
                              int32_t y, ColorHandle key, ColorHandle fill) override;

    ColorHandle CreateColor(float r, float g, float b, uint8_t transparent) override;
    LTRESULT DeleteColor(ColorHandle colour) override;

    FontHandle CreateFont(const char* face, int32_t width, int32_t height, uint8_t italic, uint8_t underline,
                          uint8_t bold) override;
    LTRESULT DeleteFont(FontHandle font) override;
    StringHandle CreateString(const char* text) override;
    LTRESULT FreeString(StringHandle string) override;
    LTRESULT GetStringDims(FontHandle font, StringHandle string, int32_t* width, int32_t* height) override;
    LTRESULT DrawString(SurfaceHandle dst, FontHandle font, StringHandle string, const SurfaceRect* rect,
                        ColorHandle text, ColorHandle background) override;

    void RunConsoleString(const char* text) override;
    void ConsolePrint(const char* text) override;
    ConsoleVarHandle GetConsoleVar(const char* name) override;
    float GetConsoleVarFloat(ConsoleVarHandle variable) override;

    // The clock is sampled once per frame, so two reads within one frame give the same time and
    // differences only show across frames.
    float GetTime() override;
    bool IsCommandOn(int32_t command) override;

    ObjectHandle CreateLocalObject(ObjectCreateRecord* record) override;
    LTRESULT RemoveObject(ObjectHandle object) override;
    ObjectHandle GetClientObject() override;
    LTRESULT GetObjectPos(ObjectHandle object, Vector3* position) override;
    LTRESULT GetObjectRotation(ObjectHandle object, Rotation* rotation) override;
    LTRESULT SetObjectPosAndRotation(ObjectHandle object, const Vector3& position,
                                     const Rotation& rotation) override;
    LTRESULT SetCameraRect(ObjectHandle camera, uint8_t fullscreen, int32_t left, int32_t top, int32_t right,
                           int32_t bottom) override;
    LTRESULT SetCameraFOV(ObjectHandle camera, float fovX, float fovY) override;
    Vector3 CameraPointToWorld(ObjectHandle camera, int32_t x, int32_t y) override;

    void EulerToRotation(Rotation* rotation, float pitch, float yaw, float roll) override;
    void GetRotationVectors(const Rotation& rotation, Vector3* up, Vector3* right, Vector3* forward) override;

    LTRESULT SetupParticleSystem(ObjectHandle system, const char* texture, float gravity, uint32_t flags,
                                 float radius) override;
    Particle* AddParticle(ObjectHandle system, const Vector3& position, const Vector3& velocity,
                          const Vector3& colour, float lifetime) override;
    int32_t GetParticles(ObjectHandle system, Particle** first, Particle** end) override;

    bool IntersectSegment(IntersectQuery* query, IntersectResult* result) override;
    void SetModelHook(ModelHookFn hook, void* user) override;

    EngineMessage* CreateMessage() override;
    EngineMessage* NewMessage(uint32_t reserved) override;
    LTRESULT SendToServer(EngineMessage* message, uint8_t id, uint32_t flags) override;
    float MessageReadFloat(EngineMessage* message) override;

private:
    class CursorPart final : public CursorInterface {
    public:
        // The link is only stored here and first used in SetCursorMode, which does not test it for
        // null.
        explicit CursorPart(ClientLink* link) : _link(link) {}
        // Any mode but 0 shows the cursor: 1 and 2 act alike, and 0 hides it. The link reports
        // nothing back, so the result is LT_OK in both cases.
        LTRESULT SetCursorMode(uint32_t mode) override {
            _link->ShowCursor(mode != 0);
            return LT_OK;
        }

    private:
        ClientLink* _link;
    };

    void AddCommands();

    Console* _console;
    // ClientLink has a protected destructor, so the link cannot be deleted through this pointer;
    // whoever made it keeps it alive.
    ClientLink* _link;
    FrameClock* _clock;
    ClientConsole _consoleCommands;
    Graphics2D _graphics;
    Mixer _mixer;
    // Key events only mark keys here. What IsOn answers changes in Update alone, so a key press
    // shows up after the next Update.
    CommandBindings _bindings;
    ClientWorld _world3D;
    // Objects in the form ClientLink::VisibleObjects fills in. Being a member, the vector can keep
    // its storage from one frame to the next.
    std::vector<MirrorObject> _mirror;
    // Declared after _link, and members are initialised in declaration order, so _link already has
    // its value when this part is built.
    CursorPart _cursor;
    // Starts with nothing asked for, so a host that looks before any client call finds no work.
    ClientRequests _requests;
    // Kept outside ClientRequests so that a shutdown can outlast the record that first carried it.
    bool _shutdownLatched = false;
    // Null until SetWindowHandle is called. The untyped pointer keeps the platform's window types
    // out of this header.
    void* _window = nullptr;
};

} // namespace engine
