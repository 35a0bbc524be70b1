#pragma once
// Comparing sums of frame times with durations. Frame times are floats
// (1/60 s is not exact), so a duration that is a whole number of frames
// counts as reached when the sum is within a tiny tolerance below it.
#include <algorithm>
#include <cmath>

namespace engine {

// One microsecond, growing with the duration for long ones.
inline double frameTimeTolerance(double duration) { return 1e-6 * std::max(1.0, std::fabs(duration)); }

// True when `elapsed` seconds have (nearly) reached `duration`.
inline bool frameTimeReached(double elapsed, double duration) {
    return elapsed + frameTimeTolerance(duration) >= duration;
}

} // namespace engine
