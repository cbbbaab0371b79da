/*
 * Lays out items one after another along an axis and scrolls them by whole items. Relayout
 * computes every position from the start and resets the scroll, so adding, resizing or respacing
 * returns the list to its first item. ScrollForward and ScrollBack only change _first and collect
 * a distance in _pendingOffset; the next Draw moves the items by it. Presses on the column at the
 * right edge become scroll steps, and other presses go to the items through the panel.
 */
#include "viewdeck/hud/ScrollList.h"

#include "engine/sdk/ClientInterface.h"
#include "viewdeck/hud/ModuleValues.h"

ScrollList::ScrollList() {
    _slider = new Widget();
    _slider->SetImage("hud/slide.pcx", 1);
    _slider->SetAlpha(0.75f);
    _slider->SetPosition(0, 0);
    _slider->Show();
    // The slider thereby becomes item 0 as well as a child: it takes the first place in the layout
    // and counts towards the item total until a Clear.
    AddItem(_slider, "scrollimage");
}

ScrollList::~ScrollList() {
    // The panel deletes the children it still holds; once a Clear has let the slider go, it is
    // the list's own to delete.
    if (FindChild("scrollimage") != _slider) {
        // The test compares pointers, so another child added later under the same name does not
        // keep the slider from being deleted.
        delete _slider;
    }
}

void ScrollList::AddChild(Widget* item, std::string name) {
    if (!item) {
        return;
    }
    Panel::AddChild(item, std::move(name));
    _items.push_back(item);
    Relayout();
}

void ScrollList::RemoveAllChildren() {
    Panel::RemoveAllChildren();
    // A leftover _pendingOffset moves nothing while the list is empty, and the Relayout of the
    // next AddChild clears it.
    _items.clear();
    _first = 0;
}

void ScrollList::SetOrientation(int32_t orientation) {
    if (orientation != _orientation) {
        _orientation = orientation;
        Relayout();
    }
}

void ScrollList::SetSpacing(int32_t spacing) {
    if (spacing != _spacing) {
        _spacing = spacing;
        Relayout();
    }
}

int32_t ScrollList::GetSpacing() {
    return _spacing;
}

int32_t ScrollList::Extent(Widget* item) const {
    int w = 0, h = 0;
    item->GetSize(&w, &h);
    return _orientation == 0 ? h : w;
}

void ScrollList::Relayout() {
    _first = 0;
    // Every item goes back to its place from the top, so a scroll not yet drawn no longer applies.
    _pendingOffset = 0;
    int64_t p = 0;
    for (Widget* item : _items) {
        WidgetRect rect;
        item->GetRect(&rect);
        if (_orientation == 0) {
            // Items 50 high with a spacing of 100 land at y 0, 150 and 300.
            rect._y = int32_t(p);
            // Centres the item in the width left of the scroll column: a list 125 wide and an item
            // 60 wide give 110 / 2 - 30 = 25.
            rect._x = Wrap32((int64_t(_rect._w) - SCROLL_COLUMN_WIDTH) / 2 - rect._w / 2);
            p += int64_t(rect._h) + _spacing;
        } else {
            rect._x = int32_t(p);
            p += int64_t(rect._w) + _spacing;
        }
        item->SetRect(&rect);
        const bool outside = _orientation == 0 ? rect._x > _rect._h : rect._y > _rect._w;
        if (outside) {
            item->Hide();
        } else {
            item->Show();
        }
    }
}

void ScrollList::ScrollForward() {
    const int64_t n = int64_t(_items.size());
    // Keeps the last three items in reach: with 5 items _first stops at 2.
    if (n == 0 || _first + SCROLL_VISIBLE_ITEMS >= n) {
        return;
    }
    ++_first;
    // Steps add up until the next Draw: two steps over items 50 high with spacing 100 make -300.
    _pendingOffset = Wrap32(int64_t(_pendingOffset) - Extent(_items[size_t(_first)]) - _spacing);
}

void ScrollList::ScrollBack() {
    if (_first <= 0) {
        return;
    }
    --_first;
    _pendingOffset = Wrap32(int64_t(_pendingOffset) + Extent(_items[size_t(_first)]) + _spacing);
}

void ScrollList::Unused() {
}

int32_t ScrollList::SliderY() const {
    const int64_t n = int64_t(_items.size());
    if (n <= SCROLL_VISIBLE_ITEMS) {
        return SLIDER_TOP; // the formula would divide by zero (or by a negative count)
    }
    // With 7 items and _first 2 this is 2 / 4 * 140 + 72 = 142; at the last position it is 212.
    // The division is done in double because an integer one would give 0 until the end.
    return int32_t(double(_first) / double(n - SCROLL_VISIBLE_ITEMS) * SLIDER_TRAVEL + SLIDER_TOP);
}

int ScrollList::OnLButtonDown(int x, int y, int doubleClick) {
    const int lx = Wrap32(int64_t(x) - _rect._x);
    const int ly = Wrap32(int64_t(y) - _rect._y);
    const int64_t h = _rect._h;
    const int32_t s = SliderY();
    const int32_t column = Wrap32(int64_t(_rect._w) - SCROLL_COLUMN_WIDTH);
    const WidgetRect topArrow{0, column, 0, SCROLL_COLUMN_WIDTH, SCROLL_COLUMN_WIDTH};
    const WidgetRect bottomArrow{0, column, Wrap32(h - SCROLL_COLUMN_WIDTH), SCROLL_COLUMN_WIDTH,
                                 SCROLL_COLUMN_WIDTH};
    // Runs from under the top arrow to the slider's zone, which starts at s - 51, so its height is
    // s - 51 - 15. At s = 72 that leaves 6 pixels.
    const WidgetRect trackAbove{0, column, SCROLL_COLUMN_WIDTH, SCROLL_COLUMN_WIDTH, s - 66};
    const WidgetRect trackBelow{0, column, s, SCROLL_COLUMN_WIDTH, Wrap32(h - SCROLL_COLUMN_WIDTH - s)};
    const WidgetRect slider{0, column, s - SLIDER_HEIGHT, SCROLL_COLUMN_WIDTH, SLIDER_HEIGHT};
    if (PointInRect(&topArrow, lx, ly)) {
        ScrollBack();
    } else if (PointInRect(&bottomArrow, lx, ly)) {
        ScrollForward();
    } else if (PointInRect(&trackAbove, lx, ly)) {
        for (int i = 0; i < 3; ++i) {
            // Each step checks the limit itself, so fewer than three remaining items simply end
            // the scroll early.
            ScrollBack();
        }
    } else if (PointInRect(&trackBelow, lx, ly)) {
        for (int i = 0; i < 3; ++i) {
            ScrollForward();
        }
    } else if (!PointInRect(&slider, lx, ly)) {
        // Passes the original x and y, since the panel subtracts its own position again.
        return Panel::OnLButtonDown(x, y, doubleClick);
    }
    return 0;
}

void ScrollList::Draw(SurfaceHandle target) {
    if (!_visible) {
        return;
    }
    if (!target) {
        target = g_client->GetScreenSurface();
    }
    if (_pendingOffset != 0) {
        for (Widget* item : _items) {
            WidgetRect rect;
            item->GetRect(&rect);
            if (_orientation == 0) {
                rect._y = Wrap32(int64_t(rect._y) + _pendingOffset);
            } else {
                rect._x = Wrap32(int64_t(rect._x) + _pendingOffset);
            }
            item->SetRect(&rect);
        }
        _pendingOffset = 0;
    }
    if (_composeSurface) {
        // The panel reuses its surface with the old pixels, so without this fill scrolled items
        // would leave traces.
        g_client->FillRect(_composeSurface, nullptr, _transparentColour);
    }
    Panel::Draw(target);
    // Drawn after the panel so that it stays on top, and drawn even when a Clear has removed it
    // from the children.
    BlitWidget(_slider, target, SLIDER_X, SliderY());
}

void ScrollList::SetSize(int w, int h) {
    Widget::SetSize(w, h);
    Relayout();
}

void ScrollList::SetImage(const std::string& image, uint8_t load) {
    Widget::SetImage(image, load);
    if (load) {
        Relayout();
    }
}

void ScrollList::OnChildResized(WidgetInterface*) {
    // A changed item shifts all those after it, so the whole list is laid out again.
    Relayout();
}
