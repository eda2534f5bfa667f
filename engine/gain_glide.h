// The output gain glides to its target by a fixed fraction a sample; adding
// and taking away 1e-30 flushes what would become subnormal.
#pragma once

#include <cstdint>
#include <cstring>

inline double glideStep(double gain, double target, double smoothing) {
  gain = gain + (target - gain) * smoothing;
  return (gain + 1e-30) - 1e-30;
}

// The gain of each sample of a block, glided from `gain` (the last sample's
// gain left in it).  A glide that has settled (a step leaves the gain as it
// is, bit for bit) stays settled: then the answer is false and `gains` is
// not written, every sample has `gain`; otherwise gains[0..n) are filled.
inline bool glideBlock(double& gain, double target, double smoothing, double* gains, int64_t n) {
  if (n <= 0) return false;
  double g = glideStep(gain, target, smoothing);
  if (std::memcmp(&g, &gain, sizeof g) == 0) return false;
  for (int64_t i = 0; i < n; ++i) {
    gains[i] = g;
    g = glideStep(g, target, smoothing);
  }
  gain = gains[n - 1];
  return true;
}
