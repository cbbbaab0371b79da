// The base of every interface object: a rectangle with one engine surface for its picture, a
// visible flag, an alpha, an optional transparent (key) colour and an optional fill colour, and a
// parent told of moves and resizes. The widget owns its surface and colours and frees them through
// the engine; it draws only through the ClientInterface.
#pragma once

#include <cstdint>
#include <string>

#include "viewdeck/hud/WidgetInterface.h"

class Widget : public virtual WidgetInterface {
public:
    // Hidden, at (0, 0), 0 x 0, no surface, no colours, no parent, alpha 1, surface update on.
    Widget();
    virtual ~Widget();
    Widget(const Widget&) = delete;
    Widget& operator=(const Widget&) = delete;

    // Own operations, in this order.
    // 1 lets UpdateSurface re-apply the key colour and alpha before every draw.
    virtual void SetSurfaceUpdate(uint8_t update);
    // Forgets visibility, parent, surface, colours and rectangle without freeing anything (for
    // constructors of classes that fill these in themselves).
    virtual void Reset();
    virtual void UpdateSurface();

    // WidgetInterface.
    void OnMouseMove(int x, int y) override;
    int OnLButtonDown(int x, int y, int doubleClick) override;
    int OnRButtonDown(int x, int y, int flag) override;
    void GetPosition(int* x, int* y) override;
    void SetPosition(int x, int y) override;
    WidgetRect* GetRect(WidgetRect* out) override;
    void SetRect(const WidgetRect* rect) override;
    void Draw(SurfaceHandle target) override;
    uint8_t IsVisible() override;
    void Show() override;
    void Hide() override;
    void SetSize(int w, int h) override;
    void LoadImage(const std::string& image) override;
    void GetSize(int* w, int* h) override;
    void SetAlpha(float alpha) override;
    float GetAlpha() override;
    void SetImage(const std::string& image, uint8_t load) override;
    void SetFillColour(int r, int g, int b) override;
    void ReleaseFillColour() override;
    void SetTransparentColour(int r, int g, int b) override;
    void ReleaseTransparentColour() override;
    void SetParent(ChildObserver* parent) override;
    void ClearParent() override;
    WidgetInterface* GetParent() override;

    SurfaceHandle GetSurface() const { return _surface; }
    ColorHandle GetTransparentColour() const { return _transparentColour; }
    ColorHandle GetFillColour() const { return _fillColour; }
    uint8_t GetSurfaceUpdate() const { return _surfaceUpdate; }

protected:
    // The blit Draw and BlitWidget share: fill colour, else key colour, else plain.
    void BlitSurface(SurfaceHandle target, int x, int y);

    SurfaceHandle _surface = 0;
    ChildObserver* _parent = nullptr;
    uint8_t _visible = 0;
    uint8_t _surfaceUpdate = 1;
    ColorHandle _transparentColour = 0;
    ColorHandle _fillColour = 0;
    WidgetRect _rect;
    float _alpha = 1.0f;

    friend void BlitWidget(Widget* widget, SurfaceHandle target, int x, int y);
};

// Draws the widget's surface onto target at (x, y) with Draw's choice of blit, whatever its
// visibility and without UpdateSurface. Nothing for no widget or no surface.
void BlitWidget(Widget* widget, SurfaceHandle target, int x, int y);

// A colour component as the engine takes it: the remainder modulo 256, sign kept, over 255.
float ColourComponent255(int value);
