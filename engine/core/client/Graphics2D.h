// The client's 2-D side behind its handles: surfaces (the screen among them), colours, fonts and
// strings. Every call takes 0 or a stale handle as "nothing" and then does nothing.
#pragma once

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/client/FontCache.h"
#include "engine/core/client/HandleTable.h"
#include "engine/media/ResourceReader.h"
#include "engine/media/Surface.h"
#include "engine/sdk/ClientRecords.h"
#include "engine/sdk/Types.h"

namespace engine {

using media::ProblemSink;
using media::ResourceReader;
using media::Surface;

// Rounds a 0-1 component to 8 bits after clamping (NaN counts as 0).
uint8_t ColourComponent(float value);

class Graphics2D {
public:
    Graphics2D(ResourceReader reader, ProblemSink problems);

    // The back buffer: one surface whose size follows the display mode; its handle never changes.
    // A fill of the whole screen is kept pending until the screen is next drawn on or read, and
    // dropped when a 3-D view covering the whole screen is drawn first (ScreenUnderView): that view
    // paints every pixel anyway. Screen() and FindSurface() hand out the screen with the fill done.
    SurfaceHandle ScreenHandle() const { return _screen; }
    Surface* Screen() { return Get(_screen); }
    // The screen for a 3-D view that paints all of it: a pending fill is not needed any more.
    Surface* ScreenUnderView();
    void ResizeScreen(int32_t width, int32_t height);

    SurfaceHandle CreateSurface(int32_t width, int32_t height);
    SurfaceHandle LoadImage(const char* name);
    LTRESULT DeleteSurface(SurfaceHandle surface);
    LTRESULT GetDims(SurfaceHandle surface, uint32_t* width, uint32_t* height) const;
    LTRESULT SetColorKey(SurfaceHandle surface, ColorHandle key);
    LTRESULT ClearColorKey(SurfaceHandle surface);
    LTRESULT SetAlpha(SurfaceHandle surface, float alpha);
    LTRESULT FillRect(SurfaceHandle surface, const SurfaceRect* rect, ColorHandle colour);
    LTRESULT DrawPlain(SurfaceHandle dst, SurfaceHandle src, const SurfaceRect* srcRect, int32_t x,
                       int32_t y);
    LTRESULT DrawKeyed(SurfaceHandle dst, SurfaceHandle src, const SurfaceRect* srcRect, int32_t x, int32_t y,
                       ColorHandle key);
    LTRESULT DrawSolid(SurfaceHandle dst, SurfaceHandle src, const SurfaceRect* srcRect, int32_t x, int32_t y,
                       ColorHandle key, ColorHandle fill);
    Surface* FindSurface(SurfaceHandle surface) { return Get(surface); }

    ColorHandle CreateColor(float r, float g, float b, uint8_t transparent);
    LTRESULT DeleteColor(ColorHandle colour);
    // The pixel a colour handle stands for; 0 and stale handles are black.
    uint32_t ColourPixel(ColorHandle colour) const;

    FontHandle CreateFont(const char* face, int32_t width, int32_t height, uint8_t italic, uint8_t underline,
                          uint8_t bold);
    LTRESULT DeleteFont(FontHandle font);
    StringHandle CreateString(const char* text);
    LTRESULT FreeString(StringHandle string);
    LTRESULT GetStringDims(FontHandle font, StringHandle string, int32_t* width, int32_t* height);
    LTRESULT DrawString(SurfaceHandle dst, FontHandle font, StringHandle string, const SurfaceRect* rect,
                        ColorHandle text, ColorHandle background);

    size_t SurfaceCount() const { return _surfaces.Size(); }

private:
    struct Font {
        SizedFont* _sized;
        bool _underline;
    };

    // The surface, with the screen's pending fill done first when it is the screen.
    Surface* Get(SurfaceHandle surface);

    ResourceReader _reader;
    ProblemSink _problems;
    bool _fillPending = false;
    uint32_t _pendingPixel = 0;
    HandleTable<Surface> _surfaces;
    HandleTable<uint32_t> _colours;
    HandleTable<Font> _fonts;
    HandleTable<std::string> _strings;
    FontCache _fontCache;
    SurfaceHandle _screen = 0;
    bool _fontsReported = false;
    std::set<std::string> _reportedImages; // each missing picture is reported once
};

} // namespace engine
