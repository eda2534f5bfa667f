// The band coefficients as the engine keeps them and the processing members
// read them: tables of the designed sections, their two-lane pairs for both
// internal channels (lane 0 the second set / channel B, lane 1 the first set
// / channel A) and the states of the sections in direct form I.
#pragma once

#include <emmintrin.h>

#include <cstdint>
#include <initializer_list>

#include "engine/biquad.h"
#include "engine/non_finite.h"
#include "engine/parameter_index.h"

// Five tables of 16 doubles: bands 0..7 of the first set, then bands 0..7
// of the second set.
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
  // Every band of the source set onto the target set (the link).
  void copySet(int source, int target) {
    for (int b = 0; b < kNumBands; ++b) setSection(target, b, section(source, b));
  }
};

// Band b of both sets as two-lane values.
struct alignas(16) CoefficientPair {
  __m128d b0, b1, b2, a1, a2;

  static CoefficientPair of(const CoefficientTables& tables, int band);
};

// The bands a chain runs, in order: a band off in both sets is skipped and
// its states stay as they were (zeroed when it comes back on: see
// band_restarts.h).  Answers how many.
int32_t activeBands(const int64_t (&types)[2][kNumBands], int32_t (&active)[kNumBands]);

// One complete, consistent set of coefficient pairs handed to the audio
// thread, with the bands it has to run.
struct alignas(16) BandChainCoefficients {
  using Pair = CoefficientPair;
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
  // All ones in each lane (channel) with a non-finite value in any band,
  // frozen ones included.
  __m128d nonFiniteLanes() const {
    __m128d any = _mm_setzero_pd();
    for (const __m128d* s : {x1, x2, y1, y2}) any = _mm_or_pd(any, ::nonFiniteLanes(s, 16));
    return any;
  }
  // Zeroes every state of the given lanes.
  void clearLanes(__m128d lanes) {
    for (__m128d* s : {x1, x2, y1, y2}) ::clearLanes(s, 16, lanes);
  }
  // Zeroes both sections of band b in the given lanes.
  void clearBand(int b, __m128d lanes) {
    for (__m128d* s : {x1, x2, y1, y2}) {
      ::clearLanes(s + b, 1, lanes);
      ::clearLanes(s + kNumBands + b, 1, lanes);
    }
  }
};

// All ones in the lane of a band set: lane 1 for the first, lane 0 for the
// second.
inline __m128d laneOfSet(int set) {
  return set == 0 ? _mm_castsi128_pd(_mm_set_epi64x(-1, 0)) : _mm_castsi128_pd(_mm_set_epi64x(0, -1));
}
