// The drawing surface the interface pictures are painted on: straight-alpha RGBA in floats, with
// anti-aliased shapes, gradients and FreeType text. A finished canvas becomes an engine Surface
// either opaque or with a colour key, where every pixel at least half covered is opaque and the
// rest is the key (interface pictures have no alpha channel, only keys).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/media/Surface.h"

namespace engine {
class SizedFont;
} // namespace engine

struct Point2 {
    float x = 0.0f;
    float y = 0.0f;
};

// A face of the shipped sans family at a pixel height (ascender to descender).
struct Font {
    engine::SizedFont* _sized = nullptr;
    int32_t _height = 0;
};
enum class Weight { Regular, Bold, Italic, BoldItalic };
// The font for a pixel height; _sized is null when no face file is installed.
Font GetFont(int32_t height, Weight weight = Weight::Regular);
// The font the client asks the engine for: average character width and cell height, as the
// screens give them.
Font GetClientFont(int32_t width, int32_t height, bool bold = false);
// The largest font not above `height` (and not below 8) in which text fits `width`.
Font FitFont(const std::string& text, int32_t width, int32_t height, Weight weight = Weight::Bold);
int32_t TextWidth(const Font& font, const std::string& text);
// Splits text into lines no wider than width, at spaces and at "\n".
std::vector<std::string> WrapText(const Font& font, const std::string& text, int32_t width);

class Canvas {
public:
    Canvas(int32_t width, int32_t height);                  // fully transparent
    Canvas(int32_t width, int32_t height, uint32_t colour); // opaque, one colour

    int32_t Width() const { return _width; }
    int32_t Height() const { return _height; }

    // Paints colour over the pixel with the given opacity (source over).
    void Blend(int32_t x, int32_t y, uint32_t colour, float opacity);
    uint32_t Colour(int32_t x, int32_t y) const;
    float Opacity(int32_t x, int32_t y) const;

    void Rect(float x, float y, float w, float h, uint32_t colour, float opacity = 1.0f);
    void RoundRect(float x, float y, float w, float h, float radius, uint32_t colour, float opacity = 1.0f);
    // A ring of the given thickness along the inside of a rounded rectangle's edge.
    void RoundFrame(float x, float y, float w, float h, float radius, float thickness, uint32_t colour,
                    float opacity = 1.0f);
    // Top-to-bottom blend from `top` to `bottom` inside a rounded rectangle.
    void RoundGradient(float x, float y, float w, float h, float radius, uint32_t top, uint32_t bottom);
    void Disc(float cx, float cy, float radius, uint32_t colour, float opacity = 1.0f);
    void Ring(float cx, float cy, float radius, float thickness, uint32_t colour, float opacity = 1.0f);
    // A straight stroke with round ends.
    void Line(float x0, float y0, float x1, float y1, float width, uint32_t colour, float opacity = 1.0f);
    // Any simple polygon (even-odd), sampled 4 x 4 per pixel.
    void Polygon(const std::vector<Point2>& points, uint32_t colour, float opacity = 1.0f);

    // Text with its top-left at (x, y) (the top of the font's cell); returns the pen's end x.
    int32_t Text(const Font& font, const std::string& text, int32_t x, int32_t y, uint32_t colour,
                 float opacity = 1.0f);
    // Text centred on (cx, cy), the cell's middle.
    void CentredText(const Font& font, const std::string& text, float cx, float cy, uint32_t colour);
    // Text with a one-pixel dark shadow below right, for labels on busy backgrounds.
    void ShadowText(const Font& font, const std::string& text, int32_t x, int32_t y, uint32_t colour,
                    uint32_t shadow);
    // Wrapped lines from (x, y), each `lineHeight` below the last; returns the y after the last.
    int32_t Paragraph(const Font& font, const std::string& text, int32_t x, int32_t y, int32_t width,
                      int32_t lineHeight, uint32_t colour);

    // Another canvas painted over this one with its top-left at (x, y).
    void Paint(const Canvas& other, int32_t x, int32_t y);
    // Another canvas turned by `angle` radians (clockwise on screen) about its centre, which
    // lands on (cx, cy); sampled bilinearly.
    void PaintRotated(const Canvas& other, float cx, float cy, float angle);
    // A copy of a part of this canvas (used to give an unkeyed button the very backdrop it
    // is drawn over).
    Canvas Region(int32_t x, int32_t y, int32_t w, int32_t h) const;

    // Over an opaque colour: every pixel shows.
    media::Surface Opaque(uint32_t matte = 0x000000) const;
    // Pixels less than half covered become the key; opaque pixels that happen to equal the key
    // are moved one step off it, so the key marks exactly the see-through pixels.
    media::Surface Keyed(uint32_t key) const;

private:
    struct Pixel {
        float r = 0.0f, g = 0.0f, b = 0.0f, a = 0.0f;
    };
    // Paints every pixel of the box with coverage from a signed distance (negative inside).
    template <typename Distance>
    void Shape(float x0, float y0, float x1, float y1, uint32_t colour, float opacity, Distance distance);

    int32_t _width;
    int32_t _height;
    std::vector<Pixel> _pixels;
};

// Colours of the interface: dark green and brass, cream lettering.
namespace style {
constexpr uint32_t NIGHT = 0x0B2217;      // deepest background
constexpr uint32_t GREEN_DARK = 0x123524; // panels
constexpr uint32_t GREEN = 0x1D4D33;      // button faces (bottom)
constexpr uint32_t GREEN_LIGHT = 0x2F7048;
constexpr uint32_t BRASS = 0xC9A24A;
constexpr uint32_t BRASS_LIGHT = 0xEBCD7A;
constexpr uint32_t BRASS_DARK = 0x6E5220;
constexpr uint32_t CREAM = 0xF4EBD2;
constexpr uint32_t INK = 0x0A1A10;    // outlines and shadows (never pure black: black is a key)
constexpr uint32_t SIGNAL = 0xB8362B; // red of signals and the stamp
constexpr uint32_t RAIL = 0x9A9A92;
constexpr uint32_t SLEEPER = 0x4A3322;

// A colour between a and b (t 0..1).
uint32_t Mix(uint32_t a, uint32_t b, float t);
} // namespace style
