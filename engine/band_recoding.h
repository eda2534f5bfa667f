// Band states across an LR<>MS switch.  The sections' states hold the
// recent values of their lane in the coding of the time: left and right, or
// mid and side.  After a switch the lanes carry the other coding and their
// output is decoded the other way, so states kept as they were would ring
// out decoded with the wrong matrix (a tail rung by the same signal in both
// channels would come out twice as loud in one channel and not at all in
// the other).  A band whose two lanes run the same sections is linear and
// alike in both lanes, so its states, coded anew like the values, carry on
// exactly as if the new coding had run all along.  A band whose lanes
// differ filters something else in each lane after the switch; it starts
// from zero states.  Audio thread only.
#pragma once

#include <emmintrin.h>

#include "engine/band_coefficients.h"
#include "engine/coding.h"
#include "engine/resampler.h"

// Whether both lanes of a pair hold the same section.
inline bool lanesAlike(const CoefficientPair& k) {
  const __m128d same = _mm_and_pd(
      _mm_and_pd(_mm_and_pd(_mm_cmpeq_pd(k.b0, _mm_shuffle_pd(k.b0, k.b0, 1)),
                            _mm_cmpeq_pd(k.b1, _mm_shuffle_pd(k.b1, k.b1, 1))),
                 _mm_and_pd(_mm_cmpeq_pd(k.b2, _mm_shuffle_pd(k.b2, k.b2, 1)),
                            _mm_cmpeq_pd(k.a1, _mm_shuffle_pd(k.a1, k.a1, 1)))),
      _mm_cmpeq_pd(k.a2, _mm_shuffle_pd(k.a2, k.a2, 1)));
  return _mm_movemask_pd(same) == 3;
}

// The states of a chain, now in coding `to` after the other: band b is
// coded anew where alike(b), else zeroed.
template <typename Alike>
void recodeBands(BandStates& s, Coding to, Alike alike) {
  for (int b = 0; b < kNumBands; ++b) {
    const bool keep = alike(b);
    for (__m128d* states : {s.x1, s.x2, s.y1, s.y2})
      for (int i : {b, kNumBands + b}) states[i] = keep ? recodePair(states[i], to) : _mm_setzero_pd();
  }
}

// The resampler rings around a chain, now in coding `to` after the other:
// the interpolation ring and a decimation ring of `decimationLength` slots,
// mirror copies included.  Both lanes of a resampler run the same taps, so
// the values coded anew are what the new coding would have left there.
inline void recodeRings(ResamplerState& r, Coding to, int64_t decimationLength) {
  for (__m128d& v : r.interpolation) v = recodePair(v, to);
  for (int64_t i = 0; i < 2 * decimationLength; ++i) r.decimation[i] = recodePair(r.decimation[i], to);
}
