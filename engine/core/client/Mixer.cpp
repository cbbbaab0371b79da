/*
 * Plays WAV clips as voices and sums them into 16-bit stereo blocks. PlaySound fetches a clip
 * through a cache, frees a voice if the limit is reached and starts a new one; Mix then steps each
 * voice through its clip and drops those that end. Every live voice stands both in the handle
 * table and in _order, and the two must change together.
 */
#include "engine/core/client/Mixer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine {

using media::DecodeWav;

Mixer::Mixer(ResourceReader reader, ProblemSink problems, uint32_t outputRate)
    : _reader(std::move(reader)), _problems(std::move(problems)), _outputRate(std::max(outputRate, 1000u)) {
}

LTRESULT Mixer::InitSound(SoundInitRecord* record) {
    if (!record) {
        return LT_INVALIDPARAMS;
    }
    _maxVoices = record->_voices ? record->_voices : MIXER_DEFAULT_VOICES;
    _masterGain = float(std::min<uint16_t>(record->_volume, 100)) / 100.0f;
    return LT_OK;
}

std::shared_ptr<const WavClip> Mixer::Clip(const std::string& name, LTRESULT* result) {
    auto found = _clips.find(name);
    // A null entry means the clip was read but could not be decoded; it is answered with LT_ERROR
    // without reading or reporting again.
    if (found != _clips.end()) {
        *result = found->second ? LT_OK : LT_ERROR;
        return found->second;
    }
    std::vector<uint8_t> bytes;
    if (!_reader || !_reader(name, &bytes)) {
        *result = LT_MISSINGFILE;
        if (_reported.insert(name).second && _problems) {
            _problems("Could not find sound \"" + name + "\"");
        }
        return nullptr;
    }
    auto clip = std::make_shared<WavClip>();
    std::string error;
    if (!DecodeWav(bytes.data(), bytes.size(), clip.get(), &error)) {
        if (_problems) {
            _problems("Could not play sound \"" + name + "\": " + error);
        }
        clip.reset();
    }
    _clips[name] = clip;
    *result = clip ? LT_OK : LT_ERROR;
    return clip;
}

// Frees the oldest non-looping voice when every voice is taken; false when all of them loop.
bool Mixer::MakeRoom() {
    if (_voices.Size() < _maxVoices) {
        return true;
    }
    for (SoundHandle handle : _order) {
        if (!_voices.Find(handle)->_loop) {
            // KillSound erases from _order and so spoils this loop's iterator; the loop must be
            // left at once.
            KillSound(handle);
            return true;
        }
    }
    return false;
}

LTRESULT Mixer::PlaySound(PlaySoundRecord* record, SoundHandle* sound) {
    if (sound) {
        *sound = 0;
    }
    if (!record || record->_fileName[0] == '\0') {
        return LT_INVALIDPARAMS;
    }
    // strnlen stops at the field's length, as a full field may have no terminator.
    const std::string name(record->_fileName, strnlen(record->_fileName, PLAYSOUND_FILENAME_LEN));
    LTRESULT result = LT_OK;
    std::shared_ptr<const WavClip> clip = Clip(name, &result);
    if (!clip) {
        return result;
    }
    // Room is made only once the clip is known to be good, so a missing sound does not cost a
    // playing one its voice.
    if (!MakeRoom()) {
        return LT_ERROR;
    }
    Voice voice;
    voice._clip = clip;
    // A 22050 Hz clip on a 44100 Hz output steps by 0.5, so each clip frame is used twice.
    voice._step = double(clip->_rate) / double(_outputRate);
    voice._gain = float(std::min<uint8_t>(record->_volume, 100)) / 100.0f;
    voice._loop = (record->_flags & PLAYSOUND_LOOP) != 0;
    voice._started = ++_started;
    const SoundHandle handle = _voices.Add(std::move(voice));
    _order.push_back(handle);
    if (sound) {
        *sound = handle;
    }
    return LT_OK;
}

LTRESULT Mixer::IsSoundDone(SoundHandle sound, bool* done) {
    if (done) {
        *done = _voices.Find(sound) == nullptr;
    }
    return LT_OK;
}

LTRESULT Mixer::KillSound(SoundHandle sound) {
    if (!_voices.Remove(sound)) {
        return LT_OK; // already finished or killed: nothing to do
    }
    // Mix and MakeRoom follow Find's pointer for each handle in _order without a check, so a
    // handle left behind here would give them null.
    _order.erase(std::remove(_order.begin(), _order.end(), sound), _order.end());
    return LT_OK;
}

void Mixer::KillAll() {
    while (!_order.empty()) {
        KillSound(_order.front());
    }
}

void Mixer::Mix(int16_t* out, size_t frames) {
    _accumulator.assign(frames * 2, 0);
    std::vector<SoundHandle> finished;
    for (SoundHandle handle : _order) {
        Voice& voice = *_voices.Find(handle);
        const WavClip& clip = *voice._clip;
        const size_t length = clip.FrameCount();
        // Full gain is 256: a gain of 0.5 gives 128, and a sample of 10000 becomes (10000 * 128)
        // >> 8 = 5000.
        const int32_t gain = int32_t(std::lround(voice._gain * _masterGain * 256.0f));
        for (size_t f = 0; f < frames; ++f) {
            if (voice._position >= double(length)) {
                if (!voice._loop || length == 0) {
                    finished.push_back(handle);
                    break;
                }
                // The fraction is kept so that the loop does not drift: 100.25 in a clip of 100
                // frames goes on at 0.25.
                voice._position = std::fmod(voice._position, double(length));
            }
            const size_t at = size_t(voice._position) * 2;
            _accumulator[f * 2] += (clip._frames[at] * gain) >> 8;
            _accumulator[f * 2 + 1] += (clip._frames[at + 1] * gain) >> 8;
            voice._position += voice._step;
        }
        // A voice that ended exactly on this block's last frame is done too.
        if (!voice._loop && voice._position >= double(length) &&
            (finished.empty() || finished.back() != handle)) {
            finished.push_back(handle);
        }
    }
    // Done after the loop, since KillSound changes the _order being walked.
    for (SoundHandle handle : finished) {
        KillSound(handle);
    }
    for (size_t i = 0; i < frames * 2; ++i) {
        out[i] = int16_t(std::clamp(_accumulator[i], -32768, 32767));
    }
}

const std::vector<int16_t>& Mixer::MixSeconds(double seconds) {
    // At 22050 Hz, 1/60 s is 367.5 frames: 367 are mixed now, and the half carried over makes the
    // next call 368.
    const double wanted = std::max(seconds, 0.0) * _outputRate + _carry;
    const size_t frames = size_t(wanted);
    _carry = wanted - double(frames);
    _block.resize(frames * 2);
    Mix(_block.data(), frames);
    return _block;
}

} // namespace engine
