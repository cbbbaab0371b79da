// The renderer's billboards: a billboard's set-up (its square on the screen, cut to the texels its
// opacity shows) and its rows (texture rows shaded once, laid out per pixel and blended).
#include "engine/core/render/Renderer.h"
#include "engine/core/render/RowKernels.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define FERROLAN_WIDE_TEXELS 1
#endif

namespace engine {

namespace {

inline uint32_t Channel(float c) {
    return uint32_t(std::clamp(c, 0.0f, 255.0f));
}

// The pixel from b._xStart on whose texel column ((b._u0 + k b._du) >> 16, du > 0) is the first at
// or past `column` (b._xStart or before when the first pixel's column is past it already).
inline int32_t PixelAtColumn(const BillboardSetup& b, uint32_t column) {
    return b._xStart + int32_t((int64_t(column) * 65536 - b._u0 + b._du - 1) / b._du);
}

} // namespace

void Renderer::Billboard(const Vector3& centre, float radius, const Vector3& colour, float alpha,
                         const TextureFile* texture) {
    // Drawn at once, so the texture's spans need not outlive the call.
    RenderTexture drawn;
    if (texture) {
        drawn._file = *texture;
        drawn._spans = TextureSpans(drawn._file);
    }
    Billboard(_lists[0], centre, radius, colour, alpha, texture ? &drawn : nullptr);
    DrawNow();
}

void Renderer::Billboard(RenderList& list, const Vector3& centre, float radius, const Vector3& colour,
                         float alpha, const RenderTexture* texture) const {
    if (centre.z < _view._near || centre.z > _view._far || radius <= 0.0f || alpha <= 0.0f) {
        return;
    }
    const float w = 1.0f / centre.z;
    const float sx = _centreX + centre.x * _scaleX * w, sy = _centreY - centre.y * _scaleY * w;
    const float rx = radius * _scaleX * w, ry = radius * _scaleY * w;
    const int32_t xStart = std::max(PixelCeil(sx - rx - 0.5f), _x0);
    const int32_t xEnd = std::min(PixelCeil(sx + rx - 0.5f), _x1);
    int32_t yStart = std::max(PixelCeil(sy - ry - 0.5f), _y0);
    int32_t yEnd = std::min(PixelCeil(sy + ry - 0.5f), _y1);
    if (xStart >= xEnd || yStart >= yEnd) {
        return;
    }
    const RenderTexture& t =
        texture && texture->_file._width > 0 && texture->_file._height > 0 ? *texture : SoftDisc();
    BillboardSetup b;
    b._texture = &t;
    b._w = w;
    b._top = sy - ry;
    b._height = 2.0f * ry;
    b._xStart = xStart;
    b._xEnd = xEnd;
    // Texel steps in 16.16 fixed point; colour and opacity as integer weights.
    b._du = int64_t(float(t._file._width) / (2.0f * rx) * 65536.0f);
    b._u0 = int64_t((float(xStart) + 0.5f - (sx - rx)) / (2.0f * rx) * float(t._file._width) * 65536.0f);
    b._red = Channel(colour.x);
    b._green = Channel(colour.y);
    b._blue = Channel(colour.z);
    b._opacity = uint32_t(std::min(alpha, 1.0f) * 256.0f);
    // A texel's weight is (alpha x opacity) >> 8 (and a little more near 256): 0 below this alpha.
    b._least = b._opacity > 0 ? (256 + b._opacity - 1) / b._opacity : 256;
    uint32_t left = 0, right = 0, top = 0, bottom = 0;
    if (b._least > 255 || !t._spans.Bounds(b._least, &left, &right, &top, &bottom)) {
        return;
    }
    // Cut to the pixels whose texels can show: the columns [left, right), the rows [top, bottom).
    int32_t xFirst = xStart, xLast = xEnd;
    if (b._du > 0) {
        xFirst = std::max(xStart, PixelAtColumn(b, left));
        xLast = std::min(xEnd, PixelAtColumn(b, right));
    }
    auto firstRowFrom = [&](uint32_t row) { // the first y whose texture row is at least `row`
        int32_t low = yStart, high = yEnd;
        while (low < high) {
            const int32_t mid = low + (high - low) / 2;
            if (BillboardTextureRow(b, mid) < row) {
                low = mid + 1;
            } else {
                high = mid;
            }
        }
        return low;
    };
    yEnd = firstRowFrom(bottom);
    yStart = firstRowFrom(top);
    if (xFirst >= xLast || yStart >= yEnd) {
        return;
    }
    b._u0 += int64_t(xFirst - xStart) * b._du;
    b._xStart = xFirst;
    b._xEnd = xLast;
    b._yStart = yStart;
    b._yEnd = yEnd;
    b._run = 1;
    // Billboards one after another in a list make one draw, whose rows are drawn a few at a time
    // with every billboard over them, in order: those rows stay in the cache for all of them.
    if (!list._draws.empty() && list._draws.back()._billboard) {
        RenderList::Draw& run = list._draws.back();
        run._yStart = std::min(run._yStart, yStart);
        run._yEnd = std::max(run._yEnd, yEnd);
        ++list._billboards[run._index]._run;
    } else {
        list._draws.push_back({yStart, yEnd, uint32_t(list._billboards.size()), true});
    }
    list._billboards.push_back(b);
}

inline uint32_t Renderer::BillboardTextureRow(const BillboardSetup& b, int32_t y) {
    const uint32_t height = b._texture->_file._height;
    const float v = (float(y) + 0.5f - b._top) / b._height;
    return std::min(uint32_t(std::max(v, 0.0f) * float(height)), height - 1);
}

void Renderer::BillboardRowPixels(const BillboardSetup& b, uint32_t textureRow, uint32_t* first,
                                  uint32_t* last, int32_t* start, int32_t* end) {
    b._texture->_spans.Row(textureRow, b._least, first, last);
    *start = *end = b._xStart;
    if (*first == *last) {
        return;
    }
    *end = b._xEnd;
    if (b._du > 0) {
        *start = std::max(b._xStart, PixelAtColumn(b, *first));
        *end = std::min(b._xEnd, PixelAtColumn(b, *last));
    }
}

uint64_t Renderer::ShadeTexel(const BillboardSetup& b, uint32_t texel) {
    const uint32_t alpha = ((texel >> 24) * b._opacity) >> 8, weight = alpha + (alpha >> 7);
    const uint64_t red = (b._red * (texel & 0xFF)) >> 8, green = (b._green * ((texel >> 8) & 0xFF)) >> 8,
                   blue = (b._blue * ((texel >> 16) & 0xFF)) >> 8, inverse = 256 - weight;
    return blue * weight | green * weight << 16 | red * weight << 32 | inverse << 48;
}

namespace {

#if defined(__SSE2__)
// Two texels shaded at once in 16-bit lanes (red, green, blue, alpha each), as ShadeTexel shades
// one: premultiplied, then from red, green, blue into a pixel's byte order, with 256 - weight in
// the last lane (the tint having none, it is 0 before).
inline __m128i ShadeTwo(__m128i lanes, __m128i tint, __m128i opacity) {
    const __m128i colour = _mm_srli_epi16(_mm_mullo_epi16(lanes, tint), 8);
    const __m128i alpha =
        _mm_shufflehi_epi16(_mm_shufflelo_epi16(lanes, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
    const __m128i scaled = _mm_srli_epi16(_mm_mullo_epi16(alpha, opacity), 8);
    const __m128i weight = _mm_add_epi16(scaled, _mm_srli_epi16(scaled, 7));
    const __m128i premultiplied =
        _mm_shufflehi_epi16(_mm_shufflelo_epi16(_mm_mullo_epi16(colour, weight), _MM_SHUFFLE(3, 0, 1, 2)),
                            _MM_SHUFFLE(3, 0, 1, 2));
    const __m128i inverse =
        _mm_and_si128(_mm_sub_epi16(_mm_set1_epi16(256), weight), _mm_setr_epi16(0, 0, 0, -1, 0, 0, 0, -1));
    return _mm_or_si128(premultiplied, inverse);
}
#endif

#if defined(FERROLAN_WIDE_TEXELS)
// ShadeTwo four texels at once where the processor has 256-bit integer steps.
__attribute__((target("avx2"))) inline __m256i ShadeFour(__m256i lanes, __m256i tint, __m256i opacity) {
    const __m256i colour = _mm256_srli_epi16(_mm256_mullo_epi16(lanes, tint), 8);
    const __m256i alpha =
        _mm256_shuffle_epi8(lanes, _mm256_setr_epi8(6, 7, 6, 7, 6, 7, 6, 7, 14, 15, 14, 15, 14, 15, 14, 15, 6,
                                                    7, 6, 7, 6, 7, 6, 7, 14, 15, 14, 15, 14, 15, 14, 15));
    const __m256i scaled = _mm256_srli_epi16(_mm256_mullo_epi16(alpha, opacity), 8);
    const __m256i weight = _mm256_add_epi16(scaled, _mm256_srli_epi16(scaled, 7));
    // Red, green, blue swapped into blue, green, red; then 256 - weight into the last lane.
    const __m256i premultiplied =
        _mm256_shuffle_epi8(_mm256_mullo_epi16(colour, weight),
                            _mm256_setr_epi8(4, 5, 2, 3, 0, 1, 6, 7, 12, 13, 10, 11, 8, 9, 14, 15, 4, 5, 2, 3,
                                             0, 1, 6, 7, 12, 13, 10, 11, 8, 9, 14, 15));
    return _mm256_blend_epi16(premultiplied, _mm256_sub_epi16(_mm256_set1_epi16(256), weight), 0x88);
}

// The texels four at a time; a count that is not a whole number of fours ends with the four that
// end it, shading some texels twice (to the same values). Fewer than four: none done.
__attribute__((target("avx2"))) uint32_t ShadeTexelsWide(const uint32_t* texels, uint32_t count,
                                                         __m128i tint2, __m128i opacity2, uint64_t* out) {
    if (count < 4) {
        return 0;
    }
    const __m256i tint = _mm256_broadcastsi128_si256(tint2), opacity = _mm256_broadcastsi128_si256(opacity2);
    uint32_t k = 0;
    for (; k + 4 <= count; k += 4) {
        const __m256i lanes =
            _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(texels + k)));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + k), ShadeFour(lanes, tint, opacity));
    }
    if (k < count) {
        const __m256i lanes =
            _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(texels + count - 4)));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + count - 4), ShadeFour(lanes, tint, opacity));
    }
    return count;
}

// From the columns of four pixels, each twice (u + k du in 16.16, k = 0 0 1 1 2 2 3 3), the places
// of their texels' 32-bit halves in a window of four texels from the first pixel's.
__attribute__((target("avx2"))) inline __m256i HalvesInWindow(__m256i columns) {
    const __m256i texels = _mm256_srli_epi32(columns, 16);
    const __m256i offsets =
        _mm256_sub_epi32(texels, _mm256_permutevar8x32_epi32(texels, _mm256_setzero_si256()));
    return _mm256_or_si256(_mm256_add_epi32(offsets, offsets), _mm256_setr_epi32(0, 1, 0, 1, 0, 1, 0, 1));
}

// The windows of `count` fours of pixels from column u on, steps of du (at most a texel): each
// four's first texel, and where its pixels' texels lie in the four texels from it.
__attribute__((target("avx2"))) void TexelWindowsWide(int64_t u, int64_t du, int32_t count, uint32_t* first,
                                                      Renderer::TexelHalves* halves) {
    const int32_t step = int32_t(du);
    const __m256i steps = _mm256_setr_epi32(0, 0, step, step, 2 * step, 2 * step, 3 * step, 3 * step);
    const __m256i four = _mm256_set1_epi32(4 * step);
    __m256i columns = _mm256_add_epi32(_mm256_set1_epi32(int32_t(uint32_t(u))), steps);
    for (int32_t j = 0; j < count; ++j, u += 4 * du) {
        first[j] = uint32_t(u >> 16);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(halves[j].data()), HalvesInWindow(columns));
        columns = _mm256_add_epi32(columns, four);
    }
}

// The fours of pixels [from, to) laid out from their windows into out (the four `from` at out).
__attribute__((target("avx2"))) void ExpandWindowsWide(const uint64_t* texels, const uint32_t* first,
                                                       const Renderer::TexelHalves* halves, int32_t from,
                                                       int32_t to, uint64_t* out) {
    for (int32_t j = from; j < to; ++j, out += 4) {
        const __m256i window = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(texels + first[j]));
        const __m256i places = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(halves[j].data()));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), _mm256_permutevar8x32_epi32(window, places));
    }
}

bool WideTexels() {
    static const bool wide = __builtin_cpu_supports("avx2");
    return wide;
}
#endif

} // namespace

void Renderer::ShadeTexels(const BillboardSetup& b, const uint32_t* texels, uint32_t count, uint64_t* out) {
    uint32_t k = 0;
#if defined(__SSE2__)
    const __m128i tint = _mm_setr_epi16(int16_t(b._red), int16_t(b._green), int16_t(b._blue), 0,
                                        int16_t(b._red), int16_t(b._green), int16_t(b._blue), 0);
    const __m128i opacity = _mm_set1_epi16(int16_t(b._opacity));
#if defined(FERROLAN_WIDE_TEXELS)
    if (WideTexels()) {
        k = ShadeTexelsWide(texels, count, tint, opacity, out);
    }
#endif
    for (; k + 2 <= count; k += 2) {
        const __m128i lanes = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(texels + k)),
                                                _mm_setzero_si128());
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + k), ShadeTwo(lanes, tint, opacity));
    }
#endif
    for (; k < count; ++k) {
        out[k] = ShadeTexel(b, texels[k]);
    }
}

void Renderer::ExpandTexels(const uint64_t* texels, int32_t count, int64_t u, int64_t du, uint64_t* out) {
    for (int32_t k = 0; k < count; ++k, u += du) {
        out[k] = texels[u >> 16];
    }
}

bool Renderer::BillboardRowTexels(const BillboardSetup& b, uint32_t textureRow, Band& band, int32_t* start,
                                  int32_t* end) {
    uint32_t first = 0, last = 0;
    BillboardRowPixels(b, textureRow, &first, &last, start, end);
    const int32_t count = *end - *start;
    if (count <= 0) {
        return false;
    }
    if (band._pixels.size() < size_t(count + 2 * BAND_PAD)) {
        band._pixels.resize(size_t(count + 2 * BAND_PAD));
    }
    uint64_t* const out = band._pixels.data() + BAND_PAD;
    const TextureFile& t = b._texture->_file;
    const uint32_t* texels = t._pixels.data() + size_t(textureRow) * t._width;
    const int64_t du = b._du, u = b._u0 + int64_t(*start - b._xStart) * du;
    if (count < int32_t(last - first) || du <= 0) {
        // Fewer pixels than texels: each pixel's texel picked, then shaded.
        if (band._gathered.size() < size_t(count)) {
            band._gathered.resize(size_t(count));
        }
        const int64_t uLow = int64_t(first) << 16, uHigh = int64_t(last - 1) << 16;
        for (int32_t k = 0; k < count; ++k) {
            band._gathered[size_t(k)] = texels[std::clamp(u + k * du, uLow, uHigh) >> 16];
        }
        ShadeTexels(b, band._gathered.data(), uint32_t(count), out);
        return true;
    }
    // The row's texels shaded once, then each pixel's looked up: the row's pixels were cut to those
    // whose columns lie in [first, last), so no column needs holding in. A window reads up to three
    // texels past the row.
    if (band._texels.size() < size_t(t._width) + BAND_PAD) {
        band._texels.resize(size_t(t._width) + BAND_PAD);
    }
    ShadeTexels(b, texels + first, last - first, band._texels.data() + first);
    if (band._windows > 0) {
        // Whole fours of the billboard's pixels, from the one holding the row's first pixel: those
        // before it and after the last land in the padding around the row.
        const int32_t from = (*start - b._xStart) >> 2, to = (*end - b._xStart + 3) >> 2;
        ExpandWindows(band, from, to, out - ((*start - b._xStart) & 3));
    } else {
        ExpandTexels(band._texels.data(), count, u, du, out);
    }
    return true;
}

void Renderer::BillboardWindows(const BillboardSetup& b, uint32_t k, Band& band) {
    band._windows = 0;
#if defined(FERROLAN_WIDE_TEXELS)
    const int32_t fours = (b._xEnd - b._xStart + 3) >> 2;
    if (!WideTexels() || b._du <= 0 || b._du > 65536 || b._u0 < 0 ||
        b._u0 + int64_t(fours) * 4 * b._du >= (int64_t(1) << 32)) {
        return;
    }
    if (band._keptWindows.size() <= k) {
        band._keptWindows.resize(size_t(k) + 1);
    }
    Band::KeptWindows& kept = band._keptWindows[k];
    if (kept._du != b._du || kept._u0 != b._u0 || kept._xStart != b._xStart || kept._xEnd != b._xEnd) {
        // Worked out after those kept; when they grow too many, all are dropped and begun again.
        const size_t most = std::max(size_t(1) << 14, size_t(fours));
        if (band._windowsRoom < most) {
            band._windowFirst.reset(new uint32_t[most]);
            band._windowHalves.reset(new TexelHalves[most]);
            band._windowsRoom = most;
            band._windowsUsed = band._windowsRoom; // what was kept is gone
        }
        if (band._windowsUsed + size_t(fours) > band._windowsRoom) {
            for (Band::KeptWindows& w : band._keptWindows) {
                w._du = 0;
            }
            band._windowsUsed = 0;
        }
        const size_t at = band._windowsUsed;
        band._windowsUsed += size_t(fours);
        TexelWindowsWide(b._u0, b._du, fours, band._windowFirst.get() + at, band._windowHalves.get() + at);
        kept = {b._u0, b._du, b._xStart, b._xEnd, uint32_t(at)};
    }
    band._windowsAt = kept._at;
    band._windows = fours;
#else
    (void)b, (void)k;
#endif
}

void Renderer::ExpandWindows(const Band& band, int32_t from, int32_t to, uint64_t* out) {
#if defined(FERROLAN_WIDE_TEXELS)
    ExpandWindowsWide(band._texels.data(), band._windowFirst.get() + band._windowsAt,
                      band._windowHalves.get() + band._windowsAt, from, to, out);
#else
    (void)band, (void)from, (void)to, (void)out;
#endif
}

void Renderer::BillboardRows(const BillboardSetup& b, int32_t yStart, int32_t yEnd, Band& band) {
    // Rows of 32 at a time: a band of 1024 pixels wide takes 256 KB of colour and depth.
    constexpr int32_t ROWS = 32;
    const BillboardSetup* run = &b;
    for (int32_t from = yStart; from < yEnd; from += ROWS) {
        const int32_t to = std::min(from + ROWS, yEnd);
        for (uint32_t k = 0; k < b._run; ++k) {
            const BillboardSetup& one = run[k];
            if (one._yStart < to && one._yEnd > from) {
                BillboardRowsOfOne(one, k, std::max(from, one._yStart), std::min(to, one._yEnd), band);
            }
        }
    }
}

void Renderer::BillboardRowsOfOne(const BillboardSetup& b, uint32_t k, int32_t yStart, int32_t yEnd,
                                  Band& band) {
    const rows::BillboardKernel kernel = rows::BillboardRowKernel();
    const ptrdiff_t pitch = _screen->Width(); // the screen's rows lie one after another
    BillboardWindows(b, k, band);
    // Each row's texture row first, the rows' sums being independent of each other.
    constexpr int32_t ROWS = 32;
    uint32_t textureRows[ROWS];
    for (int32_t from = yStart; from < yEnd; from += ROWS) {
        const int32_t to = std::min(from + ROWS, yEnd);
        for (int32_t y = from; y < to; ++y) {
            textureRows[y - from] = BillboardTextureRow(b, y);
        }
        for (int32_t y = from; y < to;) {
            // An enlarged billboard shows each texture row on several screen rows [y, next): the
            // row's texels are shaded and laid out once for all of them, and blended over them in
            // one go.
            const uint32_t ty = textureRows[y - from];
            int32_t next = y + 1;
            while (next < to && textureRows[next - from] == ty) {
                ++next;
            }
            int32_t start = 0, end = 0;
            if (BillboardRowTexels(b, ty, band, &start, &end)) {
                const int32_t rows = next - y, count = end - start;
                band._billboardPixels += int64_t(count) * rows;
                kernel(_screen->Row(y) + start, pitch, DepthRow(band, y) + start, _depthWidth, rows, count,
                       b._w, band._pixels.data() + BAND_PAD);
            }
            y = next;
        }
    }
}

// Particles without a texture: a white disc fading to its edge.
const RenderTexture& Renderer::SoftDisc() {
    static const RenderTexture disc = [] {
        RenderTexture r;
        TextureFile& t = r._file;
        t._width = t._height = 32;
        for (int y = 0; y < 32; ++y) {
            for (int x = 0; x < 32; ++x) {
                const float dx = (float(x) - 15.5f) / 16.0f, dy = (float(y) - 15.5f) / 16.0f;
                const float fade = std::max(0.0f, 1.0f - std::sqrt(dx * dx + dy * dy));
                t._pixels.push_back(0x00FFFFFFu | uint32_t(fade * 255.0f) << 24);
            }
        }
        r._spans = TextureSpans(t);
        return r;
    }();
    return disc;
}

} // namespace engine
