#include <gtest/gtest.h>

#include "engine/media/Wav.h"

namespace media {

namespace {

TEST(WavTest, DecodesFormatsAndRefusesDamage) {
    WavClip clip;
    std::string error;
    const std::vector<uint8_t> stereo = EncodeWav16({100, -100, 200, -200}, 2, 22050);
    ASSERT_TRUE(DecodeWav(stereo.data(), stereo.size(), &clip, &error)) << error;
    EXPECT_EQ(clip._rate, 22050u);
    EXPECT_EQ(clip.FrameCount(), 2u);
    EXPECT_EQ(clip._frames[3], -200);
    // 8-bit unsigned mono: 0x80 is silence, and both channels get the one sample.
    std::vector<uint8_t> eight = EncodeWav16({}, 1, 8000);
    eight[34] = 8; // bits per sample
    eight.insert(eight.end(), {0x80, 0xFF});
    eight[40] = 2; // data length
    ASSERT_TRUE(DecodeWav(eight.data(), eight.size(), &clip, &error)) << error;
    EXPECT_EQ(clip._frames[0], 0);
    EXPECT_EQ(clip._frames[2], 127 << 8);
    EXPECT_EQ(clip._frames[3], 127 << 8);
    // A data chunk that claims more than the file has plays what is there.
    std::vector<uint8_t> cut = stereo;
    cut.resize(cut.size() - 4);
    ASSERT_TRUE(DecodeWav(cut.data(), cut.size(), &clip, &error));
    EXPECT_EQ(clip.FrameCount(), 1u);
    std::vector<uint8_t> compressed = stereo;
    compressed[20] = 2;
    EXPECT_FALSE(DecodeWav(compressed.data(), compressed.size(), &clip, &error));
    EXPECT_FALSE(DecodeWav(stereo.data(), 20, &clip, &error));
}

} // namespace

} // namespace media
