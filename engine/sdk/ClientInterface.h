// What the client module may ask of the engine. Every call runs on the engine's one thread, and
// every call accepts 0 or stale handles: it then does nothing and returns 0, false, an error
// result or zeroed outputs. Results are LT_OK (0) for success unless stated otherwise.
//
// The interface, its sound part and its cursor part stay valid until the client module has been
// unloaded, so the module's static destructors may still free surfaces and colours through it.
#pragma once

#include <cstdint>

#include "engine/sdk/ClientRecords.h"
#include "engine/sdk/EngineMessage.h"
#include "engine/sdk/Records.h"
#include "engine/sdk/ServerInterface.h"
#include "engine/sdk/Types.h"

// The engine's cursor. This engine never draws a cursor of its own and never warps the pointer.
class CursorInterface {
public:
    // 0: no engine cursor and the OS cursor hidden over the window; any other mode shows the OS
    // cursor again.
    virtual LTRESULT SetCursorMode(uint32_t mode) = 0;

protected:
    virtual ~CursorInterface() = default;
};

class ClientInterface {
public:
    virtual SoundInterface* Sound() = 0;
    virtual CursorInterface* Cursor() = 0;

    // --- Game and engine control -----------------------------------------------------------
    // Starts a game. Mode STARTGAME_LOCAL only; LT_OK when the world resource exists, otherwise
    // an error (an empty name fails). The world change itself happens at the next frame
    // boundary: the current world is left, the new one loaded, the server told it started, the
    // client messages sent meanwhile delivered to it in order, the player's object made, and
    // only then OnWorldEnter called.
    virtual LTRESULT StartGame(StartGameRequest* request) = 0;
    // Leaves the world at the next frame boundary (the engine then calls OnWorldExit).
    virtual void LeaveGame() = 0;
    // Ends the program at the end of the current frame; calling it again changes nothing.
    virtual void Shutdown() = 0;
    // Applies the display mode of the record (as handed to OnEngineReady).
    virtual LTRESULT ApplyRenderMode(RenderModeRecord* mode) = 0;
    // Named engine values. "HWND": writes the main window's handle (pointer-wide) to *value.
    // LT_ERROR for an unknown name.
    virtual LTRESULT GetEngineValue(const char* name, void* value) = 0;
    // Debug text, written to the engine's error output as given.
    virtual void DebugPrint(const char* text) = 0;

    // --- Frame -----------------------------------------------------------------------------
    // rect 0 = the whole screen; flags CLEARSCREEN_COLOUR | CLEARSCREEN_DEPTH; colour 0 = black.
    virtual LTRESULT ClearScreen(const SurfaceRect* rect, uint32_t flags, ColorHandle colour) = 0;
    virtual LTRESULT Start3D() = 0;
    // Draws the world as the camera sees it into the camera's rectangle of the screen.
    virtual LTRESULT RenderCamera(ObjectHandle camera) = 0;
    virtual LTRESULT Begin2D() = 0;
    virtual LTRESULT End2D() = 0;
    virtual LTRESULT End3D(uint32_t flags) = 0;
    // Presents the screen surface. A frame that presents nothing is fine.
    virtual LTRESULT FlipScreen(uint32_t flags) = 0;

    // --- 2-D surfaces ----------------------------------------------------------------------
    // Surfaces are 32-bit whatever the bit depth, and any of them may be drawn on at any time,
    // not only between Begin2D and End2D. Every blit and fill clips to its target.
    //
    // The back buffer; its size is the live display mode. Never 0 once the engine is ready.
    virtual SurfaceHandle GetScreenSurface() = 0;
    // A new black surface; 0 when either size is 0 or negative.
    virtual SurfaceHandle CreateSurface(int32_t width, int32_t height) = 0;
    // An interface image (PCX) from the resources; 0 for a missing file or the empty name.
    virtual SurfaceHandle LoadSurfaceImage(const char* name) = 0;
    virtual LTRESULT DeleteSurface(SurfaceHandle surface) = 0;
    // 0x0 for 0 or a stale handle.
    virtual LTRESULT GetSurfaceDims(SurfaceHandle surface, uint32_t* width, uint32_t* height) = 0;
    // The surface's own key colour, used when it is the source of DrawSurface. Cheap: these
    // three only store a property, so a caller may set them every frame.
    virtual LTRESULT SetSurfaceColorKey(SurfaceHandle surface, ColorHandle key) = 0;
    virtual LTRESULT ClearSurfaceColorKey(SurfaceHandle surface) = 0;
    // Constant opacity applied whenever the surface is the source: dst = a*src + (1-a)*dst.
    virtual LTRESULT SetSurfaceAlpha(SurfaceHandle surface, float alpha) = 0;
    // Fills the rectangle (0 = the whole surface) with the colour (0 = black).
    virtual LTRESULT FillRect(SurfaceHandle surface, const SurfaceRect* rect, ColorHandle colour) = 0;
    // Blits src (srcRect 0 = all of it) with its top-left at (x, y) of dst. Keys are exact RGB
    // matches tested before blending; key pixels leave dst untouched.
    //   DrawSurface: skips src's own key, if it has one.
    //   DrawSurfaceTransparent: skips pixels of the given key colour (0 = black).
    //   DrawSurfaceSolid: paints the pixels that are not the key in the fill colour.
    virtual LTRESULT DrawSurface(SurfaceHandle dst, SurfaceHandle src, const SurfaceRect* srcRect, int32_t x,
                                 int32_t y) = 0;
    virtual LTRESULT DrawSurfaceTransparent(SurfaceHandle dst, SurfaceHandle src, const SurfaceRect* srcRect,
                                            int32_t x, int32_t y, ColorHandle key) = 0;
    virtual LTRESULT DrawSurfaceSolid(SurfaceHandle dst, SurfaceHandle src, const SurfaceRect* srcRect,
                                      int32_t x, int32_t y, ColorHandle key, ColorHandle fill) = 0;

    // --- Colours ---------------------------------------------------------------------------
    // Components on a 0-1 scale, clamped, then rounded to 8 bits (126/255 stays 126).
    // transparent = 1 marks a key colour; it changes nothing else.
    virtual ColorHandle CreateColor(float r, float g, float b, uint8_t transparent) = 0;
    virtual LTRESULT DeleteColor(ColorHandle colour) = 0;

    // --- Text ------------------------------------------------------------------------------
    // width = average character width, height = cell height, both in pixels. "Arial" is drawn
    // with a metric-compatible sans face. Style order: italic, underline, bold.
    virtual FontHandle CreateFont(const char* face, int32_t width, int32_t height, uint8_t italic,
                                  uint8_t underline, uint8_t bold) = 0;
    virtual LTRESULT DeleteFont(FontHandle font) = 0;
    virtual StringHandle CreateString(const char* text) = 0;
    virtual LTRESULT FreeString(StringHandle string) = 0;
    // The string's pixel size in the font; the width includes the advance of trailing blanks.
    virtual LTRESULT GetStringDims(FontHandle font, StringHandle string, int32_t* width, int32_t* height) = 0;
    // Draws the text with its top-left at (rect x, rect y), clipped to the rectangle (x, y,
    // width, height). background 0: the rectangle is not filled; glyph edges blend from the
    // background colour into the text colour.
    virtual LTRESULT DrawString(SurfaceHandle dst, FontHandle font, StringHandle string,
                                const SurfaceRect* rect, ColorHandle text, ColorHandle background) = 0;

    // --- Console ---------------------------------------------------------------------------
    // Runs a command, or sets a variable with "name value" (creating it when new).
    virtual void RunConsoleString(const char* text) = 0;
    // Console output, one line per call, to standard output.
    virtual void ConsolePrint(const char* text) = 0;
    virtual ConsoleVarHandle GetConsoleVar(const char* name) = 0;    // 0 when unknown
    virtual float GetConsoleVarFloat(ConsoleVarHandle variable) = 0; // 0.0 for 0

    // --- Time and input --------------------------------------------------------------------
    // Seconds on the engine clock, sampled once per frame; monotonic and at least 1.0.
    virtual float GetTime() = 0;
    // Whether a key bound to the command is held this frame.
    virtual bool IsCommandOn(int32_t command) = 0;

    // --- Client-side objects and cameras -----------------------------------------------------
    // An object that exists on the client only (OBJTYPE_CAMERA, OBJTYPE_PARTICLES); 0 on
    // failure. Every local object is removed when the world ends, after OnWorldExit.
    virtual ObjectHandle CreateLocalObject(ObjectCreateRecord* record) = 0;
    virtual LTRESULT RemoveObject(ObjectHandle object) = 0;
    // The player's object, as the server made it on entry; 0 outside a world.
    virtual ObjectHandle GetClientObject() = 0;
    virtual LTRESULT GetObjectPos(ObjectHandle object, Vector3* position) = 0;
    virtual LTRESULT GetObjectRotation(ObjectHandle object, Rotation* rotation) = 0;
    virtual LTRESULT SetObjectPosAndRotation(ObjectHandle object, const Vector3& position,
                                             const Rotation& rotation) = 0;
    // The camera's rectangle on the screen, right and bottom exclusive; fullscreen 1 ignores it.
    virtual LTRESULT SetCameraRect(ObjectHandle camera, uint8_t fullscreen, int32_t left, int32_t top,
                                   int32_t right, int32_t bottom) = 0;
    // Horizontal and vertical fields of view in radians, used as given.
    virtual LTRESULT SetCameraFOV(ObjectHandle camera, float fovX, float fovY) = 0;
    // The point on the plane one unit in front of the camera that maps to screen pixel (x, y).
    virtual Vector3 CameraPointToWorld(ObjectHandle camera, int32_t x, int32_t y) = 0;

    // --- Math ------------------------------------------------------------------------------
    // Left-handed axes: +x right, +y up, +z forward. Roll, then pitch (about x; + looks down),
    // then yaw (about y; + turns right).
    virtual void EulerToRotation(Rotation* rotation, float pitch, float yaw, float roll) = 0;
    virtual void GetRotationVectors(const Rotation& rotation, Vector3* up, Vector3* right,
                                    Vector3* forward) = 0;

    // --- Particles ---------------------------------------------------------------------------
    // The system's texture (e.g. "textures/smoke.dtx"), gravity, flags and default radius.
    virtual LTRESULT SetupParticleSystem(ObjectHandle system, const char* texture, float gravity,
                                         uint32_t flags, float radius) = 0;
    // Adds a particle (position relative to the system); null for a handle that is not a system.
    virtual Particle* AddParticle(ObjectHandle system, const Vector3& position, const Vector3& velocity,
                                  const Vector3& colour, float lifetime) = 0;
    // *first = the first live particle, *end = the sentinel to stop at (walk with _next).
    // Returns 1 for a particle system, 0 otherwise (0 and stale handles included).
    virtual int32_t GetParticles(ObjectHandle system, Particle** first, Particle** end) = 0;

    // --- World queries -----------------------------------------------------------------------
    // The nearest hit from _from to _to: world geometry (polygon id >= 0) or a visible object
    // that is solid or ray-hit (polygon id -1, its handle). Invisible objects are never hit.
    virtual bool IntersectSegment(IntersectQuery* query, IntersectResult* result) = 0;
    // Called for every model drawn by RenderCamera, before it is drawn.
    virtual void SetModelHook(ModelHookFn hook, void* user) = 0;

    // --- Messages to the server ------------------------------------------------------------
    // Both make an empty message for SendToServer; the holder releases it after sending.
    virtual EngineMessage* CreateMessage() = 0;
    virtual EngineMessage* NewMessage(uint32_t reserved) = 0;
    // Copies the message at once; delivered to the server's OnClientMessage at the next frame
    // boundary, in send order. Dropped while no world runs and none is requested.
    virtual LTRESULT SendToServer(EngineMessage* message, uint8_t id, uint32_t flags) = 0;
    virtual float MessageReadFloat(EngineMessage* message) = 0;

protected:
    virtual ~ClientInterface() = default;
};
