// Taps of the symmetric FIR resamplers that change the internal rate by 2
// (a Hamming-windowed half-band filter of 127 taps) and by 4 (a quarter-band
// filter of 255 taps under a four-term Blackman-Harris window).  Only the
// distinct nonzero taps of one side are kept: the centre taps are 0.5 and
// 0.25, and the half-band taps at even distances and the quarter-band taps
// at multiples of 4 are zero.
#pragma once

#include <emmintrin.h>

inline constexpr int kHalfBandTaps = 32;
inline constexpr int kQuarterBandTaps = 96;

// Entry i is the tap at distance 63 − 2i from the centre.
extern const double nonzerocoeff2[kHalfBandTaps];
// Entry i is the tap at distance 127 − i − ⌊i/3⌋ from the centre, rounded to
// 13 significant digits.
extern const double nonzerocoeff4[kQuarterBandTaps];

// The working taps, the same value in both lanes: t2 = 2·nonzerocoeff2 and
// t4 = 4·nonzerocoeff4, so that interpolated phases need no further scaling.
struct alignas(16) ResamplerTaps {
  __m128d t2[kHalfBandTaps];
  __m128d t4[kQuarterBandTaps];

  void fill();
};
