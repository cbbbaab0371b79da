// The renderer's row kernels: one row of a triangle or of a billboard, written into a screen row
// and its depth row. The triangle's kernel is inline, because the fill calls it for every row of
// triangles a few pixels wide; the billboard's is chosen once for the processor it runs on.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/media/Surface.h"

namespace engine::rows {

using media::BlendFour;
using media::BlendPixel;

// What a triangle's row is filled with: one pixel value (flat), or channels in 16.16 fixed point at
// the row's first pixel with their steps per pixel (shaded); and the blending weight (0-256).
struct RowColour {
    uint32_t _pixel = 0, _weight = 256;
    int32_t _r = 0, _g = 0, _b = 0, _dr = 0, _dg = 0, _db = 0;
};

// Channel value c + k dc in 16.16, wrapping rather than overflowing on slivers whose colour
// changes by more than the range across a pixel (clamped to 0-255 when packed).
inline int32_t Step(int32_t c, int32_t k, int32_t dc) {
    return int32_t(uint32_t(c) + uint32_t(k) * uint32_t(dc));
}

inline uint32_t PackFixed(int32_t r, int32_t g, int32_t b) {
    return uint32_t(std::clamp(r >> 16, 0, 255)) << 16 | uint32_t(std::clamp(g >> 16, 0, 255)) << 8 |
           uint32_t(std::clamp(b >> 16, 0, 255));
}

#if defined(__SSE2__)
// Four pixels' colours from their channels in 16.16, clamped to 0-255 by saturating packs.
inline __m128i PackFour(__m128i red, __m128i green, __m128i blue) {
    red = _mm_srai_epi32(red, 16);
    green = _mm_srai_epi32(green, 16);
    blue = _mm_srai_epi32(blue, 16);
    const __m128i blueRed = _mm_packs_epi32(blue, red), greens = _mm_packs_epi32(green, _mm_setzero_si128());
    const __m128i bytes =
        _mm_unpacklo_epi8(_mm_packus_epi16(blueRed, blueRed), _mm_packus_epi16(greens, greens));
    return _mm_unpacklo_epi16(bytes, _mm_srli_si128(bytes, 8));
}

inline __m128i Select(__m128i mask, __m128i yes, __m128i no) {
    return _mm_or_si128(_mm_and_si128(mask, yes), _mm_andnot_si128(mask, no));
}
#endif

// One row of a triangle: the pixels [0, count) from `pixel`, whose screen row holds the pixels
// [lo, hi) around it (lo <= 0, count <= hi). Pixel k's depth is w + k dwdx; it is drawn where that
// is nearer than the depth buffer, which an opaque triangle then takes. Four pixels go at a time,
// and the last one to three as one more group of four with the others masked off (moved left
// where the screen row ends sooner), so that the short rows of small triangles take no branches
// on their pixels. Only pixels of the triangle's own row change.
template <bool Shaded, bool Blended>
void TriangleRow(uint32_t* pixel, float* depth, int32_t count, int32_t lo, int32_t hi, float w, float dwdx,
                 const RowColour& c) {
#if defined(__SSE2__)
    if (hi - lo >= 4) {
        const __m128 w4 = _mm_set1_ps(w), step = _mm_set1_ps(dwdx);
        const __m128i flat = _mm_set1_epi32(int32_t(c._pixel)), weight = _mm_set1_epi32(int32_t(c._weight));
        const __m128i rStep = _mm_setr_epi32(0, c._dr, Step(0, 2, c._dr), Step(0, 3, c._dr));
        const __m128i gStep = _mm_setr_epi32(0, c._dg, Step(0, 2, c._dg), Step(0, 3, c._dg));
        const __m128i bStep = _mm_setr_epi32(0, c._db, Step(0, 2, c._db), Step(0, 3, c._db));
        // The four pixels from `at` (lanes: their numbers in the row; red, green, blue: their
        // channels when shaded), those in `mask` drawn.
        auto four = [&](int32_t at, __m128i lanes, __m128i mask, __m128i red, __m128i green, __m128i blue) {
            const __m128 z = _mm_add_ps(w4, _mm_mul_ps(step, _mm_cvtepi32_ps(lanes)));
            const __m128 old = _mm_loadu_ps(depth + at);
            const __m128i nearer = _mm_and_si128(_mm_castps_si128(_mm_cmpgt_ps(z, old)), mask);
            const __m128i colours = Shaded ? PackFour(red, green, blue) : flat;
            __m128i* const at4 = reinterpret_cast<__m128i*>(pixel + at);
            const __m128i seen = _mm_loadu_si128(at4);
            if constexpr (Blended) {
                _mm_storeu_si128(at4, BlendFour(colours, seen, _mm_and_si128(nearer, weight)));
            } else {
                _mm_storeu_ps(depth + at,
                              _mm_castsi128_ps(Select(nearer, _mm_castps_si128(z), _mm_castps_si128(old))));
                _mm_storeu_si128(at4, Select(nearer, colours, seen));
            }
        };
        // The channels of pixels at .. at + 3 (wrapping as Step does).
        auto channels = [&](int32_t at, __m128i& red, __m128i& green, __m128i& blue) {
            red = _mm_add_epi32(_mm_set1_epi32(Step(c._r, at, c._dr)), rStep);
            green = _mm_add_epi32(_mm_set1_epi32(Step(c._g, at, c._dg)), gStep);
            blue = _mm_add_epi32(_mm_set1_epi32(Step(c._b, at, c._db)), bStep);
        };
        const __m128i all = _mm_set1_epi32(-1), four4 = _mm_set1_epi32(4), first = _mm_setr_epi32(0, 1, 2, 3);
        const __m128i rFour = _mm_set1_epi32(Step(0, 4, c._dr)), gFour = _mm_set1_epi32(Step(0, 4, c._dg)),
                      bFour = _mm_set1_epi32(Step(0, 4, c._db));
        __m128i lanes = first, red = _mm_setzero_si128(), green = red, blue = red;
        if constexpr (Shaded) {
            channels(0, red, green, blue);
        }
        int32_t k = 0;
        for (; k + 4 <= count; k += 4, lanes = _mm_add_epi32(lanes, four4)) {
            four(k, lanes, all, red, green, blue);
            if constexpr (Shaded) {
                red = _mm_add_epi32(red, rFour);
                green = _mm_add_epi32(green, gFour);
                blue = _mm_add_epi32(blue, bFour);
            }
        }
        if (k < count) {
            const int32_t at = std::min(k, hi - 4);
            const __m128i last = _mm_add_epi32(_mm_set1_epi32(at), first);
            if constexpr (Shaded) {
                channels(at, red, green, blue);
            }
            four(at, last,
                 _mm_and_si128(_mm_cmpgt_epi32(last, _mm_set1_epi32(k - 1)),
                               _mm_cmplt_epi32(last, _mm_set1_epi32(count))),
                 red, green, blue);
        }
        return;
    }
#endif
    // Screens narrower than four pixels.
    (void)lo;
    (void)hi;
    for (int32_t k = 0; k < count; ++k) {
        const float z = w + dwdx * float(k);
        if (!(z > depth[k])) {
            continue;
        }
        const uint32_t colour =
            Shaded ? PackFixed(Step(c._r, k, c._dr), Step(c._g, k, c._dg), Step(c._b, k, c._db)) : c._pixel;
        if (Blended) {
            pixel[k] = BlendPixel(colour, pixel[k], c._weight);
        } else {
            depth[k] = z;
            pixel[k] = colour;
        }
    }
}

// TriangleRow<true, false> for rows of at least eight pixels, with the same pixels and depths.
using ShadedKernel = void (*)(uint32_t* pixel, float* depth, int32_t count, int32_t lo, int32_t hi, float w,
                              float dwdx, const RowColour& c);
// The widest this processor runs: eight pixels at a time where it has 256-bit steps.
ShadedKernel ShadedRowKernel();

// A billboard's texel as its rows blend it: 16-bit lanes in the order of a pixel's bytes, the
// texel's blue, green and red times its weight (0-256), then 256 - weight. A pixel under it becomes
// (lane + seen channel x (256 - weight)) >> 8 per channel, as media::BlendPixel blends.
using BillboardTexel = uint64_t;

// `rows` rows of a billboard that show one texture row: the pixels [0, count) from `pixel` and the
// same pixels of the rows below (pitch pixels apart; their depths depthPitch apart), pixel k taking
// texels[k], blended where the billboard (depth w) is nearer than the scene.
using BillboardKernel = void (*)(uint32_t* pixel, ptrdiff_t pitch, const float* depth, ptrdiff_t depthPitch,
                                 int32_t rows, int32_t count, float w, const BillboardTexel* texels);

// The widest billboard rows this processor runs; and the rows that take 128 or 256 bits at a time
// (null where the processor has no such steps). All give the same picture.
BillboardKernel BillboardRowKernel();
BillboardKernel BillboardRowKernelOfWidth(int32_t bits);

} // namespace engine::rows
