// The locate filter: one band-pass section at a located band's frequency,
// whose peak gain is exactly the hunting gain whatever its Q.
//   y[n] = b0·x[n] + b2·x[n−2] − a1·y[n−1] − a2·y[n−2],  b2 = −b0.
#pragma once

#include <cmath>
#include <initializer_list>

#include "engine/non_finite.h"

struct LocateCoefficients {
  double a1, a2, b0, b2;
};

inline constexpr LocateCoefficients kLocateIdentity{0.0, 0.0, 1.0, 0.0};

// Q of the section for a hunting Q value q: 20^(0.5·q + 0.5), 4.47 to 20.
double locateQ(float q);
// Peak gain for a hunting gain value g: 2^(4·g), 0 dB to +24.08 dB.
double locatePeakGain(float g);
// The section at f Hz for the host rate fs.  A frequency at or above
// 0.49·fs is designed at 0.49·fs: above Nyquist the band-pass would turn
// into a different filter.
LocateCoefficients designLocateFilter(double f, double fs, float q, float g);

// Last two inputs and outputs of each host channel, newest first.
struct LocateState {
  double x1[2], x2[2], y1[2], y2[2];
  void clear() {
    for (int c = 0; c < 2; ++c) x1[c] = x2[c] = y1[c] = y2[c] = 0.0;
  }
  // Zeroes what went non-finite.
  void dropNonFinite() {
    for (double* s : {x1, x2, y1, y2}) ::dropNonFinite(s, 2);
  }
};

// One sample of channel c.  With kSingle the output (and so the state) is
// rounded to single precision before and after the subnormal guard.
template <bool kSingle>
inline double runLocateSection(const LocateCoefficients& k, LocateState& s, int c, double x) {
  double y = k.b0 * x + k.b2 * s.x2[c] - k.a1 * s.y1[c] - k.a2 * s.y2[c];
  if constexpr (kSingle) {
    y = static_cast<double>(static_cast<float>(y));
    y = static_cast<double>(static_cast<float>((y + 1e-30) - 1e-30));
  } else {
    y = (y + 1e-30) - 1e-30;
  }
  s.x2[c] = s.x1[c];
  s.x1[c] = x;
  s.y2[c] = s.y1[c];
  s.y1[c] = y;
  return y;
}
