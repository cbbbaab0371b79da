/*
 * Clears, fills and blits 32-bit pixels in rows. A blit turns the source's alpha into an integer
 * weight, has Clip cut the rectangles to both surfaces, drops the target's key runs and then works
 * row by row. Keyed and solid blits ask the source for its runs first: with runs, DrawRuns visits
 * only the pixels to draw, and without them a row loop tests each pixel against the key. The run
 * cache is shared mutable state, changed even through a const source, so whatever writes pixels
 * has to reset it.
 */
#include "engine/media/Surface.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace media {

namespace {

// A zero pixel has four equal bytes, so memset can write it. The count may be negative, as when
// Fill gets a rect of negative width: the clamp keeps that from becoming a huge size_t, and the
// loops simply don't run.
void FillRow(uint32_t* out, int32_t count, uint32_t pixel) {
    if (pixel == 0) {
        std::memset(out, 0, size_t(std::max(count, 0)) * sizeof(uint32_t)); // black: the screen's clear
        return;
    }
    int32_t i = 0;
#if defined(__SSE2__)
    const __m128i pixels = _mm_set1_epi32(int(pixel));
    for (; i + 4 <= count; i += 4) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), pixels);
    }
#endif
    for (; i < count; ++i) {
        out[i] = pixel;
    }
}

} // namespace

Surface::Surface(int32_t width, int32_t height) {
    Resize(width, height);
}

// Negative sides become 0, which leaves an empty surface. The key and the alpha stay as they were.
void Surface::Resize(int32_t width, int32_t height) {
    _keyRuns.Forget();
    _width = std::max(width, 0);
    _height = std::max(height, 0);
    _pixels.assign(size_t(_width) * size_t(_height), 0);
}

uint32_t Surface::Pixel(int32_t x, int32_t y) const {
    if (x < 0 || y < 0 || x >= _width || y >= _height) {
        return 0;
    }
    return Row(y)[x];
}

void Surface::SetPixel(int32_t x, int32_t y, uint32_t pixel) {
    if (x >= 0 && y >= 0 && x < _width && y < _height) {
        Row(y)[x] = pixel & PIXEL_RGB_MASK; // Row drops the key runs
    }
}

void Surface::SetAlpha(float alpha) {
    // NaN is caught first because std::clamp would hand it back unchanged, and Weight could not
    // round it to a meaningful number.
    _alpha = std::isnan(alpha) ? 1.0f : std::clamp(alpha, 0.0f, 1.0f);
}

void Surface::Fill(const SurfaceRect* rect, uint32_t pixel) {
    // Edges are half-open and clamped before they are narrowed to 32 bits. On a surface 100 wide,
    // a rect at x = -10 with width 30 gives x0 = 0 and x1 = 20, so 20 pixels are filled in each
    // row.
    int32_t x0 = 0, y0 = 0, x1 = _width, y1 = _height;
    if (rect) {
        // 64-bit sums: a huge width must not wrap round into the surface.
        x0 = int32_t(std::clamp<int64_t>(rect->_x, 0, _width));
        y0 = int32_t(std::clamp<int64_t>(rect->_y, 0, _height));
        x1 = int32_t(std::clamp<int64_t>(int64_t(rect->_x) + rect->_width, 0, _width));
        y1 = int32_t(std::clamp<int64_t>(int64_t(rect->_y) + rect->_height, 0, _height));
    }
    _keyRuns.Forget();
    for (int32_t y = y0; y < y1; ++y) {
        FillRow(Row(y) + x0, x1 - x0, pixel & PIXEL_RGB_MASK);
    }
}

// Cuts the source rect to the source first, then the result to this surface, in 64 bits so that
// the sums don't wrap. Span is written only when true is returned.
bool Surface::Clip(const Surface& src, const SurfaceRect* srcRect, int32_t x, int32_t y, Span* span) const {
    int64_t sx0 = 0, sy0 = 0, sx1 = src._width, sy1 = src._height;
    if (srcRect) {
        sx0 = std::max<int64_t>(srcRect->_x, 0);
        sy0 = std::max<int64_t>(srcRect->_y, 0);
        sx1 = std::min<int64_t>(int64_t(srcRect->_x) + srcRect->_width, src._width);
        sy1 = std::min<int64_t>(int64_t(srcRect->_y) + srcRect->_height, src._height);
        // The picture keeps its place: clipping the source rect moves where it lands.
        x += int32_t(sx0 - srcRect->_x);
        y += int32_t(sy0 - srcRect->_y);
    }
    int64_t dx0 = x, dy0 = y;
    // What hangs over the left or top edge is skipped in the source too. A source 50 wide drawn at
    // x = -10 on a surface 100 wide starts at source column 10 and target column 0, with width
    // min(40, 100) = 40.
    if (dx0 < 0) {
        sx0 -= dx0;
        dx0 = 0;
    }
    if (dy0 < 0) {
        sy0 -= dy0;
        dy0 = 0;
    }
    const int64_t width = std::min(sx1 - sx0, int64_t(_width) - dx0);
    const int64_t height = std::min(sy1 - sy0, int64_t(_height) - dy0);
    if (width <= 0 || height <= 0) {
        return false;
    }
    *span = Span{int32_t(sx0), int32_t(sy0), int32_t(dx0), int32_t(dy0), int32_t(width), int32_t(height)};
    return true;
}

namespace {

// The inner loops, one per kind of blit, written so that the compiler can vectorise them: every
// pixel is computed and then kept or not, with no branch per pixel.
void KeyedRow(const uint32_t* in, uint32_t* out, int32_t count, uint32_t key) {
    int32_t i = 0;
#if defined(__SSE2__)
    const __m128i mask = _mm_set1_epi32(int(PIXEL_RGB_MASK)), keys = _mm_set1_epi32(int(key));
    // Loads and stores are the unaligned kind because a span may start at any pixel. The plain
    // loop after this one finishes the remainder: for a count of 10, two groups of four and then
    // two pixels.
    for (; i + 4 <= count; i += 4) {
        const __m128i src = _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i)), mask);
        const __m128i skip = _mm_cmpeq_epi32(src, keys);
        if (_mm_movemask_epi8(skip) == 0xFFFF) {
            continue; // four key pixels: the target is left alone
        }
        const __m128i dst = _mm_loadu_si128(reinterpret_cast<const __m128i*>(out + i));
        // skip is all ones in a lane holding the key and zero elsewhere, so the OR takes the old
        // target pixel there and the source pixel in the other lanes.
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i),
                         _mm_or_si128(_mm_and_si128(skip, dst), _mm_andnot_si128(skip, src)));
    }
#endif
    for (; i < count; ++i) {
        const uint32_t pixel = in[i] & PIXEL_RGB_MASK;
        out[i] = pixel == key ? out[i] : pixel;
    }
}

void KeyedBlendRow(const uint32_t* in, uint32_t* out, int32_t count, uint32_t key, uint32_t weight) {
    int32_t i = 0;
#if defined(__SSE2__)
    const __m128i mask = _mm_set1_epi32(int(PIXEL_RGB_MASK)), keys = _mm_set1_epi32(int(key));
    const __m128i weights = _mm_set1_epi32(int(weight));
    for (; i + 4 <= count; i += 4) {
        const __m128i src = _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i)), mask);
        // The key is tested on the source before mixing, so a blended colour that happens to equal
        // the key is still drawn.
        const __m128i skip = _mm_cmpeq_epi32(src, keys);
        if (_mm_movemask_epi8(skip) == 0xFFFF) {
            continue;
        }
        const __m128i dst = _mm_loadu_si128(reinterpret_cast<const __m128i*>(out + i));
        const __m128i blended = BlendFour(src, dst, weights);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i),
                         _mm_or_si128(_mm_and_si128(skip, dst), _mm_andnot_si128(skip, blended)));
    }
#endif
    for (; i < count; ++i) {
        const uint32_t pixel = in[i] & PIXEL_RGB_MASK;
        const uint32_t blended = BlendPixel(pixel, out[i], weight);
        out[i] = pixel == key ? out[i] : blended;
    }
}

// The source serves only as a stencil here: its pixels decide where fill goes, and their colours
// are not used otherwise.
void SolidRow(const uint32_t* in, uint32_t* out, int32_t count, uint32_t key, uint32_t fill) {
    int32_t i = 0;
#if defined(__SSE2__)
    const __m128i mask = _mm_set1_epi32(int(PIXEL_RGB_MASK)), keys = _mm_set1_epi32(int(key));
    const __m128i fills = _mm_set1_epi32(int(fill));
    for (; i + 4 <= count; i += 4) {
        const __m128i src = _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i)), mask);
        const __m128i skip = _mm_cmpeq_epi32(src, keys);
        if (_mm_movemask_epi8(skip) == 0xFFFF) {
            continue;
        }
        const __m128i dst = _mm_loadu_si128(reinterpret_cast<const __m128i*>(out + i));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i),
                         _mm_or_si128(_mm_and_si128(skip, dst), _mm_andnot_si128(skip, fills)));
    }
#endif
    for (; i < count; ++i) {
        out[i] = (in[i] & PIXEL_RGB_MASK) == key ? out[i] : fill;
    }
}

void SolidBlendRow(const uint32_t* in, uint32_t* out, int32_t count, uint32_t key, uint32_t fill,
                   uint32_t weight) {
    for (int32_t i = 0; i < count; ++i) {
        // Computed for key pixels as well and then discarded, which keeps the loop free of
        // branches.
        const uint32_t blended = BlendPixel(fill, out[i], weight);
        out[i] = (in[i] & PIXEL_RGB_MASK) == key ? out[i] : blended;
    }
}

void BlendRow(const uint32_t* in, uint32_t* out, int32_t count, uint32_t weight) {
    for (int32_t i = 0; i < count; ++i) {
        out[i] = BlendPixel(in[i] & PIXEL_RGB_MASK, out[i], weight);
    }
}

// The pixels without any alpha byte: a keyed blit's runs, which hold no key.
void CopyRow(const uint32_t* in, uint32_t* out, int32_t count) {
    int32_t i = 0;
#if defined(__SSE2__)
    const __m128i mask = _mm_set1_epi32(int(PIXEL_RGB_MASK));
    for (; i + 4 <= count; i += 4) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i),
                         _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i)), mask));
    }
#endif
    for (; i < count; ++i) {
        out[i] = in[i] & PIXEL_RGB_MASK;
    }
}

void FillBlendRow(uint32_t* out, int32_t count, uint32_t fill, uint32_t weight) {
    for (int32_t i = 0; i < count; ++i) {
        out[i] = BlendPixel(fill, out[i], weight);
    }
}

// Maps alpha 0 to 1 onto 0 to 256, so 0.5 gives 128. The top is 256 rather than 255 because
// BlendPixel divides by shifting 8 bits, so full weight returns the source exactly. Rounding means
// that 0.001 gives 0 and draws nothing, while 0.999 gives 256 and counts as opaque.
uint32_t Weight(float alpha) {
    return uint32_t(std::lround(alpha * 256.0f));
}

} // namespace

// Moves the cache from NONE to BLITTED on the first call and to FOUND on the next. BLITTED records
// no key, so the second call builds runs for whichever key it brings; in FOUND, a different key
// rebuilds them at once. The key must already be masked. The result points into this surface and
// holds until its pixels change or another key is asked for.
const Surface::KeyRuns* Surface::RunsFor(uint32_t key) const {
    KeyRuns& runs = _keyRuns;
    const uint8_t state = runs._state.load(std::memory_order_relaxed);
    if (state == KeyRuns::FOUND && runs._key == key) {
        return &runs;
    }
    if (state == KeyRuns::NONE) {
        runs._state.store(KeyRuns::BLITTED, std::memory_order_relaxed);
        return nullptr;
    }
    // A second blit with this key since the pixels changed: the runs are worth finding.
    runs._key = key;
    runs._runs.clear();
    // One entry more than there are rows, so that the last row also finds its end at [y + 1].
    runs._rowFirst.resize(size_t(_height) + 1);
    for (int32_t y = 0; y < _height; ++y) {
        runs._rowFirst[size_t(y)] = uint32_t(runs._runs.size());
        // This method is const, so Row is the overload that leaves the cache alone.
        const uint32_t* row = Row(y);
        for (int32_t x = 0; x < _width;) {
            if ((row[x] & PIXEL_RGB_MASK) == key) {
                ++x;
                continue;
            }
            // With K as the key, a row K A A K B yields the runs [1, 3) and [4, 5). A row made
            // only of key pixels yields none, and its two _rowFirst bounds are equal.
            const int32_t start = x;
            while (x < _width && (row[x] & PIXEL_RGB_MASK) != key) {
                ++x;
            }
            runs._runs.push_back({start, x});
        }
    }
    runs._rowFirst[size_t(_height)] = uint32_t(runs._runs.size());
    runs._state.store(KeyRuns::FOUND, std::memory_order_relaxed);
    return &runs;
}

template <class DrawRun>
void Surface::DrawRuns(const Surface& src, const KeyRuns& runs, const Span& span, DrawRun draw) {
    const int32_t left = span._srcX, right = span._srcX + span._width;
    for (int32_t row = 0; row < span._height; ++row) {
        const size_t y = size_t(span._srcY + row);
        const Run* run = runs._runs.data() + runs._rowFirst[y];
        const Run* end = runs._runs.data() + runs._rowFirst[y + 1];
        // Runs in a row are sorted and don't overlap, so a binary search can pass those ending at
        // or before the left edge. At left = 0 there are none to pass.
        if (left > 0) {
            run = std::partition_point(run, end, [&](const Run& r) { return r._end <= left; });
        }
        const uint32_t* in = src.Row(span._srcY + row);
        uint32_t* out = Row(span._dstY + row) + span._dstX;
        for (; run < end && run->_start < right; ++run) {
            // With left = 2 and right = 6, the runs [1, 3) and [4, 9) are cut to [2, 3) and [4,
            // 6), and land at offsets 0 and 2 from out.
            const int32_t from = std::max(run->_start, left), to = std::min(run->_end, right);
            draw(in + from, out + (from - left), to - from);
        }
    }
}

void Surface::DrawPlain(const Surface& src, const SurfaceRect* srcRect, int32_t x, int32_t y) {
    if (src._hasKey) {
        DrawKeyed(src, srcRect, x, y, src._key);
        return;
    }
    Span span;
    const uint32_t weight = Weight(src._alpha);
    // Leaving here, before Forget, keeps the target's runs valid when nothing is drawn.
    if (weight == 0 || !Clip(src, srcRect, x, y, &span)) {
        return;
    }
    _keyRuns.Forget();
    for (int32_t row = 0; row < span._height; ++row) {
        const uint32_t* in = src.Row(span._srcY + row) + span._srcX;
        uint32_t* out = Row(span._dstY + row) + span._dstX;
        if (weight >= 256) {
            // memmove rather than memcpy, because source and target spans can overlap within a row
            // when a surface is drawn onto itself.
            std::memmove(out, in, size_t(span._width) * sizeof(uint32_t));
        } else {
            BlendRow(in, out, span._width, weight);
        }
    }
}

void Surface::DrawKeyed(const Surface& src, const SurfaceRect* srcRect, int32_t x, int32_t y, uint32_t key) {
    Span span;
    const uint32_t weight = Weight(src._alpha);
    if (weight == 0 || !Clip(src, srcRect, x, y, &span)) {
        return;
    }
    _keyRuns.Forget();
    // Without the mask, a key carrying a top byte would match no pixel.
    key &= PIXEL_RGB_MASK;
    // A surface drawn onto itself changes its own runs as it goes: every pixel is tested.
    if (const KeyRuns* runs = &src == this ? nullptr : src.RunsFor(key)) {
        if (weight >= 256) {
            DrawRuns(src, *runs, span,
                     [](const uint32_t* in, uint32_t* out, int32_t count) { CopyRow(in, out, count); });
        } else {
            // Runs contain no key pixels, so the blend needs no key test.
            DrawRuns(src, *runs, span, [&](const uint32_t* in, uint32_t* out, int32_t count) {
                BlendRow(in, out, count, weight);
            });
        }
        return;
    }
    // Reached on the first keyed blit since the source's pixels changed, and when a surface is
    // drawn onto itself.
    for (int32_t row = 0; row < span._height; ++row) {
        const uint32_t* in = src.Row(span._srcY + row) + span._srcX;
        uint32_t* out = Row(span._dstY + row) + span._dstX;
        if (weight >= 256) {
            KeyedRow(in, out, span._width, key);
        } else {
            KeyedBlendRow(in, out, span._width, key, weight);
        }
    }
}

void Surface::DrawSolid(const Surface& src, const SurfaceRect* srcRect, int32_t x, int32_t y, uint32_t key,
                        uint32_t fill) {
    Span span;
    const uint32_t weight = Weight(src._alpha);
    if (weight == 0 || !Clip(src, srcRect, x, y, &span)) {
        return;
    }
    _keyRuns.Forget();
    key &= PIXEL_RGB_MASK;
    fill &= PIXEL_RGB_MASK;
    if (const KeyRuns* runs = &src == this ? nullptr : src.RunsFor(key)) {
        if (weight >= 256) {
            // The source pointer is ignored: the run's position and length already say where to
            // fill.
            DrawRuns(src, *runs, span,
                     [&](const uint32_t*, uint32_t* out, int32_t count) { FillRow(out, count, fill); });
        } else {
            DrawRuns(src, *runs, span, [&](const uint32_t*, uint32_t* out, int32_t count) {
                FillBlendRow(out, count, fill, weight);
            });
        }
        return;
    }
    for (int32_t row = 0; row < span._height; ++row) {
        const uint32_t* in = src.Row(span._srcY + row) + span._srcX;
        uint32_t* out = Row(span._dstY + row) + span._dstX;
        if (weight >= 256) {
            SolidRow(in, out, span._width, key, fill);
        } else {
            SolidBlendRow(in, out, span._width, key, fill, weight);
        }
    }
}

} // namespace media
