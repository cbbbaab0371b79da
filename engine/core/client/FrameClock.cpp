/*
 * Advances the engine time once per BeginFrame, by a fixed step or from the steady clock.
 */
#include "engine/core/client/FrameClock.h"

#include <algorithm>

namespace engine {

namespace {
constexpr double START_TIME = 1.0;
}

FrameClock::FrameClock(std::optional<double> step) : _step(step), _start(std::chrono::steady_clock::now()) {
}

double FrameClock::BeginFrame() {
    double next;
    if (_step) {
        next = _started ? _now + *_step : START_TIME;
    } else {
        const std::chrono::duration<double> since = std::chrono::steady_clock::now() - _start;
        // Counts from construction, not from the first frame.
        next = std::max(START_TIME + since.count(), _now);
    }
    // The first frame has no predecessor, so it reports 0.
    _elapsed = _started ? next - _now : 0.0;
    _now = next;
    _started = true;
    return _elapsed;
}

} // namespace engine
