// Painting: device contexts of windows and of memory, bitmaps, brushes, BitBlt, invalidation.
#include "platform/src/Gdi.h"

#include "platform/src/Backend.h"
#include "platform/src/State.h"

#include <algorithm>
#include <map>

using namespace platform::detail;

namespace {

// A bitmap or a solid brush, both in one table so that SelectObject and DeleteObject take either.
// isBitmap tells whether image or colour counts.
struct GdiObject {
    bool isBitmap = false;
    Image image;
    uint32_t colour = 0;
};

// A device context holds ids, not pointers. The window or bitmap is looked up at each drawing
// call, so one that has since been destroyed makes the call fail instead of leaving a dangling
// pointer.
struct Dc {
    uint32_t window = 0; // 0: a memory DC
    HGDIOBJ selected = nullptr;
    RECT clip{}; // window DCs: client coordinates
};

// System brushes are the colour index + 1, as class backgrounds give them; real objects start high.
constexpr uintptr_t FIRST_OBJECT = 0x10000;
std::map<uintptr_t, GdiObject>& Objects() {
    static std::map<uintptr_t, GdiObject> objects;
    return objects;
}
// Numbers only go up, so the handle of a deleted object never comes to mean a newer one.
uintptr_t& NextObject() {
    static uintptr_t next = FIRST_OBJECT;
    return next;
}
std::map<uintptr_t, Dc>& Dcs() {
    static std::map<uintptr_t, Dc> dcs;
    return dcs;
}

HGDIOBJ AddObject(GdiObject object) {
    uintptr_t id = NextObject()++;
    Objects()[id] = std::move(object);
    return reinterpret_cast<HGDIOBJ>(id);
}

// Returns null for system brushes as well, since their values lie below FIRST_OBJECT and are never
// in the table.
GdiObject* FindObject(HGDIOBJ handle) {
    auto it = Objects().find(reinterpret_cast<uintptr_t>(handle));
    return it == Objects().end() ? nullptr : &it->second;
}

Dc* FindDc(HDC dc) {
    auto it = Dcs().find(reinterpret_cast<uintptr_t>(dc));
    return it == Dcs().end() ? nullptr : &it->second;
}

HDC AddDc(Dc dc) {
    // Starts at 1 because a null HDC means failure.
    static uintptr_t next = 1;
    uintptr_t id = next++;
    Dcs()[id] = dc;
    return reinterpret_cast<HDC>(id);
}

// A view of the pixels a DC draws on, with its drawable rectangle.
struct Surface {
    uint32_t* pixels = nullptr;
    int stride = 0;
    RECT bounds{}; // where drawing may land, in the DC's coordinates
    int offsetX = 0;
    int offsetY = 0;
    // Does no bounds check, so callers clip to bounds first. With stride 200 and offsets 3 and 22,
    // point (10, 5) is pixel 27 * 200 + 13 = 5413.
    uint32_t* At(int x, int y) const { return pixels + size_t(y + offsetY) * stride + (x + offsetX); }
};

// Rectangles that do not meet give one whose right is not beyond its left, or bottom not below its
// top. Test the result with Empty before using its size.
RECT Intersect(const RECT& a, const RECT& b) {
    return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
            std::min(a.bottom, b.bottom)};
}

bool Empty(const RECT& r) {
    return r.right <= r.left || r.bottom <= r.top;
}

// Resolves a DC to pixels for BitBlt, FillRect and GetPixel. Fails for an unknown DC, a window
// that is gone, or a memory DC with no bitmap selected.
bool SurfaceOf(HDC handle, Surface& out) {
    Dc* dc = FindDc(handle);
    if (!dc) {
        return false;
    }
    if (dc->window) {
        Window* w = FindId(dc->window);
        if (!w) {
            return false;
        }
        // A window's pixels cover its frame too, so the stride is the full window width and the
        // offsets lead to the client area.
        POINT o = ClientOrigin(*w);
        out.pixels = w->pixels.data();
        out.stride = w->rect.right - w->rect.left;
        out.offsetX = o.x;
        out.offsetY = o.y;
        // The clip was fixed when the DC was made. Cutting it to the present client size keeps
        // drawing inside the buffer if the window has shrunk since.
        out.bounds = Intersect(dc->clip, RECT{0, 0, ClientWidth(*w), ClientHeight(*w)});
        return true;
    }
    GdiObject* bitmap = FindObject(dc->selected);
    if (!bitmap || !bitmap->isBitmap) {
        return false;
    }
    out.pixels = bitmap->image.pixels.data();
    out.stride = bitmap->image.width;
    out.bounds = {0, 0, bitmap->image.width, bitmap->image.height};
    return true;
}

// Shows what was drawn through a window DC. Drawing itself changes only the pixel buffer, so this
// runs when the DC is given back. Memory DCs are passed over.
void PresentDcWindow(HDC handle) {
    if (Dc* dc = FindDc(handle); dc && dc->window) {
        if (Window* w = FindId(dc->window)) {
            Present(*w);
        }
    }
}

} // namespace

namespace platform::detail {

HBITMAP AddBitmap(Image image) {
    GdiObject object;
    object.isBitmap = true;
    object.image = std::move(image);
    return AddObject(std::move(object));
}

// The pointer stays owned by the table and is valid until DeleteObject removes the bitmap.
const Image* FindBitmap(HGDIOBJ handle) {
    GdiObject* o = FindObject(handle);
    return o && o->isBitmap ? &o->image : nullptr;
}

} // namespace platform::detail

extern "C" {

DWORD GetSysColor(int index) {
    switch (index) {
    case COLOR_WINDOW:
        return RGB(255, 255, 255);
    case COLOR_WINDOWFRAME:
        return RGB(0, 0, 0);
    case COLOR_BTNFACE:
        return RGB(240, 240, 240);
    default:
        return RGB(192, 192, 192);
    }
}

HBRUSH GetSysColorBrush(int index) {
    // The + 1 keeps colour index 0 from being a null brush. FillRect takes it off again.
    return reinterpret_cast<HBRUSH>(uintptr_t(index + 1));
}

HBRUSH CreateSolidBrush(COLORREF colour) {
    GdiObject object;
    // Stored in the pixel format of the buffers, so FillRect can write it as it is.
    object.colour = FromColorRef(colour);
    return AddObject(std::move(object));
}

BOOL DeleteObject(HGDIOBJ object) {
    // System brushes are not in the table, so deleting one changes nothing and returns FALSE.
    return Objects().erase(reinterpret_cast<uintptr_t>(object)) ? TRUE : FALSE;
}

HDC GetDC(HWND window) {
    Window* w = Find(window);
    if (!w) {
        return nullptr;
    }
    return AddDc({w->id, nullptr, RECT{0, 0, ClientWidth(*w), ClientHeight(*w)}});
}

int ReleaseDC(HWND, HDC dc) {
    // Must come before the erase, since it finds the window through the DC.
    PresentDcWindow(dc);
    return Dcs().erase(reinterpret_cast<uintptr_t>(dc)) ? 1 : 0;
}

HDC CreateCompatibleDC(HDC) {
    return AddDc({0, nullptr, RECT{}});
}

BOOL DeleteDC(HDC dc) {
    return Dcs().erase(reinterpret_cast<uintptr_t>(dc)) ? TRUE : FALSE;
}

// Returns the earlier selection, as callers keep it to put back later. Only bitmaps are recorded;
// selecting a brush leaves the DC unchanged, because FillRect gets its brush as an argument.
HGDIOBJ SelectObject(HDC handle, HGDIOBJ object) {
    Dc* dc = FindDc(handle);
    GdiObject* o = FindObject(object);
    if (!dc || !o) {
        return nullptr;
    }
    HGDIOBJ old = dc->selected;
    if (o->isBitmap && dc->window) {
        return nullptr; // bitmaps go into memory DCs only
    }
    if (o->isBitmap) {
        dc->selected = object;
    }
    // A memory DC starts with a stock 1x1 bitmap; hand back something non-zero for it.
    return old ? old : reinterpret_cast<HGDIOBJ>(uintptr_t(0xFFFF));
}

BOOL BitBlt(HDC target, int x, int y, int width, int height, HDC source, int sx, int sy, DWORD rop) {
    Surface dst;
    Surface src;
    if (rop != SRCCOPY || !SurfaceOf(target, dst) || !SurfaceOf(source, src)) {
        return FALSE;
    }
    // Only what exists in the source is copied, and only where the target may be drawn.
    RECT from = Intersect(RECT{sx, sy, sx + width, sy + height}, src.bounds);
    // The clipped source is moved to the target and clipped again. A 100 wide copy to x = 10 from
    // a source 64 wide gives 0..64, then 10..74. With sx = -5 the source starts at 0 and the
    // target at x + 5, so the picture keeps its place.
    RECT to = Intersect(
        RECT{from.left - sx + x, from.top - sy + y, from.right - sx + x, from.bottom - sy + y}, dst.bounds);
    // Nothing to copy still counts as success.
    if (Empty(to)) {
        return TRUE;
    }
    for (int ty = to.top; ty < to.bottom; ++ty) {
        // Goes back from the clipped target point to its source point, the reverse of the shift
        // above.
        const uint32_t* s = src.At(to.left - x + sx, ty - y + sy);
        std::copy(s, s + (to.right - to.left), dst.At(to.left, ty));
    }
    return TRUE;
}

int FillRect(HDC dc, const RECT* rect, HBRUSH brush) {
    Surface dst;
    if (!rect || !SurfaceOf(dc, dst)) {
        return 0;
    }
    uint32_t colour = 0;
    auto value = reinterpret_cast<uintptr_t>(brush);
    // Values below FIRST_OBJECT are a system colour index + 1. Null and handles that are not
    // brushes are refused below.
    if (value > 0 && value < FIRST_OBJECT) {
        colour = FromColorRef(GetSysColor(int(value - 1)));
    } else if (GdiObject* o = FindObject(brush); o && !o->isBitmap) {
        colour = o->colour;
    } else {
        return 0;
    }
    RECT r = Intersect(*rect, dst.bounds);
    for (int y = r.top; y < r.bottom; ++y) {
        // A rectangle off to the side can still have rows after clipping, with right before left.
        // The maximum makes such a row zero pixels long.
        std::fill(dst.At(r.left, y), dst.At(r.left, y) + std::max(0, int(r.right - r.left)), colour);
    }
    return 1;
}

COLORREF GetPixel(HDC dc, int x, int y) {
    Surface s;
    if (!SurfaceOf(dc, s) || x < s.bounds.left || y < s.bounds.top || x >= s.bounds.right ||
        y >= s.bounds.bottom) {
        return 0xFFFFFFFF; // CLR_INVALID
    }
    return ToColorRef(*s.At(x, y));
}

BOOL InvalidateRect(HWND window, const RECT* rect, BOOL erase) {
    // A null window means all windows, each invalidated whole.
    if (!window) {
        for (auto& [id, w] : S().windows) {
            InvalidateRect(Handle(*w), nullptr, erase);
        }
        return TRUE;
    }
    Window* w = Find(window);
    if (!w) {
        return FALSE;
    }
    RECT all{0, 0, ClientWidth(*w), ClientHeight(*w)};
    RECT r = rect ? Intersect(*rect, all) : all;
    if (Empty(r)) {
        return TRUE;
    }
    // One rectangle is kept for each window, so areas are merged into the box around both:
    // (0,0,10,10) and (50,50,60,60) become (0,0,60,60).
    if (w->invalidSet) {
        r = {std::min(r.left, w->invalid.left), std::min(r.top, w->invalid.top),
             std::max(r.right, w->invalid.right), std::max(r.bottom, w->invalid.bottom)};
    }
    w->invalid = r;
    w->invalidSet = true;
    // A later call without erase does not cancel an erase already asked for.
    w->eraseNeeded = w->eraseNeeded || erase;
    return TRUE;
}

BOOL ValidateRect(HWND window, const RECT*) {
    Window* w = Find(window);
    if (!w) {
        return FALSE;
    }
    // Drops the whole pending area whatever rectangle is given.
    w->invalidSet = false;
    w->eraseNeeded = false;
    return TRUE;
}

BOOL GetUpdateRect(HWND window, LPRECT rect, BOOL) {
    Window* w = Find(window);
    if (!w || !w->invalidSet) {
        if (rect) {
            *rect = {};
        }
        return FALSE;
    }
    if (rect) {
        *rect = w->invalid;
    }
    return TRUE;
}

HDC BeginPaint(HWND window, LPPAINTSTRUCT paint) {
    Window* w = Find(window);
    if (!w || !paint) {
        return nullptr;
    }
    // With nothing invalid the clip is empty, so drawing through this DC changes no pixels.
    RECT clip = w->invalidSet ? w->invalid : RECT{};
    bool erase = w->eraseNeeded;
    // Cleared before WM_ERASEBKGND is sent, so an area invalidated by that handler is kept for the
    // next paint.
    w->invalidSet = false;
    w->eraseNeeded = false;
    HDC dc = AddDc({w->id, nullptr, clip});
    *paint = {};
    paint->hdc = dc;
    paint->rcPaint = clip;
    // fErase tells the program to erase the background itself: it is set when an erase was due and
    // the handler returned 0.
    paint->fErase = erase ? !SendMessageA(window, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0) : FALSE;
    return dc;
}

BOOL EndPaint(HWND, const PAINTSTRUCT* paint) {
    if (!paint) {
        return FALSE;
    }
    // The finished painting is shown in one step, before the DC that leads to the window is
    // removed.
    PresentDcWindow(paint->hdc);
    Dcs().erase(reinterpret_cast<uintptr_t>(paint->hdc));
    return TRUE;
}

BOOL UpdateWindow(HWND window) {
    Window* w = Find(window);
    if (!w) {
        return FALSE;
    }
    if (w->visible && w->invalidSet) {
        // Sent directly, not queued, so the painting is done when this returns.
        SendMessageA(window, WM_PAINT, 0, 0);
    }
    return TRUE;
}

} // extern "C"

namespace platform {

// Copies a finished picture to the window's client area and shows it at once. The pitch is counted
// in pixels, not bytes, and may exceed the width. What does not fit the client area is cut off at
// the right and bottom.
bool PresentPixels(HWND window, const uint32_t* pixels, int width, int height, int pitch) {
    Window* w = Find(window);
    if (!w || !pixels || width < 0 || height < 0) {
        return false;
    }
    POINT o = ClientOrigin(*w);
    int stride = w->rect.right - w->rect.left;
    int rows = std::min(height, ClientHeight(*w));
    int cols = std::min(width, ClientWidth(*w));
    for (int y = 0; y < rows; ++y) {
        std::copy(pixels + size_t(y) * pitch, pixels + size_t(y) * pitch + cols,
                  w->pixels.data() + size_t(y + o.y) * stride + o.x);
    }
    Present(*w);
    return true;
}

bool ReadClientPixels(HWND window, std::vector<uint32_t>& pixels, int& width, int& height) {
    Window* w = Find(window);
    if (!w) {
        return false;
    }
    POINT o = ClientOrigin(*w);
    int stride = w->rect.right - w->rect.left;
    width = ClientWidth(*w);
    height = ClientHeight(*w);
    // The result is packed without gaps between rows, unlike the window's buffer, whose rows
    // include the frame.
    pixels.resize(size_t(width) * height);
    for (int y = 0; y < height; ++y) {
        std::copy(w->pixels.data() + size_t(y + o.y) * stride + o.x,
                  w->pixels.data() + size_t(y + o.y) * stride + o.x + width,
                  pixels.data() + size_t(y) * width);
    }
    return true;
}

} // namespace platform
