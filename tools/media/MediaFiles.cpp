/*
 * Builds BMP pictures, tones and wave files in memory, then writes each file in one go. The
 * encoders return plain bytes, so a picture can be checked without touching the disk; WriteBmp and
 * WriteWave pass theirs to WriteAll, whose result tells whether the file was written.
 */
#include "tools/media/MediaFiles.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>

#include "engine/media/Bytes.h"
#include "engine/media/Wav.h"

using media::AppendLe16;
using media::AppendLe32;
using media::EncodeWav16;

namespace launcher_media {

namespace {

bool WriteAll(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    // Stream errors stick, so this one test also covers a failed open or write.
    return bool(out.flush());
}

} // namespace

void Picture::Fill(int x, int y, int w, int h, uint32_t colour) {
    // Clips to the picture: x = -2 with w = 5 fills columns 0 to 2.
    for (int yy = std::max(0, y); yy < std::min(height, y + h); ++yy) {
        for (int xx = std::max(0, x); xx < std::min(width, x + w); ++xx) {
            pixels[size_t(yy) * width + xx] = colour;
        }
    }
}

std::vector<uint8_t> EncodeBmp(const Picture& p) {
    // BMP rows are padded to a multiple of four bytes: width 3 gives 9 bytes of colour and a
    // stride of 12, width 200 gives 600 and no padding.
    uint32_t stride = (uint32_t(p.width) * 3 + 3) & ~3u;
    uint32_t dataSize = stride * uint32_t(p.height);
    std::vector<uint8_t> b;
    b.push_back('B');
    b.push_back('M');
    // 54 is the 14-byte file header plus the 40-byte info header, and so also the offset of the
    // pixels.
    AppendLe32(b, 54 + dataSize);
    AppendLe32(b, 0);
    AppendLe32(b, 54);
    AppendLe32(b, 40);
    AppendLe32(b, uint32_t(p.width));
    AppendLe32(b, uint32_t(p.height)); // bottom-up
    AppendLe16(b, 1);
    AppendLe16(b, 24);
    AppendLe32(b, 0);
    AppendLe32(b, dataSize);
    AppendLe32(b, 2835);
    AppendLe32(b, 2835);
    AppendLe32(b, 0);
    AppendLe32(b, 0);
    for (int y = p.height - 1; y >= 0; --y) {
        for (int x = 0; x < p.width; ++x) {
            uint32_t c = p.pixels[size_t(y) * p.width + x];
            // Low byte first turns 0x00RRGGBB into the blue, green, red order of a 24-bit BMP.
            b.push_back(uint8_t(c));
            b.push_back(uint8_t(c >> 8));
            b.push_back(uint8_t(c >> 16));
        }
        b.resize(b.size() + (stride - uint32_t(p.width) * 3), 0);
    }
    return b;
}

bool WriteBmp(const std::string& path, const Picture& picture) {
    return WriteAll(path, EncodeBmp(picture));
}

std::vector<int16_t> Tone(double frequency, int milliseconds, int rate, double volume) {
    size_t n = size_t(rate) * size_t(milliseconds) / 1000;
    std::vector<int16_t> out(n);
    for (size_t i = 0; i < n; ++i) {
        double t = double(i) / rate;
        // Ramps over 5 ms at both ends, about 110 samples at 22050 Hz, so the tone does not start
        // or stop with a click. A volume from 0 to 1 keeps the samples within 16 bits.
        double envelope = std::min(1.0, std::min(double(i), double(n - i)) / (rate * 0.005));
        out[i] = int16_t(32767.0 * volume * envelope * std::sin(2 * M_PI * frequency * t));
    }
    return out;
}

bool WriteWave(const std::string& path, const std::vector<int16_t>& samples, int rate) {
    return WriteAll(path, EncodeWav16(samples, 1, uint32_t(rate)));
}

} // namespace launcher_media
