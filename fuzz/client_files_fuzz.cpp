// Any bytes as an interface picture, a sound, a key-bindings file and an input script: each
// reader refuses or accepts without a crash, and what it accepts keeps its promises.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/core/client/CommandBindings.h"
#include "engine/host/program/InputScript.h"
#include "engine/media/Pcx.h"
#include "engine/media/Wav.h"

using media::DecodePcx;
using media::DecodeWav;
using media::PCX_MAX_SIDE;
using media::Surface;
using media::WavClip;

using engine::CommandBindings;
using engine::InputScript;
using engine::ScriptStep;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    Surface picture;
    if (DecodePcx(data, size, &picture, &error) &&
        (picture.Width() <= 0 || picture.Height() <= 0 || picture.Width() > PCX_MAX_SIDE)) {
        std::abort();
    }
    WavClip clip;
    if (DecodeWav(data, size, &clip, &error) && (clip._frames.size() % 2 != 0 || clip._rate == 0)) {
        std::abort();
    }
    const std::string text(reinterpret_cast<const char*>(data), size);
    CommandBindings bindings;
    bindings.Parse(text, &error);
    InputScript script;
    if (script.Parse(text, "fuzz.txt", &error)) {
        for (const ScriptStep& step : script.Steps()) {
            if (step._line <= 0) {
                std::abort();
            }
        }
    }
    return 0;
}
