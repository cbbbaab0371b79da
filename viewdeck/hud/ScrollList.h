// A panel whose children form an ordered list along one axis, with a scroll column at its right
// edge: an arrow at the top and at the bottom, the track above and below the slider, and the
// slider picture "hud/slide.pcx". Its fixed geometry (slider travel of 140 pixels from y 72,
// slider drawn at x 110, a 15-pixel column) fits the build catalogue's item list.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "viewdeck/hud/Panel.h"

constexpr int32_t SCROLL_COLUMN_WIDTH = 15;
constexpr int32_t SLIDER_TOP = 72;
constexpr int32_t SLIDER_TRAVEL = 140;
constexpr int32_t SLIDER_X = 110;
constexpr int32_t SLIDER_HEIGHT = 51;
constexpr int32_t SCROLL_VISIBLE_ITEMS = 3;

class ScrollList : public Panel {
public:
    ScrollList();
    ~ScrollList() override;

    // AddItem and Clear stand in the places of the panel's AddChild and RemoveAllChildren.
    // AddChild: the panel's, then the item goes to the end of the list and the list is laid out.
    void AddChild(Widget* item, std::string name) override;
    // RemoveAllChildren: forgets every item and child (nothing is deleted), first item 0.
    void RemoveAllChildren() override;
    void AddItem(Widget* item, std::string name) { AddChild(item, std::move(name)); }
    void Clear() { RemoveAllChildren(); }

    // Own operations, in this order.
    virtual void SetOrientation(int32_t orientation); // 0 vertical, 1 horizontal
    virtual void ScrollForward();
    virtual void ScrollBack();
    virtual void SetSpacing(int32_t spacing);
    virtual int32_t GetSpacing();
    virtual void Relayout();
    virtual void Unused(); // does nothing

    int OnLButtonDown(int x, int y, int doubleClick) override;
    void Draw(SurfaceHandle target) override;
    void SetSize(int w, int h) override;
    void SetImage(const std::string& image, uint8_t load) override;
    void OnChildResized(WidgetInterface* child) override;

    // The slider's y: 72 + first / (n - 3) * 140, truncated; 72 while there are 3 items or fewer.
    int32_t SliderY() const;
    int32_t First() const { return _first; }
    int32_t PendingOffset() const { return _pendingOffset; }
    int32_t Orientation() const { return _orientation; }
    const std::vector<Widget*>& Items() const { return _items; }
    Widget* Slider() const { return _slider; }

protected:
    // The item's size along the list's axis.
    int32_t Extent(Widget* item) const;

    Widget* _slider = nullptr;
    std::vector<Widget*> _items;
    int32_t _first = 0;
    int32_t _pendingOffset = 0;
    int32_t _spacing = 100;
    int32_t _orientation = 0;
};
