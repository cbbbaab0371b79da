/*
 * Checks the Mixer by playing small generated clips and counting what comes out. The Fixture
 * serves clips from memory and runs the mixer at 1000 Hz, so one frame is one millisecond and
 * lengths can be checked exactly. Time passes only when a test calls Mix or MixSeconds, which also
 * ends sounds and frees their voices. Play and Done wrap the record and handle calls that the
 * tests repeat.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <map>

#include "engine/core/client/Mixer.h"

namespace engine {

using media::EncodeWav16;

namespace {

struct Fixture {
    std::map<std::string, std::vector<uint8_t>> _files;
    std::vector<std::string> _problems;
    // The callbacks capture this, so the Fixture must stay where it was built. The final 1000 is
    // the output rate.
    Mixer _mixer{[this](const std::string& name, std::vector<uint8_t>* bytes) {
                     auto found = _files.find(name);
                     if (found == _files.end()) {
                         return false;
                     }
                     *bytes = found->second;
                     return true;
                 },
                 [this](const std::string& line) { _problems.push_back(line); }, 1000};

    Fixture() {
        // 100 mono frames at 1000 Hz: a tenth of a second at the mixer's rate.
        _files["sounds/beep.wav"] = EncodeWav16(std::vector<int16_t>(100, 1000), 1, 1000);
    }
    // Returns 0 when the sound is refused; result, if given, receives the reason. The record
    // starts zeroed, so a name cut at PLAYSOUND_FILENAME_LEN - 1 characters still ends in a zero.
    SoundHandle Play(const char* name, uint32_t flags, uint8_t volume = 100, LTRESULT* result = nullptr) {
        PlaySoundRecord record{};
        record._flags = flags;
        std::strncpy(record._fileName, name, PLAYSOUND_FILENAME_LEN - 1);
        record._volume = volume;
        SoundHandle sound = 0;
        const LTRESULT r = _mixer.PlaySound(&record, &sound);
        if (result) {
            *result = r;
        }
        return sound;
    }
    bool Done(SoundHandle sound) {
        bool done = false;
        _mixer.IsSoundDone(sound, &done);
        return done;
    }
};

TEST(MixerTest, ResultsOfPlaySound) {
    Fixture f;
    f._files["sounds/bad.wav"] = {'R', 'I', 'F', 'F'};
    struct Case {
        const char* _name;
        LTRESULT _result;
    } cases[] = {{"", LT_INVALIDPARAMS},
                 {"sounds/none.wav", LT_MISSINGFILE},
                 {"sounds/bad.wav", LT_ERROR},
                 {"sounds/beep.wav", LT_OK}};
    for (const Case& c : cases) {
        LTRESULT result = 99;
        const SoundHandle sound = f.Play(c._name, PLAYSOUND_LOCAL, 100, &result);
        EXPECT_EQ(result, c._result) << c._name;
        // A handle comes back exactly when the result is LT_OK.
        EXPECT_EQ(sound != 0, c._result == LT_OK) << c._name;
    }
    EXPECT_EQ(f._mixer.PlaySound(nullptr, nullptr), LT_INVALIDPARAMS);
}

TEST(MixerTest, OneShotFreesItselfWhenItEnds) {
    Fixture f;
    const SoundHandle sound = f.Play("sounds/beep.wav", 0x41);
    EXPECT_FALSE(f.Done(sound));
    f._mixer.MixSeconds(0.05);
    EXPECT_FALSE(f.Done(sound));
    // Two steps of 50 frames use up the clip's 100, and the sound counts as done as soon as its
    // last frame is mixed, not one call later.
    f._mixer.MixSeconds(0.05);
    EXPECT_TRUE(f.Done(sound));
    EXPECT_EQ(f._mixer.VoiceCount(), 0u);
}

TEST(MixerTest, LoopPlaysUntilKilledAndStaleHandlesAreDone) {
    Fixture f;
    const SoundHandle theme = f.Play("sounds/beep.wav", 0x45);
    // One second is 1000 frames, ten times the clip's length.
    f._mixer.MixSeconds(1.0);
    EXPECT_FALSE(f.Done(theme));
    EXPECT_EQ(f._mixer.KillSound(theme), LT_OK);
    EXPECT_TRUE(f.Done(theme));
    EXPECT_EQ(f._mixer.KillSound(theme), LT_OK); // again: harmless
    EXPECT_TRUE(f.Done(0));
    // A number that was never handed out counts as done, just like 0 and a killed sound.
    EXPECT_TRUE(f.Done(12345));
    // A new sound never gets the old handle back.
    EXPECT_NE(f.Play("sounds/beep.wav", 0x45), theme);
}

TEST(MixerTest, VolumeScalesAndSumsClamp) {
    Fixture f;
    f._files["sounds/loud.wav"] = EncodeWav16(std::vector<int16_t>(100, 30000), 1, 1000);
    f.Play("sounds/beep.wav", 0, 50);
    // One output frame is two samples, and the mono clip goes to both. At volume 50 its 1000
    // becomes 500.
    int16_t out[2] = {};
    f._mixer.Mix(out, 1);
    EXPECT_EQ(out[0], 500);
    EXPECT_EQ(out[1], 500);
    f.Play("sounds/loud.wav", 0);
    f.Play("sounds/loud.wav", 0);
    // The sum would be 500 + 30000 + 30000 = 60500, so it stops at 32767 instead of wrapping to a
    // negative sample.
    f._mixer.Mix(out, 1);
    EXPECT_EQ(out[0], 32767);
    SoundInitRecord init{};
    init._voices = 32;
    // The volume set through InitSound applies on top of each sound's own, so 0 silences them all.
    init._volume = 0;
    f._mixer.InitSound(&init);
    f._mixer.Mix(out, 1);
    EXPECT_EQ(out[0], 0);
}

TEST(MixerTest, FullVoicesReplaceTheOldestOneShotButNeverALoop) {
    Fixture f;
    SoundInitRecord init{};
    init._voices = 2;
    init._volume = 100;
    f._mixer.InitSound(&init);
    const SoundHandle loop = f.Play("sounds/beep.wav", PLAYSOUND_LOOP);
    const SoundHandle first = f.Play("sounds/beep.wav", 0);
    // Both voices are taken by now, and the older one belongs to the loop, so the first one-shot
    // has to give way.
    const SoundHandle second = f.Play("sounds/beep.wav", 0);
    EXPECT_NE(second, 0u);
    EXPECT_TRUE(f.Done(first));
    EXPECT_FALSE(f.Done(loop));
    f._mixer.KillSound(second);
    // This loop takes the voice freed by the kill. With loops in both voices nothing may be
    // replaced, so the next sound is refused.
    f.Play("sounds/beep.wav", PLAYSOUND_LOOP);
    LTRESULT result = LT_OK;
    EXPECT_EQ(f.Play("sounds/beep.wav", 0, 100, &result), 0u);
    EXPECT_EQ(result, LT_ERROR);
}

TEST(MixerTest, ClipsAtOtherRatesKeepTheirLength) {
    Fixture f;
    // 200 frames at 2000 Hz: a tenth of a second, 100 frames at the mixer's 1000 Hz.
    f._files["sounds/fast.wav"] = EncodeWav16(std::vector<int16_t>(200, 100), 1, 2000);
    const SoundHandle sound = f.Play("sounds/fast.wav", 0);
    std::vector<int16_t> out(2 * 99);
    f._mixer.Mix(out.data(), 99);
    EXPECT_FALSE(f.Done(sound));
    // Index 2 * 98 is the left sample of the 99th frame, which must still carry the clip's value.
    EXPECT_EQ(out[2 * 98], 100);
    f._mixer.Mix(out.data(), 1);
    EXPECT_TRUE(f.Done(sound));
    // Seconds that do not fall on whole frames carry over to the next call.
    EXPECT_EQ(f._mixer.MixSeconds(0.0015).size(), 2u);
    // Each call asks for 1.5 frames. The first gives one frame, two samples, and keeps half a
    // frame; the second then has 2.0 and gives four samples.
    EXPECT_EQ(f._mixer.MixSeconds(0.0015).size(), 4u);
}

} // namespace

} // namespace engine
