/*
 * Plays a wave file through an MCI device that the clip opens and closes itself. _deviceId is
 * either NO_DEVICE or the device Play opened, and Stop and the destructor close it. Play replaces
 * the stored id, so a clip still open needs Stop first.
 */
#include "tools/launcher/SoundClip.h"

namespace launcher {

namespace {
constexpr MCIDEVICEID NO_DEVICE = MCIDEVICEID(-1);
}

SoundClip::SoundClip(HWND notifyWindow) : _notifyWindow(notifyWindow), _deviceId(NO_DEVICE) {
}

SoundClip::~SoundClip() {
    Stop();
}

void SoundClip::Play(const char* fileName) {
    MCI_OPEN_PARMSA open{};
    open.lpstrDeviceType = "waveaudio";
    open.lpstrElementName = fileName;
    if (mciSendCommandA(0, MCI_OPEN, MCI_OPEN_TYPE | MCI_OPEN_ELEMENT, reinterpret_cast<DWORD_PTR>(&open)) !=
        0) {
        return;
    }
    _deviceId = open.wDeviceID;
    MCI_PLAY_PARMS play{};
    play.dwCallback = reinterpret_cast<DWORD_PTR>(_notifyWindow);
    // MCI_NOTIFY returns at once and posts MM_MCINOTIFY to the window at the end.
    if (mciSendCommandA(_deviceId, MCI_PLAY, MCI_NOTIFY, reinterpret_cast<DWORD_PTR>(&play)) != 0) {
        mciSendCommandA(_deviceId, MCI_CLOSE, 0, 0);
        _deviceId = NO_DEVICE;
    }
}

void SoundClip::Stop() {
    if (_deviceId != NO_DEVICE) {
        mciSendCommandA(_deviceId, MCI_CLOSE, 0, 0);
    }
    _deviceId = NO_DEVICE;
}

} // namespace launcher
