/*
 * Draws antialiased shapes, text and other canvases into a grid of float pixels, then converts the
 * result to a media surface. Most shapes are given as a signed distance function that Shape turns
 * into coverage per pixel; polygons count sample points and glyphs bring their own coverage. All
 * drawing ends in Blend, which clips to the canvas and mixes by opacity, so later calls lie over
 * earlier ones. Colour stays unmultiplied by opacity throughout, and Opaque or Keyed removes the
 * opacity at the end. Fonts come from one shared cache, and the text functions accept a font
 * without a face by measuring zero and drawing nothing.
 */
#include "assets/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/client/FontCache.h"

using media::PackPixel;
using media::Surface;

using engine::FONT_BOLD;
using engine::FONT_BOLD_ITALIC;
using engine::FONT_ITALIC;
using engine::FONT_REGULAR;
using engine::FontCache;
using engine::FontStyle;
using engine::Glyph;

namespace {

// One set of faces for the whole generator, found as the engine finds them.
FontCache& Fonts() {
    static FontCache fonts;
    return fonts;
}

// Colours here hold red in bits 16 to 23, green in 8 to 15 and blue in 0 to 7, which is the
// reverse of the byte order PlainTexture packs.
float Red(uint32_t c) {
    return float((c >> 16) & 0xFF);
}
float Green(uint32_t c) {
    return float((c >> 8) & 0xFF);
}
float Blue(uint32_t c) {
    return float(c & 0xFF);
}
// Rounds to the nearest whole number before clamping, so small float errors from blending do not
// lower a channel by one.
uint8_t Byte(float v) {
    return uint8_t(std::clamp(std::lround(v), 0L, 255L));
}

// Signed distance from a point to the outline: negative inside, zero on it, positive outside. By
// symmetry one corner is enough, so the point is first measured from the centre. For a 10 by 10
// square at the origin with radius 0, the point (12, 5) gives qx 2 and qy -5, hence 2, while the
// centre gives -5. The radius is cut to half the shorter side, beyond which the corner arcs would
// overlap.
float RoundRectDistance(float px, float py, float x, float y, float w, float h, float radius) {
    const float hx = w * 0.5f, hy = h * 0.5f;
    radius = std::min({radius, hx, hy});
    const float qx = std::fabs(px - (x + hx)) - (hx - radius);
    const float qy = std::fabs(py - (y + hy)) - (hy - radius);
    const float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - radius;
}

// Even-odd rule: counts the edges that a ray towards +x crosses, starting with the edge that joins
// the last point to the first. An edge counts only if its ends lie on different sides of y, which
// also keeps b.y - a.y from being zero in the division.
bool InsidePolygon(const std::vector<Point2>& points, float x, float y) {
    bool inside = false;
    for (size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
        const Point2& a = points[i];
        const Point2& b = points[j];
        if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x) {
            inside = !inside;
        }
    }
    return inside;
}

} // namespace

Font GetFont(int32_t height, Weight weight) {
    // Indexed by the numeric value of Weight, so the order here and in that enum must agree.
    const FontStyle styles[] = {FONT_REGULAR, FONT_BOLD, FONT_ITALIC, FONT_BOLD_ITALIC};
    // The engine sizes a face by average character width and cell height; half the height
    // gives the family's own proportions.
    const int32_t width = std::max(1, int32_t(std::lround(height * 0.5)));
    return {Fonts().Get("Arial", width, height, styles[int(weight)]), height};
}

// Takes the character width as given instead of deriving it from the height as GetFont does.
Font GetClientFont(int32_t width, int32_t height, bool bold) {
    return {Fonts().Get("Arial", width, height, bold ? FONT_BOLD : FONT_REGULAR), height};
}

// Shrinks one unit of height at a time until the text fits. It stops at height 8, so the text may
// still be wider than asked, and a font that starts at 8 or less comes back unchanged.
Font FitFont(const std::string& text, int32_t width, int32_t height, Weight weight) {
    Font font = GetFont(height, weight);
    while (font._height > 8 && TextWidth(font, text) > width) {
        font = GetFont(font._height - 1, weight);
    }
    return font;
}

int32_t TextWidth(const Font& font, const std::string& text) {
    return font._sized ? font._sized->Measure(text) : 0;
}

// Breaks at newlines first, then fills lines greedily word by word. A word wider than the limit is
// not split but gets a line that overruns. Blank paragraphs give empty lines, so an empty text
// returns one line and "a\n" returns two.
std::vector<std::string> WrapText(const Font& font, const std::string& text, int32_t width) {
    std::vector<std::string> lines;
    size_t start = 0;
    // The test allows start to equal the size, which is how a newline at the very end still yields
    // its empty last line.
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        const std::string paragraph =
            text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        std::string line;
        size_t pos = 0;
        while (pos < paragraph.size()) {
            size_t space = paragraph.find(' ', pos);
            const std::string word =
                paragraph.substr(pos, space == std::string::npos ? std::string::npos : space - pos);
            const std::string tried = line.empty() ? word : line + " " + word;
            // An empty line takes its word whatever the width; otherwise a too-long word would
            // push out an empty line before it.
            if (!line.empty() && TextWidth(font, tried) > width) {
                lines.push_back(line);
                line = word;
            } else {
                line = tried;
            }
            pos = space == std::string::npos ? paragraph.size() : space + 1;
        }
        lines.push_back(line);
        if (end == std::string::npos) {
            break;
        }
        start = end + 1;
    }
    return lines;
}

// Pixels are stored row by row, with (x, y) at y * width + x. The casts to size_t come before the
// multiplication, so a large canvas does not overflow 32 bits.
Canvas::Canvas(int32_t width, int32_t height)
    : _width(width), _height(height), _pixels(size_t(width) * size_t(height)) {
}

Canvas::Canvas(int32_t width, int32_t height, uint32_t colour) : Canvas(width, height) {
    for (Pixel& p : _pixels) {
        p = {Red(colour), Green(colour), Blue(colour), 1.0f};
    }
}

// Puts the colour over what is there. With opacity 0.5 over a pixel of opacity 0.5, a is 0.75 and
// keep is 0.25, so a channel of 200 over 80 becomes (100 + 20) / 0.75 = 160. Dividing by a keeps
// the stored colour free of opacity, and a cannot be zero because zero opacity has already
// returned. Positions off the canvas are ignored, which lets callers draw across its edges.
void Canvas::Blend(int32_t x, int32_t y, uint32_t colour, float opacity) {
    if (x < 0 || y < 0 || x >= _width || y >= _height || opacity <= 0.0f) {
        return;
    }
    opacity = std::min(opacity, 1.0f);
    Pixel& p = _pixels[size_t(y) * size_t(_width) + size_t(x)];
    const float a = opacity + p.a * (1.0f - opacity);
    const float keep = p.a * (1.0f - opacity);
    p.r = (Red(colour) * opacity + p.r * keep) / a;
    p.g = (Green(colour) * opacity + p.g * keep) / a;
    p.b = (Blue(colour) * opacity + p.b * keep) / a;
    p.a = a;
}

// Unlike Blend, this and Opacity do not check the position, so the caller must stay inside the
// canvas. The colour is returned without regard to how opaque the pixel is.
uint32_t Canvas::Colour(int32_t x, int32_t y) const {
    const Pixel& p = _pixels[size_t(y) * size_t(_width) + size_t(x)];
    return PackPixel(Byte(p.r), Byte(p.g), Byte(p.b));
}

float Canvas::Opacity(int32_t x, int32_t y) const {
    return _pixels[size_t(y) * size_t(_width) + size_t(x)].a;
}

// The distance function must be negative inside the shape and measured in pixels, since the soft
// edge is one pixel wide. The box only limits which pixels are tested and has to enclose the whole
// shape.
template <typename Distance>
void Canvas::Shape(float x0, float y0, float x1, float y1, uint32_t colour, float opacity,
                   Distance distance) {
    // The box grows by a pixel on each side because coverage reaches half a pixel beyond the
    // outline. Right and bottom are exclusive.
    const int32_t left = std::max(0, int32_t(std::floor(x0)) - 1);
    const int32_t top = std::max(0, int32_t(std::floor(y0)) - 1);
    const int32_t right = std::min(_width, int32_t(std::ceil(x1)) + 1);
    const int32_t bottom = std::min(_height, int32_t(std::ceil(y1)) + 1);
    for (int32_t y = top; y < bottom; ++y) {
        for (int32_t x = left; x < right; ++x) {
            // Measured at the pixel's centre: an outline through the centre gives 0.5, half a
            // pixel inside gives 1 and half a pixel outside gives 0. Edges on whole coordinates
            // therefore come out sharp.
            const float coverage = std::clamp(0.5f - distance(float(x) + 0.5f, float(y) + 0.5f), 0.0f, 1.0f);
            if (coverage > 0.0f) {
                Blend(x, y, colour, coverage * opacity);
            }
        }
    }
}

void Canvas::Rect(float x, float y, float w, float h, uint32_t colour, float opacity) {
    RoundRect(x, y, w, h, 0.0f, colour, opacity);
}

void Canvas::RoundRect(float x, float y, float w, float h, float radius, uint32_t colour, float opacity) {
    Shape(x, y, x + w, y + h, colour, opacity,
          [=](float px, float py) { return RoundRectDistance(px, py, x, y, w, h, radius); });
}

// The band lies wholly inside the outline. Shifting the distance by half the thickness centres it
// on the band: with thickness 2, d of 0 and -2 both give 0, the two edges, and d of -1 gives -1,
// the middle.
void Canvas::RoundFrame(float x, float y, float w, float h, float radius, float thickness, uint32_t colour,
                        float opacity) {
    Shape(x, y, x + w, y + h, colour, opacity, [=](float px, float py) {
        const float d = RoundRectDistance(px, py, x, y, w, h, radius);
        return std::fabs(d + thickness * 0.5f) - thickness * 0.5f;
    });
}

// Works row by row instead of through Shape, which takes a single colour. The first row gets top
// exactly and the last gets bottom; a single row uses top, avoiding a division by zero.
void Canvas::RoundGradient(float x, float y, float w, float h, float radius, uint32_t top, uint32_t bottom) {
    const int32_t rows = int32_t(std::ceil(h));
    for (int32_t row = 0; row < rows; ++row) {
        const float t = rows > 1 ? float(row) / float(rows - 1) : 0.0f;
        const uint32_t colour = style::Mix(top, bottom, t);
        const float py = y + float(row) + 0.5f;
        const int32_t yy = int32_t(std::floor(py));
        for (int32_t xx = std::max(0, int32_t(std::floor(x)) - 1);
             xx < std::min(_width, int32_t(std::ceil(x + w)) + 1); ++xx) {
            const float d = RoundRectDistance(float(xx) + 0.5f, float(yy) + 0.5f, x, y, w, h, radius);
            const float coverage = std::clamp(0.5f - d, 0.0f, 1.0f);
            if (coverage > 0.0f) {
                Blend(xx, yy, colour, coverage);
            }
        }
    }
}

void Canvas::Disc(float cx, float cy, float radius, uint32_t colour, float opacity) {
    Shape(cx - radius, cy - radius, cx + radius, cy + radius, colour, opacity,
          [=](float px, float py) { return std::hypot(px - cx, py - cy) - radius; });
}

// As in RoundFrame, the thickness goes inwards: radius 10 and thickness 4 cover distances 6 to 10
// from the centre.
void Canvas::Ring(float cx, float cy, float radius, float thickness, uint32_t colour, float opacity) {
    Shape(cx - radius, cy - radius, cx + radius, cy + radius, colour, opacity, [=](float px, float py) {
        return std::fabs(std::hypot(px - cx, py - cy) - radius + thickness * 0.5f) - thickness * 0.5f;
    });
}

void Canvas::Line(float x0, float y0, float x1, float y1, float width, uint32_t colour, float opacity) {
    const float half = width * 0.5f;
    const float dx = x1 - x0, dy = y1 - y0;
    // The lower limit keeps a line of no length from dividing by zero; it is then drawn as a dot
    // of diameter width.
    const float length2 = std::max(dx * dx + dy * dy, 1e-6f);
    Shape(std::min(x0, x1) - half, std::min(y0, y1) - half, std::max(x0, x1) + half, std::max(y0, y1) + half,
          colour, opacity, [=](float px, float py) {
              // The place along the segment nearest to the pixel. Clamping it to the two ends is
              // what gives the line round caps.
              const float t = std::clamp(((px - x0) * dx + (py - y0) * dy) / length2, 0.0f, 1.0f);
              return std::hypot(px - (x0 + t * dx), py - (y0 + t * dy)) - half;
          });
}

// Tests 16 points in each pixel of the bounding box and uses the share inside as coverage. No
// extra margin is needed, as the samples lie within their own pixel. Where an outline crosses
// itself, the even-odd rule can leave holes.
void Canvas::Polygon(const std::vector<Point2>& points, uint32_t colour, float opacity) {
    if (points.size() < 3) {
        return;
    }
    float x0 = points[0].x, x1 = x0, y0 = points[0].y, y1 = y0;
    for (const Point2& p : points) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    for (int32_t y = std::max(0, int32_t(std::floor(y0))); y < std::min(_height, int32_t(std::ceil(y1)));
         ++y) {
        for (int32_t x = std::max(0, int32_t(std::floor(x0))); x < std::min(_width, int32_t(std::ceil(x1)));
             ++x) {
            int hits = 0;
            for (int sy = 0; sy < 4; ++sy) {
                for (int sx = 0; sx < 4; ++sx) {
                    hits += InsidePolygon(points, float(x) + (float(sx) + 0.5f) / 4.0f,
                                          float(y) + (float(sy) + 0.5f) / 4.0f);
                }
            }
            if (hits > 0) {
                Blend(x, y, colour, opacity * float(hits) / 16.0f);
            }
        }
    }
}

// y is the top of the line, not the baseline. Returns the pen position after the last glyph, so
// more text can follow on the same line; without a face that is x itself. Newlines get no special
// treatment here, so split the text with WrapText first.
int32_t Canvas::Text(const Font& font, const std::string& text, int32_t x, int32_t y, uint32_t colour,
                     float opacity) {
    if (!font._sized) {
        return x;
    }
    const int32_t baseline = y + font._sized->Ascent();
    int32_t pen = x;
    for (char c : text) {
        // The cast keeps characters above 127 from becoming negative where char is signed.
        const Glyph& glyph = font._sized->GlyphFor(uint8_t(c));
        const int32_t left = pen + glyph._left;
        const int32_t top = baseline - glyph._top;
        for (int32_t row = 0; row < glyph._rows; ++row) {
            for (int32_t column = 0; column < glyph._width; ++column) {
                const uint8_t coverage = glyph._coverage[size_t(row) * size_t(glyph._width) + size_t(column)];
                if (coverage != 0) {
                    Blend(left + column, top + row, colour, opacity * float(coverage) / 255.0f);
                }
            }
        }
        pen += glyph._advance;
    }
    return pen;
}

void Canvas::CentredText(const Font& font, const std::string& text, float cx, float cy, uint32_t colour) {
    // Horizontal centring uses the measured width, but vertical centring uses the font's height,
    // so strings in one font line up whatever letters they hold.
    Text(font, text, int32_t(std::lround(cx - float(TextWidth(font, text)) * 0.5f)),
         int32_t(std::lround(cy - float(font._height) * 0.5f)), colour);
}

void Canvas::ShadowText(const Font& font, const std::string& text, int32_t x, int32_t y, uint32_t colour,
                        uint32_t shadow) {
    // The shadow goes first so that the text covers it where they overlap.
    Text(font, text, x + 1, y + 1, shadow, 0.8f);
    Text(font, text, x, y, colour);
}

// Returns the y just below the last line, ready for whatever comes next. Empty text still moves
// down by one lineHeight, because WrapText gives one empty line for it.
int32_t Canvas::Paragraph(const Font& font, const std::string& text, int32_t x, int32_t y, int32_t width,
                          int32_t lineHeight, uint32_t colour) {
    for (const std::string& line : WrapText(font, text, width)) {
        Text(font, line, x, y, colour);
        y += lineHeight;
    }
    return y;
}

void Canvas::Paint(const Canvas& other, int32_t x, int32_t y) {
    for (int32_t row = 0; row < other._height; ++row) {
        for (int32_t column = 0; column < other._width; ++column) {
            const Pixel& p = other._pixels[size_t(row) * size_t(other._width) + size_t(column)];
            if (p.a > 0.0f) {
                // The colour is rounded to bytes on the way, while the opacity passes through as a
                // float.
                Blend(x + column, y + row, PackPixel(Byte(p.r), Byte(p.g), Byte(p.b)), p.a);
            }
        }
    }
}

// Walks the target pixels and looks up where each came from, so the turned picture has no gaps.
// The other canvas is centred on (cx, cy), and a positive angle in radians turns it clockwise, as
// y grows downwards.
void Canvas::PaintRotated(const Canvas& other, float cx, float cy, float angle) {
    const float c = std::cos(angle), s = std::sin(angle);
    const float ox = float(other._width) * 0.5f, oy = float(other._height) * 0.5f;
    // Half the diagonal, the farthest a corner can swing at any angle, plus a pixel for the
    // blended edge.
    const float reach = std::hypot(ox, oy) + 1.0f;
    // Positions outside the source give a blank pixel, so border pixels can be mixed like the
    // others.
    auto sample = [&](int32_t x, int32_t y) -> Pixel {
        if (x < 0 || y < 0 || x >= other._width || y >= other._height) {
            return {};
        }
        return other._pixels[size_t(y) * size_t(other._width) + size_t(x)];
    };
    for (int32_t y = std::max(0, int32_t(cy - reach)); y < std::min(_height, int32_t(cy + reach) + 1); ++y) {
        for (int32_t x = std::max(0, int32_t(cx - reach)); x < std::min(_width, int32_t(cx + reach) + 1);
             ++x) {
            // Back into the other canvas's pixels: turn by -angle.
            const float dx = float(x) + 0.5f - cx, dy = float(y) + 0.5f - cy;
            // The half pixels convert between pixel centres and indices. With angle 0, a source 4
            // wide and cx 10, target x 8 gives dx -1.5 and u = -1.5 + 2 - 0.5 = 0, exactly column
            // 0.
            const float u = dx * c + dy * s + ox - 0.5f, v = -dx * s + dy * c + oy - 0.5f;
            const int32_t u0 = int32_t(std::floor(u)), v0 = int32_t(std::floor(v));
            const float fu = u - float(u0), fv = v - float(v0);
            Pixel mixed;
            float weightSum = 0.0f;
            for (int k = 0; k < 4; ++k) {
                const Pixel p = sample(u0 + (k & 1), v0 + (k >> 1));
                // The usual four-neighbour weights, multiplied by opacity so that transparent
                // neighbours add no colour. Halfway between an opaque and a clear pixel, the
                // result has opacity 0.5 and the opaque one's colour, undarkened.
                const float weight = ((k & 1) ? fu : 1.0f - fu) * ((k >> 1) ? fv : 1.0f - fv) * p.a;
                mixed.r += p.r * weight;
                mixed.g += p.g * weight;
                mixed.b += p.b * weight;
                mixed.a += weight;
                weightSum += weight;
            }
            // Dividing by the sum undoes that multiplication, as Blend expects a plain colour with
            // its opacity apart.
            if (weightSum > 0.0f) {
                Blend(x, y,
                      PackPixel(Byte(mixed.r / weightSum), Byte(mixed.g / weightSum),
                                Byte(mixed.b / weightSum)),
                      mixed.a);
            }
        }
    }
}

// The area may reach beyond this canvas; pixels there stay as a new canvas has them, and the
// result is always w by h.
Canvas Canvas::Region(int32_t x, int32_t y, int32_t w, int32_t h) const {
    Canvas out(w, h);
    for (int32_t row = 0; row < h; ++row) {
        for (int32_t column = 0; column < w; ++column) {
            const int32_t sx = x + column, sy = y + row;
            if (sx >= 0 && sy >= 0 && sx < _width && sy < _height) {
                out._pixels[size_t(row) * size_t(w) + size_t(column)] =
                    _pixels[size_t(sy) * size_t(_width) + size_t(sx)];
            }
        }
    }
    return out;
}

// Lays the picture over a solid matte, so soft edges fade into that colour. It should match the
// background the surface will be shown on.
Surface Canvas::Opaque(uint32_t matte) const {
    Surface out(_width, _height);
    for (int32_t y = 0; y < _height; ++y) {
        uint32_t* row = out.Row(y);
        for (int32_t x = 0; x < _width; ++x) {
            const Pixel& p = _pixels[size_t(y) * size_t(_width) + size_t(x)];
            row[x] = PackPixel(Byte(p.r * p.a + Red(matte) * (1.0f - p.a)),
                               Byte(p.g * p.a + Green(matte) * (1.0f - p.a)),
                               Byte(p.b * p.a + Blue(matte) * (1.0f - p.a)));
        }
    }
    return out;
}

// For surfaces where one exact colour means transparent. Partial opacity cannot be kept: pixels
// under 0.5 become the key and the rest become solid in their own colour.
Surface Canvas::Keyed(uint32_t key) const {
    Surface out(_width, _height);
    for (int32_t y = 0; y < _height; ++y) {
        uint32_t* row = out.Row(y);
        for (int32_t x = 0; x < _width; ++x) {
            const Pixel& p = _pixels[size_t(y) * size_t(_width) + size_t(x)];
            if (p.a < 0.5f) {
                row[x] = key;
                continue;
            }
            const uint32_t colour = PackPixel(Byte(p.r), Byte(p.g), Byte(p.b));
            // A visible pixel that happens to equal the key would vanish, so its lowest blue bit
            // is flipped: 0xFF00FF becomes 0xFF00FE.
            row[x] = colour == key ? colour ^ 0x000001 : colour;
        }
    }
    return out;
}

namespace style {
// Mixes channel by channel, from a at t = 0 to b at t = 1: a channel going from 0 to 200 is 50 at
// t = 0.25. Values of t outside that range are clamped and give one of the two ends.
uint32_t Mix(uint32_t a, uint32_t b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return PackPixel(Byte(Red(a) + (Red(b) - Red(a)) * t), Byte(Green(a) + (Green(b) - Green(a)) * t),
                     Byte(Blue(a) + (Blue(b) - Blue(a)) * t));
}
} // namespace style
