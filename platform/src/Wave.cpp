// Wave clips through MCI "waveaudio": each open device is one voice of a small mixer that plays
// through SDL audio, or through a silent sink that keeps time by the platform clock (headless, or
// when no audio device opens). Completion notices are posted from the program's own thread.
#include "platform/src/Backend.h"
#include "platform/src/Records.h"
#include "platform/src/State.h"

#include "engine/media/RegularFile.h"
#include "engine/media/Wav.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <mutex>
#include <unistd.h>

using media::DecodeWav;
using media::ReadRegularFile;
using media::WavClip;

using namespace platform;
using namespace platform::detail;

namespace {

constexpr int RATE = 44100;

// The vector holds two samples per frame, so one second takes 88200 entries.
struct Clip {
    std::vector<int16_t> frames; // stereo, interleaved, at RATE
};

// A voice is sounding while playing is set and finished is not. Both set means it has reached its
// end but PollSounds has not yet dealt with it.
struct Device {
    std::string file;
    std::shared_ptr<const Clip> clip;
    size_t position = 0; // frames played (SDL sink)
    DWORD startTick = 0; // silent sink
    bool playing = false;
    bool finished = false;
    HWND notify = nullptr;
};

// The lock guards devices, which SDL's audio thread walks in MixInto while the program opens,
// plays and closes them. An output of 0 means the silent sink.
struct Mixer {
    std::mutex lock;
    std::map<MCIDEVICEID, Device> devices;
    MCIDEVICEID next = 1;
    SDL_AudioDeviceID output = 0;
    bool chosen = false;
};

Mixer& TheMixer() {
    static Mixer mixer;
    return mixer;
}

// A PCM wave file (8 or 16 bits, mono or stereo, any rate) as stereo frames at the mixer's rate.
bool ReadWave(const std::string& path, Clip& out) {
    std::vector<uint8_t> b;
    if (!ReadRegularFile(path, &b)) {
        return false;
    }
    WavClip clip;
    std::string error;
    if (!DecodeWav(b.data(), b.size(), &clip, &error)) {
        // The start menu would stay silent without a word: say which sound and why.
        std::fprintf(stderr, "Cannot play the sound %s: %s.\n", path.c_str(), error.c_str());
        return false;
    }
    // Nearest frame at the mixer's rate.
    const size_t inFrames = clip.FrameCount();
    // Widening to 64 bits keeps the product from overflowing where size_t is 32 bits. 11025 frames
    // at 22050 Hz become 22050 frames, still half a second.
    const size_t outFrames = size_t(uint64_t(inFrames) * RATE / clip._rate);
    out.frames.resize(outFrames * 2);
    for (size_t i = 0; i < outFrames; ++i) {
        // At 22050 Hz, output frames 0 and 1 both take source frame 0, and 2 and 3 take frame 1.
        // An empty clip gives no output frames, so inFrames - 1 is not reached with zero.
        const size_t src = std::min(inFrames - 1, size_t(uint64_t(i) * clip._rate / RATE));
        out.frames[i * 2] = clip._frames[src * 2];
        out.frames[i * 2 + 1] = clip._frames[src * 2 + 1];
    }
    return true;
}

DWORD DurationMs(const Clip& clip) {
    // 88200 samples are 44100 frames, which gives 1000 ms; fractions are dropped.
    return DWORD(uint64_t(clip.frames.size() / 2) * 1000 / RATE);
}

// Runs on SDL's audio thread. It only marks a voice finished and leaves the notice to PollSounds,
// so no message is posted from here.
void MixInto(void*, Uint8* stream, int length) {
    Mixer& m = TheMixer();
    auto* out = reinterpret_cast<int16_t*>(stream);
    size_t samples = size_t(length) / 2;
    // Sums are 32 bits wide so that loud voices do not wrap: 30000 + 10000 is 40000, clamped to
    // 32767 at the end. Starting from zero also fills the buffer with silence where no voice has
    // data.
    std::vector<int32_t> sum(samples, 0);
    {
        std::lock_guard guard(m.lock);
        for (auto& [id, d] : m.devices) {
            if (!d.playing || d.finished || !d.clip) {
                continue;
            }
            // position counts frames and the vector counts samples, hence the factor of two. A
            // clip with 200 samples left fills just that much of a 2048-sample buffer and is then
            // finished.
            size_t have = d.clip->frames.size() - d.position * 2;
            size_t n = std::min(samples, have);
            for (size_t i = 0; i < n; ++i) {
                sum[i] += d.clip->frames[d.position * 2 + i];
            }
            d.position += n / 2;
            if (d.position * 2 >= d.clip->frames.size()) {
                d.finished = true;
            }
        }
    }
    for (size_t i = 0; i < samples; ++i) {
        out[i] = int16_t(std::clamp(sum[i], -32768, 32767));
    }
}

// SDL audio only beside a real display, and only when it opens.
void ChooseOutput() {
    Mixer& m = TheMixer();
    if (m.chosen) {
        return;
    }
    // Set before the attempts, so a refused or failed output is not tried again and the silent
    // sink stays in use.
    m.chosen = true;
    const char* setting = std::getenv("FERROLAN_AUDIO");
    if (ActiveBackend() != BackendKind::Sdl || (setting && Lower(setting) == "none")) {
        return;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        return;
    }
    SDL_AudioSpec want{};
    want.freq = RATE;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = MixInto;
    // With no changes allowed, SDL converts to the hardware's format itself, and MixInto can rely
    // on 16-bit stereo at RATE. The device opens paused and must be started.
    m.output = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
    if (m.output) {
        SDL_PauseAudioDevice(m.output, 0);
    }
}

MCIERROR Open(MCI_OPEN_PARMSA* p, DWORD_PTR flags) {
    if (!p || !(flags & MCI_OPEN_ELEMENT) || !p->lpstrElementName) {
        return MCIERR_UNRECOGNIZED_COMMAND;
    }
    if ((flags & MCI_OPEN_TYPE) && (!p->lpstrDeviceType || Lower(p->lpstrDeviceType) != "waveaudio")) {
        return MCIERR_BASE + 7; // invalid device name
    }
    auto clip = std::make_shared<Clip>();
    std::string file = TranslatePath(p->lpstrElementName);
    if (!ReadWave(file, *clip)) {
        // Failed opens are recorded too, with device id 0. The error then depends on whether the
        // file exists: an unreadable or undecodable file is invalid, a missing one is not found.
        TheRecords().sounds.push_back({p->lpstrElementName, 0, false});
        return access(file.c_str(), F_OK) == 0 ? MCIERR_INVALID_FILE : MCIERR_FILE_NOT_FOUND;
    }
    // The file is decoded and the output chosen before the lock is taken, so neither holds up the
    // mixer, whose callback takes the same lock.
    ChooseOutput();
    Mixer& m = TheMixer();
    std::lock_guard guard(m.lock);
    MCIDEVICEID id = m.next++;
    Device& d = m.devices[id];
    d.file = p->lpstrElementName;
    d.clip = std::move(clip);
    p->wDeviceID = id;
    return 0;
}

MCIERROR Play(MCIDEVICEID id, DWORD_PTR flags, MCI_PLAY_PARMS* p) {
    Mixer& m = TheMixer();
    std::lock_guard guard(m.lock);
    auto it = m.devices.find(id);
    if (it == m.devices.end()) {
        return MCIERR_INVALID_DEVICE_ID;
    }
    Device& d = it->second;
    // Each play starts from the beginning. Both position and startTick are reset because either
    // sink may be the one keeping time.
    d.position = 0;
    d.startTick = Now();
    d.playing = true;
    d.finished = false;
    d.notify = (flags & MCI_NOTIFY) && p ? reinterpret_cast<HWND>(p->dwCallback) : nullptr;
    TheRecords().sounds.push_back({d.file, id, true});
    return 0;
}

MCIERROR Close(MCIDEVICEID id, bool remove) {
    HWND notify = nullptr;
    {
        Mixer& m = TheMixer();
        std::lock_guard guard(m.lock);
        auto it = m.devices.find(id);
        if (it == m.devices.end()) {
            return MCIERR_INVALID_DEVICE_ID;
        }
        // Only a voice still sounding owes an abort notice. Clearing playing afterwards keeps
        // PollSounds from posting a success for it as well.
        if (it->second.playing && !it->second.finished) {
            notify = it->second.notify;
        }
        it->second.playing = false;
        // A stopped device keeps its clip and id and can be played again; a closed one is gone.
        if (remove) {
            m.devices.erase(it);
        }
    }
    if (notify) {
        PostMessageA(notify, MM_MCINOTIFY, MCI_NOTIFY_ABORTED, LPARAM(id));
    }
    return 0;
}

} // namespace

namespace platform::detail {

// Finishes the voices of the silent sink and posts the notices of every voice that played through.
void PollSounds() {
    Mixer& m = TheMixer();
    std::vector<std::pair<HWND, MCIDEVICEID>> done;
    {
        std::lock_guard guard(m.lock);
        for (auto& [id, d] : m.devices) {
            // The unsigned difference survives a wrap of the tick count: from 0xFFFFFFF0 to 0x10
            // is 32 ms. With an SDL output, MixInto sets finished instead.
            if (d.playing && !d.finished && !m.output && Now() - d.startTick >= DurationMs(*d.clip)) {
                d.finished = true;
            }
            if (d.playing && d.finished) {
                // Clearing playing makes the notice go out once per play. Notices are collected
                // here and posted after the lock is released.
                d.playing = false;
                if (d.notify) {
                    done.emplace_back(d.notify, id);
                }
            }
        }
    }
    for (auto [window, id] : done) {
        PostMessageA(window, MM_MCINOTIFY, MCI_NOTIFY_SUCCESSFUL, LPARAM(id));
    }
}

void ResetSounds() {
    Mixer& m = TheMixer();
    std::lock_guard guard(m.lock);
    // Voices are dropped without notices. The id counter and the chosen output stay, so later
    // devices get fresh ids.
    m.devices.clear();
}

} // namespace platform::detail

namespace platform {

int ActiveVoices() {
    Mixer& m = TheMixer();
    std::lock_guard guard(m.lock);
    return int(std::count_if(m.devices.begin(), m.devices.end(),
                             [](const auto& e) { return e.second.playing && !e.second.finished; }));
}

} // namespace platform

// MCI_OPEN ignores device and returns the new id through its parameters; stop and close use the id
// alone.
extern "C" MCIERROR mciSendCommandA(MCIDEVICEID device, UINT message, DWORD_PTR flags, DWORD_PTR parameters) {
    switch (message) {
    case MCI_OPEN:
        return Open(reinterpret_cast<MCI_OPEN_PARMSA*>(parameters), flags);
    case MCI_PLAY:
        return Play(device, flags, reinterpret_cast<MCI_PLAY_PARMS*>(parameters));
    case MCI_STOP:
        return Close(device, false);
    case MCI_CLOSE:
        return Close(device, true);
    default:
        return MCIERR_UNRECOGNIZED_COMMAND;
    }
}
