// One wave clip played through MCI "waveaudio"; each clip is its own device, so the launcher's
// three slots may sound at once.
#pragma once

#include "platform/win32.h"

namespace launcher {

class SoundClip {
public:
    explicit SoundClip(HWND notifyWindow);
    ~SoundClip();
    SoundClip(const SoundClip&) = delete;
    SoundClip& operator=(const SoundClip&) = delete;

    // Opens the file and starts it playing once, in the background; failures are silent.
    void Play(const char* fileName);
    void Stop();

    MCIDEVICEID DeviceId() const { return _deviceId; }

private:
    HWND _notifyWindow;
    MCIDEVICEID _deviceId;
};

} // namespace launcher
