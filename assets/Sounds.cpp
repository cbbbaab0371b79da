// Every sound the server plays: the gameplay blips and each engine's four sounds,
// synthesized as mono 16-bit PCM. Each engine's sounds are pitched differently.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "assets/AssetWriter.h"

namespace {

constexpr double PI = 3.14159265358979323846;

std::vector<int16_t> Silence(double seconds) {
    return std::vector<int16_t>(static_cast<size_t>(seconds * SOUND_RATE));
}

// Adds a sine sweep from `from` to `to` Hz with a decaying envelope, starting at `start` seconds.
void AddTone(std::vector<int16_t>* samples, double start, double seconds, double from, double to,
             double volume, double decay) {
    size_t first = static_cast<size_t>(start * SOUND_RATE);
    size_t count = static_cast<size_t>(seconds * SOUND_RATE);
    if (samples->size() < first + count) {
        samples->resize(first + count);
    }
    double phase = 0.0;
    for (size_t i = 0; i < count; ++i) {
        double t = static_cast<double>(i) / SOUND_RATE;
        double frequency = from + (to - from) * (t / seconds);
        phase += 2.0 * PI * frequency / SOUND_RATE;
        double envelope = std::exp(-decay * t) * std::min(1.0, t * 200.0);
        double mixed = (*samples)[first + i] + volume * 32767.0 * envelope * std::sin(phase);
        (*samples)[first + i] = static_cast<int16_t>(std::clamp(mixed, -32767.0, 32767.0));
    }
}

// Noise bursts (a steam chuff or a hiss) from a fixed generator, so the files never change.
void AddNoise(std::vector<int16_t>* samples, double start, double seconds, double volume, double decay,
              uint32_t seed) {
    size_t first = static_cast<size_t>(start * SOUND_RATE);
    size_t count = static_cast<size_t>(seconds * SOUND_RATE);
    if (samples->size() < first + count) {
        samples->resize(first + count);
    }
    uint32_t state = seed;
    for (size_t i = 0; i < count; ++i) {
        state = state * 1664525u + 1013904223u;
        double noise = static_cast<double>(state >> 8) / static_cast<double>(1u << 24) * 2.0 - 1.0;
        double t = static_cast<double>(i) / SOUND_RATE;
        double mixed = (*samples)[first + i] + volume * 32767.0 * std::exp(-decay * t) * noise;
        (*samples)[first + i] = static_cast<int16_t>(std::clamp(mixed, -32767.0, 32767.0));
    }
}

struct EngineVoice {
    const char* _folder;
    double _pitch; // multiplies every tone of the engine's sounds
};

const EngineVoice ENGINE_VOICES[] = {{"velloran", 1.0}, {"brenmoor", 0.8}, {"qp", 1.1},   {"krv", 0.9},
                                     {"solenne", 1.25}, {"tvc", 1.15},     {"ost", 0.85}, {"280", 0.95}};

void WriteEngineSounds(AssetWriter& writer, const EngineVoice& voice) {
    std::string folder = std::string("sounds/") + voice._folder + "/";
    std::vector<int16_t> bell;
    AddTone(&bell, 0.0, 1.2, 880.0 * voice._pitch, 880.0 * voice._pitch, 0.35, 3.0);
    AddTone(&bell, 0.0, 1.2, 2217.0 * voice._pitch, 2217.0 * voice._pitch, 0.15, 5.0);
    writer.Sound(folder + "bell.wav", bell);

    std::vector<int16_t> forward; // two toots of the whistle
    AddTone(&forward, 0.0, 0.35, 600.0 * voice._pitch, 600.0 * voice._pitch, 0.4, 1.0);
    AddTone(&forward, 0.45, 0.6, 600.0 * voice._pitch, 580.0 * voice._pitch, 0.4, 1.0);
    writer.Sound(folder + "forward.wav", forward);

    std::vector<int16_t> stop; // brake hiss
    AddNoise(&stop, 0.0, 0.8, 0.3, 3.5, 17);
    writer.Sound(folder + "stop.wav", stop);

    std::vector<int16_t> moving = Silence(1.0); // four chuffs a second
    for (int i = 0; i < 4; ++i) {
        AddNoise(&moving, i * 0.25, 0.2, 0.25 * voice._pitch, 18.0, 101 + i);
    }
    writer.Sound(folder + "moving.wav", moving);
}

void WriteSounds(AssetWriter& writer) {
    std::vector<int16_t> add;
    AddTone(&add, 0.0, 0.15, 500.0, 900.0, 0.4, 12.0);
    writer.Sound("sounds/add.wav", add);
    std::vector<int16_t> remove;
    AddTone(&remove, 0.0, 0.18, 800.0, 350.0, 0.4, 10.0);
    writer.Sound("sounds/remove.wav", remove);
    for (const EngineVoice& voice : ENGINE_VOICES) {
        WriteEngineSounds(writer, voice);
    }
}

} // namespace

FERROLAN_ASSET_FAMILY(Sounds, WriteSounds);
