#include "tools/media/MediaFiles.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>

#include "engine/media/Bytes.h"
#include "engine/media/Wav.h"

namespace media {

namespace {

bool WriteAll(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return bool(out.flush());
}

// Rows of a 5x7 glyph, the top bit of 5 on the left.
struct Glyph {
    char c;
    uint8_t rows[7];
};
constexpr Glyph Font[] = {
    {'A', {0x0E, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11}},
    {'B', {0x1E, 0x11, 0x11, 0x1E, 0x11, 0x11, 0x1E}},
    {'C', {0x0E, 0x11, 0x10, 0x10, 0x10, 0x11, 0x0E}},
    {'D', {0x1E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x1E}},
    {'E', {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x1F}},
    {'F', {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x10}},
    {'G', {0x0E, 0x11, 0x10, 0x17, 0x11, 0x11, 0x0F}},
    {'H', {0x11, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11}},
    {'I', {0x0E, 0x04, 0x04, 0x04, 0x04, 0x04, 0x0E}},
    {'K', {0x11, 0x12, 0x14, 0x18, 0x14, 0x12, 0x11}},
    {'L', {0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x1F}},
    {'M', {0x11, 0x1B, 0x15, 0x15, 0x11, 0x11, 0x11}},
    {'N', {0x11, 0x19, 0x15, 0x13, 0x11, 0x11, 0x11}},
    {'O', {0x0E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}},
    {'P', {0x1E, 0x11, 0x11, 0x1E, 0x10, 0x10, 0x10}},
    {'Q', {0x0E, 0x11, 0x11, 0x11, 0x15, 0x12, 0x0D}},
    {'R', {0x1E, 0x11, 0x11, 0x1E, 0x14, 0x12, 0x11}},
    {'S', {0x0F, 0x10, 0x10, 0x0E, 0x01, 0x01, 0x1E}},
    {'T', {0x1F, 0x04, 0x04, 0x04, 0x04, 0x04, 0x04}},
    {'U', {0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}},
    {'V', {0x11, 0x11, 0x11, 0x11, 0x11, 0x0A, 0x04}},
    {'W', {0x11, 0x11, 0x11, 0x15, 0x15, 0x15, 0x0A}},
    {'X', {0x11, 0x11, 0x0A, 0x04, 0x0A, 0x11, 0x11}},
    {'Y', {0x11, 0x11, 0x0A, 0x04, 0x04, 0x04, 0x04}},
    {'-', {0x00, 0x00, 0x00, 0x1F, 0x00, 0x00, 0x00}},
    {'.', {0x00, 0x00, 0x00, 0x00, 0x00, 0x0C, 0x0C}},
    {'1', {0x04, 0x0C, 0x04, 0x04, 0x04, 0x04, 0x0E}},
    {'0', {0x0E, 0x11, 0x13, 0x15, 0x19, 0x11, 0x0E}},
    {' ', {0, 0, 0, 0, 0, 0, 0}},
};

const Glyph* GlyphOf(char c) {
    for (const Glyph& g : Font) {
        if (g.c == c) {
            return &g;
        }
    }
    return nullptr;
}

} // namespace

void Picture::Fill(int x, int y, int w, int h, uint32_t colour) {
    for (int yy = std::max(0, y); yy < std::min(height, y + h); ++yy) {
        for (int xx = std::max(0, x); xx < std::min(width, x + w); ++xx) {
            pixels[size_t(yy) * width + xx] = colour;
        }
    }
}

int Picture::TextWidth(const std::string& text, int scale) {
    return int(text.size()) * 6 * scale - scale;
}

void Picture::Text(int x, int y, const std::string& text, int scale, uint32_t colour) {
    for (char c : text) {
        if (const Glyph* g = GlyphOf(c)) {
            for (int row = 0; row < 7; ++row) {
                for (int col = 0; col < 5; ++col) {
                    if (g->rows[row] & (0x10 >> col)) {
                        Fill(x + col * scale, y + row * scale, scale, scale, colour);
                    }
                }
            }
        }
        x += 6 * scale;
    }
}

std::vector<uint8_t> EncodeBmp(const Picture& p) {
    uint32_t stride = (uint32_t(p.width) * 3 + 3) & ~3u;
    uint32_t dataSize = stride * uint32_t(p.height);
    std::vector<uint8_t> b;
    b.push_back('B');
    b.push_back('M');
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
        double envelope = std::min(1.0, std::min(double(i), double(n - i)) / (rate * 0.005));
        out[i] = int16_t(32767.0 * volume * envelope * std::sin(2 * M_PI * frequency * t));
    }
    return out;
}

bool WriteWave(const std::string& path, const std::vector<int16_t>& samples, int rate) {
    return WriteAll(path, EncodeWav16(samples, 1, uint32_t(rate)));
}

} // namespace media
