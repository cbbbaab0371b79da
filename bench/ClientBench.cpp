// The client's 2-D costs per frame: a full-screen keyed, alpha-blended blit; cached text; and
// a whole interface frame of 20 widgets at 1024x768 (the goal is under 1 ms).
#include <benchmark/benchmark.h>

#include "engine/core/client/Graphics2D.h"

using engine::Graphics2D;

namespace {

// The 2-D side with a 1024x768 screen.
struct Screen2D {
    Graphics2D _g{nullptr, nullptr};
    Screen2D() { _g.ResizeScreen(1024, 768); }
};

// A picture with a key-coloured frame and some texture, as interface pictures are.
SurfaceHandle Picture(Graphics2D& g, int32_t w, int32_t h, ColorHandle key, ColorHandle inside) {
    const SurfaceHandle s = g.CreateSurface(w, h);
    g.FillRect(s, nullptr, key);
    SurfaceRect centre{4, 4, w - 8, h - 8};
    g.FillRect(s, &centre, inside);
    return s;
}

void BlitKeyedAlpha640x480(benchmark::State& state) {
    Screen2D screen;
    Graphics2D& g = screen._g;
    const ColorHandle key = g.CreateColor(1, 0, 1, 1), grey = g.CreateColor(0.5f, 0.5f, 0.5f, 0);
    const SurfaceHandle src = Picture(g, 640, 480, key, grey);
    g.SetAlpha(src, 0.7f);
    for (auto _ : state) {
        g.DrawKeyed(g.ScreenHandle(), src, nullptr, 192, 144, key);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * 640 * 480);
}
BENCHMARK(BlitKeyedAlpha640x480);

void DrawString100Cached(benchmark::State& state) {
    Screen2D screen;
    Graphics2D& g = screen._g;
    const FontHandle font = g.CreateFont("Arial", 7, 16, 0, 0, 0);
    if (font == 0) {
        state.SkipWithError("no font face installed");
        return;
    }
    const SurfaceHandle target = g.CreateSurface(502, 400);
    const ColorHandle white = g.CreateColor(1, 1, 1, 0), key = g.CreateColor(1, 0, 1, 1);
    const StringHandle line = g.CreateString("20260101120000.sav  01/01/26 12:00:00 PM  Free build ");
    for (auto _ : state) {
        for (int i = 0; i < 100; ++i) {
            int32_t w = 0, h = 0;
            g.GetStringDims(font, line, &w, &h);
            SurfaceRect rect{0, (i % 20) * 17, w, h};
            g.DrawString(target, font, line, &rect, white, key);
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(DrawString100Cached);

// One interface frame as the client draws it: clear, a 640x480 menu picture at the centre, a
// half-transparent catalogue panel, tabs, icons, a cash panel, text boxes with their text
// re-rendered, and the cursor.
// Argument 1: a 3-D view over the whole screen comes between the clear and the widgets (standing
// for it here: the screen taken for the view), so the clear is left out.
void InterfaceFrame20Widgets1024x768(benchmark::State& state) {
    Screen2D screen;
    Graphics2D& g = screen._g;
    const ColorHandle key = g.CreateColor(1, 0, 1, 1), black = g.CreateColor(0, 0, 0, 1);
    const ColorHandle grey = g.CreateColor(0.4f, 0.4f, 0.45f, 0), white = g.CreateColor(1, 1, 1, 0);
    struct Widget {
        SurfaceHandle _surface;
        int32_t _x, _y;
        float _alpha;
        bool _text;
    };
    std::vector<Widget> widgets;
    widgets.push_back({Picture(g, 640, 480, key, grey), 192, 144, 1.0f, false});
    widgets.push_back({Picture(g, 364, 303, key, grey), 25, 435, 0.7f, false});
    for (int i = 0; i < 3; ++i) {
        widgets.push_back({Picture(g, 64, 30, key, grey), 25 + 64 * i, 738, 1.0f, false});
    }
    for (int i = 0; i < 2; ++i) {
        widgets.push_back({Picture(g, 40, 40, key, grey), 15 + 55 * i, 15, 1.0f, false});
    }
    widgets.push_back({Picture(g, 100, 25, key, grey), 914, 733, 0.5f, true});
    widgets.push_back({Picture(g, 139, 130, key, grey), 875, 10, 0.65f, false});
    widgets.push_back({Picture(g, 1014, 120, key, grey), 5, 5, 1.0f, true});
    while (widgets.size() < 19) {
        const int32_t k = int32_t(widgets.size());
        widgets.push_back({Picture(g, 86, 58, key, grey), 40, 200 + 20 * k, 1.0f, true});
    }
    const SurfaceHandle cursor = Picture(g, 16, 24, black, white);
    widgets.push_back({cursor, 500, 400, 1.0f, false});
    const FontHandle font = g.CreateFont("Arial", 8, 18, 0, 0, 0);
    std::vector<SurfaceHandle> textSurfaces;
    for (const Widget& w : widgets) {
        uint32_t width = 0, height = 0;
        g.GetDims(w._surface, &width, &height);
        textSurfaces.push_back(w._text ? g.CreateSurface(int32_t(width), int32_t(height)) : 0);
    }
    for (auto _ : state) {
        g.FillRect(g.ScreenHandle(), nullptr, 0);
        if (state.range(0) != 0) {
            benchmark::DoNotOptimize(g.ScreenUnderView());
        }
        for (size_t i = 0; i < widgets.size(); ++i) {
            const Widget& w = widgets[i];
            // What the client does for every visible widget each frame.
            g.ClearColorKey(w._surface);
            g.SetColorKey(w._surface, key);
            g.SetAlpha(w._surface, w._alpha);
            g.DrawKeyed(g.ScreenHandle(), w._surface, nullptr, w._x, w._y, i + 1 == widgets.size() ? 0 : key);
            if (w._text && font) {
                const StringHandle s = g.CreateString("$99999.00 ");
                int32_t tw = 0, th = 0;
                g.GetStringDims(font, s, &tw, &th);
                g.FillRect(textSurfaces[i], nullptr, key);
                SurfaceRect rect{0, 0, tw, th};
                g.DrawString(textSurfaces[i], font, s, &rect, white, key);
                g.FreeString(s);
                g.DrawKeyed(g.ScreenHandle(), textSurfaces[i], nullptr, w._x, w._y, key);
            }
        }
        benchmark::ClobberMemory();
    }
}
BENCHMARK(InterfaceFrame20Widgets1024x768)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace
