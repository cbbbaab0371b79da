// Where the mixer's samples go: an SDL2 audio device fed from the engine's thread. Without a
// device (headless, or none present) the host uses no output and sounds still run their course.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class AudioOutput {
public:
    // The default device at 16-bit stereo; null with the reason when there is none.
    static std::unique_ptr<AudioOutput> Open(uint32_t rate, std::string* error);
    ~AudioOutput();
    AudioOutput(const AudioOutput&) = delete;
    AudioOutput& operator=(const AudioOutput&) = delete;

    uint32_t Rate() const { return _rate; }
    // Queues interleaved stereo samples. A backlog over a quarter second is dropped first, so
    // a stalled frame never makes the sound lag behind the game.
    void Queue(const std::vector<int16_t>& samples);

private:
    AudioOutput(uint32_t device, uint32_t rate) : _device(device), _rate(rate) {}

    uint32_t _device;
    uint32_t _rate;
};

} // namespace engine
