#include "engine/core/render/RowKernels.h"

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define FERROLAN_WIDE_BILLBOARDS 1
#endif

namespace engine::rows {

namespace {

// A billboard's pixel from its premultiplied texel (see Renderer::BillboardTexel):
// (colour x weight + seen x (256 - weight)) >> 8 per channel, as media::BlendPixel blends it.
inline uint32_t BlendTexel(uint64_t premultiplied, uint64_t inverse, uint32_t seen) {
    const uint32_t weight = uint32_t(inverse & 0xFFFF);
    const uint32_t blue = (uint32_t(premultiplied & 0xFFFF) + (seen & 0xFF) * weight) >> 8;
    const uint32_t green = (uint32_t((premultiplied >> 16) & 0xFFFF) + ((seen >> 8) & 0xFF) * weight) >> 8;
    const uint32_t red = (uint32_t((premultiplied >> 32) & 0xFFFF) + ((seen >> 16) & 0xFF) * weight) >> 8;
    return red << 16 | green << 8 | blue;
}

// A billboard's row over the pixels [0, count), each with its own premultiplied texel, blended
// where the billboard (depth w) is nearer than the scene.
void BillboardRow(uint32_t* pixel, const float* depth, int32_t count, float w, const uint64_t* premultiplied,
                  const uint64_t* inverse) {
    int32_t x = 0;
#if defined(__SSE2__)
    // Four pixels at once, two to a register of 16-bit channels; the sums stay below 65536.
    const __m128 w4 = _mm_set1_ps(w);
    const __m128i zero = _mm_setzero_si128();
    for (; x + 4 <= count; x += 4) {
        const __m128i visible = _mm_castps_si128(_mm_cmpgt_ps(w4, _mm_loadu_ps(depth + x)));
        __m128i* at = reinterpret_cast<__m128i*>(pixel + x);
        const __m128i seen = _mm_loadu_si128(at);
        const __m128i* p = reinterpret_cast<const __m128i*>(premultiplied + x);
        const __m128i* i = reinterpret_cast<const __m128i*>(inverse + x);
        const __m128i low =
            _mm_srli_epi16(_mm_add_epi16(_mm_loadu_si128(p),
                                         _mm_mullo_epi16(_mm_unpacklo_epi8(seen, zero), _mm_loadu_si128(i))),
                           8);
        const __m128i high = _mm_srli_epi16(
            _mm_add_epi16(_mm_loadu_si128(p + 1),
                          _mm_mullo_epi16(_mm_unpackhi_epi8(seen, zero), _mm_loadu_si128(i + 1))),
            8);
        const __m128i blended = _mm_packus_epi16(low, high);
        _mm_storeu_si128(at, _mm_or_si128(_mm_and_si128(visible, blended), _mm_andnot_si128(visible, seen)));
    }
#endif
    for (; x < count; ++x) {
        if (w > depth[x]) {
            pixel[x] = BlendTexel(premultiplied[x], inverse[x], pixel[x]);
        }
    }
}

#if defined(FERROLAN_WIDE_BILLBOARDS)
// BillboardRow eight pixels at once where the processor has 256-bit integer steps: the same sums,
// so the same picture. Each 128-bit half widens its own four pixels, two by two.
__attribute__((target("avx2"))) void BillboardRowWide(uint32_t* pixel, const float* depth, int32_t count,
                                                      float w, const uint64_t* premultiplied,
                                                      const uint64_t* inverse) {
    int32_t x = 0;
    const __m256 w8 = _mm256_set1_ps(w);
    const __m256i zero = _mm256_setzero_si256();
    for (; x + 8 <= count; x += 8) {
        const __m256i visible =
            _mm256_castps_si256(_mm256_cmp_ps(w8, _mm256_loadu_ps(depth + x), _CMP_GT_OQ));
        __m256i* at = reinterpret_cast<__m256i*>(pixel + x);
        const __m256i seen = _mm256_loadu_si256(at);
        const __m256i* p = reinterpret_cast<const __m256i*>(premultiplied + x);
        const __m256i* i = reinterpret_cast<const __m256i*>(inverse + x);
        const __m256i p03 = _mm256_loadu_si256(p), p47 = _mm256_loadu_si256(p + 1);
        const __m256i i03 = _mm256_loadu_si256(i), i47 = _mm256_loadu_si256(i + 1);
        // Pixels 0, 1, 4, 5 and 2, 3, 6, 7, as the halves unpack them.
        const __m256i low =
            _mm256_srli_epi16(_mm256_add_epi16(_mm256_permute2x128_si256(p03, p47, 0x20),
                                               _mm256_mullo_epi16(_mm256_unpacklo_epi8(seen, zero),
                                                                  _mm256_permute2x128_si256(i03, i47, 0x20))),
                              8);
        const __m256i high =
            _mm256_srli_epi16(_mm256_add_epi16(_mm256_permute2x128_si256(p03, p47, 0x31),
                                               _mm256_mullo_epi16(_mm256_unpackhi_epi8(seen, zero),
                                                                  _mm256_permute2x128_si256(i03, i47, 0x31))),
                              8);
        _mm256_storeu_si256(at, _mm256_blendv_epi8(seen, _mm256_packus_epi16(low, high), visible));
    }
    BillboardRow(pixel + x, depth + x, count - x, w, premultiplied + x, inverse + x);
}
#endif

} // namespace

BillboardKernel BillboardRowKernel() {
#if defined(FERROLAN_WIDE_BILLBOARDS)
    static const BillboardKernel kernel = __builtin_cpu_supports("avx2") ? BillboardRowWide : BillboardRow;
    return kernel;
#else
    return BillboardRow;
#endif
}

} // namespace engine::rows
