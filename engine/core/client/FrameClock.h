// The engine clock the client reads with GetTime: sampled once per frame, monotonic, and 1.0 s
// at the first frame, since the client takes 0 as "not yet". A virtual clock (headless play)
// steps by a fixed frame time instead of reading the wall clock.
#pragma once

#include <chrono>
#include <optional>

namespace engine {

class FrameClock {
public:
    // step: the virtual frame time in seconds; nothing = real time.
    explicit FrameClock(std::optional<double> step);

    // Samples the clock for a new frame; returns the seconds since the previous frame.
    double BeginFrame();
    float Now() const { return float(_now); }
    double Elapsed() const { return _elapsed; }
    bool Virtual() const { return _step.has_value(); }

private:
    std::optional<double> _step;
    std::chrono::steady_clock::time_point _start;
    double _now = 0.0;
    double _elapsed = 0.0;
    bool _started = false;
};

} // namespace engine
