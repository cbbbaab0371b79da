// The sound mixer: WAV clips from the resources, voices with volume and looping, mixed to 16-bit
// stereo at the output's rate. It runs on the engine's thread: the host asks it for each frame's
// samples and hands them to the output (an SDL audio device, or nothing when headless).
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/client/HandleTable.h"
#include "engine/media/ResourceReader.h"
#include "engine/media/Wav.h"
#include "engine/sdk/ClientRecords.h"
#include "engine/sdk/ServerInterface.h"

namespace engine {

using media::ProblemSink;
using media::ResourceReader;
using media::WavClip;

constexpr uint32_t MIXER_DEFAULT_VOICES = 32;

class Mixer final : public SoundInterface {
public:
    Mixer(ResourceReader reader, ProblemSink problems, uint32_t outputRate);

    // Voices and master volume from the record; stops nothing.
    LTRESULT InitSound(SoundInitRecord* record) override;
    // LT_INVALIDPARAMS for no record or an empty name, LT_MISSINGFILE for a missing sound,
    // LT_ERROR for an unreadable one or when every voice is taken by a looping sound.
    LTRESULT PlaySound(PlaySoundRecord* record, SoundHandle* sound) override;
    LTRESULT IsSoundDone(SoundHandle sound, bool* done) override;
    LTRESULT KillSound(SoundHandle sound) override;
    void KillAll();

    // Mixes the next frames (interleaved stereo) and advances every voice; finished non-looping
    // voices free themselves.
    void Mix(int16_t* out, size_t frames);
    // Mixes the samples for this many seconds of play (fractions carried to the next call).
    const std::vector<int16_t>& MixSeconds(double seconds);

    uint32_t OutputRate() const { return _outputRate; }
    size_t VoiceCount() const { return _voices.Size(); }

private:
    struct Voice {
        std::shared_ptr<const WavClip> _clip;
        double _position = 0.0; // in clip frames
        double _step = 1.0;     // clip frames per output frame
        float _gain = 1.0f;
        bool _loop = false;
        uint64_t _started = 0; // order of starting, to replace the oldest voice
    };

    std::shared_ptr<const WavClip> Clip(const std::string& name, LTRESULT* result);
    bool MakeRoom();

    ResourceReader _reader;
    ProblemSink _problems;
    uint32_t _outputRate;
    uint32_t _maxVoices = MIXER_DEFAULT_VOICES;
    float _masterGain = 1.0f;
    HandleTable<Voice> _voices;
    std::vector<SoundHandle> _order; // live handles, oldest first
    std::map<std::string, std::shared_ptr<const WavClip>> _clips;
    std::set<std::string> _reported;
    uint64_t _started = 0;
    double _carry = 0.0;
    std::vector<int32_t> _accumulator;
    std::vector<int16_t> _block;
};

} // namespace engine
