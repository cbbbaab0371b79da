// A widget that owns named children: it forwards mouse events to the visible ones under the point
// and composes them into a surface of its own, drawn as one picture. Children are kept, drawn and
// given events in the byte order of their names (first drawn is at the bottom); unnamed children
// are named "!!%d" from one counter shared by every panel, so they come first.
#pragma once

#include <map>
#include <string>

#include "viewdeck/hud/Widget.h"

class Panel : public Widget, public ChildObserver {
public:
    Panel();
    ~Panel() override; // deletes every child still held

    // Own operations, continuing the widget's.
    // Nothing for a null child or a name already held; an empty name becomes "!!%d". The child
    // gets this panel as its parent, which moves it by the panel's current position.
    virtual void AddChild(Widget* child, std::string name);
    // Forgets every child without deleting it (its owner keeps it).
    virtual void RemoveAllChildren();
    // The child of exactly this name, or none.
    virtual Widget* FindChild(std::string name);

    // WidgetInterface.
    void OnMouseMove(int x, int y) override;
    // The number of visible children under the point that received the press.
    int OnLButtonDown(int x, int y, int doubleClick) override;
    int OnRButtonDown(int x, int y, int flag) override;
    void Draw(SurfaceHandle target) override;

    // ChildObserver: nothing here; subclasses may follow their children.
    void OnChildMoved(WidgetInterface* child) override;
    void OnChildResized(WidgetInterface* child) override;
    void Reserved() override;

    SurfaceHandle GetComposeSurface() const { return _composeSurface; }
    const std::map<std::string, Widget*>& Children() const { return _children; }

protected:
    enum class Press { Left, Right };
    // Hands the press to each visible child under (x, y) in panel coordinates, in name order.
    int ForwardPress(Press press, int x, int y, int flag);
    // Makes the compose surface fit the panel's size; false when there is none.
    bool PrepareComposeSurface();
    // Each visible child, in name order, onto target.
    void DrawChildren(SurfaceHandle target);

    std::map<std::string, Widget*> _children;
    SurfaceHandle _composeSurface = 0;
};
