// Writers of the two media formats the start-up programs read: uncompressed 24-bit BMP pictures
// and mono 16-bit PCM wave files (the engine's media library encodes those). Used by the
// build-time data generator and by tests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace launcher_media {

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels; // 0x00RRGGBB, top row first

    Picture() = default;
    Picture(int w, int h, uint32_t fill) : width(w), height(h), pixels(size_t(w) * h, fill) {}
    void Fill(int x, int y, int w, int h, uint32_t colour);
};

std::vector<uint8_t> EncodeBmp(const Picture& picture);
bool WriteBmp(const std::string& path, const Picture& picture);

// A mono tone of the given frequency and length, shaped to fade in and out.
std::vector<int16_t> Tone(double frequency, int milliseconds, int rate, double volume);
bool WriteWave(const std::string& path, const std::vector<int16_t>& samples, int rate);

} // namespace launcher_media
