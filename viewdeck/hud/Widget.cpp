/*
 * Keeps a rectangle, an engine surface and two engine colours together and draws them. Sizing or
 * loading a picture frees the old surface, makes a new one and puts the key colour on it. Draw
 * refreshes key and alpha through UpdateSurface and then copies the surface to the target.
 * SetPosition and SetSize report to the parent, which the widget points to but does not own.
 */
#include "viewdeck/hud/Widget.h"

#include "engine/sdk/ClientInterface.h"
#include "viewdeck/hud/ModuleValues.h"

// Values wrap instead of being clamped: 255 gives 1.0, 256 gives 0 and 300 gives 44 / 255.
float ColourComponent255(int value) {
    return float(value % 256) / 255.0f;
}

Widget::Widget() = default;

// The handles can only be freed through the client, so without one they are left alone.
Widget::~Widget() {
    if (!g_client) {
        return;
    }
    if (_transparentColour) {
        g_client->DeleteColor(_transparentColour);
    }
    if (_fillColour) {
        g_client->DeleteColor(_fillColour);
    }
    if (_surface) {
        g_client->DeleteSurface(_surface);
    }
}

void Widget::SetSurfaceUpdate(uint8_t update) {
    _surfaceUpdate = update;
}

// The alpha and the surface update flag keep their values.
void Widget::Reset() {
    _visible = 0;
    _parent = nullptr;
    _surface = 0;
    _transparentColour = 0;
    _fillColour = 0;
    _rect = WidgetRect();
}

void Widget::UpdateSurface() {
    if (_surface && _surfaceUpdate) {
        g_client->ClearSurfaceColorKey(_surface);
        g_client->SetSurfaceColorKey(_surface, _transparentColour);
        g_client->SetSurfaceAlpha(_surface, _alpha);
    }
}

void Widget::OnMouseMove(int, int) {
}

int Widget::OnLButtonDown(int, int, int) {
    return 0;
}

int Widget::OnRButtonDown(int, int, int) {
    return 0;
}

void Widget::GetPosition(int* x, int* y) {
    if (x) {
        *x = _rect._x;
    }
    if (y) {
        *y = _rect._y;
    }
}

// The new position is stored before the parent is told, so the parent can read it from the child.
void Widget::SetPosition(int x, int y) {
    _rect._x = x;
    _rect._y = y;
    if (_parent) {
        _parent->OnChildMoved(this);
    }
}

WidgetRect* Widget::GetRect(WidgetRect* out) {
    if (out) {
        *out = _rect;
    }
    return out;
}

// Going through the two setters lets the parent hear of the change. The given record's flag is not
// taken over.
void Widget::SetRect(const WidgetRect* rect) {
    if (!rect) {
        return;
    }
    const WidgetRect copy = *rect; // rect may be our own record
    SetPosition(copy._x, copy._y);
    SetSize(copy._w, copy._h);
}

void Widget::BlitSurface(SurfaceHandle target, int x, int y) {
    if (!_surface) {
        return;
    }
    if (_fillColour) {
        g_client->DrawSurfaceSolid(target, _surface, nullptr, x, y, _transparentColour, _fillColour);
    } else if (_transparentColour) {
        g_client->DrawSurfaceTransparent(target, _surface, nullptr, x, y, _transparentColour);
    } else {
        g_client->DrawSurface(target, _surface, nullptr, x, y);
    }
}

void Widget::Draw(SurfaceHandle target) {
    if (!target) {
        target = g_client->GetScreenSurface();
    }
    if (!_visible) {
        return;
    }
    UpdateSurface();
    BlitSurface(target, _rect._x, _rect._y);
}

uint8_t Widget::IsVisible() {
    return _visible;
}

void Widget::Show() {
    _visible = 1;
}

void Widget::Hide() {
    _visible = 0;
}

// An unchanged size keeps the surface and what is drawn on it, while a new size starts with a new
// surface. A fresh widget is already 0 x 0, so SetSize(0, 0) on it creates none.
void Widget::SetSize(int w, int h) {
    if (w == _rect._w && h == _rect._h) {
        return;
    }
    if (_surface) {
        g_client->DeleteSurface(_surface);
    }
    // PointInRect rejects a rectangle with a non-zero flag, so clearing it lets the widget be hit
    // again.
    _rect._flag = 0;
    _rect._w = w;
    _rect._h = h;
    _surface = g_client->CreateSurface(w, h);
    g_client->SetSurfaceColorKey(_surface, _transparentColour);
    if (_parent) {
        _parent->OnChildResized(this);
    }
}

// Swaps the picture but leaves the rectangle as it is, where SetImage takes the size from the
// picture.
void Widget::LoadImage(const std::string& image) {
    if (_surface) {
        g_client->DeleteSurface(_surface);
    }
    _surface = g_client->LoadSurfaceImage(image.c_str());
    g_client->SetSurfaceColorKey(_surface, _transparentColour);
}

void Widget::GetSize(int* w, int* h) {
    if (w) {
        *w = _rect._w;
    }
    if (h) {
        *h = _rect._h;
    }
}

// Only stored here; it reaches the surface in UpdateSurface, which skips it while the update flag
// is 0.
void Widget::SetAlpha(float alpha) {
    _alpha = alpha;
}

float Widget::GetAlpha() {
    return _alpha;
}

// With load 0 nothing changes. Otherwise the rectangle takes the picture's dimensions, or 0 x 0
// when the load gives no surface, and the parent is not told of the new size.
void Widget::SetImage(const std::string& image, uint8_t load) {
    if (!load) {
        return;
    }
    if (_surface) {
        g_client->DeleteSurface(_surface);
    }
    _surface = g_client->LoadSurfaceImage(image.c_str());
    g_client->SetSurfaceColorKey(_surface, _transparentColour);
    _rect._flag = 0;
    uint32_t w = 0, h = 0;
    if (_surface) {
        g_client->GetSurfaceDims(_surface, &w, &h);
    }
    _rect._w = int32_t(w);
    _rect._h = int32_t(h);
}

void Widget::SetFillColour(int r, int g, int b) {
    ReleaseFillColour();
    _fillColour =
        g_client->CreateColor(ColourComponent255(r), ColourComponent255(g), ColourComponent255(b), 0);
}

void Widget::ReleaseFillColour() {
    if (_fillColour) {
        g_client->DeleteColor(_fillColour);
        // The zero keeps the destructor or a second call from freeing the handle again, and sends
        // BlitSurface back to the key colour or plain blit.
        _fillColour = 0;
    }
}

// Only the handle is replaced here; the current surface gets the new key when UpdateSurface next
// applies it.
void Widget::SetTransparentColour(int r, int g, int b) {
    ReleaseTransparentColour();
    _transparentColour =
        g_client->CreateColor(ColourComponent255(r), ColourComponent255(g), ColourComponent255(b), 1);
}

void Widget::ReleaseTransparentColour() {
    if (_transparentColour) {
        g_client->DeleteColor(_transparentColour);
        _transparentColour = 0;
    }
}

// The position set so far is taken as relative to the parent: (90, 115) under a parent at (180,
// 165) becomes (270, 280). ClearParent does not subtract the offset, so each further SetParent
// adds one again.
void Widget::SetParent(ChildObserver* parent) {
    _parent = parent;
    if (parent) {
        int px = 0, py = 0;
        parent->GetPosition(&px, &py);
        _rect._x = Wrap32(int64_t(_rect._x) + px);
        _rect._y = Wrap32(int64_t(_rect._y) + py);
    }
}

void Widget::ClearParent() {
    _parent = nullptr;
}

WidgetInterface* Widget::GetParent() {
    return _parent;
}

void BlitWidget(Widget* widget, SurfaceHandle target, int x, int y) {
    if (widget) {
        widget->BlitSurface(target, x, y);
    }
}
