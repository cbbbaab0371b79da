/*
 * Ties a preset index to an icon whose click selects it in the manager.
 */
#include "viewdeck/camera/CameraIcon.h"

#include "viewdeck/camera/CameraManager.h"

void CameraIcon::SetIndex(int32_t index) {
    _index = index;
    Show();
}

int CameraIcon::OnLButtonDown(int, int, int) {
    _manager->SelectPreset(_index);
    return 0;
}
