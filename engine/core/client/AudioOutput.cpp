/*
 * Opens an SDL playback device and feeds it by queueing sample blocks instead of through a
 * callback. A successful Open holds one reference on SDL's audio subsystem, which the destructor
 * gives back after closing the device.
 */
#include "engine/core/client/AudioOutput.h"

#include <SDL.h>

namespace engine {

std::unique_ptr<AudioOutput> AudioOutput::Open(uint32_t rate, std::string* error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        if (error) {
            *error = SDL_GetError();
        }
        return nullptr;
    }
    SDL_AudioSpec want{}, have{};
    want.freq = int(rate);
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = 1024;
    // The last 0 allows no format changes: SDL converts for the hardware, so Queue can count on
    // 16-bit stereo.
    const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device == 0) {
        if (error) {
            *error = SDL_GetError();
        }
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    SDL_PauseAudioDevice(device, 0);
    return std::unique_ptr<AudioOutput>(new AudioOutput(device, uint32_t(have.freq)));
}

AudioOutput::~AudioOutput() {
    SDL_CloseAudioDevice(_device);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void AudioOutput::Queue(const std::vector<int16_t>& samples) {
    // At 44100 frames a second, one second is 176400 bytes, so 44100 bytes last 0.25 s.
    const uint32_t limit = _rate; // bytes: a quarter second of 4-byte stereo frames
    if (SDL_GetQueuedAudioSize(_device) > limit) {
        SDL_ClearQueuedAudio(_device);
    }
    if (!samples.empty()) {
        SDL_QueueAudio(_device, samples.data(), uint32_t(samples.size() * sizeof(int16_t)));
    }
}

} // namespace engine
