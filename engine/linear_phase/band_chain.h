// The eight bands of both sets as the processing members run them: each band
// is its designed section twice in series (direct form I), both internal
// channels in one two-lane vector (lane 0 the second set / channel B, lane 1
// the first set / channel A).
#pragma once

#include <emmintrin.h>

#include <cstdint>

#include "engine/linear_phase/band_design.h"
#include "engine/parameter_index.h"

// The designed sections as the engine keeps them: five tables of 16 doubles,
// bands 0..7 of the first set, then bands 0..7 of the second set.
struct CoefficientTables {
  double b0[16], b1[16], b2[16], a1[16], a2[16];

  BiquadCoefficients section(int set, int band) const {
    const int i = set * kNumBands + band;
    return {b0[i], b1[i], b2[i], a1[i], a2[i]};
  }
  void setSection(int set, int band, const BiquadCoefficients& c) {
    const int i = set * kNumBands + band;
    b0[i] = c.b0;
    b1[i] = c.b1;
    b2[i] = c.b2;
    a1[i] = c.a1;
    a2[i] = c.a2;
  }
};

// One complete, consistent set of coefficient pairs handed to the audio
// thread, with the bands it has to run: a band off in both sets is skipped
// and its states stay frozen.
struct alignas(16) BandChainCoefficients {
  struct alignas(16) Pair {
    __m128d b0, b1, b2, a1, a2;
  };
  Pair band[kNumBands];
  int32_t active[kNumBands];
  int32_t activeCount;

  void build(const CoefficientTables& tables, const int64_t (&types)[2][kNumBands]);
};

// Section states: entry b is the first section of band b, 8 + b the second.
struct alignas(16) BandStates {
  __m128d x1[16], x2[16], y1[16], y2[16];
  void clear() {
    for (int i = 0; i < 16; ++i) x1[i] = x2[i] = y1[i] = y2[i] = _mm_setzero_pd();
  }
};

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
