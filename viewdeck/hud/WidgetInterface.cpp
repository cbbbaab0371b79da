#include "viewdeck/hud/WidgetInterface.h"

bool PointInRect(const WidgetRect* rect, int x, int y) {
    if (!rect || rect->_flag != 0) {
        return false;
    }
    // 64-bit sums: a huge size must not wrap round into a miss (or a hit).
    const int64_t right = int64_t(rect->_x) + rect->_w;
    const int64_t bottom = int64_t(rect->_y) + rect->_h;
    return rect->_x <= x && x <= right && rect->_y <= y && y <= bottom;
}

bool HitTestWidget(WidgetInterface* widget, int x, int y) {
    if (!widget) {
        return false;
    }
    WidgetRect rect;
    widget->GetRect(&rect);
    return PointInRect(&rect, x, y);
}
