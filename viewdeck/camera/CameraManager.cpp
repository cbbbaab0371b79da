/*
 * Creates camera objects through g_client, keeps them in a map under rising indices and renders
 * through the current one. Adding a camera does not select it: Update and Render do nothing until
 * SelectPreset has copied a preset into _current. Icons are looked up by their place in the row,
 * so those left after RemoveCameras serve the next set of cameras.
 */
#include "viewdeck/camera/CameraManager.h"

#include <cstdio>
#include <numbers>

#include "engine/sdk/ClientInterface.h"
#include "viewdeck/camera/CameraIcon.h"
#include "viewdeck/hud/HudManager.h"
#include "viewdeck/hud/ModuleValues.h"

namespace {

constexpr float HORIZONTAL_FOV = std::numbers::pi_v<float> / 4.0f;

void CameraRecord(ObjectCreateRecord* record, const Vector3& position, const Rotation& rotation) {
    ResetCreateRecord(record);
    record->_objectType = OBJTYPE_CAMERA;
    record->_flags = 0;
    record->_position = position;
    record->_rotation = rotation;
}

} // namespace

int32_t CameraManager::AddFollowCamera() {
    Vector3 position;
    Rotation rotation;
    // With no player object the camera is made from the default position and rotation; Update
    // moves it once it is selected and a player exists.
    if (const ObjectHandle player = g_client->GetClientObject()) {
        g_client->GetObjectPos(player, &position);
        g_client->GetObjectRotation(player, &rotation);
    }
    ObjectCreateRecord record;
    CameraRecord(&record, position, rotation);
    CameraPreset preset;
    preset._mode = CAMERA_MODE_FOLLOW;
    return AddCamera(&record, preset);
}

int32_t CameraManager::AddFixedCamera(const Vector3* position, const Rotation* rotation) {
    ObjectCreateRecord record;
    CameraRecord(&record, *position, *rotation);
    CameraPreset preset;
    preset._mode = CAMERA_MODE_FIXED;
    preset._offset = *position;
    preset._rotation = *rotation;
    return AddCamera(&record, preset);
}

int32_t CameraManager::AddCamera(ObjectCreateRecord* record, const CameraPreset& preset) {
    uint32_t width = 0, height = 0;
    g_client->GetSurfaceDims(g_client->GetScreenSurface(), &width, &height);
    const ObjectHandle camera = g_client->CreateLocalObject(record);
    // Leaves before an index is used up or an icon made, so presets and icons stay in step.
    if (!camera) {
        return 0;
    }
    g_client->SetCameraRect(camera, 0, 0, 0, int32_t(width), int32_t(height));
    // The vertical angle follows the screen's shape: at 640 by 480, 45 degrees across gives 33.75
    // down.
    g_client->SetCameraFOV(camera, HORIZONTAL_FOV, float(height) * HORIZONTAL_FOV / float(width));

    const int32_t index = _nextIndex++;
    CameraPreset stored = preset;
    stored._camera = camera;
    _presets[index] = stored;

    // Counted after the insertion, so the first camera's icon is "_cam1" although its index is 0.
    const int32_t count = int32_t(_presets.size());
    char name[32];
    std::snprintf(name, sizeof name, "_cam%d", count);
    auto* icon = static_cast<CameraIcon*>(g_hudManager.FindChild(name));
    if (!icon) {
        // The icon keeps this pointer for its clicks, so the manager must outlive the icon's use.
        icon = new CameraIcon(this);
        icon->SetImage(CAMERA_ICON_IMAGE, 1);
        g_hudManager.AddChild(icon, name);
        int iconWidth = 0, iconHeight = 0;
        icon->GetSize(&iconWidth, &iconHeight);
        // With an icon 32 pixels wide, the first stands at x = 15 and the second at 32 + 30 = 62.
        icon->SetPosition((count - 1) * iconWidth + CAMERA_ICON_GAP * count, CAMERA_ICON_TOP);
    }
    icon->SetIndex(index);
    return index;
}

void CameraManager::SelectPreset(int32_t index) {
    if (const auto found = _presets.find(index); found != _presets.end()) {
        // A copy, so _current holds the camera handle independently of the map.
        _current = found->second;
    }
}

void CameraManager::Update() {
    if (!_current._camera || _current._mode != CAMERA_MODE_FOLLOW) {
        return;
    }
    // Without a player object the camera stays where it is.
    const ObjectHandle player = g_client->GetClientObject();
    if (!player) {
        return;
    }
    Vector3 position;
    Rotation rotation;
    g_client->GetObjectPos(player, &position);
    g_client->GetObjectRotation(player, &rotation);
    g_client->SetObjectPosAndRotation(_current._camera, position, rotation);
}

void CameraManager::Render() {
    if (_current._camera) {
        g_client->RenderCamera(_current._camera);
    }
}

void CameraManager::RemoveCameras() {
    for (const auto& [index, preset] : _presets) {
        if (preset._camera) {
            g_client->RemoveObject(preset._camera);
        }
    }
    _presets.clear();
    // _current has its own copy of a handle just removed; left in place, Update and Render would
    // go on using it.
    _current = CameraPreset();
    // Restarting at 0 gives the first new camera index 0 and the icon "_cam1" again.
    _nextIndex = 0;
}
