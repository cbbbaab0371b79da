// PCM WAV sounds: 8- or 16-bit, mono or stereo, any rate. Kept as 16-bit stereo frames at the
// file's own rate; the mixer resamples.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace media {

struct WavClip {
    uint32_t _rate = 0;
    std::vector<int16_t> _frames; // interleaved left, right

    size_t FrameCount() const { return _frames.size() / 2; }
};

// The RIFF/WAVE signature only: what a sound file must start with.
bool IsWavFile(const uint8_t* data, size_t size);

// False, with the reason, for anything but a readable PCM WAV; never reads past the buffer.
bool DecodeWav(const uint8_t* data, size_t size, WavClip* out, std::string* error);

// A 16-bit PCM WAV file of the given interleaved samples (the build tools and tests write sounds so).
std::vector<uint8_t> EncodeWav16(const std::vector<int16_t>& samples, uint16_t channels, uint32_t rate);

} // namespace media
