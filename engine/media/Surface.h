// A 32-bit off-screen picture (0x00RRGGBB per pixel) and the three blits of the 2-D interface.
// Every blit and fill clips to both surfaces, so positions may be negative or past the edge.
//
// A keyed blit draws only a source's runs of pixels that are not its key. A surface keeps those
// runs, row by row, once it has been the source of two keyed blits with one key since its pixels
// last changed (a picture redrawn before every blit never pays for finding them); anything that
// can change its pixels drops them: fills, blits into it, SetPixel, Resize, and handing out a
// writable row (write through that pointer before the next blit from the surface, not after).
// A surface is not for blitting from on several threads at once.
#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/sdk/ClientRecords.h"

namespace media {

constexpr uint32_t PIXEL_RGB_MASK = 0x00FFFFFF;

inline uint32_t PackPixel(uint8_t r, uint8_t g, uint8_t b) {
    return (uint32_t(r) << 16) | (uint32_t(g) << 8) | uint32_t(b);
}

class Surface {
public:
    Surface() = default;
    Surface(int32_t width, int32_t height); // black

    int32_t Width() const { return _width; }
    int32_t Height() const { return _height; }
    uint32_t* Row(int32_t y) {
        _keyRuns.Forget();
        return _pixels.data() + size_t(y) * size_t(_width);
    }
    const uint32_t* Row(int32_t y) const { return _pixels.data() + size_t(y) * size_t(_width); }
    uint32_t Pixel(int32_t x, int32_t y) const; // 0 outside
    void SetPixel(int32_t x, int32_t y, uint32_t pixel);
    // Drops the contents and takes the new size (black).
    void Resize(int32_t width, int32_t height);

    // The surface's own key, skipped when it is the source of a plain blit.
    void SetColorKey(uint32_t key) {
        _key = key & PIXEL_RGB_MASK;
        _hasKey = true;
    }
    void ClearColorKey() { _hasKey = false; }
    bool HasColorKey() const { return _hasKey; }
    uint32_t ColorKey() const { return _key; }
    // Constant opacity when this surface is the source, clamped to [0, 1].
    void SetAlpha(float alpha);
    float Alpha() const { return _alpha; }

    // rect null = the whole surface.
    void Fill(const SurfaceRect* rect, uint32_t pixel);

    // The three blits; srcRect null = the whole source, placed with its top-left at (x, y).
    // Keys are exact RGB matches tested before blending; src's alpha blends what is drawn.
    void DrawPlain(const Surface& src, const SurfaceRect* srcRect, int32_t x, int32_t y);
    void DrawKeyed(const Surface& src, const SurfaceRect* srcRect, int32_t x, int32_t y, uint32_t key);
    void DrawSolid(const Surface& src, const SurfaceRect* srcRect, int32_t x, int32_t y, uint32_t key,
                   uint32_t fill);

private:
    struct Span {
        int32_t _srcX, _srcY, _dstX, _dstY, _width, _height;
    };
    // The part of src (within srcRect) that lands inside this surface; false when none.
    bool Clip(const Surface& src, const SurfaceRect* srcRect, int32_t x, int32_t y, Span* span) const;

    // The runs [_start, _end) of each row's pixels that are not the key, rows [_rowFirst[y],
    // _rowFirst[y + 1]) of _runs. A copy starts without them.
    struct Run {
        int32_t _start, _end;
    };
    class KeyRuns {
    public:
        KeyRuns() = default;
        KeyRuns(const KeyRuns&) {}
        KeyRuns& operator=(const KeyRuns&) {
            Forget();
            return *this;
        }
        // Read before written, so that threads drawing into one surface's rows share the line.
        void Forget() {
            if (_state.load(std::memory_order_relaxed) != NONE) {
                _state.store(NONE, std::memory_order_relaxed);
            }
        }

        static constexpr uint8_t NONE = 0, BLITTED = 1, FOUND = 2; // since the pixels changed
        std::atomic<uint8_t> _state{NONE};
        uint32_t _key = 0;
        std::vector<uint32_t> _rowFirst;
        std::vector<Run> _runs;
    };
    // The runs for a keyed blit with this key, or null when it should test every pixel.
    const KeyRuns* RunsFor(uint32_t key) const;
    // The blit of src's runs within span: draw(in, out, count) over each part of a run.
    template <class DrawRun>
    void DrawRuns(const Surface& src, const KeyRuns& runs, const Span& span, DrawRun draw);

    int32_t _width = 0;
    int32_t _height = 0;
    std::vector<uint32_t> _pixels;
    mutable KeyRuns _keyRuns;
    uint32_t _key = 0;
    bool _hasKey = false;
    float _alpha = 1.0f;
};

// dst = a*src + (1-a)*dst per channel, with a as a weight 0-256.
inline uint32_t BlendPixel(uint32_t src, uint32_t dst, uint32_t weight) {
    const uint32_t inverse = 256 - weight;
    const uint32_t rb = ((src & 0xFF00FF) * weight + (dst & 0xFF00FF) * inverse) >> 8;
    const uint32_t g = ((src & 0x00FF00) * weight + (dst & 0x00FF00) * inverse) >> 8;
    return (rb & 0xFF00FF) | (g & 0x00FF00);
}

#if defined(__SSE2__)
// Four pixels blended as BlendPixel blends one, each by its own weight (0-256, one per 32-bit
// lane): the channels widened to 16 bits, (s*w + d*(256-w)) >> 8, no alpha byte kept.
inline __m128i BlendFour(__m128i src, __m128i dst, __m128i weights) {
    const __m128i weight16 = _mm_packs_epi32(weights, weights);   // w0 w1 w2 w3 w0 w1 w2 w3
    const __m128i pairs = _mm_unpacklo_epi16(weight16, weight16); // w0 w0 w1 w1 w2 w2 w3 w3
    const __m128i weightLo = _mm_unpacklo_epi32(pairs, pairs);    // pixels 0 and 1, every channel
    const __m128i weightHi = _mm_unpackhi_epi32(pairs, pairs);    // pixels 2 and 3
    const __m128i full = _mm_set1_epi16(256), zero = _mm_setzero_si128();
    const __m128i lo = _mm_srli_epi16(
        _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(src, zero), weightLo),
                      _mm_mullo_epi16(_mm_unpacklo_epi8(dst, zero), _mm_sub_epi16(full, weightLo))),
        8);
    const __m128i hi = _mm_srli_epi16(
        _mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(src, zero), weightHi),
                      _mm_mullo_epi16(_mm_unpackhi_epi8(dst, zero), _mm_sub_epi16(full, weightHi))),
        8);
    return _mm_and_si128(_mm_packus_epi16(lo, hi), _mm_set1_epi32(int(PIXEL_RGB_MASK)));
}
#endif

} // namespace media
