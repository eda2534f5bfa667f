// Recovering from bad audio.  A host may hand over a NaN or an infinity (a
// glitching source, a broken plug-in before ours) or, in 64-bit processing,
// a value no float can hold; one such sample would stay for good in every
// state with feedback.  The members check their state once per block, not
// each sample, so the block after the bad input runs clean: a delay zeroes
// the values that went bad, a recursive filter starts its hit channel
// afresh (see chain_recovery.h).
#pragma once

#include <emmintrin.h>

#include <cmath>
#include <cstdint>
#include <limits>

// A value beyond the largest float counts as non-finite: the outputs and
// meters are floats (or rounded to them), so it is as broken as an infinity.
inline constexpr double kLargestSample = static_cast<double>(std::numeric_limits<float>::max());

// All ones in each lane that holds NaN, an infinity or a magnitude beyond
// kLargestSample.
inline __m128d nonFiniteLanes(__m128d v) {
  const __m128d magnitude = _mm_and_pd(v, _mm_castsi128_pd(_mm_set1_epi64x(0x7fffffffffffffff)));
  return _mm_cmpnle_pd(magnitude, _mm_set1_pd(kLargestSample));
}

inline bool isNonFinite(double v) { return !(std::fabs(v) <= kLargestSample); }

// All ones in each lane in which any of `count` two-lane values is
// non-finite.
inline __m128d nonFiniteLanes(const __m128d* values, int64_t count) {
  __m128d any = _mm_setzero_pd();
  for (int64_t i = 0; i < count; ++i) any = _mm_or_pd(any, nonFiniteLanes(values[i]));
  return any;
}

inline bool anyLane(__m128d lanes) { return _mm_movemask_pd(lanes) != 0; }

// Zeroes the given lanes (all ones) of `count` two-lane values.
inline void clearLanes(__m128d* values, int64_t count, __m128d lanes) {
  for (int64_t i = 0; i < count; ++i) values[i] = _mm_andnot_pd(lanes, values[i]);
}

// Zeroes the non-finite values of `count`; answers whether there were any.
// Without any it only reads them.
inline bool dropNonFinite(double* values, int64_t count) {
  bool any = false;
  for (int64_t i = 0; i < count; ++i) any |= isNonFinite(values[i]);
  if (!any) return false;
  for (int64_t i = 0; i < count; ++i)
    if (isNonFinite(values[i])) values[i] = 0.0;
  return true;
}
