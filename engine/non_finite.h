// Recovering from bad audio.  A host may hand over a NaN or an infinity (a
// glitching source, a broken plug-in before ours) or, in 64-bit processing,
// a value no float can hold; one such sample would stay for good in every
// state with feedback.  The members check their state once per block, not
// each sample, so the block after the bad input runs clean: a delay zeroes
// the values that went bad, a recursive filter starts its hit channel
// afresh (see chain_recovery.h).  Nor does a bad sample reach the host: the
// output samples of a block in which one may come out are looked at, and
// those not finite, or beyond the float range, are written as 0 (see
// MemberFrame::dropBadOutputs).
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

// Whether any of `count` values is non-finite: two doubles, or four floats
// as an output buffer holds them, at a time.
inline bool anyNonFinite(const double* values, int64_t count) {
  __m128d any = _mm_setzero_pd();
  int64_t i = 0;
  for (; i + 2 <= count; i += 2) any = _mm_or_pd(any, nonFiniteLanes(_mm_loadu_pd(values + i)));
  bool bad = anyLane(any);
  for (; i < count; ++i) bad |= isNonFinite(values[i]);
  return bad;
}

inline bool anyNonFinite(const float* values, int64_t count) {
  const __m128 noSign = _mm_castsi128_ps(_mm_set1_epi32(0x7fffffff));
  const __m128 largest = _mm_set1_ps(std::numeric_limits<float>::max());
  __m128 any = _mm_setzero_ps();
  int64_t i = 0;
  for (; i + 4 <= count; i += 4)
    any = _mm_or_ps(any, _mm_cmpnle_ps(_mm_and_ps(_mm_loadu_ps(values + i), noSign), largest));
  bool bad = _mm_movemask_ps(any) != 0;
  for (; i < count; ++i) bad |= isNonFinite(static_cast<double>(values[i]));
  return bad;
}

// Zeroes the non-finite values of `count` (doubles, or floats as an output
// buffer holds them); answers whether there were any.  Without any it only
// reads them.
template <typename T>
inline bool dropNonFinite(T* values, int64_t count) {
  if (!anyNonFinite(values, count)) return false;
  for (int64_t i = 0; i < count; ++i)
    if (isNonFinite(static_cast<double>(values[i]))) values[i] = 0;
  return true;
}
