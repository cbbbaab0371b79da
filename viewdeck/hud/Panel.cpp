/*
 * Routes mouse events and drawing from a panel down to its children. An incoming point is made
 * relative to the panel's corner and then offered to each visible child under it, so nested panels
 * repeat the step one level further down. For drawing, the panel's picture and then its children
 * go onto _composeSurface, which reaches the target in one transparent blit. A child accepted by
 * AddChild belongs to the panel until RemoveAllChildren, so it must be one that delete can
 * destroy.
 */
#include "viewdeck/hud/Panel.h"

#include <cstdio>

#include "engine/sdk/ClientInterface.h"
#include "viewdeck/hud/ModuleValues.h"

namespace {

// Walks the children in name order by name rather than by iterator, so a child that adds or
// removes children of this panel while it handles an event leaves the walk well defined.
template <typename Visit> void ForEachChild(std::map<std::string, Widget*>& children, Visit visit) {
    auto it = children.begin();
    while (it != children.end()) {
        // A copy, because the visit may erase the entry that holds the key. upper_bound then finds
        // the next greater name, so a child added under a smaller name is not visited in this
        // walk.
        const std::string name = it->first;
        Widget* child = it->second;
        visit(child);
        it = children.upper_bound(name);
    }
}

} // namespace

Panel::Panel() = default;

Panel::~Panel() {
    // Take the map first: a child's destructor must not find itself still listed here.
    std::map<std::string, Widget*> children;
    children.swap(_children);
    for (auto& [name, child] : children) {
        delete child;
    }
    if (_composeSurface && g_client) {
        g_client->DeleteSurface(_composeSurface);
    }
}

void Panel::AddChild(Widget* child, std::string name) {
    if (!child) {
        return;
    }
    if (name.empty()) {
        char buffer[16];
        std::snprintf(buffer, sizeof buffer, "!!%d", ++g_unnamedChildCount);
        name = buffer;
    }
    // A refused child gets no parent and is not owned here; the caller still has to delete it.
    if (_children.count(name)) {
        return;
    }
    _children.emplace(std::move(name), child);
    child->SetParent(this);
}

void Panel::RemoveAllChildren() {
    // From here on the destructor no longer deletes these children.
    _children.clear();
}

Widget* Panel::FindChild(std::string name) {
    auto it = _children.find(name);
    return it == _children.end() ? nullptr : it->second;
}

void Panel::OnMouseMove(int x, int y) {
    // With the panel at x 100, a press at 130 reaches the child as 30. The 64-bit subtraction
    // keeps extreme coordinates from overflowing int.
    const int px = Wrap32(int64_t(x) - _rect._x);
    const int py = Wrap32(int64_t(y) - _rect._y);
    ForEachChild(_children, [&](Widget* child) {
        if (child->IsVisible() && HitTestWidget(child, px, py)) {
            child->OnMouseMove(px, py);
        }
    });
}

int Panel::ForwardPress(Press press, int x, int y, int flag) {
    const int px = Wrap32(int64_t(x) - _rect._x);
    const int py = Wrap32(int64_t(y) - _rect._y);
    int received = 0;
    ForEachChild(_children, [&](Widget* child) {
        if (child->IsVisible() && HitTestWidget(child, px, py)) {
            if (press == Press::Left) {
                child->OnLButtonDown(px, py, flag);
            } else {
                child->OnRButtonDown(px, py, flag);
            }
            // Counts the children hit, whatever they return, so a child that answers 0 still
            // counts as having received the press.
            ++received;
        }
    });
    return received;
}

int Panel::OnLButtonDown(int x, int y, int doubleClick) {
    return ForwardPress(Press::Left, x, y, doubleClick);
}

int Panel::OnRButtonDown(int x, int y, int flag) {
    return ForwardPress(Press::Right, x, y, flag);
}

bool Panel::PrepareComposeSurface() {
    if (_composeSurface) {
        uint32_t w = 0, h = 0;
        g_client->GetSurfaceDims(_composeSurface, &w, &h);
        // Compared in 64 bits so that a negative panel size cannot match a large unsigned surface
        // size.
        if (int64_t(w) == _rect._w && int64_t(h) == _rect._h) {
            return true; // reused as it is, old pixels and all
        }
        g_client->DeleteSurface(_composeSurface);
    }
    _composeSurface = g_client->CreateSurface(_rect._w, _rect._h);
    if (!_composeSurface) {
        return false;
    }
    g_client->SetSurfaceColorKey(_composeSurface, _transparentColour);
    g_client->SetSurfaceAlpha(_composeSurface, _alpha);
    const SurfaceRect all{0, 0, _rect._w, _rect._h};
    g_client->FillRect(_composeSurface, &all, _transparentColour);
    return true;
}

void Panel::DrawChildren(SurfaceHandle target) {
    ForEachChild(_children, [&](Widget* child) {
        if (child->IsVisible()) {
            child->Draw(target);
        }
    });
}

void Panel::Draw(SurfaceHandle target) {
    if (!_visible) {
        return;
    }
    if (!target) {
        target = g_client->GetScreenSurface();
    }
    if (!PrepareComposeSurface()) {
        // No surface of its own (never given a size): the children go straight onto the screen.
        DrawChildren(0);
        return;
    }
    // The picture goes first so that the children lie on top of it. A reused surface is not
    // cleared here; a subclass whose children move must fill it beforehand, as ScrollList does.
    BlitWidget(this, _composeSurface, 0, 0);
    DrawChildren(_composeSurface);
    g_client->DrawSurfaceTransparent(target, _composeSurface, nullptr, _rect._x, _rect._y,
                                     _transparentColour);
}

void Panel::OnChildMoved(WidgetInterface*) {
}

void Panel::OnChildResized(WidgetInterface*) {
}

void Panel::Reserved() {
}
