#include "engine/core/render/Renderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// The first whole number at or above v, kept within the screen's reach (std::ceil is a library
// call without newer instruction sets, and the fill calls it on every row).
inline int32_t Ceil(float v) {
    v = std::clamp(v, -1e8f, 1e8f);
    const int32_t i = int32_t(v);
    return i + (float(i) < v ? 1 : 0);
}

inline uint32_t Channel(float c) {
    return uint32_t(std::clamp(c, 0.0f, 255.0f));
}

inline uint32_t Pack(float r, float g, float b) {
    return (Channel(r) << 16) | (Channel(g) << 8) | Channel(b);
}

ViewVertex Lerp(const ViewVertex& a, const ViewVertex& b, float t) {
    ViewVertex v;
    v._p = a._p + (b._p - a._p) * t;
    v._r = a._r + (b._r - a._r) * t;
    v._g = a._g + (b._g - a._g) * t;
    v._b = a._b + (b._b - a._b) * t;
    return v;
}

// Keeps the part of a convex polygon on the side of the plane z = limit given by `keepAbove`.
int ClipZ(const ViewVertex* in, int count, ViewVertex* out, float limit, bool keepAbove) {
    int made = 0;
    for (int k = 0; k < count; ++k) {
        const ViewVertex& a = in[k];
        const ViewVertex& b = in[(k + 1) % count];
        const bool aIn = keepAbove ? a._p.z >= limit : a._p.z <= limit;
        const bool bIn = keepAbove ? b._p.z >= limit : b._p.z <= limit;
        if (aIn) {
            out[made++] = a;
        }
        if (aIn != bIn) {
            out[made++] = Lerp(a, b, (limit - a._p.z) / (b._p.z - a._p.z));
        }
    }
    return made;
}

#if defined(__SSE2__)
// Four billboard pixels at once: each blended by its own weight (0-256), or left as it was where
// the scene is nearer than the billboard (depth w). The same sums as BlendPixel, in 16-bit lanes.
inline void BlendFour(uint32_t* pixel, const float* depth, float w, __m128i colours, __m128i weights) {
    const __m128i visible = _mm_castps_si128(_mm_cmpgt_ps(_mm_set1_ps(w), _mm_loadu_ps(depth)));
    const __m128i weight32 = _mm_and_si128(weights, visible);
    const __m128i weight16 = _mm_packs_epi32(weight32, weight32); // w0 w1 w2 w3 w0 w1 w2 w3
    const __m128i pairs = _mm_unpacklo_epi16(weight16, weight16); // w0 w0 w1 w1 w2 w2 w3 w3
    const __m128i weightLo = _mm_unpacklo_epi32(pairs, pairs);    // pixels 0 and 1, every channel
    const __m128i weightHi = _mm_unpackhi_epi32(pairs, pairs);    // pixels 2 and 3
    const __m128i full = _mm_set1_epi16(256), zero = _mm_setzero_si128();
    const __m128i src = colours;
    const __m128i dst = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pixel));
    auto half = [&](__m128i s, __m128i d, __m128i wt) {
        return _mm_srli_epi16(
            _mm_add_epi16(_mm_mullo_epi16(s, wt), _mm_mullo_epi16(d, _mm_sub_epi16(full, wt))), 8);
    };
    const __m128i lo = half(_mm_unpacklo_epi8(src, zero), _mm_unpacklo_epi8(dst, zero), weightLo);
    const __m128i hi = half(_mm_unpackhi_epi8(src, zero), _mm_unpackhi_epi8(dst, zero), weightHi);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(pixel),
                     _mm_and_si128(_mm_packus_epi16(lo, hi), _mm_set1_epi32(0x00FFFFFF)));
}
#endif

} // namespace

bool Renderer::Begin(Surface& screen, const RenderView& view, const Vector3& sky) {
    _screen = &screen;
    _view = view;
    _x0 = std::max(view._rectLeft, 0);
    _y0 = std::max(view._rectTop, 0);
    _x1 = std::min(view._rectRight, screen.Width());
    _y1 = std::min(view._rectBottom, screen.Height());
    if (_x0 >= _x1 || _y0 >= _y1) {
        return false;
    }
    // The projection uses the whole rectangle, even where the screen cuts it off.
    const float width = float(std::max(view._rectRight - view._rectLeft, 1));
    const float height = float(std::max(view._rectBottom - view._rectTop, 1));
    _tanX = std::tan(std::clamp(view._fovX, 0.01f, 3.1f) * 0.5f);
    _tanY = std::tan(std::clamp(view._fovY, 0.01f, 3.1f) * 0.5f);
    _scaleX = 0.5f * width / _tanX;
    _scaleY = 0.5f * height / _tanY;
    _centreX = float(view._rectLeft) + 0.5f * width;
    _centreY = float(view._rectTop) + 0.5f * height;
    _view._near = std::max(view._near, 0.01f);
    _view._far = std::max(view._far, _view._near * 2.0f);

    const size_t needed = size_t(screen.Width()) * size_t(screen.Height());
    if (_depth.size() != needed) {
        _depth.assign(needed, 0.0f);
    }
    _depthWidth = screen.Width();
    const uint32_t skyPixel = Pack(sky.x * 255.0f, sky.y * 255.0f, sky.z * 255.0f);
    for (int32_t y = _y0; y < _y1; ++y) {
        std::fill(screen.Row(y) + _x0, screen.Row(y) + _x1, skyPixel);
        std::fill(_depth.begin() + ptrdiff_t(y) * _depthWidth + _x0,
                  _depth.begin() + ptrdiff_t(y) * _depthWidth + _x1, 0.0f);
    }
    _drawn = 0;
    _billboardPixels = 0;
    _filledPixels = 0;
    return true;
}

Vector3 Renderer::ToView(const Vector3& world) const {
    const Vector3 d = world - _view._position;
    return {d.Dot(_view._right), d.Dot(_view._up), d.Dot(_view._forward)};
}

bool Renderer::SphereVisible(const Vector3& centre, float radius) const {
    const Vector3 p = ToView(centre);
    if (p.z + radius < _view._near || p.z - radius > _view._far) {
        return false;
    }
    // The four side planes through the eye; their normals are (1, 0, -tan) normalised and so on.
    const float nx = 1.0f / std::sqrt(1.0f + _tanX * _tanX), ny = 1.0f / std::sqrt(1.0f + _tanY * _tanY);
    if ((p.x - p.z * _tanX) * nx > radius || (-p.x - p.z * _tanX) * nx > radius) {
        return false;
    }
    return !((p.y - p.z * _tanY) * ny > radius || (-p.y - p.z * _tanY) * ny > radius);
}

Renderer::ScreenVertex Renderer::Project(const ViewVertex& v) const {
    const float w = 1.0f / v._p.z;
    return {_centreX + v._p.x * _scaleX * w, _centreY - v._p.y * _scaleY * w, w, v._r, v._g, v._b, true};
}

Renderer::ScreenVertex Renderer::ProjectOne(const ViewVertex& v) const {
    if (v._p.z >= _view._near && v._p.z <= _view._far) {
        return Project(v);
    }
    ScreenVertex outside;
    outside._inDepth = false;
    return outside;
}

void Renderer::ProjectAll(const ViewVertex* vertices, size_t count, ScreenVertex* out) const {
    for (size_t k = 0; k < count; ++k) {
        out[k] = ProjectOne(vertices[k]);
    }
}

void Renderer::MeshTriangle(const ViewVertex& a, const ViewVertex& b, const ViewVertex& c,
                            const ScreenVertex& sa, const ScreenVertex& sb, const ScreenVertex& sc,
                            const Vector3* colour, float alpha) {
    if (!(sa._inDepth && sb._inDepth && sc._inDepth)) {
        // Near or beyond a clipping plane: clipped in camera space.
        if (!colour) {
            Triangle(a, b, c, alpha, true);
            return;
        }
        ViewVertex ca{a._p, colour->x, colour->y, colour->z}, cb = ca, cc = ca;
        cb._p = b._p;
        cc._p = c._p;
        Triangle(ca, cb, cc, alpha, true);
        return;
    }
    // On the screen (y down) a face seen from the front runs clockwise.
    if ((sb._x - sa._x) * (sc._y - sa._y) - (sc._x - sa._x) * (sb._y - sa._y) >= 0.0f || alpha <= 0.0f) {
        return;
    }
    if (!colour) {
        Fill(sa, sb, sc, alpha);
        return;
    }
    ScreenVertex ta = sa, tb = sb, tc = sc;
    ta._r = tb._r = tc._r = colour->x;
    ta._g = tb._g = tc._g = colour->y;
    ta._b = tb._b = tc._b = colour->z;
    Fill(ta, tb, tc, alpha);
}

void Renderer::Triangle(const ViewVertex& a, const ViewVertex& b, const ViewVertex& c, float alpha,
                        bool cull) {
    if (alpha <= 0.0f) {
        return;
    }
    // Wound counter-clockwise seen from outside, so the cross product points away from a viewer
    // who sees the front.
    if (cull && (b._p - a._p).Cross(c._p - a._p).Dot(a._p) <= 0.0f) {
        return;
    }
    const float near = _view._near, far = _view._far;
    const float zMin = std::min({a._p.z, b._p.z, c._p.z}), zMax = std::max({a._p.z, b._p.z, c._p.z});
    if (zMax < near || zMin > far) {
        return;
    }
    if (zMin >= near && zMax <= far) {
        Fill(Project(a), Project(b), Project(c), alpha);
        return;
    }
    ViewVertex polygon[3] = {a, b, c}, nearClipped[4], clipped[5];
    const int nearCount = ClipZ(polygon, 3, nearClipped, near, true);
    const int count = ClipZ(nearClipped, nearCount, clipped, far, false);
    if (count < 3) {
        return;
    }
    const ScreenVertex first = Project(clipped[0]);
    ScreenVertex previous = Project(clipped[1]);
    for (int k = 2; k < count; ++k) {
        const ScreenVertex next = Project(clipped[k]);
        Fill(first, previous, next, alpha);
        previous = next;
    }
}

void Renderer::Fill(const ScreenVertex& a, const ScreenVertex& b, const ScreenVertex& c, float alpha) {
    const float area = (b._x - a._x) * (c._y - a._y) - (c._x - a._x) * (b._y - a._y);
    if (std::fabs(area) < 1e-6f) {
        return;
    }
    // No pixel centre inside the triangle's box (tiny or off-screen triangles): nothing to set up.
    const float xLow = std::min({a._x, b._x, c._x}), xHigh = std::max({a._x, b._x, c._x});
    const float yLow = std::min({a._y, b._y, c._y}), yHigh = std::max({a._y, b._y, c._y});
    if (std::max(Ceil(xLow - 0.5f), _x0) >= std::min(Ceil(xHigh - 0.5f), _x1) ||
        std::max(Ceil(yLow - 0.5f), _y0) >= std::min(Ceil(yHigh - 0.5f), _y1)) {
        return;
    }
    // Attribute planes over the screen: value = at a + d/dx (x - a.x) + d/dy (y - a.y).
    const float inverseArea = 1.0f / area;
    const float e1x = b._x - a._x, e1y = b._y - a._y, e2x = c._x - a._x, e2y = c._y - a._y;
    auto ddx = [&](float va, float vb, float vc) {
        return ((vb - va) * e2y - (vc - va) * e1y) * inverseArea;
    };
    auto ddy = [&](float va, float vb, float vc) {
        return ((vc - va) * e1x - (vb - va) * e2x) * inverseArea;
    };
    const float dwdx = ddx(a._w, b._w, c._w), dwdy = ddy(a._w, b._w, c._w);
    const bool flat =
        a._r == b._r && a._r == c._r && a._g == b._g && a._g == c._g && a._b == b._b && a._b == c._b;
    // Flat triangles (every model face) need no colour planes.
    const float drdx = flat ? 0.0f : ddx(a._r, b._r, c._r), drdy = flat ? 0.0f : ddy(a._r, b._r, c._r);
    const float dgdx = flat ? 0.0f : ddx(a._g, b._g, c._g), dgdy = flat ? 0.0f : ddy(a._g, b._g, c._g);
    const float dbdx = flat ? 0.0f : ddx(a._b, b._b, c._b), dbdy = flat ? 0.0f : ddy(a._b, b._b, c._b);
    const uint32_t flatPixel = Pack(a._r, a._g, a._b);
    const bool blend = alpha < 1.0f;
    const uint32_t weight = uint32_t(std::clamp(alpha, 0.0f, 1.0f) * 256.0f);

    const ScreenVertex *v0 = &a, *v1 = &b, *v2 = &c; // in order down the screen
    if (v1->_y < v0->_y) {
        std::swap(v0, v1);
    }
    if (v2->_y < v1->_y) {
        std::swap(v1, v2);
    }
    if (v1->_y < v0->_y) {
        std::swap(v0, v1);
    }
    const ScreenVertex &top = *v0, &mid = *v1, &bottom = *v2;
    const int32_t yStart = std::max(Ceil(top._y - 0.5f), _y0);
    const int32_t yEnd = std::min(Ceil(bottom._y - 0.5f), _y1);
    const float longSlope = (bottom._x - top._x) / (bottom._y - top._y);
    const float upperSlope = mid._y > top._y ? (mid._x - top._x) / (mid._y - top._y) : 0.0f;
    const float lowerSlope = bottom._y > mid._y ? (bottom._x - mid._x) / (bottom._y - mid._y) : 0.0f;
    for (int32_t y = yStart; y < yEnd; ++y) {
        const float yc = float(y) + 0.5f;
        const float xLong = top._x + (yc - top._y) * longSlope;
        const float xShort =
            yc < mid._y ? top._x + (yc - top._y) * upperSlope : mid._x + (yc - mid._y) * lowerSlope;
        const float left = std::min(xLong, xShort), right = std::max(xLong, xShort);
        const int32_t xStart = std::max(Ceil(left - 0.5f), _x0);
        const int32_t xEnd = std::min(Ceil(right - 0.5f), _x1);
        if (xStart >= xEnd) {
            continue;
        }
        _filledPixels += xEnd - xStart;
        const float dx = float(xStart) + 0.5f - a._x, dy = yc - a._y;
        float w = a._w + dwdx * dx + dwdy * dy;
        uint32_t* pixel = _screen->Row(y) + xStart;
        float* depth = _depth.data() + ptrdiff_t(y) * _depthWidth + xStart;
        if (flat && !blend) {
            // Branch-free, so the compiler can do several pixels at once.
            const int32_t count = xEnd - xStart;
            int32_t k = 0;
#if defined(__SSE2__)
            // Four pixels at once, each depth computed as the one-at-a-time loop does.
            const __m128 w4 = _mm_set1_ps(w), step = _mm_set1_ps(dwdx);
            const __m128i colour4 = _mm_set1_epi32(int(flatPixel));
            __m128i index = _mm_setr_epi32(0, 1, 2, 3);
            for (; k + 4 <= count; k += 4, index = _mm_add_epi32(index, _mm_set1_epi32(4))) {
                const __m128 at = _mm_add_ps(w4, _mm_mul_ps(step, _mm_cvtepi32_ps(index)));
                const __m128 old = _mm_loadu_ps(depth + k);
                const __m128 nearer = _mm_cmpgt_ps(at, old);
                if (_mm_movemask_ps(nearer) == 0) {
                    continue;
                }
                _mm_storeu_ps(depth + k, _mm_or_ps(_mm_and_ps(nearer, at), _mm_andnot_ps(nearer, old)));
                const __m128i mask = _mm_castps_si128(nearer);
                const __m128i seen = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pixel + k));
                _mm_storeu_si128(reinterpret_cast<__m128i*>(pixel + k),
                                 _mm_or_si128(_mm_and_si128(mask, colour4), _mm_andnot_si128(mask, seen)));
            }
#endif
            for (; k < count; ++k) {
                const float at = w + dwdx * float(k);
                const bool nearer = at > depth[k];
                depth[k] = nearer ? at : depth[k];
                pixel[k] = nearer ? flatPixel : pixel[k];
            }
            continue;
        }
        if (!flat && !blend) {
            // Gouraud: the colour in 16.16 fixed point, clamped where the pixel centres reach
            // just past the triangle's corners.
            auto fixed = [](float v) { return int32_t(std::clamp(v, -1.0f, 256.0f) * 65536.0f); };
            int32_t r = fixed(a._r + drdx * dx + drdy * dy), g = fixed(a._g + dgdx * dx + dgdy * dy),
                    bl = fixed(a._b + dbdx * dx + dbdy * dy);
            const int32_t dr = int32_t(drdx * 65536.0f), dg = int32_t(dgdx * 65536.0f),
                          db = int32_t(dbdx * 65536.0f);
            int32_t x = xStart;
#if defined(__SSE2__)
            // Four pixels at once, with the same sums as one at a time (the depth added up step by
            // step); saturating packs clamp the channels to 0-255.
            const __m128i rStep = _mm_setr_epi32(0, dr, 2 * dr, 3 * dr),
                          gStep = _mm_setr_epi32(0, dg, 2 * dg, 3 * dg),
                          bStep = _mm_setr_epi32(0, db, 2 * db, 3 * db), zero = _mm_setzero_si128();
            for (; x + 4 <= xEnd; x += 4, pixel += 4, depth += 4, r += 4 * dr, g += 4 * dg, bl += 4 * db) {
                const float w1 = w + dwdx, w2 = w1 + dwdx, w3 = w2 + dwdx;
                const __m128 at = _mm_setr_ps(w, w1, w2, w3);
                w = w3 + dwdx;
                const __m128 old = _mm_loadu_ps(depth);
                const __m128 nearer = _mm_cmpgt_ps(at, old);
                if (_mm_movemask_ps(nearer) == 0) {
                    continue;
                }
                _mm_storeu_ps(depth, _mm_or_ps(_mm_and_ps(nearer, at), _mm_andnot_ps(nearer, old)));
                const __m128i red = _mm_srai_epi32(_mm_add_epi32(_mm_set1_epi32(r), rStep), 16);
                const __m128i green = _mm_srai_epi32(_mm_add_epi32(_mm_set1_epi32(g), gStep), 16);
                const __m128i blue = _mm_srai_epi32(_mm_add_epi32(_mm_set1_epi32(bl), bStep), 16);
                const __m128i blueRed = _mm_packs_epi32(blue, red), greens = _mm_packs_epi32(green, zero);
                const __m128i bytes =
                    _mm_unpacklo_epi8(_mm_packus_epi16(blueRed, blueRed), _mm_packus_epi16(greens, greens));
                const __m128i colours = _mm_unpacklo_epi16(bytes, _mm_srli_si128(bytes, 8));
                const __m128i mask = _mm_castps_si128(nearer);
                const __m128i seen = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pixel));
                _mm_storeu_si128(reinterpret_cast<__m128i*>(pixel),
                                 _mm_or_si128(_mm_and_si128(mask, colours), _mm_andnot_si128(mask, seen)));
            }
#endif
            for (; x < xEnd; ++x, ++pixel, ++depth, w += dwdx, r += dr, g += dg, bl += db) {
                if (w > *depth) {
                    *depth = w;
                    *pixel = uint32_t(std::clamp(r >> 16, 0, 255)) << 16 |
                             uint32_t(std::clamp(g >> 16, 0, 255)) << 8 |
                             uint32_t(std::clamp(bl >> 16, 0, 255));
                }
            }
            continue;
        }
        float r = a._r + drdx * dx + drdy * dy, g = a._g + dgdx * dx + dgdy * dy,
              bl = a._b + dbdx * dx + dbdy * dy;
        for (int32_t x = xStart; x < xEnd;
             ++x, ++pixel, ++depth, w += dwdx, r += drdx, g += dgdx, bl += dbdx) {
            if (w > *depth) {
                *pixel = BlendPixel(flat ? flatPixel : Pack(r, g, bl), *pixel, weight);
            }
        }
    }
    ++_drawn;
}

void Renderer::Billboard(const Vector3& centre, float radius, const Vector3& colour, float alpha,
                         const TextureFile* texture) {
    if (centre.z < _view._near || centre.z > _view._far || radius <= 0.0f || alpha <= 0.0f) {
        return;
    }
    const float w = 1.0f / centre.z;
    const float sx = _centreX + centre.x * _scaleX * w, sy = _centreY - centre.y * _scaleY * w;
    const float rx = radius * _scaleX * w, ry = radius * _scaleY * w;
    const int32_t xStart = std::max(Ceil(sx - rx - 0.5f), _x0);
    const int32_t xEnd = std::min(Ceil(sx + rx - 0.5f), _x1);
    const int32_t yStart = std::max(Ceil(sy - ry - 0.5f), _y0);
    const int32_t yEnd = std::min(Ceil(sy + ry - 0.5f), _y1);
    if (xStart >= xEnd || yStart >= yEnd) {
        return;
    }
    const TextureFile& t = texture && texture->_width > 0 && texture->_height > 0 ? *texture : SoftDisc();
    // Texel steps in 16.16 fixed point; colour and opacity as integer weights.
    const int64_t du = int64_t(float(t._width) / (2.0f * rx) * 65536.0f);
    const int64_t u0 = int64_t((float(xStart) + 0.5f - (sx - rx)) / (2.0f * rx) * float(t._width) * 65536.0f);
    const uint32_t cr = Channel(colour.x), cg = Channel(colour.y), cb = Channel(colour.z);
    const uint32_t opacity = uint32_t(std::min(alpha, 1.0f) * 256.0f);
    _billboardRow.resize(t._width);
    uint32_t shadedRow = t._height; // none yet
    for (int32_t y = yStart; y < yEnd; ++y) {
        const float v = (float(y) + 0.5f - (sy - ry)) / (2.0f * ry);
        const uint32_t ty = std::min(uint32_t(std::max(v, 0.0f) * float(t._height)), t._height - 1);
        const uint32_t* texels = t._pixels.data() + size_t(ty) * t._width;
        uint32_t* pixel = _screen->Row(y);
        const float* depth = _depth.data() + ptrdiff_t(y) * _depthWidth;
        // Only the part of the row whose texels can be seen.
        uint32_t first = 0, last = t._width;
        while (first < last && (texels[first] >> 24) == 0) {
            ++first;
        }
        while (last > first && (texels[last - 1] >> 24) == 0) {
            --last;
        }
        if (first == last) {
            continue;
        }
        int32_t rowStart = xStart, rowEnd = xEnd;
        if (du > 0) {
            rowStart = std::max(xStart, xStart + int32_t((int64_t(first) * 65536 - u0 + du - 1) / du));
            rowEnd = std::min(xEnd, xStart + int32_t((int64_t(last) * 65536 - u0 + du - 1) / du));
        }
        auto shade = [&](uint32_t texel) {
            const uint32_t weight = ((texel >> 24) * opacity) >> 8;
            return BillboardTexel{((cr * (texel & 0xFF)) >> 8) << 16 |
                                      ((cg * ((texel >> 8) & 0xFF)) >> 8) << 8 |
                                      ((cb * ((texel >> 16) & 0xFF)) >> 8),
                                  weight + (weight >> 7)};
        };
        int64_t u = u0 + int64_t(rowStart - xStart) * du;
        const int64_t uLow = int64_t(first) << 16, uHigh = int64_t(last - 1) << 16;
        _billboardPixels += std::max(rowEnd - rowStart, 0);
        if (rowEnd - rowStart < int32_t(last - first)) {
            // Fewer pixels than texels: shade each pixel's texel as it comes.
            int32_t x = rowStart;
            for (; x < rowEnd; ++x, u += du) {
                const BillboardTexel texel = shade(texels[std::clamp(u, uLow, uHigh) >> 16]);
                pixel[x] = BlendPixel(texel._colour, pixel[x], w > depth[x] ? texel._weight : 0);
            }
            continue;
        }
        // The texture row shaded once (and again only when the row changes), then looked up.
        if (ty != shadedRow) {
            shadedRow = ty;
            for (uint32_t k = first; k < last; ++k) {
                _billboardRow[k] = shade(texels[k]);
            }
        }
        int32_t x = rowStart;
#if defined(__SSE2__)
        for (; x + 4 <= rowEnd; x += 4) {
            // Four texels (colour, weight) loaded two words at a time, then parted into colours and weights.
            static_assert(sizeof(BillboardTexel) == 8 && offsetof(BillboardTexel, _weight) == 4);
            auto texel = [&](int64_t at) {
                return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(
                    &_billboardRow[size_t(std::clamp(at, uLow, uHigh) >> 16)]));
            };
            const __m128 first = _mm_castsi128_ps(_mm_unpacklo_epi64(texel(u), texel(u + du)));
            const __m128 second = _mm_castsi128_ps(_mm_unpacklo_epi64(texel(u + 2 * du), texel(u + 3 * du)));
            u += 4 * du;
            BlendFour(pixel + x, depth + x, w,
                      _mm_castps_si128(_mm_shuffle_ps(first, second, _MM_SHUFFLE(2, 0, 2, 0))),
                      _mm_castps_si128(_mm_shuffle_ps(first, second, _MM_SHUFFLE(3, 1, 3, 1))));
        }
#endif
        for (; x < rowEnd; ++x, u += du) {
            const BillboardTexel& texel = _billboardRow[size_t(std::clamp(u, uLow, uHigh) >> 16)];
            // Branch-free: a weight of 0 (hidden or clear) leaves the pixel exactly as it was.
            pixel[x] = BlendPixel(texel._colour, pixel[x], w > depth[x] ? texel._weight : 0);
        }
    }
}

// Particles without a texture: a white disc fading to its edge.
const TextureFile& Renderer::SoftDisc() {
    static const TextureFile disc = [] {
        TextureFile t;
        t._width = t._height = 32;
        for (int y = 0; y < 32; ++y) {
            for (int x = 0; x < 32; ++x) {
                const float dx = (float(x) - 15.5f) / 16.0f, dy = (float(y) - 15.5f) / 16.0f;
                const float fade = std::max(0.0f, 1.0f - std::sqrt(dx * dx + dy * dy));
                t._pixels.push_back(0x00FFFFFFu | uint32_t(fade * 255.0f) << 24);
            }
        }
        return t;
    }();
    return disc;
}
