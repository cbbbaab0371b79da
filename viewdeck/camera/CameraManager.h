// The client-only cameras the 3-D view is rendered through, each kept as a numbered preset with
// a CameraIcon at the top left of the screen that selects it. The follow camera copies the
// player's object every frame; a fixed camera stays where it was made.
#pragma once

#include <cstdint>
#include <map>

#include "engine/sdk/Records.h"
#include "viewdeck/camera/CameraPreset.h"

class CameraManager {
public:
    CameraManager() = default;
    virtual ~CameraManager() = default;
    CameraManager(const CameraManager&) = delete;
    CameraManager& operator=(const CameraManager&) = delete;

    // Moves the follow camera onto the player's object.
    virtual void Update();
    // Draws the current camera's view.
    virtual void Render();

    // Each returns the new preset's index, or 0 with nothing stored when the engine makes no
    // camera.
    int32_t AddFollowCamera();
    int32_t AddFixedCamera(const Vector3* position, const Rotation* rotation);
    int32_t AddCamera(ObjectCreateRecord* record, const CameraPreset& preset);

    // A stored preset becomes the current camera; an unknown index changes nothing.
    void SelectPreset(int32_t index);
    ObjectHandle GetCameraObject() const { return _current._camera; }
    // Removes every camera (at world exit); the icons stay for the next world.
    void RemoveCameras();

    size_t PresetCount() const { return _presets.size(); }
    int32_t CurrentMode() const { return _current._mode; }

private:
    int32_t _nextIndex = 0;
    CameraPreset _current;
    std::map<int32_t, CameraPreset> _presets;
};
