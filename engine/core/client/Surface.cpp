/*
 * Holds a block of pixels and draws rectangles from one such block onto another. Each draw method
 * has Clip reduce the request to a span lying inside both surfaces, then Blit walks that span and
 * asks a small function per pixel whether to write and what. Because the span is already cut, Blit
 * and the plain row copy index rows without checks. The source's own opacity sets how strongly its
 * pixels are blended.
 */
#include "engine/core/client/Surface.h"

#include <algorithm>
#include <cmath>
#include <cstring>

Surface::Surface(int32_t width, int32_t height) {
    Resize(width, height);
}

void Surface::Resize(int32_t width, int32_t height) {
    _width = std::max(width, 0);
    _height = std::max(height, 0);
    // Old pixels are not kept: everything becomes 0. Widening each side before multiplying avoids
    // a 32-bit overflow.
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
        Row(y)[x] = pixel & PIXEL_RGB_MASK;
    }
}

void Surface::SetAlpha(float alpha) {
    // std::clamp would hand NaN back, and Blit could not round it to a weight.
    _alpha = std::isnan(alpha) ? 1.0f : std::clamp(alpha, 0.0f, 1.0f);
}

void Surface::Fill(const SurfaceRect* rect, uint32_t pixel) {
    int32_t x0 = 0, y0 = 0, x1 = _width, y1 = _height;
    if (rect) {
        // 64-bit sums: a huge width must not wrap round into the surface.
        x0 = int32_t(std::clamp<int64_t>(rect->_x, 0, _width));
        y0 = int32_t(std::clamp<int64_t>(rect->_y, 0, _height));
        x1 = int32_t(std::clamp<int64_t>(int64_t(rect->_x) + rect->_width, 0, _width));
        y1 = int32_t(std::clamp<int64_t>(int64_t(rect->_y) + rect->_height, 0, _height));
    }
    for (int32_t y = y0; y < y1; ++y) {
        // A negative width can put x1 before x0, and std::fill needs an ordered range; max makes
        // it empty.
        std::fill(Row(y) + x0, Row(y) + std::max(x0, x1), pixel & PIXEL_RGB_MASK);
    }
}

bool Surface::Clip(const Surface& src, const SurfaceRect* srcRect, int32_t x, int32_t y, Span* span) const {
    int64_t sx0 = 0, sy0 = 0, sx1 = src._width, sy1 = src._height;
    if (srcRect) {
        // A source rect at x = -5, 20 wide, drawn at 100 takes columns 0 to 14 and lands at 105.
        sx0 = std::max<int64_t>(srcRect->_x, 0);
        sy0 = std::max<int64_t>(srcRect->_y, 0);
        sx1 = std::min<int64_t>(int64_t(srcRect->_x) + srcRect->_width, src._width);
        sy1 = std::min<int64_t>(int64_t(srcRect->_y) + srcRect->_height, src._height);
        // The picture keeps its place: clipping the source rect moves where it lands.
        x += int32_t(sx0 - srcRect->_x);
        y += int32_t(sy0 - srcRect->_y);
    }
    int64_t dx0 = x, dy0 = y;
    // A target at -3 skips the first three source columns and starts at 0.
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

// pick(srcPixel, &out) -> false to leave dst untouched, else out is the pixel to blend in.
template <typename PixelFn> void Surface::Blit(const Surface& src, const Span& span, PixelFn pick) {
    // An opacity of 1.0 gives 256, which writes the pixel as it is; 0.5 gives 128; one under 1/512
    // rounds to 0 and draws nothing.
    const uint32_t weight = uint32_t(std::lround(src._alpha * 256.0f));
    if (weight == 0) {
        return;
    }
    for (int32_t row = 0; row < span._height; ++row) {
        const uint32_t* in = src.Row(span._srcY + row) + span._srcX;
        uint32_t* out = Row(span._dstY + row) + span._dstX;
        for (int32_t i = 0; i < span._width; ++i) {
            uint32_t pixel;
            if (!pick(in[i] & PIXEL_RGB_MASK, &pixel)) {
                continue;
            }
            out[i] = weight >= 256 ? pixel : BlendPixel(pixel, out[i], weight);
        }
    }
}

void Surface::DrawPlain(const Surface& src, const SurfaceRect* srcRect, int32_t x, int32_t y) {
    Span span;
    if (!Clip(src, srcRect, x, y, &span)) {
        return;
    }
    if (src._hasKey) {
        // DrawKeyed clips again from the original arguments, which Clip took by value and did not
        // change.
        DrawKeyed(src, srcRect, x, y, src._key);
        return;
    }
    // memcpy must not be given overlapping ranges, so a surface drawn onto itself goes through
    // Blit.
    if (src._alpha >= 1.0f && &src != this) {
        for (int32_t row = 0; row < span._height; ++row) {
            std::memcpy(Row(span._dstY + row) + span._dstX, src.Row(span._srcY + row) + span._srcX,
                        size_t(span._width) * sizeof(uint32_t));
        }
        return;
    }
    Blit(src, span, [](uint32_t in, uint32_t* out) {
        *out = in;
        return true;
    });
}

void Surface::DrawKeyed(const Surface& src, const SurfaceRect* srcRect, int32_t x, int32_t y, uint32_t key) {
    Span span;
    if (!Clip(src, srcRect, x, y, &span)) {
        return;
    }
    // Blit masks each source pixel before the comparison, so a key with other bits set would never
    // match.
    key &= PIXEL_RGB_MASK;
    Blit(src, span, [key](uint32_t in, uint32_t* out) {
        *out = in;
        return in != key;
    });
}

void Surface::DrawSolid(const Surface& src, const SurfaceRect* srcRect, int32_t x, int32_t y, uint32_t key,
                        uint32_t fill) {
    Span span;
    if (!Clip(src, srcRect, x, y, &span)) {
        return;
    }
    key &= PIXEL_RGB_MASK;
    fill &= PIXEL_RGB_MASK;
    // The source gives only the shape: each pixel unlike the key is drawn as fill, blended by the
    // source's opacity.
    Blit(src, span, [key, fill](uint32_t in, uint32_t* out) {
        *out = fill;
        return in != key;
    });
}
