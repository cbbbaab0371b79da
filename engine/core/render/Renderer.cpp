#include "engine/core/render/Renderer.h"
#include "engine/core/render/RowKernels.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <latch>
#include <mutex>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine {

namespace {

// The first whole number at or above v, kept within the screen's reach (std::ceil is a library
// call without newer instruction sets, and the fill calls it on every row). Not a number (a
// particle the client placed at a NaN position) counts as far off the screen.
inline int32_t Ceil(float v) {
    v = std::min(1e8f, std::max(-1e8f, v));
    const int32_t i = int32_t(v);
    return i + (float(i) < v ? 1 : 0);
}

// An edge of a triangle from its upper corner to its lower one, walked down the rows from the first
// row it reaches: its x at each row's centre in 16.16 fixed point, biased so that the whole part is
// ceil(x - 1/2), the first pixel whose centre lies at or right of the edge. The start and the step
// come from the two corners alone, in double precision, so the two triangles either side of an edge
// find the same pixels on every row.
struct RowEdge {
    static constexpr double ONE = 65536.0, REACH = 1099511627776.0, STEEPEST = 1073741824.0;
    int64_t _x = 0, _step = 0;

    RowEdge() = default;
    template <class Corner> RowEdge(const Corner& upper, const Corner& lower, int32_t firstRow) {
        const double slope = (double(lower._x) - double(upper._x)) / (double(lower._y) - double(upper._y));
        const double x = double(upper._x) + (double(firstRow) + 0.5 - double(upper._y)) * slope;
        // Kept within reach (not a number counts as far right): far enough off the screen that the
        // rectangle cuts the row there, near enough that no row's sum overflows.
        _x = int64_t(std::max(-REACH, std::min(REACH, x)) * ONE) - 0x8000 + 0xFFFF;
        _step = int64_t(std::max(-STEEPEST, std::min(STEEPEST, slope)) * ONE);
    }

    // A triangle's three edges (from corners in order down the screen; the upper short edge from
    // the first row, the lower one from the middle corner's), each as the constructor above finds
    // it: the same sums in the same order, and the packed minimum and maximum keep a NaN as
    // std::min and std::max do here.
    template <class Corner>
    static void Three(const Corner& top, const Corner& mid, const Corner& bottom, int32_t yStart,
                      int32_t yMid, RowEdge* longEdge, RowEdge* upper, RowEdge* lower) {
#if defined(__SSE2__) && defined(__x86_64__)
        // Each corner's (x, y) in double precision.
        auto corner = [](const Corner& c) {
            return _mm_cvtps_pd(_mm_castsi128_ps(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(&c._x))));
        };
        static_assert(offsetof(Corner, _y) == offsetof(Corner, _x) + sizeof(float));
        const __m128d t = corner(top), m = corner(mid), b = corner(bottom);
        const __m128d toBottom = _mm_sub_pd(b, t), toMid = _mm_sub_pd(m, t), midToBottom = _mm_sub_pd(b, m);
        // Lanes: the long edge, the upper short edge; then the lower short edge in both.
        const __m128d slopes = _mm_div_pd(_mm_unpacklo_pd(toBottom, toMid), _mm_unpackhi_pd(toBottom, toMid));
        const __m128d lowerSlope =
            _mm_div_pd(_mm_unpacklo_pd(midToBottom, midToBottom), _mm_unpackhi_pd(midToBottom, midToBottom));
        const __m128d half = _mm_set1_pd(0.5);
        auto start = [&](__m128d upperX, __m128d upperY, int32_t row, __m128d slope) {
            return _mm_add_pd(upperX,
                              _mm_mul_pd(_mm_sub_pd(_mm_add_pd(_mm_set1_pd(row), half), upperY), slope));
        };
        const __m128d xs = start(_mm_unpacklo_pd(t, t), _mm_unpackhi_pd(t, t), yStart, slopes);
        const __m128d lowerXs = start(_mm_unpacklo_pd(m, m), _mm_unpackhi_pd(m, m), yMid, lowerSlope);
        auto fixed = [](__m128d v, double reach) {
            return _mm_mul_pd(_mm_max_pd(_mm_min_pd(v, _mm_set1_pd(reach)), _mm_set1_pd(-reach)),
                              _mm_set1_pd(ONE));
        };
        const __m128d heldX = fixed(xs, REACH), heldSteps = fixed(slopes, STEEPEST);
        longEdge->_x = _mm_cvttsd_si64(heldX) - 0x8000 + 0xFFFF;
        upper->_x = _mm_cvttsd_si64(_mm_unpackhi_pd(heldX, heldX)) - 0x8000 + 0xFFFF;
        lower->_x = _mm_cvttsd_si64(fixed(lowerXs, REACH)) - 0x8000 + 0xFFFF;
        longEdge->_step = _mm_cvttsd_si64(heldSteps);
        upper->_step = _mm_cvttsd_si64(_mm_unpackhi_pd(heldSteps, heldSteps));
        lower->_step = _mm_cvttsd_si64(fixed(lowerSlope, STEEPEST));
#else
        *longEdge = RowEdge(top, bottom, yStart);
        *upper = RowEdge(top, mid, yStart);
        *lower = RowEdge(mid, bottom, yMid);
#endif
    }
};

// Depth rows of the band this thread is rasterising: a thread draws one band at a time, and
// reusing its rows keeps them in its cache from band to band and frame to frame.
float* ThreadDepthRows(size_t count) {
    thread_local std::vector<float> rows;
    if (rows.size() < count) {
        rows.resize(count);
    }
    return rows.data();
}

// How a value given at a triangle's three corners changes per pixel across and down the screen
// (area: twice the triangle's signed area).
struct ScreenPlane {
    template <class Corner>
    ScreenPlane(const Corner& a, const Corner& b, const Corner& c, float area)
        : _e1x(b._x - a._x), _e1y(b._y - a._y), _e2x(c._x - a._x), _e2y(c._y - a._y),
          _inverseArea(1.0f / area) {}
    float Ddx(float va, float vb, float vc) const {
        return ((vb - va) * _e2y - (vc - va) * _e1y) * _inverseArea;
    }
    float Ddy(float va, float vb, float vc) const {
        return ((vc - va) * _e1x - (vb - va) * _e2x) * _inverseArea;
    }

    float _e1x, _e1y, _e2x, _e2y, _inverseArea;
};

// Three corners put in order down the screen, chosen without branches (which way a small
// triangle lies is anyone's guess).
template <class Corner> void OrderDown(const Corner*& top, const Corner*& mid, const Corner*& bottom) {
    auto order = [](const Corner*& upper, const Corner*& lower) {
        const bool swap = lower->_y < upper->_y;
        const Corner* first = swap ? lower : upper;
        lower = swap ? upper : lower;
        upper = first;
    };
    order(top, mid);
    order(mid, bottom);
    order(top, mid);
}

inline bool SameColour(const ScreenVertex& a, const ScreenVertex& b) {
#if defined(__SSE2__)
    // (w, r, g, b) of each at once; w is left out.
    const __m128 same = _mm_cmpeq_ps(_mm_loadu_ps(&a._w), _mm_loadu_ps(&b._w));
    return (_mm_movemask_ps(same) & 0xE) == 0xE;
#else
    return a._r == b._r && a._g == b._g && a._b == b._b;
#endif
}

inline uint32_t Channel(float c) {
    return uint32_t(std::clamp(c, 0.0f, 255.0f));
}

inline uint32_t Pack(float r, float g, float b) {
    return (Channel(r) << 16) | (Channel(g) << 8) | Channel(b);
}

#if defined(__SSE2__)
// Pack of a colour (0-255 a channel) in the order of a pixel's bytes, the three channels at once:
// as Pack, with not a number taken as 0.
inline uint32_t PackColour(__m128 bgr) {
    bgr = _mm_min_ps(_mm_max_ps(bgr, _mm_setzero_ps()), _mm_set1_ps(255.0f));
    const __m128i words = _mm_packs_epi32(_mm_cvttps_epi32(bgr), _mm_setzero_si128());
    return uint32_t(_mm_cvtsi128_si32(_mm_packus_epi16(words, words))) & 0xFFFFFF;
}

inline uint32_t PackColour(float r, float g, float b) {
    return PackColour(_mm_setr_ps(b, g, r, 0.0f));
}

// A corner's colour packed: (r, g, b, and the bytes after them) turned to (b, g, r, -).
inline uint32_t PackCorner(const ScreenVertex& v) {
    const __m128 c = _mm_loadu_ps(&v._r);
    return PackColour(_mm_shuffle_ps(c, c, _MM_SHUFFLE(3, 0, 1, 2)));
}
#else
inline uint32_t PackColour(float r, float g, float b) {
    return Pack(r == r ? r : 0.0f, g == g ? g : 0.0f, b == b ? b : 0.0f);
}

inline uint32_t PackCorner(const ScreenVertex& v) {
    return PackColour(v._r, v._g, v._b);
}
#endif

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

} // namespace

void RenderList::Clear() {
    _draws.clear();
    _triangles.clear();
    _spanCount = 0;
    _shades.clear();
    _billboards.clear();
    _binStart.clear();
    _binDraws.clear();
    _workSteps.clear();
    _drawn = 0;
}

// --- Views ------------------------------------------------------------------------------------

bool Renderer::Start(Surface& screen, const RenderView& view, const Vector3& sky) {
    _screen = &screen;
    _view = view;
    _x0 = std::max(view._rectLeft, 0);
    _y0 = std::max(view._rectTop, 0);
    _x1 = std::min(view._rectRight, screen.Width());
    _y1 = std::min(view._rectBottom, screen.Height());
    _drawn = 0;
    _billboardPixels = 0;
    _filledPixels = 0;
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

    _depthWidth = screen.Width();
    _skyPixel = Pack(sky.x * 255.0f, sky.y * 255.0f, sky.z * 255.0f);
    return true;
}

void Renderer::Clear(int32_t yStart, int32_t yEnd, const Band& band) {
    yStart = std::max(yStart, _y0);
    yEnd = std::min(yEnd, _y1);
    if (yStart >= yEnd) {
        return;
    }
    const SurfaceRect rows{_x0, yStart, _x1 - _x0, yEnd - yStart};
    _screen->Fill(&rows, _skyPixel);
    for (int32_t y = yStart; y < yEnd; ++y) {
        std::memset(DepthRow(band, y) + _x0, 0, size_t(_x1 - _x0) * sizeof(float));
    }
}

bool Renderer::Begin(Surface& screen, const RenderView& view, const Vector3& sky) {
    _pool = nullptr;
    _lists.resize(1);
    _lists[0].Clear();
    _bands.resize(1);
    if (!Start(screen, view, sky)) {
        return false;
    }
    const size_t needed = size_t(screen.Width()) * size_t(screen.Height());
    if (_depth.size() != needed) {
        _depth.assign(needed, 0.0f);
    }
    _bands[0]._depthRows = _depth.data();
    _bands[0]._depthTop = 0;
    Clear(_y0, _y1, _bands[0]);
    return true;
}

bool Renderer::BeginFrame(Surface& screen, const RenderView& view, const Vector3& sky, int32_t lists,
                          WorkerPool* pool) {
    _pool = pool;
    _lists.resize(size_t(std::max(lists, 1)));
    for (RenderList& list : _lists) {
        list.Clear();
    }
    return Start(screen, view, sky);
}

namespace {

// The estimated work of rasterising, in pixels: starting a row costs about as much as this many
// pixels of a triangle or a billboard.
constexpr float ROW_WORK = 24.0f;
// A list's draws are sorted into bins of this many rows.
constexpr int32_t BIN_SHIFT = 4, BIN_ROWS = 1 << BIN_SHIFT;
// Clearing a pixel's colour and depth, in the same measure.
constexpr float CLEAR_WORK = 0.1f;
// One thread draws bands of about this many rows, so that a band's colour and depth stay in the
// core's cache from the clear to the last draw.
constexpr int32_t BAND_ROWS = 48;

} // namespace

void Renderer::Bin(RenderList& list, bool weigh) const {
    const int32_t rows = _y1 - _y0;
    if (rows <= 0) {
        return;
    }
    // The draws of each bin, in order: counted, then placed. A draw's rows lie inside the
    // rectangle (the set-up clips them to it); its bins are [first, end).
    const size_t bins = size_t((rows + BIN_ROWS - 1) >> BIN_SHIFT);
    list._binStart.assign(bins + 1, 0);
    uint32_t* starts = list._binStart.data();
    auto first = [&](const RenderList::Draw& draw) { return uint32_t(draw._yStart - _y0) >> BIN_SHIFT; };
    auto end = [&](const RenderList::Draw& draw) {
        return (uint32_t(draw._yEnd - _y0) + BIN_ROWS - 1) >> BIN_SHIFT;
    };
    for (const RenderList::Draw& draw : list._draws) {
        for (uint32_t k = first(draw), e = end(draw); k < e; ++k) {
            ++starts[k + 1];
        }
    }
    for (size_t k = 0; k < bins; ++k) {
        starts[k + 1] += starts[k];
    }
    list._binDraws.resize(starts[bins]);
    uint32_t* placed = list._binDraws.data();
    const RenderList::Draw* draws = list._draws.data();
    for (uint32_t d = 0, count = uint32_t(list._draws.size()); d < count; ++d) {
        for (uint32_t k = first(draws[d]), e = end(draws[d]); k < e; ++k) {
            placed[starts[k]++] = d;
        }
    }
    // Each start has moved on to the next bin's: moved back.
    for (size_t k = bins; k > 0; --k) {
        starts[k] = starts[k - 1];
    }
    starts[0] = 0;
    if (!weigh) {
        list._workSteps.clear();
        return;
    }
    list._workSteps.assign(size_t(rows) + 1, 0.0f);
    float* steps = list._workSteps.data() - _y0;
    for (const RenderList::Draw& draw : list._draws) {
        if (draw._billboard) {
            // A draw of billboards is a run of them, each over its own rows.
            const BillboardSetup* run = &list._billboards[draw._index];
            for (uint32_t k = 0; k < run->_run; ++k) {
                const BillboardSetup& b = run[k];
                const float work = ROW_WORK + float(b._xEnd - b._xStart);
                steps[b._yStart] += work;
                steps[b._yEnd] -= work;
            }
            continue;
        }
        // A triangle's pixels on each row are known from its spans.
        const TriangleSetup& t = list._triangles[draw._index];
        for (int32_t y = draw._yStart; y < draw._yEnd; ++y) {
            const float work = ROW_WORK + float(list._spans[size_t(t._spanBase + y)]._count);
            steps[y] += work;
            steps[y + 1] -= work;
        }
    }
}

void Renderer::Finish() {
    Finish(0, [](int32_t) {});
}

void Renderer::Finish(int32_t parts, const std::function<void(int32_t)>& setup) {
    if (_x0 >= _x1 || _y0 >= _y1) {
        return;
    }
    // Three bands for each thread, of about even work as the lists were weighed (of even rows
    // for lists that were not), so that a busy or late thread does not hold up the rest; on one
    // thread, bands small enough to stay in the cache.
    const int32_t rows = _y1 - _y0;
    const int32_t threads = _pool ? _pool->Threads() : 1;
    const int32_t count = threads > 1 ? std::clamp(threads * 3, 1, rows) : std::max(rows / BAND_ROWS, 1);
    _bands.resize(size_t(count));
    // The threads that run out of set-up parts go on to the bands once every set-up part is done;
    // the first of them cuts the bands.
    std::latch setupDone(std::max(parts, 0));
    std::once_flag cut;
    auto part = [&](int32_t k) {
        if (k < parts) {
            setup(k);
            setupDone.count_down();
            return;
        }
        setupDone.wait();
        std::call_once(cut, [&] { CutBands(count); });
        Band& b = _bands[size_t(k - parts)];
        b._filledPixels = b._billboardPixels = 0;
        const int32_t yStart = _bandStart[size_t(k - parts)], yEnd = _bandStart[size_t(k - parts) + 1];
        b._depthRows = ThreadDepthRows(size_t(yEnd - yStart) * size_t(_depthWidth));
        b._depthTop = yStart;
        Clear(yStart, yEnd, b);
        for (const RenderList& list : _lists) {
            Rasterise(list, yStart, yEnd, b);
        }
    };
    if (_pool) {
        _pool->Run(std::max(parts, 0) + count, part);
    } else {
        for (int32_t k = 0; k < std::max(parts, 0) + count; ++k) {
            part(k);
        }
    }
    for (const RenderList& list : _lists) {
        _drawn += list._drawn;
    }
    for (const Band& b : _bands) {
        _filledPixels += b._filledPixels;
        _billboardPixels += b._billboardPixels;
    }
}

// Cuts the rectangle's rows into `count` bands of about even estimated work, each at least a row.
// Every row also counts as the work of clearing it.
void Renderer::CutBands(int32_t count) {
    const int32_t rows = _y1 - _y0;
    _rowWork.assign(size_t(rows), float(_x1 - _x0) * CLEAR_WORK);
    for (const RenderList& list : _lists) {
        if (list._workSteps.size() != size_t(rows) + 1) {
            continue;
        }
        float work = 0.0f;
        for (int32_t y = 0; y < rows; ++y) {
            work += list._workSteps[size_t(y)];
            _rowWork[size_t(y)] += std::max(work, 0.0f);
        }
    }
    double total = 0.0;
    for (float w : _rowWork) {
        total += double(w);
    }
    _bandStart.assign(size_t(count) + 1, _y1);
    _bandStart[0] = _y0;
    double done = 0.0; // the work of rows [0, y)
    int32_t y = 0;
    for (int32_t k = 1; k < count; ++k) {
        const int32_t lowest = _bandStart[size_t(k) - 1] - _y0 + 1, highest = rows - (count - k);
        const double target = total * double(k) / double(count);
        while (y < highest && (y < lowest || done < target)) {
            done += double(_rowWork[size_t(y)]);
            ++y;
        }
        _bandStart[size_t(k)] = _y0 + y;
    }
}

void Renderer::DrawNow() {
    RenderList& list = _lists[0];
    Band& band = _bands[0];
    band._filledPixels = band._billboardPixels = 0;
    Rasterise(list, _y0, _y1, band);
    _drawn += list._drawn;
    _filledPixels += band._filledPixels;
    _billboardPixels += band._billboardPixels;
    list.Clear();
}

void Renderer::Rasterise(const RenderList& list, int32_t yStart, int32_t yEnd, Band& band) {
    auto draw = [&](const RenderList::Draw& d, int32_t from, int32_t to) {
        from = std::max(d._yStart, from);
        to = std::min(d._yEnd, to);
        if (from >= to) {
            return;
        }
        if (d._billboard) {
            BillboardRows(list._billboards[d._index], from, to, band);
        } else {
            FillRows(list, list._triangles[d._index], from, to, band);
        }
    };
    const int32_t rows = _y1 - _y0;
    if (list._binStart.size() != size_t((rows + BIN_ROWS - 1) / BIN_ROWS) + 1 || yStart >= yEnd) {
        for (const RenderList::Draw& d : list._draws) {
            draw(d, yStart, yEnd);
        }
        return;
    }
    // The set-up records of the draws a few ahead are fetched while this one is drawn: they were
    // written long before, and most draws are a few pixels.
    constexpr uint32_t AHEAD = 8;
    auto fetch = [&](uint32_t k, uint32_t end) {
        if (k + AHEAD < end) {
            const RenderList::Draw& d = list._draws[list._binDraws[k + AHEAD]];
            if (!d._billboard) {
                __builtin_prefetch(&list._triangles[d._index]);
            }
        }
        if (k + AHEAD / 2 < end) {
            const RenderList::Draw& d = list._draws[list._binDraws[k + AHEAD / 2]];
            if (!d._billboard) {
                __builtin_prefetch(&list._spans[size_t(list._triangles[d._index]._spanBase + d._yStart)]);
            }
        }
    };
    // Bin by bin: each pixel still sees the list's draws in their order.
    for (int32_t bin = (yStart - _y0) / BIN_ROWS; bin <= (yEnd - 1 - _y0) / BIN_ROWS; ++bin) {
        const int32_t from = std::max(yStart, _y0 + bin * BIN_ROWS),
                      to = std::min(yEnd, _y0 + (bin + 1) * BIN_ROWS);
        const uint32_t end = list._binStart[size_t(bin) + 1];
        for (uint32_t k = list._binStart[size_t(bin)]; k < end; ++k) {
            fetch(k, end);
            draw(list._draws[list._binDraws[k]], from, to);
        }
    }
}

int32_t Renderer::FirstCentre(float v) {
    return Ceil(v - 0.5f);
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
    // ProjectOne written out, so the loop has no calls in it: a model's vertices pass here.
    const float near = _view._near, far = _view._far;
    const float centreX = _centreX, centreY = _centreY, scaleX = _scaleX, scaleY = _scaleY;
    for (size_t k = 0; k < count; ++k) {
        const ViewVertex& v = vertices[k];
        if (v._p.z >= near && v._p.z <= far) {
            const float w = 1.0f / v._p.z;
            out[k] = {
                centreX + v._p.x * scaleX * w, centreY - v._p.y * scaleY * w, w, v._r, v._g, v._b, true};
        } else {
            out[k] = ScreenVertex();
        }
    }
}

void Renderer::ProjectInside(const Vector3* vertices, size_t count, const Vector3& origin,
                             const Vector3 (&axes)[3], const Vector3& scale, ScreenPoint* out,
                             float* depths) const {
    const float centreX = _centreX, centreY = _centreY, scaleX = _scaleX, scaleY = _scaleY;
    size_t k = 0;
#if defined(__SSE2__)
    // Four vertices at once, each sum and product in the order of the one-at-a-time loop below,
    // so the results are the same to the bit.
    static_assert(sizeof(Vector3) == 12 && sizeof(ScreenPoint) == 16);
    const __m128 ox = _mm_set1_ps(origin.x), oy = _mm_set1_ps(origin.y), oz = _mm_set1_ps(origin.z);
    const __m128 sx = _mm_set1_ps(scale.x), sy = _mm_set1_ps(scale.y), sz = _mm_set1_ps(scale.z);
    __m128 a[3][3];
    for (int m = 0; m < 3; ++m) {
        a[m][0] = _mm_set1_ps(axes[m].x);
        a[m][1] = _mm_set1_ps(axes[m].y);
        a[m][2] = _mm_set1_ps(axes[m].z);
    }
    const __m128 cx = _mm_set1_ps(centreX), cy = _mm_set1_ps(centreY), kx = _mm_set1_ps(scaleX),
                 ky = _mm_set1_ps(scaleY), one = _mm_set1_ps(1.0f), half = _mm_set1_ps(0.5f),
                 reach = _mm_set1_ps(1e8f);
    // PixelCeil of four values (all finite here).
    auto ceil4 = [&](__m128 v) {
        v = _mm_max_ps(_mm_min_ps(v, reach), _mm_sub_ps(_mm_setzero_ps(), reach));
        const __m128i i = _mm_cvttps_epi32(v);
        return _mm_castsi128_ps(_mm_sub_epi32(i, _mm_castps_si128(_mm_cmplt_ps(_mm_cvtepi32_ps(i), v))));
    };
    for (; k + 4 <= count; k += 4) {
        // The four vertices' twelve coordinates in three loads, parted into x, y and z.
        const float* v = &vertices[k].x;
        const __m128 m0 = _mm_loadu_ps(v), m1 = _mm_loadu_ps(v + 4), m2 = _mm_loadu_ps(v + 8);
        const __m128 x23 = _mm_shuffle_ps(m1, m2, _MM_SHUFFLE(1, 1, 2, 2));
        const __m128 y01 = _mm_shuffle_ps(m0, m1, _MM_SHUFFLE(0, 0, 1, 1));
        const __m128 y23 = _mm_shuffle_ps(m1, m2, _MM_SHUFFLE(2, 2, 3, 3));
        const __m128 z01 = _mm_shuffle_ps(m0, m1, _MM_SHUFFLE(1, 1, 2, 2));
        const __m128 z23 = _mm_shuffle_ps(m2, m2, _MM_SHUFFLE(3, 3, 0, 0));
        const __m128 vx = _mm_mul_ps(_mm_shuffle_ps(m0, x23, _MM_SHUFFLE(2, 0, 3, 0)), sx);
        const __m128 vy = _mm_mul_ps(_mm_shuffle_ps(y01, y23, _MM_SHUFFLE(2, 0, 2, 0)), sy);
        const __m128 vz = _mm_mul_ps(_mm_shuffle_ps(z01, z23, _MM_SHUFFLE(2, 0, 2, 0)), sz);
        __m128 p[3];
        const __m128 o[3] = {ox, oy, oz};
        for (int c = 0; c < 3; ++c) {
            p[c] = _mm_add_ps(_mm_add_ps(_mm_add_ps(o[c], _mm_mul_ps(a[0][c], vx)), _mm_mul_ps(a[1][c], vy)),
                              _mm_mul_ps(a[2][c], vz));
        }
        const __m128 w = _mm_div_ps(one, p[2]);
        __m128 x = _mm_add_ps(cx, _mm_mul_ps(_mm_mul_ps(p[0], kx), w));
        __m128 y = _mm_sub_ps(cy, _mm_mul_ps(_mm_mul_ps(p[1], ky), w));
        __m128 cellX = ceil4(_mm_sub_ps(x, half)), cellY = ceil4(_mm_sub_ps(y, half));
        // (x, y, cell x, cell y) of each vertex.
        _MM_TRANSPOSE4_PS(x, y, cellX, cellY);
        float* at = &out[k]._x;
        _mm_storeu_ps(at, x);
        _mm_storeu_ps(at + 4, y);
        _mm_storeu_ps(at + 8, cellX);
        _mm_storeu_ps(at + 12, cellY);
        _mm_storeu_ps(depths + k, w);
    }
#endif
    for (; k < count; ++k) {
        const Vector3& v = vertices[k];
        const Vector3 p =
            origin + axes[0] * (v.x * scale.x) + axes[1] * (v.y * scale.y) + axes[2] * (v.z * scale.z);
        const float w = 1.0f / p.z;
        ScreenPoint& o = out[k];
        o._x = centreX + p.x * scaleX * w;
        o._y = centreY - p.y * scaleY * w;
        o._cellX = PixelCeil(o._x - 0.5f);
        o._cellY = PixelCeil(o._y - 0.5f);
        depths[k] = w;
    }
}

// --- Set-up -----------------------------------------------------------------------------------

void Renderer::MeshTriangle(const ViewVertex& a, const ViewVertex& b, const ViewVertex& c,
                            const ScreenVertex& sa, const ScreenVertex& sb, const ScreenVertex& sc,
                            const Vector3* colour, float alpha) {
    MeshTriangle(_lists[0], a, b, c, sa, sb, sc, colour, alpha);
    DrawNow();
}

void Renderer::Triangle(const ViewVertex& a, const ViewVertex& b, const ViewVertex& c, float alpha,
                        bool cull) {
    Triangle(_lists[0], a, b, c, alpha, cull);
    DrawNow();
}

void Renderer::MeshTriangle(RenderList& list, const ViewVertex& a, const ViewVertex& b, const ViewVertex& c,
                            const ScreenVertex& sa, const ScreenVertex& sb, const ScreenVertex& sc,
                            const Vector3* colour, float alpha) const {
    if (!(sa._inDepth && sb._inDepth && sc._inDepth)) {
        // Near or beyond a clipping plane: clipped in camera space.
        if (!colour) {
            Triangle(list, a, b, c, alpha, true);
            return;
        }
        ViewVertex ca{a._p, colour->x, colour->y, colour->z}, cb = ca, cc = ca;
        cb._p = b._p;
        cc._p = c._p;
        Triangle(list, ca, cb, cc, alpha, true);
        return;
    }
    // On the screen (y down) a face seen from the front runs clockwise.
    if ((sb._x - sa._x) * (sc._y - sa._y) - (sc._x - sa._x) * (sb._y - sa._y) >= 0.0f || alpha <= 0.0f) {
        return;
    }
    if (!colour) {
        Fill(list, sa, sb, sc, alpha);
        return;
    }
    FlatTriangle(list, sa, sb, sc, *colour, alpha);
}

void Renderer::FlatTriangle(RenderList& list, const ScreenVertex& a, const ScreenVertex& b,
                            const ScreenVertex& c, const Vector3& colour, float alpha) const {
    ScreenVertex ta = a, tb = b, tc = c;
    ta._r = tb._r = tc._r = colour.x;
    ta._g = tb._g = tc._g = colour.y;
    ta._b = tb._b = tc._b = colour.z;
    Fill(list, ta, tb, tc, alpha);
}

void Renderer::Triangle(RenderList& list, const ViewVertex& a, const ViewVertex& b, const ViewVertex& c,
                        float alpha, bool cull) const {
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
        Fill(list, Project(a), Project(b), Project(c), alpha);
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
        Fill(list, first, previous, next, alpha);
        previous = next;
    }
}

// Each row's pixels, from the edges at the row's centre: the long one from top to bottom and the
// upper short one on the rows above the middle corner, the lower one on the rest. A pixel whose
// centre lies on a left edge is filled, one on a right edge is not. An edge shared by two
// triangles is worked out from the same two corners in both, so they meet without gaps or pixels
// filled twice.
template <class Corner>
[[gnu::always_inline]] inline bool Renderer::WalkRows(RenderList& list, const Corner& top, const Corner& mid,
                                                      const Corner& bottom, int32_t yStart, int32_t yMid,
                                                      int32_t yEnd, LitRows* lit) const {
    const size_t base = list._spanCount, rows = size_t(yEnd - yStart);
    if (base + rows > list._spans.size()) {
        list._spans.resize(std::max(base + rows, list._spans.size() * 2));
    }
    RenderList::Span* const spans = list._spans.data() + base;
    // All three edges at once (a short edge lying along one row is found but never used).
    RowEdge longEdge, upper, lower;
    RowEdge::Three(top, mid, bottom, yStart, yMid, &longEdge, &upper, &lower);
    const int64_t left = _x0, right = _x1;
    int32_t firstLit = yEnd, lastLit = yStart - 1;
    // The long edge and the short one beside it, in registers; the lower short edge from yMid.
    int64_t longX = longEdge._x, shortX = upper._x, shortStep = upper._step;
    for (int32_t y = yStart; y < yEnd; ++y, longX += longEdge._step, shortX += shortStep) {
        if (y == yMid) {
            shortX = lower._x;
            shortStep = lower._step;
        }
        const int64_t xStart = std::max(std::min(longX, shortX) >> 16, left);
        const int64_t xEnd = std::min(std::max(longX, shortX) >> 16, right);
        const bool on = xStart < xEnd;
        RenderList::Span& span = spans[y - yStart];
        span._x = int32_t(xStart);
        span._count = on ? int32_t(xEnd - xStart) : 0;
        firstLit = on ? std::min(firstLit, y) : firstLit;
        lastLit = on ? y : lastLit;
    }
    // No pixel centre inside (tiny or off-screen triangles): nothing more to set up.
    if (firstLit > lastLit) {
        return false;
    }
    list._spanCount = base + size_t(lastLit + 1 - yStart);
    *lit = {firstLit, lastLit + 1, int32_t(base) - yStart};
    return true;
}

template <class Corner>
[[gnu::always_inline]] inline void Renderer::Record(RenderList& list, const Corner& a, const Corner& b,
                                                    const Corner& c, float wa, float wb, float wc, float area,
                                                    float alpha, const LitRows& lit, TriangleSetup t) const {
    t._blend = alpha < 1.0f;
    t._weight = uint16_t(std::clamp(alpha, 0.0f, 1.0f) * 256.0f);
    // The plane of depth over the screen: value = at a + d/dx (x - a.x) + d/dy (y - a.y).
    const ScreenPlane plane(a, b, c, area);
    t._refX = a._x - 0.5f;
    t._refY = a._y - 0.5f;
    t._refW = wa;
    t._dwdx = plane.Ddx(wa, wb, wc);
    t._dwdy = plane.Ddy(wa, wb, wc);
    t._spanBase = lit._spanBase;
    list._draws.push_back({lit._first, lit._end, uint32_t(list._triangles.size()), false});
    list._triangles.push_back(t);
    ++list._drawn;
}

void Renderer::Fill(RenderList& list, const ScreenVertex& a, const ScreenVertex& b, const ScreenVertex& c,
                    float alpha) const {
    const float area = (b._x - a._x) * (c._y - a._y) - (c._x - a._x) * (b._y - a._y);
    // Degenerate, or not a number somewhere: nothing to fill.
    if (!(std::fabs(area) >= 1e-6f)) {
        return;
    }
    const ScreenVertex *top = &a, *mid = &b, *bottom = &c;
    OrderDown(top, mid, bottom);
    const int32_t yStart = std::max(Ceil(top->_y - 0.5f), _y0);
    const int32_t yEnd = std::min(Ceil(bottom->_y - 0.5f), _y1);
    LitRows lit;
    if (yStart >= yEnd || !WalkRows(list, *top, *mid, *bottom, yStart,
                                    std::clamp(Ceil(mid->_y - 0.5f), yStart, yEnd), yEnd, &lit)) {
        return;
    }
    TriangleSetup t;
    t._flat = SameColour(a, b) && SameColour(a, c);
    if (t._flat) {
        // Every model face: one colour, no colour planes.
        t._colour = PackCorner(a);
    } else {
        const ScreenPlane plane(a, b, c, area);
        t._colour = uint32_t(list._shades.size());
        list._shades.push_back({a._r, a._g, a._b, plane.Ddx(a._r, b._r, c._r), plane.Ddy(a._r, b._r, c._r),
                                plane.Ddx(a._g, b._g, c._g), plane.Ddy(a._g, b._g, c._g),
                                plane.Ddx(a._b, b._b, c._b), plane.Ddy(a._b, b._b, c._b)});
    }
    Record(list, a, b, c, a._w, b._w, c._w, area, alpha, lit, t);
}

void Renderer::FlatTriangle(RenderList& list, const ScreenPoint& a, const ScreenPoint& b,
                            const ScreenPoint& c, float wa, float wb, float wc, float area,
                            const Vector3& colour, float alpha) const {
    if (!(std::fabs(area) >= 1e-6f)) {
        return;
    }
    // The corners' cells are their first rows, as Fill rounds them.
    const ScreenPoint *top = &a, *mid = &b, *bottom = &c;
    OrderDown(top, mid, bottom);
    const int32_t yStart = std::max(top->_cellY, _y0), yEnd = std::min(bottom->_cellY, _y1);
    LitRows lit;
    if (yStart >= yEnd ||
        !WalkRows(list, *top, *mid, *bottom, yStart, std::clamp(mid->_cellY, yStart, yEnd), yEnd, &lit)) {
        return;
    }
    TriangleSetup t;
    t._flat = true;
    t._colour = PackColour(colour.x, colour.y, colour.z);
    Record(list, a, b, c, wa, wb, wc, area, alpha, lit, t);
}

void Renderer::FillRows(const RenderList& list, const TriangleSetup& t, int32_t yStart, int32_t yEnd,
                        Band& band) {
    const RenderList::Shade* shade = t._flat ? nullptr : &list._shades[t._colour];
    // A channel's value and step per pixel in 16.16, clamped where the pixel centres reach just
    // past the triangle's corners (and on slivers).
    auto fixed = [](float v) { return int32_t(std::clamp(v, -1.0f, 256.0f) * 65536.0f); };
    auto fixedStep = [](float v) { return int32_t(std::clamp(v, -16384.0f, 16384.0f) * 65536.0f); };
    rows::RowColour colour;
    colour._pixel = t._colour;
    colour._weight = t._weight;
    if (shade) {
        colour._dr = fixedStep(shade->_drdx);
        colour._dg = fixedStep(shade->_dgdx);
        colour._db = fixedStep(shade->_dbdx);
    }
    static const rows::ShadedKernel wide = rows::ShadedRowKernel();
    auto rows = [&]<bool Shaded, bool Blended>() {
        for (int32_t y = yStart; y < yEnd; ++y) {
            const RenderList::Span span = list._spans[size_t(t._spanBase + y)];
            if (span._count == 0) {
                continue;
            }
            band._filledPixels += span._count;
            const float dx = float(span._x) - t._refX, dy = float(y) - t._refY;
            if constexpr (Shaded) {
                colour._r = fixed(shade->_r + shade->_drdx * dx + shade->_drdy * dy);
                colour._g = fixed(shade->_g + shade->_dgdx * dx + shade->_dgdy * dy);
                colour._b = fixed(shade->_b + shade->_dbdx * dx + shade->_dbdy * dy);
            }
            uint32_t* const pixel = _screen->Row(y) + span._x;
            float* const depth = DepthRow(band, y) + span._x;
            const float w = t._refW + t._dwdx * dx + t._dwdy * dy;
            if constexpr (Shaded && !Blended) {
                // Long shaded rows (the terrain's) eight pixels at a time where the processor can.
                if (span._count >= 8) {
                    wide(pixel, depth, span._count, -span._x, _depthWidth - span._x, w, t._dwdx, colour);
                    continue;
                }
            }
            rows::TriangleRow<Shaded, Blended>(pixel, depth, span._count, -span._x, _depthWidth - span._x, w,
                                               t._dwdx, colour);
        }
    };
    if (shade) {
        t._blend ? rows.template operator()<true, true>() : rows.template operator()<true, false>();
    } else {
        t._blend ? rows.template operator()<false, true>() : rows.template operator()<false, false>();
    }
}

} // namespace engine
