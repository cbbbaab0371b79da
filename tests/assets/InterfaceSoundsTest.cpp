// The client's sounds from the built game folder, through the engine's WAV reader: the mouse
// sounds are short and soft, and the theme is a tune with a bass under its melody that loops
// without a click at the seam.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Resources.h"
#include "engine/media/Wav.h"

using media::DecodeWav;
using media::WavClip;

using engine::Resources;

namespace {

// The left channel of a built sound (the generator writes mono).
std::vector<double> Samples(const std::string& name, uint32_t* rate) {
    Resources resources;
    resources.AddArchive(std::filesystem::path(FERROLAN_GAME_FOLDER) / "Data" / "Data.rez");
    std::string bytes;
    EXPECT_TRUE(resources.Read(name, &bytes)) << name;
    WavClip clip;
    std::string error;
    EXPECT_TRUE(DecodeWav(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), &clip, &error))
        << error;
    std::vector<double> out;
    for (size_t i = 0; i < clip.FrameCount(); ++i) {
        out.push_back(clip._frames[2 * i] / 32768.0);
    }
    *rate = clip._rate;
    return out;
}

double Peak(const std::vector<double>& s) {
    double peak = 0;
    for (double v : s) {
        peak = std::max(peak, std::fabs(v));
    }
    return peak;
}

TEST(InterfaceSounds, MouseSoundsAreShortSoftAndStartAndEndInSilence) {
    for (const char* name : {"sounds/mouseover.wav", "sounds/mouseclick.wav"}) {
        SCOPED_TRACE(name);
        uint32_t rate = 0;
        const std::vector<double> s = Samples(name, &rate);
        ASSERT_FALSE(s.empty());
        EXPECT_LE(double(s.size()) / rate, 0.3);
        EXPECT_GT(Peak(s), 0.05) << "audible";
        EXPECT_LT(Peak(s), 0.5) << "soft";
        EXPECT_LT(std::fabs(s.front()), 0.01);
        EXPECT_LT(std::fabs(s.back()), 0.01);
    }
}

TEST(InterfaceSounds, ThemeIsATuneWithABassThatLoopsWithoutAClick) {
    uint32_t rate = 0;
    const std::vector<double> s = Samples("sounds/ferrolan_maintheme.wav", &rate);
    ASSERT_GT(rate, 0u);
    const double seconds = double(s.size()) / rate;
    EXPECT_GE(seconds, 8.0);
    EXPECT_LE(seconds, 60.0);
    EXPECT_LT(Peak(s), 0.95) << "no clipping";
    EXPECT_GT(Peak(s), 0.2);

    // The seam: the step from the last sample to the first is no bigger than the steps the tune
    // itself takes almost everywhere.
    std::vector<double> steps;
    for (size_t i = 1; i < s.size(); ++i) {
        steps.push_back(std::fabs(s[i] - s[i - 1]));
    }
    std::sort(steps.begin(), steps.end());
    const double typical = steps[steps.size() * 99 / 100];
    EXPECT_LE(std::fabs(s.front() - s.back()), typical);

    // A bass under a melody: both the band below 200 Hz and the band above 400 Hz carry a good
    // share of the energy (a lone test tone or a melody alone would leave one band nearly empty).
    const double pi = 3.14159265358979323846;
    const double lowCut = 1.0 - std::exp(-2.0 * pi * 200.0 / rate);
    const double highCut = 1.0 - std::exp(-2.0 * pi * 400.0 / rate);
    double low = 0, lowEnergy = 0, smooth = 0, highEnergy = 0, total = 0;
    for (double v : s) {
        low += (v - low) * lowCut;
        smooth += (v - smooth) * highCut;
        lowEnergy += low * low;
        highEnergy += (v - smooth) * (v - smooth);
        total += v * v;
    }
    EXPECT_GT(lowEnergy / total, 0.1);
    EXPECT_GT(highEnergy / total, 0.1);
}

} // namespace
