// The client's own sounds: the catalogue's soft mouse-over tick and click, and the theme tune of
// the menus. The theme is eight bars in G major at a brisk walking pace: a flute-like melody over
// an "oom-pah" of bass and chords and a quiet chuffing on every eighth note, like a train on the
// move. Notes are mixed into a ring as long as the tune, so what rings on past the last bar lands
// at the start: played again and again, the tune loops without a seam.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "assets/AssetWriter.h"

namespace {

constexpr double PI = 3.14159265358979323846;
constexpr double BEAT = 60.0 / 120.0; // seconds per beat
constexpr int BEATS = 32;             // eight bars of four

double Frequency(int midi) {
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

// Sound is mixed in floats and written once, scaled to a set peak.
class Mix {
public:
    explicit Mix(size_t length, bool ring) : _samples(length), _ring(ring) {}

    void Add(size_t at, double value) {
        if (_ring) {
            _samples[at % _samples.size()] += value;
        } else if (at < _samples.size()) {
            _samples[at] += value;
        }
    }
    size_t Length() const { return _samples.size(); }

    std::vector<int16_t> Finish(double peak) const {
        double loudest = 1e-9;
        for (double s : _samples) {
            loudest = std::max(loudest, std::fabs(s));
        }
        std::vector<int16_t> out;
        out.reserve(_samples.size());
        for (double s : _samples) {
            out.push_back(int16_t(std::lround(s / loudest * peak * 32767.0)));
        }
        return out;
    }

private:
    std::vector<double> _samples;
    bool _ring;
};

size_t At(double seconds) {
    return size_t(std::lround(seconds * SOUND_RATE));
}

// A soft flute: a sine with a little of its second and third harmonics and a slow vibrato,
// swelling in and dying away.
void Flute(Mix& mix, double start, double length, int midi, double volume) {
    const double f = Frequency(midi);
    const double release = 0.08;
    const size_t count = At(length + release);
    double phase = 0.0;
    for (size_t i = 0; i < count; ++i) {
        const double t = double(i) / SOUND_RATE;
        const double vibrato = 1.0 + 0.004 * std::sin(2.0 * PI * 5.5 * t) * std::min(1.0, t * 4.0);
        phase += 2.0 * PI * f * vibrato / SOUND_RATE;
        double envelope = std::min(1.0, t / 0.025) * (0.85 + 0.15 * std::exp(-t * 6.0));
        if (t > length) {
            envelope *= 1.0 - (t - length) / release;
        }
        const double tone = std::sin(phase) + 0.25 * std::sin(2.0 * phase) + 0.08 * std::sin(3.0 * phase);
        mix.Add(At(start) + i, volume * envelope * tone);
    }
}

// A plucked bass or chord note: a rounded tone that fades over its length.
void Pluck(Mix& mix, double start, double length, int midi, double volume, double decay) {
    const double f = Frequency(midi);
    const size_t count = At(length);
    for (size_t i = 0; i < count; ++i) {
        const double t = double(i) / SOUND_RATE;
        const double phase = 2.0 * PI * f * t;
        const double fade =
            std::exp(-t * decay) * std::min(1.0, t / 0.006) * std::min(1.0, (length - t) / 0.02);
        const double tone = std::sin(phase) + 0.35 * std::sin(2.0 * phase) * std::exp(-t * 8.0);
        mix.Add(At(start) + i, volume * fade * tone);
    }
}

// A short breath of filtered noise from a fixed generator: the chuff of the rhythm.
void Chuff(Mix& mix, double start, double volume, uint32_t seed) {
    const size_t count = At(0.09);
    uint32_t state = seed;
    double low = 0.0;
    for (size_t i = 0; i < count; ++i) {
        state = state * 1664525u + 1013904223u;
        const double noise = double(state >> 8) / double(1u << 24) * 2.0 - 1.0;
        low += (noise - low) * 0.35; // soften the hiss
        const double t = double(i) / SOUND_RATE;
        const double envelope = std::min(1.0, t / 0.004) * std::exp(-t * 45.0);
        mix.Add(At(start) + i, volume * envelope * low);
    }
}

struct Note {
    int _midi;
    double _beat, _length;
};

// G4 = 67. The melody, bar by bar over G | C | D | G | Em | C | D7 | G.
const Note MELODY[] = {
    {74, 0, 1},    {71, 1, 0.5},    {67, 1.5, 0.5},  {71, 2, 1},      {74, 3, 1},  // G
    {76, 4, 1.5},  {74, 5.5, 0.5},  {72, 6, 1},      {76, 7, 1},                   // C
    {74, 8, 1},    {69, 9, 0.5},    {71, 9.5, 0.5},  {72, 10, 1},     {69, 11, 1}, // D
    {71, 12, 1.5}, {69, 13.5, 0.5}, {67, 14, 2},                                   // G
    {67, 16, 0.5}, {69, 16.5, 0.5}, {71, 17, 1},     {76, 18, 1},     {74, 19, 1}, // Em
    {72, 20, 1},   {76, 21, 1},     {79, 22, 1.5},   {76, 23.5, 0.5},              // C
    {78, 24, 1},   {76, 25, 0.5},   {74, 25.5, 0.5}, {72, 26, 1},     {69, 27, 1}, // D7
    {67, 28, 1},   {71, 29, 1},     {67, 30, 2},                                   // G
};

struct Bar {
    int _root, _fifth; // bass notes on beats 1 and 3
    int _chord[3];     // the chord on beats 2 and 4
};
const Bar BARS[] = {
    {43, 50, {59, 62, 67}}, {48, 43, {60, 64, 67}}, {50, 45, {57, 62, 66}}, {43, 50, {59, 62, 67}},
    {40, 47, {59, 64, 67}}, {48, 43, {60, 64, 67}}, {50, 45, {60, 62, 66}}, {43, 50, {59, 62, 67}},
};

std::vector<int16_t> ThemeTune() {
    Mix mix(At(BEATS * BEAT), true);
    for (const Note& n : MELODY) {
        Flute(mix, n._beat * BEAT, n._length * BEAT * 0.92, n._midi, 0.30);
    }
    for (int bar = 0; bar < 8; ++bar) {
        const double first = bar * 4 * BEAT;
        const Bar& b = BARS[bar];
        Pluck(mix, first, BEAT * 0.9, b._root, 0.34, 3.0);
        Pluck(mix, first + 2 * BEAT, BEAT * 0.9, b._fifth, 0.30, 3.0);
        for (double offbeat : {1.0, 3.0}) {
            for (int note : b._chord) {
                Pluck(mix, first + offbeat * BEAT, BEAT * 0.45, note, 0.075, 7.0);
            }
        }
    }
    for (int eighth = 0; eighth < BEATS * 2; ++eighth) {
        Chuff(mix, eighth * BEAT * 0.5, eighth % 2 == 0 ? 0.10 : 0.05, 7u + uint32_t(eighth));
    }
    return mix.Finish(0.55);
}

// A soft tick as the catalogue opens on a category.
std::vector<int16_t> MouseOver() {
    Mix mix(At(0.07), false);
    for (size_t i = 0; i < mix.Length(); ++i) {
        const double t = double(i) / SOUND_RATE;
        const double envelope = std::min(1.0, t / 0.002) * std::exp(-t * 70.0);
        mix.Add(i, envelope * (std::sin(2.0 * PI * 1320.0 * t) + 0.3 * std::sin(2.0 * PI * 1980.0 * t)));
    }
    return mix.Finish(0.18);
}

// A wooden click as an item is chosen: a knock and a higher tap just after.
std::vector<int16_t> MouseClick() {
    Mix mix(At(0.09), false);
    for (size_t i = 0; i < mix.Length(); ++i) {
        const double t = double(i) / SOUND_RATE;
        const double knock = std::exp(-t * 90.0) * std::sin(2.0 * PI * (520.0 - 900.0 * t) * t);
        const double late = t - 0.012;
        const double tap =
            late > 0 ? std::exp(-late * 120.0) * std::sin(2.0 * PI * 1750.0 * late) * 0.45 : 0.0;
        mix.Add(i, std::min(1.0, t / 0.001) * (knock + tap));
    }
    Chuff(mix, 0.0, 0.25, 99);
    return mix.Finish(0.3);
}

void WriteInterfaceSounds(AssetWriter& writer) {
    writer.Sound("sounds/mouseover.wav", MouseOver());
    writer.Sound("sounds/mouseclick.wav", MouseClick());
    writer.Sound("sounds/ferrolan_maintheme.wav", ThemeTune());
}

} // namespace

FERROLAN_ASSET_FAMILY(InterfaceSounds, WriteInterfaceSounds);
