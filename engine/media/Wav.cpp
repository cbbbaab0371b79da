/*
 * Turns WAV bytes into 16-bit stereo frames and writes 16-bit samples back out as a WAV file.
 * DecodeWav checks the signature, walks the chunks while noting the format fields and the sample
 * position, and judges them only after the walk, so the chunks may come in either order. Mono is
 * doubled and 8-bit sound widened, so a decoded clip has one layout whatever the source held.
 */
#include "engine/media/Wav.h"

#include <cstring>
#include <string>

#include "engine/media/Bytes.h"

namespace media {

namespace {

// Longest clip accepted: ten minutes at 48 kHz.
constexpr size_t MAX_FRAMES = size_t(48000) * 600;

constexpr uint16_t FORMAT_PCM = 1;
constexpr uint16_t FORMAT_EXTENSIBLE = 0xFFFE;
// The rest of the sub-format GUID after its leading format tag (00000001-0000-0010-8000-00AA00389B71
// for PCM).
constexpr uint8_t GUID_TAIL[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                   0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};

// Used only for the wording of the refusal message; naming a format here does not make it
// playable.
std::string FormatName(uint16_t format) {
    switch (format) {
    case 1:
        return "PCM";
    case 2:
        return "ADPCM";
    case 3:
        return "IEEE float";
    case 6:
        return "A-law";
    case 7:
        return "mu-law";
    case 0x11:
        return "IMA ADPCM";
    case 0x55:
        return "MP3";
    case FORMAT_EXTENSIBLE:
        return "an extensible format of unknown kind";
    default:
        return "format " + std::to_string(format);
    }
}

// The format tag, with an extensible format's sub-format in its place when that is one of the
// standard tags.
uint16_t FormatTag(const uint8_t* fmt, size_t length) {
    uint16_t format = ReadLe16(fmt);
    if (format != FORMAT_EXTENSIBLE) {
        return format;
    }
    // The sub-format tag sits at offset 24 and its tail fills bytes 26 to 39, so 40 bytes must be
    // present before they are compared.
    if (length < 40 || std::memcmp(fmt + 26, GUID_TAIL, sizeof GUID_TAIL) != 0) {
        return FORMAT_EXTENSIBLE;
    }
    return ReadLe16(fmt + 24);
}

} // namespace

// The size field in bytes 4 to 7 is not checked.
bool IsWavFile(const uint8_t* data, size_t size) {
    return data && size >= 12 && std::memcmp(data, "RIFF", 4) == 0 && std::memcmp(data + 8, "WAVE", 4) == 0;
}

// out is written only on success, and error may be null.
bool DecodeWav(const uint8_t* data, size_t size, WavClip* out, std::string* error) {
    auto fail = [error](const std::string& why) {
        if (error) {
            *error = why;
        }
        return false;
    };
    if (!IsWavFile(data, size)) {
        return fail("not a WAV file");
    }
    uint16_t format = 0, channels = 0, bits = 0;
    uint32_t rate = 0;
    const uint8_t* samples = nullptr;
    size_t sampleBytes = 0;
    size_t pos = 12;
    while (pos + 8 <= size) {
        const uint8_t* chunk = data + pos;
        const size_t length = ReadLe32(chunk + 4);
        // Cannot wrap below zero, because the loop condition guarantees the 8 header bytes.
        const size_t available = size - pos - 8;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (length < 16 || available < 16) {
                return fail("WAV format chunk too short");
            }
            format = FormatTag(chunk + 8, length < available ? length : available);
            channels = ReadLe16(chunk + 10);
            rate = ReadLe32(chunk + 12);
            bits = ReadLe16(chunk + 22);
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            samples = chunk + 8;
            sampleBytes = length < available ? length : available; // a cut file plays what it has
        }
        if (length > available) {
            break;
        }
        // Chunks are padded to an even length that the length field leaves out: a 5-byte chunk
        // advances pos by 8 + 5 + 1 = 14.
        pos += 8 + length + (length & 1);
    }
    // Also catches a file with no format chunk, where the fields are still 0. Past this point
    // frameBytes is between 1 and 4, so the division below is never by zero.
    if (format != FORMAT_PCM || (bits != 8 && bits != 16) || (channels != 1 && channels != 2) ||
        rate < 1000 || rate > 192000) {
        return fail("a WAV sound in " + FormatName(format) + ", " + std::to_string(bits) + "-bit, " +
                    std::to_string(channels) + " channels at " + std::to_string(rate) +
                    " Hz is not played: only 8- or 16-bit PCM in mono or stereo at 1000 to 192000 Hz is");
    }
    if (!samples) {
        return fail("WAV data missing");
    }
    const size_t frameBytes = size_t(channels) * (bits / 8);
    // A partial frame at the end is dropped: 7 bytes of 16-bit stereo make one frame. The limit is
    // tested before the resize, so an overlong file is refused without allocating.
    const size_t frames = sampleBytes / frameBytes;
    if (frames > MAX_FRAMES) {
        return fail("WAV sound too long");
    }
    WavClip clip;
    clip._rate = rate;
    clip._frames.resize(frames * 2);
    for (size_t f = 0; f < frames; ++f) {
        for (size_t c = 0; c < 2; ++c) {
            const size_t channel = channels == 1 ? 0 : c;
            const uint8_t* s = samples + f * frameBytes + channel * (bits / 8);
            // 8-bit samples are unsigned around 128, so 128 becomes 0, 0 becomes -32768 and 255
            // becomes 32512.
            clip._frames[f * 2 + c] = bits == 8 ? int16_t((int(s[0]) - 128) << 8) : int16_t(ReadLe16(s));
        }
    }
    *out = std::move(clip);
    return true;
}

// Takes interleaved samples, so the vector's size counts single values, not frames.
std::vector<uint8_t> EncodeWav16(const std::vector<int16_t>& samples, uint16_t channels, uint32_t rate) {
    std::vector<uint8_t> out;
    const uint32_t bytes = uint32_t(samples.size() * 2);
    out.insert(out.end(), {'R', 'I', 'F', 'F'});
    // The 36 is 4 for the WAVE tag, 24 for the format chunk with its header, and 8 for the data
    // header.
    AppendLe32(out, 36 + bytes);
    out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    AppendLe32(out, 16);
    AppendLe16(out, 1);
    AppendLe16(out, channels);
    AppendLe32(out, rate);
    // Bytes per second: 44100 Hz in stereo gives 44100 * 2 * 2 = 176400.
    AppendLe32(out, rate * channels * 2);
    AppendLe16(out, channels * 2u);
    AppendLe16(out, 16);
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    AppendLe32(out, bytes);
    for (int16_t s : samples) {
        AppendLe16(out, uint16_t(s));
    }
    return out;
}

} // namespace media
