// The audio side of the stress tests: blocks of 32-bit and 64-bit
// processing in turn, watching the output for non-finite values.
#pragma once

#include <atomic>
#include <cmath>

#include "tests/support/audio_helpers.h"

inline void processAlternating(AEffect* e, int blocks, std::atomic<bool>& nonFinite) {
  auto in32 = noise<float>(255, 3);
  auto in64 = noise<double>(256, 4);
  for (int block = 0; block < blocks; ++block) {
    if (block % 2) {
      auto out = runEffect(e, in32, in32.size());
      for (float v : out.left) nonFinite = nonFinite || !std::isfinite(v);
    } else {
      auto out = runEffect(e, in64, in64.size());
      for (double v : out.right) nonFinite = nonFinite || !std::isfinite(v);
    }
  }
}
