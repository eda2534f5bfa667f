// How the two lanes of a pair hold the channels.  An LR<>MS switch changes
// the coding of the values going in at once; what a stage holds from before
// (states, rings, blocks and sums) is coded anew at the switch, so that
// each stage hands out the new coding from then on (see band_recoding.h),
// and the latency padding carries each pair's coding with it.
#pragma once

#include <emmintrin.h>

#include <cstdint>

// Left and right as they are (lane 1 left, lane 0 right), or coded as mid
// and side (lane 1 a = L + R, lane 0 b = R − L, both halved on the way
// out of the path).
enum class Coding : uint8_t { kLeftRight, kMidSide };

// A pair (lane 1 a, lane 0 b) in coding `to`, from the other coding: left
// and right to mid a + b and side b − a, or back to left (a − b)/2 and
// right (a + b)/2.  Linear, so a value a stage made from others (a sum, a
// spectrum, a filtered value) coded anew is what the stage makes from the
// others coded anew, wherever the stage treats both lanes alike.
inline __m128d recodePair(__m128d v, Coding to) {
  const __m128d swapped = _mm_shuffle_pd(v, v, 1);
  const __m128d sum = _mm_add_pd(v, swapped);
  const __m128d difference = _mm_sub_pd(v, swapped);
  if (to == Coding::kMidSide) return _mm_move_sd(sum, difference);
  return _mm_mul_pd(_mm_move_sd(difference, sum), _mm_set1_pd(0.5));
}
