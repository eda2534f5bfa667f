// The two peak meters (internal channels A and B): the audio thread raises
// them, the editor reads and zeroes them, without a lock.
#pragma once

#include <emmintrin.h>

#include <atomic>
#include <cmath>
#include <cstdint>

#include "platform/cpu_features.h"

struct Meters {
  // `avx`: whether update may use AVX (by default where the processor has it).
  explicit Meters(bool avx = processorRunsAvx()) : avx_(avx) {}

  std::atomic<float> level[2]{0.0f, 0.0f};

  // A level rises to a new peak and never decays.  It is a float and so is
  // its distance to the new magnitude, which gives the step its own
  // rounding: at a tie it may move a level by one float step even when the
  // magnitude stays below it.
  static float step(float level, double magnitude) {
    const float d = static_cast<float>(static_cast<double>(level) - magnitude);
    return static_cast<float>(magnitude + (static_cast<double>(d) + std::fabs(static_cast<double>(d))) / 2.0);
  }
  // Steps both levels over a block of output pairs (lane 1 channel A, lane
  // 0 channel B), pair after pair (audio thread).  Answers whether a level
  // reached a quarter of the largest float (or is not finite): only then
  // may an output of the block lie beyond the float range, a pair's own
  // value or, decoded from M/S, the sum or difference of its two.  A level
  // that stays there from an earlier block keeps answering so until it is
  // reset.
  bool update(const __m128d* pairs, int64_t n);

  void get(float* first, float* second) const {
    *first = level[0].load(std::memory_order_relaxed);
    *second = level[1].load(std::memory_order_relaxed);
  }
  void reset() {
    level[0] = 0.0f;
    level[1] = 0.0f;
  }

 private:
  const bool avx_;
};
