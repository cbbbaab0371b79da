/*
 * Implements the game's client-side engine calls by handing them to the part that does the work:
 * _graphics for 2-D, _world3D for the view and local objects, _link for the server, and the shared
 * Console for variables and messages. The screen surface joins the two drawing parts: RenderCamera
 * draws the view on it, 2-D calls reach it by handle, and FlipScreen presents it. Calls meant for
 * the host, such as starting or leaving a game, are noted in _requests until TakeRequests collects
 * them. SyncWorld has to run for the 3-D side to follow the running world and the server's
 * objects.
 */
#include "engine/core/client/ClientEngine.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "engine/core/ByteMessage.h"
#include "engine/core/Console.h"

namespace engine {

using media::Surface;

namespace {

// Screen sizes accepted from the console variables; anything else falls back to 640x480.
bool UsableSize(float width, float height) {
    // NaN fails these comparisons too, so a size that passes can be converted to int32_t.
    return width >= 1 && height >= 1 && width <= 8192 && height <= 8192;
}

} // namespace

// The report callbacks capture this, so the object must stay at one address while _graphics,
// _mixer or _world3D may call them. The console, link and clock are kept as plain pointers and
// must outlive it.
ClientEngine::ClientEngine(Console* console, ResourceReader reader, ClientLink* link, FrameClock* clock,
                           uint32_t audioRate)
    : _console(console), _link(link), _clock(clock), _consoleCommands(console),
      _graphics(reader, [this](const std::string& line) { Report(line); }),
      _mixer(
          reader, [this](const std::string& line) { Report(line); }, audioRate),
      _cursor(link) {
    _world3D.SetResources(reader, [this](const std::string& line) { Report(line); });
    AddCommands();
}

// Brings the 3-D scene in line with the link: with no running world it is cleared, otherwise the
// terrain is loaded if missing and the visible objects are mirrored. A failed load is reported,
// and the objects are still mirrored.
void ClientEngine::SyncWorld() {
    const WorldFile* world = _link->RunningWorld();
    if (!world) {
        _world3D.ClearWorld();
        return;
    }
    std::string error;
    // The HasWorld test comes first, so a terrain already loaded is not built again on later
    // calls.
    if (!_world3D.HasWorld() && !_world3D.LoadWorld(*world, &error)) {
        Report("The world's terrain cannot be made: " + error);
    }
    _link->VisibleObjects(&_mirror);
    _world3D.MirrorObjects(_mirror, _link->ClientObject());
}

ClientEngine::~ClientEngine() = default;

// RestartRender only raises a flag; acting on it is up to the caller of TakeRequests. The other
// two commands share one effect, clearing the console's lines.
void ClientEngine::AddCommands() {
    _consoleCommands.AddCommand("RestartRender",
                                [this](const std::string&) { _requests._restartRender = true; });
    _consoleCommands.AddCommand("ClearHistory", [this](const std::string&) { _console->ClearLines(); });
    _consoleCommands.AddCommand("RestartConsole", [this](const std::string&) { _console->ClearLines(); });
}

void ClientEngine::Report(const std::string& line) {
    _console->Print(line.c_str());
}

// The two sides are judged as a pair: 800 by 0 gives 640 by 480, not 800 by 480.
RenderModeRecord ClientEngine::CurrentMode() const {
    RenderModeRecord mode;
    const float width = _consoleCommands.Float("screenwidth"),
                height = _consoleCommands.Float("screenheight");
    const bool usable = UsableSize(width, height);
    mode._width = usable ? int32_t(width) : 640;
    mode._height = usable ? int32_t(height) : 480;
    mode._bitDepth = int32_t(_consoleCommands.Float("bitdepth"));
    mode._windowed = 1;
    return mode;
}

// Only the size has an effect; the colour depth and windowed fields are not read.
void ClientEngine::ApplyMode(const RenderModeRecord& mode) {
    _graphics.ResizeScreen(mode._width, mode._height);
}

// Hands over the pending requests and clears them, so a request is seen once. A shutdown is also
// latched: after it has been taken, further Shutdown calls raise nothing, and the caller is not
// told to stop twice.
ClientRequests ClientEngine::TakeRequests() {
    ClientRequests taken = _requests;
    _shutdownLatched = _shutdownLatched || _requests._shutdown;
    _requests = ClientRequests();
    return taken;
}

// --- Game and engine control ------------------------------------------------------------------

LTRESULT ClientEngine::StartGame(StartGameRequest* request) {
    if (!request || request->_mode != STARTGAME_LOCAL) {
        return LT_INVALIDPARAMS;
    }
    // strnlen stops at the field's length, as a name that fills it may have no terminating zero.
    const std::string world(request->_worldName, strnlen(request->_worldName, STARTGAME_WORLD_LEN));
    // The link is asked before _requests changes, so a refused world leaves an earlier request as
    // it was.
    if (world.empty() || !_link->RequestWorld(world)) {
        Report("No such world \"" + world + "\"");
        return LT_MISSINGFILE;
    }
    // StartGame and LeaveGame cancel each other, so the last successful call before TakeRequests
    // counts.
    _requests._startWorld = world;
    _requests._leaveGame = false;
    return LT_OK;
}

void ClientEngine::LeaveGame() {
    _requests._leaveGame = true;
    _requests._startWorld.reset();
}

void ClientEngine::Shutdown() {
    if (!_shutdownLatched) {
        _requests._shutdown = true;
    }
}

// Unlike CurrentMode, which falls back to 640 by 480, this refuses a size outside 1 to 8192 and
// leaves the screen as it is. The console variables are not updated to match.
LTRESULT ClientEngine::ApplyRenderMode(RenderModeRecord* mode) {
    if (!mode || !UsableSize(float(mode->_width), float(mode->_height))) {
        return LT_INVALIDPARAMS;
    }
    ApplyMode(*mode);
    return LT_OK;
}

// The value must point to room for a whole _window, since its bytes are copied in without a type
// check. Names match exactly, case included, and on failure the value stays untouched.
LTRESULT ClientEngine::GetEngineValue(const char* name, void* value) {
    if (!name || !value) {
        return LT_INVALIDPARAMS;
    }
    if (std::strcmp(name, "HWND") == 0) {
        std::memcpy(value, &_window, sizeof _window);
        return LT_OK;
    }
    return LT_ERROR;
}

void ClientEngine::DebugPrint(const char* text) {
    std::fputs(text ? text : "", stderr);
    std::fflush(stderr);
}

// --- Frame ------------------------------------------------------------------------------------

LTRESULT ClientEngine::ClearScreen(const SurfaceRect* rect, uint32_t flags, ColorHandle colour) {
    // Without the colour flag nothing is filled, and the call still succeeds.
    if (flags & CLEARSCREEN_COLOUR) {
        return _graphics.FillRect(_graphics.ScreenHandle(), rect, colour);
    }
    return LT_OK;
}

// Start3D, End3D, Begin2D and End2D keep no state, so this class does not enforce their pairing or
// order.
LTRESULT ClientEngine::Start3D() {
    return LT_OK;
}

// Settings are read from the console variables on each call, so a changed FarZ or RenderThreads
// holds from the next view on.
LTRESULT ClientEngine::RenderCamera(ObjectHandle camera) {
    _world3D.SetFarZ(_consoleCommands.Float("FarZ"));
    const float threads = _consoleCommands.Float("RenderThreads"); // 0 when unset: one per core
    // The finite test is needed because clamp lets NaN through, and converting NaN to an integer
    // is undefined. -3 becomes 0, 2.9 becomes 2 and 1000 becomes 256, while infinity gives 0.
    _world3D.SetRenderThreads(std::isfinite(threads) ? int32_t(std::clamp(threads, 0.0f, 256.0f)) : 0);
    uint32_t width = 0, height = 0;
    _graphics.GetDims(_graphics.ScreenHandle(), &width, &height);
    // A view over the whole screen paints every pixel: a clear before it need not be done.
    Surface* screen = _world3D.CoversScreen(camera, int32_t(width), int32_t(height))
                          ? _graphics.ScreenUnderView()
                          : _graphics.Screen();
    return _world3D.RenderCamera(camera, *screen);
}

LTRESULT ClientEngine::Begin2D() {
    return LT_OK;
}

LTRESULT ClientEngine::End2D() {
    return LT_OK;
}

LTRESULT ClientEngine::End3D(uint32_t flags) {
    (void)flags; // this engine draws no overlay of its own
    return LT_OK;
}

LTRESULT ClientEngine::FlipScreen(uint32_t flags) {
    (void)flags;
    _link->Present(*_graphics.Screen());
    return LT_OK;
}

// --- 2-D --------------------------------------------------------------------------------------

SurfaceHandle ClientEngine::GetScreenSurface() {
    // The screen has a handle like other surfaces, so the 2-D calls below can draw on it. They
    // pass their arguments to _graphics unchanged, and its results go back to the game as they
    // are.
    return _graphics.ScreenHandle();
}
SurfaceHandle ClientEngine::CreateSurface(int32_t width, int32_t height) {
    return _graphics.CreateSurface(width, height);
}
SurfaceHandle ClientEngine::LoadSurfaceImage(const char* name) {
    return _graphics.LoadImage(name);
}
LTRESULT ClientEngine::DeleteSurface(SurfaceHandle surface) {
    return _graphics.DeleteSurface(surface);
}
LTRESULT ClientEngine::GetSurfaceDims(SurfaceHandle surface, uint32_t* width, uint32_t* height) {
    return _graphics.GetDims(surface, width, height);
}
LTRESULT ClientEngine::SetSurfaceColorKey(SurfaceHandle surface, ColorHandle key) {
    return _graphics.SetColorKey(surface, key);
}
LTRESULT ClientEngine::ClearSurfaceColorKey(SurfaceHandle surface) {
    return _graphics.ClearColorKey(surface);
}
LTRESULT ClientEngine::SetSurfaceAlpha(SurfaceHandle surface, float alpha) {
    return _graphics.SetAlpha(surface, alpha);
}
LTRESULT ClientEngine::FillRect(SurfaceHandle surface, const SurfaceRect* rect, ColorHandle colour) {
    return _graphics.FillRect(surface, rect, colour);
}
// The three draw calls differ in what they pass on: this one no colour key, the transparent one a
// key, and the solid one a key and a fill colour.
LTRESULT ClientEngine::DrawSurface(SurfaceHandle dst, SurfaceHandle src, const SurfaceRect* srcRect,
                                   int32_t x, int32_t y) {
    return _graphics.DrawPlain(dst, src, srcRect, x, y);
}
LTRESULT ClientEngine::DrawSurfaceTransparent(SurfaceHandle dst, SurfaceHandle src,
                                              const SurfaceRect* srcRect, int32_t x, int32_t y,
                                              ColorHandle key) {
    return _graphics.DrawKeyed(dst, src, srcRect, x, y, key);
}
LTRESULT ClientEngine::DrawSurfaceSolid(SurfaceHandle dst, SurfaceHandle src, const SurfaceRect* srcRect,
                                        int32_t x, int32_t y, ColorHandle key, ColorHandle fill) {
    return _graphics.DrawSolid(dst, src, srcRect, x, y, key, fill);
}

ColorHandle ClientEngine::CreateColor(float r, float g, float b, uint8_t transparent) {
    return _graphics.CreateColor(r, g, b, transparent);
}
LTRESULT ClientEngine::DeleteColor(ColorHandle colour) {
    return _graphics.DeleteColor(colour);
}

FontHandle ClientEngine::CreateFont(const char* face, int32_t width, int32_t height, uint8_t italic,
                                    uint8_t underline, uint8_t bold) {
    return _graphics.CreateFont(face, width, height, italic, underline, bold);
}
LTRESULT ClientEngine::DeleteFont(FontHandle font) {
    return _graphics.DeleteFont(font);
}
StringHandle ClientEngine::CreateString(const char* text) {
    return _graphics.CreateString(text);
}
LTRESULT ClientEngine::FreeString(StringHandle string) {
    return _graphics.FreeString(string);
}
LTRESULT ClientEngine::GetStringDims(FontHandle font, StringHandle string, int32_t* width, int32_t* height) {
    return _graphics.GetStringDims(font, string, width, height);
}
LTRESULT ClientEngine::DrawString(SurfaceHandle dst, FontHandle font, StringHandle string,
                                  const SurfaceRect* rect, ColorHandle text, ColorHandle background) {
    return _graphics.DrawString(dst, font, string, rect, text, background);
}

// --- Console, time, commands ------------------------------------------------------------------

void ClientEngine::RunConsoleString(const char* text) {
    // Null becomes an empty line, which Run ignores.
    _consoleCommands.Run(text ? text : "");
}

void ClientEngine::ConsolePrint(const char* text) {
    // Report takes a std::string, and building one from null is undefined, so null is printed as
    // an empty line.
    Report(text ? text : "");
}

ConsoleVarHandle ClientEngine::GetConsoleVar(const char* name) {
    return _console->Find(name);
}

float ClientEngine::GetConsoleVarFloat(ConsoleVarHandle variable) {
    return _console->GetFloat(variable);
}

float ClientEngine::GetTime() {
    return _clock->Now();
}

bool ClientEngine::IsCommandOn(int32_t command) {
    return _bindings.IsOn(command);
}

// --- Objects, cameras, math -------------------------------------------------------------------

ObjectHandle ClientEngine::CreateLocalObject(ObjectCreateRecord* record) {
    // The object is made in _world3D alone and the link is not told. IsLocal later separates such
    // objects from the server's.
    return _world3D.CreateLocalObject(record);
}

LTRESULT ClientEngine::RemoveObject(ObjectHandle object) {
    return _world3D.RemoveObject(object);
}

ObjectHandle ClientEngine::GetClientObject() {
    return _link->ClientObject();
}

// A handle may name a local object or one of the server's, so the owner is picked first: _world3D
// answers for local ones, the link for the rest.
LTRESULT ClientEngine::GetObjectPos(ObjectHandle object, Vector3* position) {
    if (_world3D.IsLocal(object)) {
        return _world3D.GetPlacement(object, position, nullptr);
    }
    // ObjectPlacement gives position and rotation together, so the half not asked for goes into a
    // throwaway. The output is reset beforehand, so a failed lookup does not leave the caller's
    // old value in it.
    Rotation ignored;
    if (position) {
        *position = Vector3();
    }
    return _link->ObjectPlacement(object, position, &ignored) ? LT_OK : LT_INVALIDPARAMS;
}

// Picks the owner as GetObjectPos does, but throws the position away and resets the rotation
// first.
LTRESULT ClientEngine::GetObjectRotation(ObjectHandle object, Rotation* rotation) {
    if (_world3D.IsLocal(object)) {
        return _world3D.GetPlacement(object, nullptr, rotation);
    }
    Vector3 ignored;
    if (rotation) {
        *rotation = Rotation();
    }
    return _link->ObjectPlacement(object, &ignored, rotation) ? LT_OK : LT_INVALIDPARAMS;
}

LTRESULT ClientEngine::SetObjectPosAndRotation(ObjectHandle object, const Vector3& position,
                                               const Rotation& rotation) {
    // The client moves only its own objects; the server's are the server's.
    return _world3D.SetPlacement(object, position, rotation);
}

LTRESULT ClientEngine::SetCameraRect(ObjectHandle camera, uint8_t fullscreen, int32_t left, int32_t top,
                                     int32_t right, int32_t bottom) {
    return _world3D.SetCameraRect(camera, fullscreen, left, top, right, bottom);
}

LTRESULT ClientEngine::SetCameraFOV(ObjectHandle camera, float fovX, float fovY) {
    return _world3D.SetCameraFOV(camera, fovX, fovY);
}

// The size comes from the live screen and not from the console variables, which may hold a mode
// that has not been applied yet.
Vector3 ClientEngine::CameraPointToWorld(ObjectHandle camera, int32_t x, int32_t y) {
    const Surface* screen = _graphics.Screen();
    return _world3D.CameraPointToWorld(camera, x, y, screen->Width(), screen->Height());
}

// Uses the math object of _world3D, as GetRotationVectors does, so both follow the same
// conventions. A null rotation is ignored.
void ClientEngine::EulerToRotation(Rotation* rotation, float pitch, float yaw, float roll) {
    if (rotation) {
        *rotation = _world3D.Math().EulerToRotation(pitch, yaw, roll);
    }
}

void ClientEngine::GetRotationVectors(const Rotation& rotation, Vector3* up, Vector3* right,
                                      Vector3* forward) {
    _world3D.Math().GetRotationVectors(rotation, up, right, forward);
}

LTRESULT ClientEngine::SetupParticleSystem(ObjectHandle system, const char* texture, float gravity,
                                           uint32_t flags, float radius) {
    return _world3D.SetupParticleSystem(system, texture, gravity, flags, radius);
}

Particle* ClientEngine::AddParticle(ObjectHandle system, const Vector3& position, const Vector3& velocity,
                                    const Vector3& colour, float lifetime) {
    return _world3D.AddParticle(system, position, velocity, colour, lifetime);
}

int32_t ClientEngine::GetParticles(ObjectHandle system, Particle** first, Particle** end) {
    return _world3D.GetParticles(system, first, end);
}

// The search runs in _world3D alone, so what it can know of the server's objects is what SyncWorld
// last mirrored.
bool ClientEngine::IntersectSegment(IntersectQuery* query, IntersectResult* result) {
    return _world3D.IntersectSegment(query, result);
}

void ClientEngine::SetModelHook(ModelHookFn hook, void* user) {
    _world3D.SetModelHook(hook, user);
}

// --- Messages ---------------------------------------------------------------------------------

EngineMessage* ClientEngine::CreateMessage() {
    return ByteMessage::CreateOwned();
}

// The size hint is ignored, so the message is made just as in CreateMessage.
EngineMessage* ClientEngine::NewMessage(uint32_t reserved) {
    (void)reserved;
    return ByteMessage::CreateOwned();
}

LTRESULT ClientEngine::SendToServer(EngineMessage* message, uint8_t id, uint32_t flags) {
    (void)flags; // every message is reliable and in order
    // The cast of a null pointer gives null, so a null message and one of a foreign type both end
    // in LT_INVALIDPARAMS.
    auto* bytes = dynamic_cast<ByteMessage*>(message);
    if (!bytes) {
        return LT_INVALIDPARAMS;
    }
    // Only the id and the bytes go to the link; the message itself is not released here.
    return _link->PostToServer(id, bytes->Bytes()) ? LT_OK : LT_ERROR;
}

// A null message reads as 0, which the caller cannot tell from a stored 0.
float ClientEngine::MessageReadFloat(EngineMessage* message) {
    return message ? message->ReadFloat() : 0.0f;
}

} // namespace engine
