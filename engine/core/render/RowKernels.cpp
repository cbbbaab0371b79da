#include "engine/core/render/RowKernels.h"

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define FERROLAN_WIDE_ROWS 1
#endif

namespace engine::rows {

namespace {

// One pixel under a texel (see BillboardTexel).
inline uint32_t BlendTexel(BillboardTexel texel, uint32_t seen) {
    const uint32_t inverse = uint32_t(texel >> 48);
    const uint32_t blue = (uint32_t(texel & 0xFFFF) + (seen & 0xFF) * inverse) >> 8;
    const uint32_t green = (uint32_t((texel >> 16) & 0xFFFF) + ((seen >> 8) & 0xFF) * inverse) >> 8;
    const uint32_t red = (uint32_t((texel >> 32) & 0xFFFF) + ((seen >> 16) & 0xFF) * inverse) >> 8;
    return red << 16 | green << 8 | blue;
}

#if defined(__SSE2__)
// Four pixels from `pixel` under their texels where the billboard is nearer: the pixels as they come
// out (stored by the caller). Two pixels to a register of 16-bit channels; the sums stay below 65536.
inline __m128i BlendTexelsFour(const uint32_t* pixel, const float* depth, __m128 w4,
                               const BillboardTexel* texels) {
    const __m128i visible = _mm_castps_si128(_mm_cmpgt_ps(w4, _mm_loadu_ps(depth)));
    const __m128i seen = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pixel));
    const __m128i t01 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(texels));
    const __m128i t23 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(texels + 2));
    // Each texel's 256 - weight in its three colour lanes.
    const __m128i colourLanes = _mm_setr_epi16(-1, -1, -1, 0, -1, -1, -1, 0);
    const __m128i i01 = _mm_and_si128(_mm_shufflehi_epi16(_mm_shufflelo_epi16(t01, 0xFF), 0xFF), colourLanes);
    const __m128i i23 = _mm_and_si128(_mm_shufflehi_epi16(_mm_shufflelo_epi16(t23, 0xFF), 0xFF), colourLanes);
    const __m128i zero = _mm_setzero_si128();
    const __m128i low =
        _mm_srli_epi16(_mm_add_epi16(t01, _mm_mullo_epi16(_mm_unpacklo_epi8(seen, zero), i01)), 8);
    const __m128i high =
        _mm_srli_epi16(_mm_add_epi16(t23, _mm_mullo_epi16(_mm_unpackhi_epi8(seen, zero), i23)), 8);
    // The texels' last lanes leave 0 or 1 in the pixels' top bytes: cleared.
    const __m128i blended = _mm_and_si128(_mm_packus_epi16(low, high), _mm_set1_epi32(0x00FFFFFF));
    return _mm_or_si128(_mm_and_si128(visible, blended), _mm_andnot_si128(visible, seen));
}
#endif

// The rows four pixels at a time. A row that is not a whole number of fours ends with the four
// that end it, over some pixels of the four before: both are read before either is written, so
// those pixels come out the same from each.
void BillboardRow(uint32_t* pixel, ptrdiff_t pitch, const float* depth, ptrdiff_t depthPitch, int32_t rows,
                  int32_t count, float w, const BillboardTexel* texels) {
#if defined(__SSE2__)
    if (count >= 4) {
        const __m128 w4 = _mm_set1_ps(w);
        const int32_t last = count - 4;
        for (int32_t r = 0; r < rows; ++r, pixel += pitch, depth += depthPitch) {
            int32_t x = 0;
            for (; x + 8 <= count; x += 4) {
                _mm_storeu_si128(reinterpret_cast<__m128i*>(pixel + x),
                                 BlendTexelsFour(pixel + x, depth + x, w4, texels + x));
            }
            const __m128i four = BlendTexelsFour(pixel + x, depth + x, w4, texels + x);
            if (x != last) {
                _mm_storeu_si128(reinterpret_cast<__m128i*>(pixel + last),
                                 BlendTexelsFour(pixel + last, depth + last, w4, texels + last));
            }
            _mm_storeu_si128(reinterpret_cast<__m128i*>(pixel + x), four);
        }
        return;
    }
#endif
    for (int32_t r = 0; r < rows; ++r, pixel += pitch, depth += depthPitch) {
        for (int32_t x = 0; x < count; ++x) {
            if (w > depth[x]) {
                pixel[x] = BlendTexel(texels[x], pixel[x]);
            }
        }
    }
}

#if defined(FERROLAN_WIDE_ROWS)
// BillboardRow eight pixels at once where the processor has 256-bit integer steps: the same sums,
// so the same picture. Each half of a register of 16-bit channels holds two pixels.
__attribute__((target("avx2"))) inline __m256i BlendTexelsEight(const uint32_t* pixel, const float* depth,
                                                                __m256 w8, const BillboardTexel* texels) {
    const __m256i visible = _mm256_castps_si256(_mm256_cmp_ps(w8, _mm256_loadu_ps(depth), _CMP_GT_OQ));
    const __m256i seen = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(pixel));
    const __m256i t03 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(texels));
    const __m256i t47 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(texels + 4));
    // Each texel's 256 - weight (its bytes 6 and 7) into its three colour lanes, 0 into its last.
    const __m256i spread = _mm256_setr_epi8(6, 7, 6, 7, 6, 7, -128, -128, 14, 15, 14, 15, 14, 15, -128, -128,
                                            6, 7, 6, 7, 6, 7, -128, -128, 14, 15, 14, 15, 14, 15, -128, -128);
    const __m256i s03 = _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(pixel)));
    const __m256i s47 = _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(pixel + 4)));
    const __m256i low = _mm256_srli_epi16(
        _mm256_add_epi16(t03, _mm256_mullo_epi16(s03, _mm256_shuffle_epi8(t03, spread))), 8);
    const __m256i high = _mm256_srli_epi16(
        _mm256_add_epi16(t47, _mm256_mullo_epi16(s47, _mm256_shuffle_epi8(t47, spread))), 8);
    // Packed as pixels 0, 1, 4, 5, 2, 3, 6, 7, put back in order; top bytes cleared as BlendTexelsFour does.
    const __m256i blended = _mm256_and_si256(_mm256_permute4x64_epi64(_mm256_packus_epi16(low, high), 0xD8),
                                             _mm256_set1_epi32(0x00FFFFFF));
    return _mm256_blendv_epi8(seen, blended, visible);
}

__attribute__((target("avx2"))) void BillboardRowWide(uint32_t* pixel, ptrdiff_t pitch, const float* depth,
                                                      ptrdiff_t depthPitch, int32_t rows, int32_t count,
                                                      float w, const BillboardTexel* texels) {
    if (count < 8) {
        BillboardRow(pixel, pitch, depth, depthPitch, rows, count, w, texels);
        return;
    }
    const __m256 w8 = _mm256_set1_ps(w);
    const int32_t last = count - 8;
    for (int32_t r = 0; r < rows; ++r, pixel += pitch, depth += depthPitch) {
        int32_t x = 0;
        for (; x + 16 <= count; x += 8) {
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(pixel + x),
                                BlendTexelsEight(pixel + x, depth + x, w8, texels + x));
        }
        const __m256i eight = BlendTexelsEight(pixel + x, depth + x, w8, texels + x);
        if (x != last) {
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(pixel + last),
                                BlendTexelsEight(pixel + last, depth + last, w8, texels + last));
        }
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(pixel + x), eight);
    }
}
#endif

void ShadedRow(uint32_t* pixel, float* depth, int32_t count, int32_t lo, int32_t hi, float w, float dwdx,
               const RowColour& c) {
    TriangleRow<true, false>(pixel, depth, count, lo, hi, w, dwdx, c);
}

#if defined(FERROLAN_WIDE_ROWS)
// Channel steps of eight pixels in a row.
__attribute__((target("avx2"))) inline __m256i Steps8(int32_t d) {
    return _mm256_setr_epi32(0, d, Step(0, 2, d), Step(0, 3, d), Step(0, 4, d), Step(0, 5, d), Step(0, 6, d),
                             Step(0, 7, d));
}

// The eight pixels from `at` of a shaded row, those in `mask` drawn where nearer; `steps` holds the
// channels' steps (Steps8 of red, green and blue).
__attribute__((target("avx2"), always_inline)) inline void ShadedEight(uint32_t* pixel, float* depth,
                                                                       int32_t at, __m256i mask, float w,
                                                                       float dwdx, const RowColour& c,
                                                                       const __m256i* steps) {
    const __m256i lanes = _mm256_add_epi32(_mm256_set1_epi32(at), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
    const __m256 z =
        _mm256_add_ps(_mm256_set1_ps(w), _mm256_mul_ps(_mm256_set1_ps(dwdx), _mm256_cvtepi32_ps(lanes)));
    const __m256 old = _mm256_loadu_ps(depth + at);
    const __m256i nearer = _mm256_and_si256(_mm256_castps_si256(_mm256_cmp_ps(z, old, _CMP_GT_OQ)), mask);
    const __m256i red =
        _mm256_srai_epi32(_mm256_add_epi32(_mm256_set1_epi32(Step(c._r, at, c._dr)), steps[0]), 16);
    const __m256i green =
        _mm256_srai_epi32(_mm256_add_epi32(_mm256_set1_epi32(Step(c._g, at, c._dg)), steps[1]), 16);
    const __m256i blue =
        _mm256_srai_epi32(_mm256_add_epi32(_mm256_set1_epi32(Step(c._b, at, c._db)), steps[2]), 16);
    const __m256i blueRed = _mm256_packs_epi32(blue, red),
                  greens = _mm256_packs_epi32(green, _mm256_setzero_si256());
    const __m256i bytes =
        _mm256_unpacklo_epi8(_mm256_packus_epi16(blueRed, blueRed), _mm256_packus_epi16(greens, greens));
    const __m256i colours = _mm256_unpacklo_epi16(bytes, _mm256_srli_si256(bytes, 8));
    __m256i* const at8 = reinterpret_cast<__m256i*>(pixel + at);
    _mm256_storeu_ps(depth + at, _mm256_blendv_ps(old, z, _mm256_castsi256_ps(nearer)));
    _mm256_storeu_si256(at8, _mm256_blendv_epi8(_mm256_loadu_si256(at8), colours, nearer));
}

// TriangleRow<true, false> eight pixels at a time: each step as the four-pixel kernel takes it (the
// same lanes' depths, channels wrapping alike, and each 128-bit half packing its four pixels as
// PackFour does), so the same pixels; the last one to seven as one more group, masked.
__attribute__((target("avx2"))) void ShadedRowWide(uint32_t* pixel, float* depth, int32_t count, int32_t lo,
                                                   int32_t hi, float w, float dwdx, const RowColour& c) {
    if (count < 8 || hi - lo < 8) {
        TriangleRow<true, false>(pixel, depth, count, lo, hi, w, dwdx, c);
        return;
    }
    const __m256i steps[3] = {Steps8(c._dr), Steps8(c._dg), Steps8(c._db)};
    int32_t k = 0;
    for (; k + 8 <= count; k += 8) {
        ShadedEight(pixel, depth, k, _mm256_set1_epi32(-1), w, dwdx, c, steps);
    }
    if (k < count) {
        const int32_t at = std::min(k, hi - 8);
        const __m256i lanes =
            _mm256_add_epi32(_mm256_set1_epi32(at), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
        ShadedEight(pixel, depth, at,
                    _mm256_and_si256(_mm256_cmpgt_epi32(lanes, _mm256_set1_epi32(k - 1)),
                                     _mm256_cmpgt_epi32(_mm256_set1_epi32(count), lanes)),
                    w, dwdx, c, steps);
    }
}
#endif

} // namespace

BillboardKernel BillboardRowKernelOfWidth(int32_t bits) {
#if defined(FERROLAN_WIDE_ROWS)
    if (bits == 256) {
        static const bool wide = __builtin_cpu_supports("avx2");
        return wide ? BillboardRowWide : nullptr;
    }
#endif
    return bits == 128 ? BillboardRow : nullptr;
}

BillboardKernel BillboardRowKernel() {
    static const BillboardKernel kernel =
        BillboardRowKernelOfWidth(256) ? BillboardRowKernelOfWidth(256) : BillboardRow;
    return kernel;
}

ShadedKernel ShadedRowKernel() {
#if defined(FERROLAN_WIDE_ROWS)
    static const ShadedKernel kernel = __builtin_cpu_supports("avx2") ? ShadedRowWide : ShadedRow;
    return kernel;
#else
    return ShadedRow;
#endif
}

} // namespace engine::rows
