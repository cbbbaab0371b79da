/*
 * Finds font files, opens them through FreeType and draws clipped text from cached glyph bitmaps.
 * FontCache looks up one path per style at construction, opens a face when a style is first asked
 * for, and keeps one SizedFont per style, width and height. A SizedFont works out its pixel size
 * once, then renders each character on first use, whether for measuring or drawing. Sized fonts of
 * one style share a FreeType face, so the size is set again before each glyph is loaded.
 */
#include "engine/core/client/FontCache.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

namespace engine {

using media::BlendPixel;

namespace {

// Face files by style, best first. FERROLAN_FONT_DIR may name a folder that holds the same files.
const char* const FACE_FILES[4][2] = {
    {"LiberationSans-Regular.ttf", "DejaVuSans.ttf"},
    {"LiberationSans-Bold.ttf", "DejaVuSans-Bold.ttf"},
    {"LiberationSans-Italic.ttf", "DejaVuSans-Oblique.ttf"},
    {"LiberationSans-BoldItalic.ttf", "DejaVuSans-BoldOblique.ttf"},
};
const char* const FACE_DIRS[] = {"/usr/share/fonts/truetype/liberation2",
                                 "/usr/share/fonts/truetype/liberation", "/usr/share/fonts/truetype/dejavu"};

// The file order outranks the folder order: a Liberation file in any folder wins over a DejaVu
// file in the FERROLAN_FONT_DIR folder. That folder only comes first among the folders.
std::string FindFace(int style) {
    std::vector<std::string> dirs;
    if (const char* own = std::getenv("FERROLAN_FONT_DIR")) {
        dirs.push_back(own);
    }
    dirs.insert(dirs.end(), std::begin(FACE_DIRS), std::end(FACE_DIRS));
    for (const char* file : FACE_FILES[style]) {
        for (const std::string& dir : dirs) {
            std::filesystem::path path = std::filesystem::path(dir) / file;
            std::error_code ignored;
            if (std::filesystem::is_regular_file(path, ignored)) {
                return path.string();
            }
        }
    }
    return {};
}

} // namespace

SizedFont::SizedFont(FT_FaceRec_* face, int32_t width, int32_t height) : _face(face), _height(height) {
    // Width is the average character width and height the cell height, so scale each axis from
    // the face's own average width and ascender-to-descender span.
    const double units = face->units_per_EM;
    // Stands in when the face has no OS/2 table or gives no positive average width there.
    double average = units * 0.45;
    if (auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
        os2 && os2->xAvgCharWidth > 0) {
        average = os2->xAvgCharWidth;
    }
    // The descender is normally negative, so subtracting it adds its depth. The floor of half an
    // em keeps the division below away from zero.
    const double span = std::max<double>(face->ascender - face->descender, units * 0.5);
    // With 2048 units per em and an average of 1024, a width of 8 gives 16 pixels per em. The
    // minimum is 1 because FreeType takes 0 on one axis to mean the other axis's size.
    _pixelWidth = uint32_t(std::max(1L, std::lround(width * units / average)));
    _pixelHeight = uint32_t(std::max(1L, std::lround(height * units / span)));
    // Uses the rounded pixel height, so the baseline fits the glyphs as they are really rendered.
    _ascent = int32_t(std::lround(face->ascender * double(_pixelHeight) / units));
}

void SizedFont::ApplySize() {
    FT_Set_Pixel_Sizes(_face, _pixelWidth, _pixelHeight);
}

const Glyph& SizedFont::GlyphFor(uint8_t character) {
    std::unique_ptr<Glyph>& slot = _glyphs[character];
    if (slot) {
        return *slot;
    }
    // The slot is filled before loading, so a character that fails to load stays as an empty glyph
    // with no advance and is not tried again.
    slot = std::make_unique<Glyph>();
    ApplySize();
    if (FT_Load_Char(_face, character, FT_LOAD_RENDER | FT_LOAD_TARGET_NORMAL) != 0) {
        return *slot;
    }
    const FT_GlyphSlot g = _face->glyph;
    // FreeType advances are in 1/64 pixel, and adding 32 rounds to the nearest: 680 gives 712 >> 6
    // = 11.
    slot->_advance = int32_t((g->advance.x + 32) >> 6);
    slot->_left = g->bitmap_left;
    slot->_top = g->bitmap_top;
    slot->_width = int32_t(g->bitmap.width);
    slot->_rows = int32_t(g->bitmap.rows);
    slot->_coverage.resize(size_t(slot->_width) * size_t(slot->_rows));
    for (int32_t row = 0; row < slot->_rows; ++row) {
        // Rows in the FreeType buffer are pitch bytes apart, which can be more than the width. The
        // copy is packed, and it is needed because the next load on this face overwrites the
        // buffer.
        const uint8_t* in = g->bitmap.buffer + row * g->bitmap.pitch;
        std::copy_n(in, slot->_width, slot->_coverage.begin() + long(row) * slot->_width);
    }
    return *slot;
}

int32_t SizedFont::Measure(std::string_view text) {
    int32_t width = 0;
    // Adds the same whole-pixel advances Draw moves by, so the measured and drawn widths agree.
    for (char c : text) {
        width += GlyphFor(uint8_t(c))._advance;
    }
    return width;
}

void SizedFont::Draw(Surface& dst, std::string_view text, int32_t x, int32_t y, const SurfaceRect& clip,
                     uint32_t colour, uint32_t background, bool underline) {
    const int32_t clipRight = clip._x + clip._width;
    const int32_t clipBottom = clip._y + clip._height;
    const int32_t baseline = y + _ascent;
    int32_t pen = x;
    for (char c : text) {
        const Glyph& glyph = GlyphFor(uint8_t(c));
        const int32_t left = pen + glyph._left;
        const int32_t top = baseline - glyph._top;
        // Cuts the glyph's box to the clip. A glyph fully outside gives an empty range, and the
        // loops below do nothing.
        const int32_t x0 = std::max(left, clip._x), x1 = std::min(left + glyph._width, clipRight);
        const int32_t y0 = std::max(top, clip._y), y1 = std::min(top + glyph._rows, clipBottom);
        for (int32_t py = y0; py < y1; ++py) {
            const uint8_t* coverage = glyph._coverage.data() + size_t(py - top) * size_t(glyph._width);
            uint32_t* row = dst.Row(py);
            for (int32_t px = x0; px < x1; ++px) {
                const uint32_t a = coverage[px - left];
                if (a != 0) {
                    // Blends with the background passed in, not the pixel already there. The shift
                    // adds 1 to coverage from 128 up: 127 stays 127 and 254 becomes 255.
                    row[px] = a == 255 ? colour : BlendPixel(colour, background, a + (a >> 7));
                }
            }
        }
        pen += glyph._advance;
        // Later glyphs start past the clip, so they are skipped. The underline is cut at clipRight
        // too, so a pen that stopped early does not shorten it.
        if (pen >= clipRight) {
            break;
        }
    }
    if (underline) {
        const int32_t line = baseline + std::max(1, _height / 12);
        const int32_t thickness = std::max(1, _height / 14);
        for (int32_t py = std::max(line, clip._y); py < std::min(line + thickness, clipBottom); ++py) {
            uint32_t* row = dst.Row(py);
            // The end is never less than the start: text from -20 to -5 with a clip starting at 0
            // fills from 0 to 0, which is nothing.
            std::fill(row + std::max(x, clip._x),
                      row + std::max(std::min(pen, clipRight), std::max(x, clip._x)), colour);
        }
    }
}

FontCache::FontCache() {
    if (FT_Init_FreeType(&_library) != 0) {
        _library = nullptr;
    }
    for (int style = 0; style < 4; ++style) {
        _paths[size_t(style)] = FindFace(style);
    }
}

FontCache::~FontCache() {
    // The sized fonts hold raw face pointers, so they go first; faces must be closed before the
    // library they belong to.
    _sized.clear();
    for (FT_FaceRec_* face : _faces) {
        if (face) {
            FT_Done_Face(face);
        }
    }
    if (_library) {
        FT_Done_FreeType(_library);
    }
}

FT_FaceRec_* FontCache::Face(FontStyle style) {
    if (!_library) {
        return nullptr;
    }
    if (!_faces[style]) {
        // A missing styled file falls back to the regular one.
        const std::string& path = _paths[style].empty() ? _paths[FONT_REGULAR] : _paths[style];
        // A failed open leaves null, so the next call tries again. Styles that fall back to the
        // regular file still get a face of their own.
        if (path.empty() || FT_New_Face(_library, path.c_str(), 0, &_faces[style]) != 0) {
            _faces[style] = nullptr;
        }
    }
    return _faces[style];
}

SizedFont* FontCache::Get(const std::string& face, int32_t width, int32_t height, FontStyle style) {
    (void)face; // every face name maps to the one sans family this engine ships
    if (width <= 0 || height <= 0 || width > 1024 || height > 1024) {
        return nullptr;
    }
    // The face name is not in the key, so different names share one font. Entries are never
    // evicted, so a returned pointer lasts as long as the cache.
    auto key = std::make_tuple(int(style), width, height);
    auto found = _sized.find(key);
    if (found != _sized.end()) {
        return found->second.get();
    }
    FT_FaceRec_* ftFace = Face(style);
    if (!ftFace) {
        return nullptr;
    }
    auto sized = std::make_unique<SizedFont>(ftFace, width, height);
    SizedFont* result = sized.get();
    _sized.emplace(key, std::move(sized));
    return result;
}

} // namespace engine
