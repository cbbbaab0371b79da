// The software renderer: z-buffered triangles into the screen surface, inside one camera's
// rectangle. Triangles are clipped to the near and far planes in camera space, culled when they
// face away (a triangle is wound counter-clockwise seen from outside), and filled at pixel centres
// with flat or Gouraud colour. Depth is 1 / z, interpolated across the screen; a translucent
// triangle blends and leaves the depth as it was. Billboards are screen-aligned squares of a
// texture, depth-tested and blended.
//
// Drawing has two halves. The set-up (clipping, projection, culling, the triangle's planes and
// edges) records each draw in a RenderList; the rasterising fills the rows of the screen. A view
// begun with Begin draws each triangle at once; one begun with BeginFrame records into several
// lists (each filled by one thread at a time) and Finish rasterises them in list order, by bands of
// rows on every thread of the pool. Every pixel sees the same draws in the same order, and a row's
// values never depend on where its band starts, so the picture is the same for any thread count.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/render/ModelCache.h"
#include "engine/core/render/WorkerPool.h"
#include "engine/media/Surface.h"
#include "engine/sdk/Types.h"

namespace engine {

using media::Surface;

// Where the camera stands and what it sees, in world units and screen pixels.
struct RenderView {
    Vector3 _position;
    Vector3 _right{1, 0, 0}, _up{0, 1, 0}, _forward{0, 0, 1};
    float _fovX = 0.7853982f, _fovY = 0.7853982f;
    int32_t _rectLeft = 0, _rectTop = 0, _rectRight = 0, _rectBottom = 0; // right and bottom exclusive
    float _near = 0.5f;
    float _far = 10000.0f;
};

// A vertex in camera space with its colour (0-255 per channel).
struct ViewVertex {
    Vector3 _p;
    float _r = 0, _g = 0, _b = 0;
};

// A vertex on the screen: pixels, 1 / z, colour 0-255; _inDepth when it lies between the near and
// far planes, so a triangle of three such vertices needs no clipping.
struct ScreenVertex {
    float _x = 0, _y = 0, _w = 0;
    float _r = 0, _g = 0, _b = 0;
    bool _inDepth = false;
};

// What one triangle needs to fill its rows: where its pixels run on each row (worked out when the
// triangle is recorded, in its list's spans) and the plane of depth over the screen, value = at
// the reference point + d/dx dx + d/dy dy. The reference point is a corner moved half a pixel up
// and left, so that pixel (x, y) lies at dx = x - _refX, dy = y - _refY.
struct TriangleSetup {
    float _refX, _refY, _refW, _dwdx, _dwdy;
    int32_t _spanBase; // row y's pixels are the list's span _spanBase + y
    uint32_t _colour;  // flat: the pixel; shaded: the index of its colour planes in the list
    uint16_t _weight;  // blending weight 0-256
    bool _flat, _blend;
};

// What one billboard needs to fill its rows.
struct BillboardSetup {
    const RenderTexture* _texture;
    float _w, _top, _height; // depth 1 / z; top edge and height of the square on the screen in pixels
    int32_t _xStart, _xEnd;  // the pixels of a row that may show a texel
    int64_t _u0, _du;        // texel column at the first pixel centre and per pixel, 16.16
    uint32_t _red, _green, _blue, _opacity;
    uint32_t _least;        // the least texel alpha that the opacity leaves a weight above 0
    int32_t _yStart, _yEnd; // the rows that may show a texel
    uint32_t _run;          // billboards drawn as one draw from this one on (1 but at a run's head)
};

// The draws of one part of a frame, in order.
class RenderList {
public:
    void Clear();
    bool Empty() const { return _draws.empty(); }
    int64_t TrianglesDrawn() const { return _drawn; }

private:
    friend class Renderer;
    struct Draw {
        int32_t _yStart, _yEnd; // the rows it may touch
        uint32_t _index;        // into _triangles or _billboards
        bool _billboard;
    };
    // A triangle's pixels on one row: [_x, _x + _count).
    struct Span {
        int32_t _x, _count;
        Span() {} // left as it is: every span is written when its triangle is recorded
    };
    // A Gouraud-shaded triangle's colour planes (0-255), from the same reference point as its depth.
    struct Shade {
        float _r, _g, _b, _drdx, _drdy, _dgdx, _dgdy, _dbdx, _dbdy;
    };
    std::vector<Draw> _draws;
    std::vector<TriangleSetup> _triangles;
    std::vector<Span> _spans; // the first _spanCount in use
    size_t _spanCount = 0;
    std::vector<Shade> _shades;
    std::vector<BillboardSetup> _billboards;
    // Bins of BIN_ROWS rows from the top of the rectangle: bin k's draws are
    // _binDraws[_binStart[k] .. _binStart[k + 1]), in order (empty until Renderer::Bin).
    std::vector<uint32_t> _binStart, _binDraws;
    // Per row of the rectangle and the row after it: the change in the estimated work of
    // rasterising the draws (empty unless Renderer::Bin weighed them).
    std::vector<float> _workSteps;
    int64_t _drawn = 0;
};

class Renderer {
public:
    using ScreenVertex = engine::ScreenVertex;

    // Starts drawing a view into the screen: clips the rectangle to the screen, fills it with
    // the sky colour (0-1) and clears its depth. False when nothing of it is on the screen.
    // Each draw below then lands on the screen at once.
    bool Begin(Surface& screen, const RenderView& view, const Vector3& sky);
    // The same view drawn later: draws go into lists(k), k < lists, and Finish clears the
    // rectangle and rasterises them on the pool's threads.
    bool BeginFrame(Surface& screen, const RenderView& view, const Vector3& sky, int32_t lists,
                    WorkerPool* pool);
    RenderList& List(int32_t k) { return _lists[size_t(k)]; }
    // Sorts the list's draws into bins of rows, so that a band looks only at the draws that reach
    // it, and with `weigh` estimates the work of rasterising each row of them, so that Finish cuts
    // the rectangle into bands of even work (a list not weighed counts as no work). Called by the
    // job that filled the list, once it is done.
    void Bin(RenderList& list, bool weigh) const;
    void Finish();
    // The same, with the frame's set-up in the same piece of work on the pool: parts [0, parts)
    // of `setup` (part 0 on the calling thread) fill the lists, then the bands are rasterised.
    void Finish(int32_t parts, const std::function<void(int32_t)>& setup);

    Vector3 ToView(const Vector3& world) const;
    // Whether a sphere (world centre, radius) may be seen: the per-object frustum test.
    bool SphereVisible(const Vector3& centre, float radius) const;
    // One triangle in camera space. alpha < 1 blends and writes no depth. cull: skip it when
    // it faces away.
    void Triangle(const ViewVertex& a, const ViewVertex& b, const ViewVertex& c, float alpha, bool cull);
    void Triangle(RenderList& list, const ViewVertex& a, const ViewVertex& b, const ViewVertex& c,
                  float alpha, bool cull) const;
    // A billboard centred at a camera-space point, radius in world units; colour 0-255,
    // alpha 0-1, the texture's own alpha multiplied in (null: a soft disc). Only the pixels whose
    // texels the opacity leaves a weight above 0 are drawn: the others would stay as they are.
    void Billboard(const Vector3& centre, float radius, const Vector3& colour, float alpha,
                   const TextureFile* texture);
    void Billboard(RenderList& list, const Vector3& centre, float radius, const Vector3& colour, float alpha,
                   const RenderTexture* texture) const;

    // The projection of a camera-space point (z > 0) in screen pixels.
    float ScreenX(const Vector3& p) const { return _centreX + p.x * _scaleX / p.z; }
    float ScreenY(const Vector3& p) const { return _centreY - p.y * _scaleY / p.z; }
    // How many pixels a sphere of this radius at a camera-space point spans, at most.
    float PixelRadius(const Vector3& p, float radius) const {
        return radius * std::max(_scaleX, _scaleY) / p.z;
    }
    const RenderView& View() const { return _view; }
    // The first pixel centre at or after a screen coordinate. A triangle covers the centres from
    // the least of its corners' values up to (not including) the greatest, in columns and in rows:
    // a mesh can drop a cell whose range is empty before setting up its triangles.
    static int32_t FirstCentre(float v);
    // Whether pixel-centre columns [c0, c1) and rows [r0, r1) hold no centre of the rectangle.
    bool NoCentres(int32_t c0, int32_t c1, int32_t r0, int32_t r1) const {
        return std::max(c0, _x0) >= std::min(c1, _x1) || std::max(r0, _y0) >= std::min(r1, _y1);
    }

    // What the last view cost: triangles that covered a pixel centre, their pixels, billboard pixels.
    int64_t TrianglesDrawn() const { return _drawn; }
    int64_t BillboardPixels() const { return _billboardPixels; }
    int64_t FilledPixels() const { return _filledPixels; } // pixels triangles covered, hidden ones too

    // Projects camera-space vertices once each, for meshes whose vertices several triangles share.
    void ProjectAll(const ViewVertex* vertices, size_t count, ScreenVertex* out) const;
    // A model vertex as ProjectInside places it on the screen, with its pixel cell: the first
    // column and row whose pixel centres lie at or beyond it, as the fill rounds, so a triangle's
    // box of pixel centres and its rows need no rounding. Its 1 / z is kept apart, as only the
    // triangles that are recorded need it.
    struct ScreenPoint {
        float _x, _y;
        int32_t _cellX, _cellY;
    };
    // Model-space vertices moved into camera space (origin + each axis times the coordinate times
    // the scale, as a caller doing it first and then ProjectAll would) and projected, for a model
    // known to lie wholly between the near and far planes: each vertex's point into out, its 1 / z
    // into depths.
    void ProjectInside(const Vector3* vertices, size_t count, const Vector3& origin, const Vector3 (&axes)[3],
                       const Vector3& scale, ScreenPoint* out, float* depths) const;
    // FacesAndMayCover for vertices that ProjectInside gave; *area is twice the triangle's signed
    // area on the screen (negative: it faces the camera).
    bool FacesAndMayCover(const ScreenPoint& a, const ScreenPoint& b, const ScreenPoint& c,
                          float* area) const {
        *area = (b._x - a._x) * (c._y - a._y) - (c._x - a._x) * (b._y - a._y);
        if (*area >= 0.0f) {
            return false;
        }
        return std::max(std::min({a._cellX, b._cellX, c._cellX}), _x0) <
                   std::min(std::max({a._cellX, b._cellX, c._cellX}), _x1) &&
               std::max(std::min({a._cellY, b._cellY, c._cellY}), _y0) <
                   std::min(std::max({a._cellY, b._cellY, c._cellY}), _y1);
    }
    // Records a triangle that passed that test in one colour (0-255); wa, wb, wc are its
    // corners' 1 / z.
    void FlatTriangle(RenderList& list, const ScreenPoint& a, const ScreenPoint& b, const ScreenPoint& c,
                      float wa, float wb, float wc, float area, const Vector3& colour, float alpha) const;
    ScreenVertex ProjectOne(const ViewVertex& v) const;
    // A triangle of a mesh, by its vertices in camera space and as ProjectAll gave them, with one
    // colour (colour null: the vertices' own). Faces turned away are dropped.
    void MeshTriangle(const ViewVertex& a, const ViewVertex& b, const ViewVertex& c, const ScreenVertex& sa,
                      const ScreenVertex& sb, const ScreenVertex& sc, const Vector3* colour, float alpha);
    void MeshTriangle(RenderList& list, const ViewVertex& a, const ViewVertex& b, const ViewVertex& c,
                      const ScreenVertex& sa, const ScreenVertex& sb, const ScreenVertex& sc,
                      const Vector3* colour, float alpha) const;
    // Whether a mesh triangle whose vertices are all _inDepth faces the camera and has a pixel
    // centre of the rectangle inside its box: one that fails draws nothing, so its colour need not
    // be worked out. Most triangles of a distant model fail one of the two.
    bool FacesAndMayCover(const ScreenVertex& a, const ScreenVertex& b, const ScreenVertex& c) const {
        if ((b._x - a._x) * (c._y - a._y) - (c._x - a._x) * (b._y - a._y) >= 0.0f) {
            return false;
        }
        const float xLow = std::min({a._x, b._x, c._x}), xHigh = std::max({a._x, b._x, c._x});
        const float yLow = std::min({a._y, b._y, c._y}), yHigh = std::max({a._y, b._y, c._y});
        return std::max(PixelCeil(xLow - 0.5f), _x0) < std::min(PixelCeil(xHigh - 0.5f), _x1) &&
               std::max(PixelCeil(yLow - 0.5f), _y0) < std::min(PixelCeil(yHigh - 0.5f), _y1);
    }
    // Records a triangle that passed FacesAndMayCover in one colour (0-255).
    void FlatTriangle(RenderList& list, const ScreenVertex& a, const ScreenVertex& b, const ScreenVertex& c,
                      const Vector3& colour, float alpha) const;

    using TexelHalves = std::array<uint32_t, 8>;

private:
    static constexpr int32_t BAND_PAD = 4; // texels around a billboard row's in a band's scratch
    // What rasterising one band of rows uses and counts. A billboard's texels are shaded as its
    // rows blend them (rows::BillboardTexel: premultiplied colour and 256 - weight).
    struct Band {
        std::vector<uint64_t> _texels; // one texture row shaded
        // and each pixel of the billboard's rows that show it, from _pixels[BAND_PAD] on
        std::vector<uint64_t> _pixels;
        std::vector<uint32_t> _gathered; // a shrunk billboard's texel under each pixel, unshaded
        // Where an enlarged billboard's pixels find their texels, for the _windows fours of pixels
        // from its _xStart, from _windowsAt on (none: each pixel's found as it comes): the first
        // one's texel, and the places of the four's texels' 32-bit halves in the four texels from it.
        int32_t _windows = 0;
        uint32_t _windowsAt = 0;
        size_t _windowsUsed = 0, _windowsRoom = 0; // fours (left as they are when made room for)
        std::unique_ptr<uint32_t[]> _windowFirst;
        std::unique_ptr<TexelHalves[]> _windowHalves;
        // The windows kept for each billboard of a run by its place in the run, for the band's
        // later rows of it; an entry holds while the billboard's columns are the same.
        struct KeptWindows {
            int64_t _u0 = 0, _du = 0;
            int32_t _xStart = 0, _xEnd = 0;
            uint32_t _at = 0;
        };
        std::vector<KeptWindows> _keptWindows;
        int64_t _filledPixels = 0, _billboardPixels = 0;
        // The depth of screen rows from _depthTop on, a screen row's width apart.
        float* _depthRows = nullptr;
        int32_t _depthTop = 0;
    };

    // The first whole number at or above v, as the fill rounds pixel edges (not a number counts
    // as far off the screen).
    static int32_t PixelCeil(float v) {
        v = v < 1e8f ? (v > -1e8f ? v : -1e8f) : (v == v ? 1e8f : -1e8f);
        const int32_t i = int32_t(v);
        return i + (float(i) < v ? 1 : 0);
    }
    bool Start(Surface& screen, const RenderView& view, const Vector3& sky);
    // Fills rows [yStart, yEnd) of the rectangle with the sky and clears their depth in the band.
    void Clear(int32_t yStart, int32_t yEnd, const Band& band);
    float* DepthRow(const Band& band, int32_t y) const {
        return band._depthRows + ptrdiff_t(y - band._depthTop) * _depthWidth;
    }
    void CutBands(int32_t count);
    void Fill(RenderList& list, const ScreenVertex& a, const ScreenVertex& b, const ScreenVertex& c,
              float alpha) const;
    // The rows of a triangle's pixels.
    struct LitRows {
        int32_t _first, _end; // the first row with a pixel and the row after the last
        int32_t _spanBase;    // the triangle's TriangleSetup::_spanBase
    };
    // Writes the spans of rows [yStart, yEnd) of a triangle with these corners (in order down the
    // screen; yMid is the middle one's first row) into the list, from its edges; false when no row
    // has a pixel, and then nothing is kept.
    template <class Corner>
    bool WalkRows(RenderList& list, const Corner& top, const Corner& mid, const Corner& bottom,
                  int32_t yStart, int32_t yMid, int32_t yEnd, LitRows* lit) const;
    // Records a triangle whose rows WalkRows found, with the plane of depth over its corners
    // (their 1 / z; area is twice its signed area), t's colour and the blending of alpha.
    template <class Corner>
    void Record(RenderList& list, const Corner& a, const Corner& b, const Corner& c, float wa, float wb,
                float wc, float area, float alpha, const LitRows& lit, TriangleSetup t) const;
    ScreenVertex Project(const ViewVertex& v) const;
    // Rasterises the list's draws within rows [yStart, yEnd).
    void Rasterise(const RenderList& list, int32_t yStart, int32_t yEnd, Band& band);
    void FillRows(const RenderList& list, const TriangleSetup& t, int32_t yStart, int32_t yEnd, Band& band);
    // A run of billboards (b and the _run - 1 after it in the list) within rows [yStart, yEnd).
    void BillboardRows(const BillboardSetup& b, int32_t yStart, int32_t yEnd, Band& band);
    // One billboard of a run (its place in the run: k).
    void BillboardRowsOfOne(const BillboardSetup& b, uint32_t k, int32_t yStart, int32_t yEnd, Band& band);
    // Draws an immediate view's list at once and empties it.
    void DrawNow();
    // The texels [*first, *last) of a texture row that a billboard shows, and the pixels
    // [*start, *end) of each of its screen rows that show them.
    static void BillboardRowPixels(const BillboardSetup& b, uint32_t textureRow, uint32_t* first,
                                   uint32_t* last, int32_t* start, int32_t* end);
    static uint32_t BillboardTextureRow(const BillboardSetup& b, int32_t y);
    // Shades the texture row's texels for each pixel of the billboard's rows that show it, into
    // band._pixels from pixel *start on; false when no pixel shows one.
    static bool BillboardRowTexels(const BillboardSetup& b, uint32_t textureRow, Band& band, int32_t* start,
                                   int32_t* end);
    // The windows of an enlarged billboard, k-th of its run, where the processor lays them out
    // (Band::_windows): those the band kept for it, or worked out and kept.
    static void BillboardWindows(const BillboardSetup& b, uint32_t k, Band& band);
    // The fours of pixels [from, to) of the billboard, from the windows and the shaded row, into
    // out (the four `from` at out).
    static void ExpandWindows(const Band& band, int32_t from, int32_t to, uint64_t* out);
    static uint64_t ShadeTexel(const BillboardSetup& b, uint32_t texel);
    static void ShadeTexels(const BillboardSetup& b, const uint32_t* texels, uint32_t count, uint64_t* out);
    // Pixel k of count takes the texel at column (u + k du) >> 16.
    static void ExpandTexels(const uint64_t* texels, int32_t count, int64_t u, int64_t du, uint64_t* out);
    static const RenderTexture& SoftDisc();

    Surface* _screen = nullptr;
    RenderView _view;
    int32_t _x0 = 0, _y0 = 0, _x1 = 0, _y1 = 0; // clipped rectangle
    float _centreX = 0, _centreY = 0, _scaleX = 1, _scaleY = 1;
    float _tanX = 1, _tanY = 1;
    uint32_t _skyPixel = 0;
    // 1 / z per screen pixel (0: nothing drawn) of a view drawn at once; a frame's bands keep
    // their depth in their threads' own rows, which stay in the cache from band to band.
    std::vector<float> _depth;
    int32_t _depthWidth = 0;
    std::vector<RenderList> _lists; // _lists[0] alone for an immediate view
    std::vector<Band> _bands;
    std::vector<float> _rowWork;     // the frame's estimated work per row, for cutting bands
    std::vector<int32_t> _bandStart; // the first row of each band, and the rectangle's end
    WorkerPool* _pool = nullptr;
    int64_t _drawn = 0;
    int64_t _billboardPixels = 0;
    int64_t _filledPixels = 0;
};

} // namespace engine
