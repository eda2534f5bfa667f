// The output meters: a level rises to a new peak and never decays (only a
// reset lowers it).  The level is a float and so is its distance to the new
// magnitude, which gives the step its own rounding: at a tie it may move a
// level by one float step even when the magnitude stays below it.
#pragma once

#include <emmintrin.h>

#include <atomic>
#include <cmath>
#include <cstdint>

inline float meterStep(float level, double magnitude) {
  const float d = static_cast<float>(static_cast<double>(level) - magnitude);
  return static_cast<float>(magnitude + (static_cast<double>(d) + std::fabs(static_cast<double>(d))) / 2.0);
}

// Steps both meters (levels[0] channel A, levels[1] channel B) over a block
// of output pairs (lane 1 channel A, lane 0 channel B), as meterStep on each
// pair in turn.
void updateMeters(std::atomic<float> (&levels)[2], const __m128d* pairs, int64_t n);
