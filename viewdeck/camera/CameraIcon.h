// The button of one camera preset: a click selects the preset and never reaches the 3-D view.
#pragma once

#include <cstdint>

#include "viewdeck/hud/Widget.h"

class CameraManager;

// The icon picture and the row it forms at the top left of the screen.
constexpr const char* CAMERA_ICON_IMAGE = "hud/steamicon.pcx";
constexpr int32_t CAMERA_ICON_GAP = 15;
constexpr int32_t CAMERA_ICON_TOP = 15;

class CameraIcon : public Widget {
public:
    explicit CameraIcon(CameraManager* manager) : _manager(manager) {}

    // Stores the preset index and shows the icon.
    virtual void SetIndex(int32_t index);
    int32_t GetIndex() const { return _index; }

    int OnLButtonDown(int x, int y, int doubleClick) override;

private:
    CameraManager* _manager;
    int32_t _index = 0;
};
