// The eight bands of both sets as the linear-phase family's IIR members run
// them: each band is its designed section twice in series (direct form I),
// both internal channels in one two-lane vector (lane 0 the second set /
// channel B, lane 1 the first set / channel A).
#pragma once

#include <emmintrin.h>

#include <cstdint>

#include "engine/band_coefficients.h"

// Runs one two-lane value through the active bands.
inline __m128d runBandChain(const BandChainCoefficients& c, BandStates& s, __m128d v) {
  __m128d* x1 = s.x1;
  __m128d* x2 = s.x2;
  __m128d* y1 = s.y1;
  __m128d* y2 = s.y2;
  for (int32_t i = 0; i < c.activeCount; ++i) {
    const int32_t b = c.active[i];
    const BandChainCoefficients::Pair& k = c.band[b];
    __m128d first = _mm_mul_pd(k.b0, v);
    first = _mm_add_pd(first, _mm_mul_pd(k.b1, x1[b]));
    first = _mm_add_pd(first, _mm_mul_pd(k.b2, x2[b]));
    first = _mm_sub_pd(first, _mm_mul_pd(k.a1, y1[b]));
    first = _mm_sub_pd(first, _mm_mul_pd(k.a2, y2[b]));
    const int32_t t = b + kNumBands;
    __m128d second = _mm_mul_pd(k.b0, first);
    second = _mm_add_pd(second, _mm_mul_pd(k.b1, x1[t]));
    second = _mm_add_pd(second, _mm_mul_pd(k.b2, x2[t]));
    second = _mm_sub_pd(second, _mm_mul_pd(k.a1, y1[t]));
    second = _mm_sub_pd(second, _mm_mul_pd(k.a2, y2[t]));
    x2[b] = x1[b];
    x1[b] = v;
    y2[b] = y1[b];
    y1[b] = first;
    x2[t] = x1[t];
    x1[t] = first;
    y2[t] = y1[t];
    y1[t] = second;
    v = second;
  }
  return v;
}
