// Text through FreeType. "Arial" (and any face this engine does not have) is drawn with a
// metric-compatible sans: Liberation Sans, else DejaVu Sans. Glyphs are rendered once per size
// and kept, since the client lays out and draws its text again every frame.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "engine/media/Surface.h"

struct FT_LibraryRec_;
struct FT_FaceRec_;

namespace engine {

using media::Surface;

// One rendered glyph: 8-bit coverage, placed relative to the pen on the baseline.
struct Glyph {
    int32_t _advance = 0; // whole pixels
    int32_t _left = 0;    // from the pen to the bitmap's left
    int32_t _top = 0;     // from the baseline up to the bitmap's top
    int32_t _width = 0;
    int32_t _rows = 0;
    std::vector<uint8_t> _coverage;
};

// A face at one pixel size, with its glyphs for the 256 byte values (text is read as Latin-1).
class SizedFont {
public:
    SizedFont(FT_FaceRec_* face, int32_t width, int32_t height);

    int32_t Height() const { return _height; }
    int32_t Ascent() const { return _ascent; }
    const Glyph& GlyphFor(uint8_t character);
    // Sum of advances, trailing blanks included.
    int32_t Measure(std::string_view text);
    // Draws text with its top-left at (x, y), clipped to clip (already inside dst). Coverage
    // blends from background into colour.
    void Draw(Surface& dst, std::string_view text, int32_t x, int32_t y, const SurfaceRect& clip,
              uint32_t colour, uint32_t background, bool underline);

private:
    void ApplySize();

    FT_FaceRec_* _face;
    uint32_t _pixelWidth = 0;
    uint32_t _pixelHeight = 0;
    int32_t _height = 0;
    int32_t _ascent = 0;
    std::array<std::unique_ptr<Glyph>, 256> _glyphs;
};

enum FontStyle : uint8_t { FONT_REGULAR = 0, FONT_BOLD = 1, FONT_ITALIC = 2, FONT_BOLD_ITALIC = 3 };

class FontCache {
public:
    FontCache();
    ~FontCache();
    FontCache(const FontCache&) = delete;
    FontCache& operator=(const FontCache&) = delete;

    // The sized font for the request, made on first use; null when no face file can be read or
    // the size is not positive.
    SizedFont* Get(const std::string& face, int32_t width, int32_t height, FontStyle style);
    // The file used for a style (empty when none exists).
    const std::string& FacePath(FontStyle style) const { return _paths[style]; }

private:
    FT_FaceRec_* Face(FontStyle style);

    FT_LibraryRec_* _library = nullptr;
    std::array<std::string, 4> _paths;
    std::array<FT_FaceRec_*, 4> _faces = {};
    std::map<std::tuple<int, int32_t, int32_t>, std::unique_ptr<SizedFont>> _sized;
};

} // namespace engine
