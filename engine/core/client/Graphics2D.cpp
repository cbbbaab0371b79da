/*
 * Turns handle-based calls into work on surfaces, colours, fonts and strings held in four handle
 * tables. Drawing calls find their surfaces through Get, which first carries out a whole-screen
 * fill that FillRect left pending, so pixels change in the order the calls were made. Colour
 * handles become plain pixel values at the time of the call. Failure shows as handle 0 or
 * LT_INVALIDPARAMS, and missing pictures or fonts are also told to the problem sink.
 */
#include "engine/core/client/Graphics2D.h"

#include <algorithm>
#include <cmath>

#include "engine/media/Pcx.h"

namespace engine {

using media::DecodePcx;
using media::PackPixel;

uint8_t ColourComponent(float value) {
    // The negated test also catches NaN, which fails every ordered comparison; written as value <=
    // 0 it would let NaN through to lround.
    if (!(value > 0.0f)) {
        return 0;
    }
    // Rounds to the nearest step: 0.5 gives 127.5 and so 128, while 2.0 is first cut to 1.0 and
    // gives 255.
    return uint8_t(std::lround(std::min(value, 1.0f) * 255.0f));
}

Graphics2D::Graphics2D(ResourceReader reader, ProblemSink problems)
    : _reader(std::move(reader)), _problems(std::move(problems)) {
    _screen = _surfaces.Add(Surface());
}

Surface* Graphics2D::Get(SurfaceHandle surface) {
    Surface* found = _surfaces.Find(surface);
    if (found && surface == _screen && _fillPending) {
        // Cleared along with the fill so that it runs once; a second Get in the same draw finds
        // the pixels ready.
        _fillPending = false;
        found->Fill(nullptr, _pendingPixel);
    }
    return found;
}

Surface* Graphics2D::ScreenUnderView() {
    // The fill is dropped, not done, so a caller that leaves some pixels unpainted would show what
    // was there before.
    _fillPending = false;
    return _surfaces.Find(_screen);
}

void Graphics2D::ResizeScreen(int32_t width, int32_t height) {
    Surface* screen = _surfaces.Find(_screen);
    if (screen && (screen->Width() != width || screen->Height() != height)) {
        _fillPending = false; // the new size starts black
        screen->Resize(width, height);
    }
}

SurfaceHandle Graphics2D::CreateSurface(int32_t width, int32_t height) {
    if (width <= 0 || height <= 0 || width > 16384 || height > 16384) {
        return 0;
    }
    return _surfaces.Add(Surface(width, height));
}

SurfaceHandle Graphics2D::LoadImage(const char* name) {
    if (!name || !*name) {
        return 0;
    }
    std::vector<uint8_t> bytes;
    Surface picture;
    std::string error = "no such resource";
    if (_reader && _reader(name, &bytes) && DecodePcx(bytes.data(), bytes.size(), &picture, &error)) {
        return _surfaces.Add(std::move(picture));
    }
    // The name is recorded even when there is no sink, because insert runs first. Later calls
    // still try to read the picture again.
    if (_reportedImages.insert(name).second && _problems) {
        _problems(std::string("Could not load image \"") + name + "\": " + error);
    }
    return 0;
}

LTRESULT Graphics2D::DeleteSurface(SurfaceHandle surface) {
    // The screen is the engine's: deleting it is refused.
    if (surface == _screen || !_surfaces.Remove(surface)) {
        return LT_INVALIDPARAMS;
    }
    return LT_OK;
}

LTRESULT Graphics2D::GetDims(SurfaceHandle surface, uint32_t* width, uint32_t* height) const {
    const Surface* found = _surfaces.Find(surface);
    if (width) {
        *width = found ? uint32_t(found->Width()) : 0;
    }
    if (height) {
        *height = found ? uint32_t(found->Height()) : 0;
    }
    return found ? LT_OK : LT_INVALIDPARAMS;
}

LTRESULT Graphics2D::SetColorKey(SurfaceHandle surface, ColorHandle key) {
    Surface* found = _surfaces.Find(surface);
    if (!found) {
        return LT_INVALIDPARAMS;
    }
    // A widget without a transparent colour passes 0 here: that means no key of its own.
    if (key == 0) {
        found->ClearColorKey();
    } else {
        // The surface is given the pixel value, not the handle, so deleting the colour later
        // leaves the key in place. A stale non-zero handle makes black the key.
        found->SetColorKey(ColourPixel(key));
    }
    return LT_OK;
}

LTRESULT Graphics2D::ClearColorKey(SurfaceHandle surface) {
    Surface* found = _surfaces.Find(surface);
    if (!found) {
        return LT_INVALIDPARAMS;
    }
    found->ClearColorKey();
    return LT_OK;
}

LTRESULT Graphics2D::SetAlpha(SurfaceHandle surface, float alpha) {
    Surface* found = _surfaces.Find(surface);
    if (!found) {
        return LT_INVALIDPARAMS;
    }
    found->SetAlpha(alpha);
    return LT_OK;
}

LTRESULT Graphics2D::FillRect(SurfaceHandle surface, const SurfaceRect* rect, ColorHandle colour) {
    if (surface == _screen && !rect) {
        // A second whole-screen fill simply replaces the first. The pixel is looked up now, so the
        // colour handle may be deleted before the fill is done.
        _fillPending = true;
        _pendingPixel = ColourPixel(colour);
        return LT_OK;
    }
    // For a part of the screen, Get does the pending whole fill first; otherwise that fill would
    // later cover this rectangle.
    Surface* found = Get(surface);
    if (!found) {
        return LT_INVALIDPARAMS;
    }
    found->Fill(rect, ColourPixel(colour));
    return LT_OK;
}

LTRESULT Graphics2D::DrawPlain(SurfaceHandle dst, SurfaceHandle src, const SurfaceRect* srcRect, int32_t x,
                               int32_t y) {
    Surface* to = Get(dst);
    // Reading the screen needs its pending fill as much as drawing on it does. Get adds and
    // removes no table entry, so the first pointer stays valid.
    const Surface* from = Get(src);
    if (!to || !from) {
        return LT_INVALIDPARAMS;
    }
    to->DrawPlain(*from, srcRect, x, y);
    return LT_OK;
}

LTRESULT Graphics2D::DrawKeyed(SurfaceHandle dst, SurfaceHandle src, const SurfaceRect* srcRect, int32_t x,
                               int32_t y, ColorHandle key) {
    Surface* to = Get(dst);
    const Surface* from = Get(src);
    if (!to || !from) {
        return LT_INVALIDPARAMS;
    }
    // A key handle of 0 or a stale one means pixel 0, so black is the key; it does not mean "no
    // key" as in SetColorKey.
    to->DrawKeyed(*from, srcRect, x, y, ColourPixel(key));
    return LT_OK;
}

LTRESULT Graphics2D::DrawSolid(SurfaceHandle dst, SurfaceHandle src, const SurfaceRect* srcRect, int32_t x,
                               int32_t y, ColorHandle key, ColorHandle fill) {
    Surface* to = Get(dst);
    const Surface* from = Get(src);
    if (!to || !from) {
        return LT_INVALIDPARAMS;
    }
    to->DrawSolid(*from, srcRect, x, y, ColourPixel(key), ColourPixel(fill));
    return LT_OK;
}

ColorHandle Graphics2D::CreateColor(float r, float g, float b, uint8_t transparent) {
    (void)transparent; // a key colour is an ordinary colour used as a key
    return _colours.Add(PackPixel(ColourComponent(r), ColourComponent(g), ColourComponent(b)));
}

LTRESULT Graphics2D::DeleteColor(ColorHandle colour) {
    return _colours.Remove(colour) ? LT_OK : LT_INVALIDPARAMS;
}

uint32_t Graphics2D::ColourPixel(ColorHandle colour) const {
    const uint32_t* found = _colours.Find(colour);
    return found ? *found : 0;
}

FontHandle Graphics2D::CreateFont(const char* face, int32_t width, int32_t height, uint8_t italic,
                                  uint8_t underline, uint8_t bold) {
    // Underline is left out of the style: it is kept beside the font pointer and handed to Draw,
    // so the cache is not asked for it.
    const FontStyle style = FontStyle((bold ? FONT_BOLD : 0) | (italic ? FONT_ITALIC : 0));
    SizedFont* sized = _fontCache.Get(face ? face : "", width, height, style);
    if (!sized) {
        if (!_fontsReported && _problems && _fontCache.FacePath(FONT_REGULAR).empty()) {
            _problems("No font face found (install fonts-liberation2 or set FERROLAN_FONT_DIR)");
            _fontsReported = true;
        }
        return 0;
    }
    return _fonts.Add(Font{sized, underline != 0});
}

LTRESULT Graphics2D::DeleteFont(FontHandle font) {
    return _fonts.Remove(font) ? LT_OK : LT_INVALIDPARAMS;
}

StringHandle Graphics2D::CreateString(const char* text) {
    return _strings.Add(text ? text : "");
}

LTRESULT Graphics2D::FreeString(StringHandle string) {
    return _strings.Remove(string) ? LT_OK : LT_INVALIDPARAMS;
}

LTRESULT Graphics2D::GetStringDims(FontHandle font, StringHandle string, int32_t* width, int32_t* height) {
    Font* found = _fonts.Find(font);
    const std::string* text = _strings.Find(string);
    if (width) {
        *width = found && text ? found->_sized->Measure(*text) : 0;
    }
    if (height) {
        *height = found && text ? found->_sized->Height() : 0;
    }
    return found && text ? LT_OK : LT_INVALIDPARAMS;
}

LTRESULT Graphics2D::DrawString(SurfaceHandle dst, FontHandle font, StringHandle string,
                                const SurfaceRect* rect, ColorHandle text, ColorHandle background) {
    Surface* to = Get(dst);
    Font* found = _fonts.Find(font);
    const std::string* chars = _strings.Find(string);
    if (!to || !found || !chars) {
        return LT_INVALIDPARAMS;
    }
    // The rectangle is (x, y, width, height) with the text's top-left at (x, y); null = the
    // whole surface.
    SurfaceRect area = rect ? *rect : SurfaceRect{0, 0, to->Width(), to->Height()};
    // The background goes down before the text and covers the whole rectangle, not just the part
    // under the characters. Handle 0 means none.
    if (background != 0) {
        to->Fill(&area, ColourPixel(background));
    }
    // The 64-bit sums keep a huge width from wrapping. With x = -10 and width 100 on a 640-wide
    // surface, right is 90 and clip starts at 0, 90 pixels wide.
    const int64_t right = std::min<int64_t>(int64_t(area._x) + area._width, to->Width());
    const int64_t bottom = std::min<int64_t>(int64_t(area._y) + area._height, to->Height());
    SurfaceRect clip{std::max(area._x, 0), std::max(area._y, 0), 0, 0};
    clip._width = int32_t(std::max<int64_t>(right - clip._x, 0));
    clip._height = int32_t(std::max<int64_t>(bottom - clip._y, 0));
    if (clip._width > 0 && clip._height > 0) {
        // The text still starts at the uncut corner, so a rectangle partly off the surface cuts
        // its text instead of shifting it.
        found->_sized->Draw(*to, *chars, area._x, area._y, clip, ColourPixel(text), ColourPixel(background),
                            found->_underline);
    }
    return LT_OK;
}

} // namespace engine
