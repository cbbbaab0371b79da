// The interface every interface object shares, reached through a virtual base so a widget can be
// handled through it whatever its class; the observer interface of widgets that hold children;
// the rectangle record and the hit tests. Coordinates are whole pixels, (0, 0) at the top left of
// the target surface.
#pragma once

#include <cstdint>
#include <string>

#include "engine/sdk/ClientRecords.h"

class ChildObserver;

// A widget's rectangle: (x, y) the top-left corner, (w, h) the size. A non-zero flag marks a
// rectangle that contains no point.
struct WidgetRect {
    int32_t _flag = 0;
    int32_t _x = 0;
    int32_t _y = 0;
    int32_t _w = 0;
    int32_t _h = 0;
};

// The operations in this order are the contract of every widget class.
class WidgetInterface {
public:
    virtual void OnMouseMove(int x, int y) = 0;
    virtual int OnLButtonDown(int x, int y, int doubleClick) = 0;
    virtual int OnRButtonDown(int x, int y, int flag) = 0;
    virtual void GetPosition(int* x, int* y) = 0;
    virtual void SetPosition(int x, int y) = 0;
    virtual WidgetRect* GetRect(WidgetRect* out) = 0;
    virtual void SetRect(const WidgetRect* rect) = 0;
    // target 0 = the screen surface.
    virtual void Draw(SurfaceHandle target) = 0;
    virtual uint8_t IsVisible() = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    virtual void SetSize(int w, int h) = 0;
    virtual void LoadImage(const std::string& image) = 0;
    virtual void GetSize(int* w, int* h) = 0;
    virtual void SetAlpha(float alpha) = 0;
    virtual float GetAlpha() = 0;
    virtual void SetImage(const std::string& image, uint8_t load) = 0;
    virtual void SetFillColour(int r, int g, int b) = 0;
    virtual void ReleaseFillColour() = 0;
    virtual void SetTransparentColour(int r, int g, int b) = 0;
    virtual void ReleaseTransparentColour() = 0;
    virtual void SetParent(ChildObserver* parent) = 0;
    virtual void ClearParent() = 0;
    virtual WidgetInterface* GetParent() = 0;

protected:
    ~WidgetInterface() = default; // widgets are deleted as what they are, never through this
};

// A widget that holds children and is told when one moves or changes size.
class ChildObserver : public virtual WidgetInterface {
public:
    virtual void OnChildMoved(WidgetInterface* child) = 0;
    virtual void OnChildResized(WidgetInterface* child) = 0;
    virtual void Reserved() = 0; // nothing calls it

protected:
    ~ChildObserver() = default;
};

// Pixel arithmetic in 64 bits, brought back to 32 bits by wrapping: positions and sizes of any
// value never overflow (the engine clips whatever comes out).
inline int32_t Wrap32(int64_t value) {
    return int32_t(value);
}

// Whether the point lies in the rectangle, both bounds inclusive; false for a non-zero flag or a
// null record.
bool PointInRect(const WidgetRect* rect, int x, int y);
// PointInRect on the widget's rectangle; false for no widget.
bool HitTestWidget(WidgetInterface* widget, int x, int y);
