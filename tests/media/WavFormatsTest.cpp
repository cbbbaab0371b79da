// WAV files in the extensible format (as ffmpeg writes every rate above 48 kHz) and the formats
// the game refuses, as sox writes them (tests/fixtures/media/make.sh).
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/media/Bytes.h"
#include "engine/media/Wav.h"

namespace media {

namespace {

const std::string Media = std::string(FERROLAN_FIXTURES) + "/media/";

// The same samples with a 40-byte extensible format chunk whose sub-format is PCM, written from
// the format's documentation.
std::vector<uint8_t> Extensible(const std::vector<int16_t>& samples, uint16_t channels, uint32_t rate,
                                uint16_t subFormat = 1) {
    std::vector<uint8_t> plain = EncodeWav16(samples, channels, rate);
    std::vector<uint8_t> out = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E', 'f', 'm', 't', ' '};
    AppendLe32(out, 40);
    out.insert(out.end(), plain.begin() + 20, plain.begin() + 36); // tag .. bits of the plain chunk
    out[20] = 0xFE, out[21] = 0xFF;
    AppendLe16(out, 22);                    // extra bytes
    AppendLe16(out, 16);                    // valid bits
    AppendLe32(out, channels == 2 ? 3 : 4); // speakers
    AppendLe16(out, subFormat);
    out.insert(out.end(),
               {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71});
    out.insert(out.end(), plain.begin() + 36, plain.end()); // the data chunk
    const uint32_t riff = uint32_t(out.size() - 8);
    StoreLe16(&out[4], riff & 0xFFFF);
    StoreLe16(&out[6], riff >> 16);
    return out;
}

TEST(WavFormats, ExtensiblePcmPlaysLikePlainPcm) {
    const std::vector<int16_t> samples = {100, -100, 32767, -32768, 0, 5};
    const std::vector<uint8_t> bytes = Extensible(samples, 2, 96000);
    WavClip clip;
    std::string error;
    ASSERT_TRUE(DecodeWav(bytes.data(), bytes.size(), &clip, &error)) << error;
    EXPECT_EQ(clip._rate, 96000u);
    EXPECT_EQ(clip._frames, samples);
    const std::vector<uint8_t> floats = Extensible(samples, 2, 96000, 3);
    EXPECT_FALSE(DecodeWav(floats.data(), floats.size(), &clip, &error));
    EXPECT_NE(error.find("IEEE float"), std::string::npos) << error;
}

TEST(WavFormats, RefusedFormatsAreNamed) {
    struct Case {
        const char* file;
        const char* named;
    };
    for (const Case& c : {Case{"float.wav", "IEEE float, 32-bit"}, Case{"mulaw.wav", "mu-law"},
                          Case{"adpcm.wav", "IMA ADPCM"}, Case{"pcm24.wav", "PCM, 24-bit"}}) {
        std::ifstream in(Media + c.file, std::ios::binary);
        const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                         std::istreambuf_iterator<char>()};
        ASSERT_FALSE(bytes.empty()) << c.file;
        WavClip clip;
        std::string error;
        EXPECT_FALSE(DecodeWav(bytes.data(), bytes.size(), &clip, &error)) << c.file;
        EXPECT_NE(error.find(c.named), std::string::npos) << c.file << ": " << error;
    }
}

} // namespace

} // namespace media
