// VeloraCove's band chain: each band is two biquad stages in series (the
// second the identity unless the band is a 24 dB/oct cut), both internal
// channels in one two-lane vector (lane 0 the second set / channel B, lane 1
// the first set / channel A).  Each stage sums its feed-forward terms, then
// its feedback terms, and subtracts the second sum from the first.
#pragma once

#include <emmintrin.h>

#include <cstdint>

#include "engine/band_coefficients.h"
#include "engine/parameter_model.h"

// One complete, consistent set of both stages' coefficient pairs, with the
// bands the chain runs (a band off in both sets is skipped, its states
// frozen).
struct alignas(16) CoveChainCoefficients {
  CoefficientPair stage1[kNumBands];
  CoefficientPair stage2[kNumBands];
  int32_t active[kNumBands];
  int32_t activeCount;

  void build(const CoefficientTables& first, const CoefficientTables& second,
             const BandTypes& types);
  // How many runs of the chain a start from empty states takes to die
  // away to 1e-4 (80 dB) of its size: the sum over the sections the chain
  // runs of each one's decay, from its largest pole radius; at most `cap`.
  int64_t settlingRuns(int64_t cap) const;
};

namespace cove_chain_detail {

// (b0·x + b1·x1 + b2·x2) − (a1·y1 + a2·y2), each bracket from left to right.
inline __m128d stage(const CoefficientPair& k, __m128d x, __m128d x1, __m128d x2, __m128d y1,
                     __m128d y2) {
  const __m128d forward =
      _mm_add_pd(_mm_add_pd(_mm_mul_pd(k.b0, x), _mm_mul_pd(k.b1, x1)), _mm_mul_pd(k.b2, x2));
  const __m128d feedback = _mm_add_pd(_mm_mul_pd(k.a1, y1), _mm_mul_pd(k.a2, y2));
  return _mm_sub_pd(forward, feedback);
}

}  // namespace cove_chain_detail

// Runs one two-lane value through the active bands; the states of stage 1
// of band b are entry b, those of stage 2 entry 8 + b.
inline __m128d runCoveChain(const CoveChainCoefficients& c, BandStates& s, __m128d v) {
  using cove_chain_detail::stage;
  for (int32_t i = 0; i < c.activeCount; ++i) {
    const int32_t b = c.active[i];
    const int32_t t = b + kNumBands;
    const __m128d y1 = stage(c.stage1[b], v, s.x1[b], s.x2[b], s.y1[b], s.y2[b]);
    const __m128d y2 = stage(c.stage2[b], y1, s.x1[t], s.x2[t], s.y1[t], s.y2[t]);
    s.x2[b] = s.x1[b];
    s.x1[b] = v;
    s.y2[b] = s.y1[b];
    s.y1[b] = y1;
    s.x2[t] = s.x1[t];
    s.x1[t] = y1;
    s.y2[t] = s.y1[t];
    s.y1[t] = y2;
    v = y2;
  }
  return v;
}
