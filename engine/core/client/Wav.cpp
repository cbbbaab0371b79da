/*
 * Reads WAV data into 16-bit stereo frames and writes 16-bit samples out as a WAV file. DecodeWav
 * walks the chunks, noting the format and where the samples lie, and puts the two together only
 * after the walk, so their order does not matter. The byte helpers fix little-endian order
 * whatever the machine's own.
 */
#include "engine/core/client/Wav.h"

#include <cstring>

namespace {

uint32_t U32(const uint8_t* p) {
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}
uint16_t U16(const uint8_t* p) {
    return uint16_t(p[0] | (p[1] << 8));
}

void Put32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) {
        out.push_back(uint8_t(v >> (8 * i)));
    }
}
void Put16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
}

// Longest clip accepted: ten minutes at 48 kHz.
constexpr size_t MAX_FRAMES = size_t(48000) * 600;

} // namespace

bool DecodeWav(const uint8_t* data, size_t size, WavClip* out, std::string* error) {
    auto fail = [error](const char* why) {
        if (error) {
            *error = why;
        }
        return false;
    };
    if (!data || size < 12 || std::memcmp(data, "RIFF", 4) != 0 || std::memcmp(data + 8, "WAVE", 4) != 0) {
        return fail("not a WAV file");
    }
    uint16_t format = 0, channels = 0, bits = 0;
    uint32_t rate = 0;
    const uint8_t* samples = nullptr;
    size_t sampleBytes = 0;
    size_t pos = 12;
    while (pos + 8 <= size) {
        const uint8_t* chunk = data + pos;
        const size_t length = U32(chunk + 4);
        const size_t available = size - pos - 8;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            // Fields up to byte 24 of the chunk are read below, so both the stated length and the
            // bytes really left must cover 16.
            if (length < 16 || available < 16) {
                return fail("WAV format chunk too short");
            }
            format = U16(chunk + 8);
            channels = U16(chunk + 10);
            rate = U32(chunk + 12);
            bits = U16(chunk + 22);
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            samples = chunk + 8;
            sampleBytes = length < available ? length : available; // a cut file plays what it has
        }
        if (length > available) {
            break;
        }
        // Chunks are padded to an even length: one of 5 bytes moves pos on by 8 + 5 + 1 = 14.
        pos += 8 + length + (length & 1);
    }
    // A file with no format chunk fails here too, as format is still 0. Passing makes frameBytes
    // 1, 2 or 4, never 0.
    if (format != 1 || (bits != 8 && bits != 16) || (channels != 1 && channels != 2) || rate < 1000 ||
        rate > 192000) {
        return fail("only 8- or 16-bit PCM WAV sounds in mono or stereo are played");
    }
    if (!samples) {
        return fail("WAV data missing");
    }
    const size_t frameBytes = size_t(channels) * (bits / 8);
    const size_t frames = sampleBytes / frameBytes;
    // The limit counts frames, not time: at 8000 Hz the 28,800,000 frames last an hour.
    if (frames > MAX_FRAMES) {
        return fail("WAV sound too long");
    }
    // Built aside, so a failure leaves the caller's clip untouched.
    WavClip clip;
    clip._rate = rate;
    clip._frames.resize(frames * 2);
    for (size_t f = 0; f < frames; ++f) {
        for (size_t c = 0; c < 2; ++c) {
            const size_t channel = channels == 1 ? 0 : c;
            const uint8_t* s = samples + f * frameBytes + channel * (bits / 8);
            // Unsigned 8-bit samples centre on 128: 0 becomes -32768, 128 becomes 0 and 255
            // becomes 32512.
            clip._frames[f * 2 + c] = bits == 8 ? int16_t((int(s[0]) - 128) << 8) : int16_t(U16(s));
        }
    }
    *out = std::move(clip);
    return true;
}

std::vector<uint8_t> EncodeWav16(const std::vector<int16_t>& samples, uint16_t channels, uint32_t rate) {
    std::vector<uint8_t> out;
    const uint32_t bytes = uint32_t(samples.size() * 2);
    out.insert(out.end(), {'R', 'I', 'F', 'F'});
    // The 36 counts what follows this field before the samples: 4 for WAVE, 24 for the format
    // chunk and 8 for the data header.
    Put32(out, 36 + bytes);
    out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    Put32(out, 16);
    Put16(out, 1);
    Put16(out, channels);
    Put32(out, rate);
    Put32(out, rate * channels * 2);
    Put16(out, channels * 2u);
    Put16(out, 16);
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    Put32(out, bytes);
    for (int16_t s : samples) {
        Put16(out, uint16_t(s));
    }
    return out;
}
