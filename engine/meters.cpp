#include "engine/meters.h"

#include <immintrin.h>

#include <limits>

// A level mostly stays what it is, so each pair is stepped from the levels
// as they stand and the levels change only where a step changes them (bit
// for bit): the steps then do not wait on each other, only a change does.
// The lanes do what step does, operation by operation.  Levels are kept as
// floats in lanes 1 (channel A) and 0 (channel B), lanes 2 and 3 zero as
// _mm_cvtpd_ps leaves them, and as doubles alongside.

namespace {

struct Levels {
  __m128 asFloats;
  __m128d asDoubles;

  void set(__m128 levels) {
    asFloats = levels;
    asDoubles = _mm_cvtps_pd(levels);
  }
};

[[gnu::always_inline]] inline bool differ(__m128 a, __m128 b) {
  return _mm_movemask_epi8(_mm_cmpeq_epi32(_mm_castps_si128(a), _mm_castps_si128(b))) != 0xffff;
}

// Both levels one pair further.
[[gnu::always_inline]] inline void stepPair(Levels& l, __m128d pair) {
  const __m128d noSign = _mm_castsi128_pd(_mm_set1_epi64x(0x7fffffffffffffff));
  const __m128d magnitude = _mm_and_pd(pair, noSign);
  const __m128d d = _mm_cvtps_pd(_mm_cvtpd_ps(_mm_sub_pd(l.asDoubles, magnitude)));
  const __m128d rise = _mm_div_pd(_mm_add_pd(d, _mm_and_pd(d, noSign)), _mm_set1_pd(2.0));
  const __m128 next = _mm_cvtpd_ps(_mm_add_pd(magnitude, rise));
  if (differ(next, l.asFloats)) l.set(next);
}

void runSse2(Levels& l, const __m128d* pairs, int64_t n) {
  for (int64_t i = 0; i < n; ++i) stepPair(l, pairs[i]);
}

// Two pairs a step, both from the levels as they stand; where either
// changes them, the two are stepped one after the other.
__attribute__((target("avx"))) void runAvx(Levels& l, const __m128d* pairs, int64_t n) {
  const __m256d noSign = _mm256_castsi256_pd(_mm256_set1_epi64x(0x7fffffffffffffff));
  __m128 floats = _mm_movelh_ps(l.asFloats, l.asFloats);
  __m256d doubles = _mm256_set_m128d(l.asDoubles, l.asDoubles);
  int64_t i = 0;
  for (; i + 1 < n; i += 2) {
    const __m256d magnitude = _mm256_and_pd(_mm256_loadu_pd(reinterpret_cast<const double*>(pairs + i)), noSign);
    const __m256d d = _mm256_cvtps_pd(_mm256_cvtpd_ps(_mm256_sub_pd(doubles, magnitude)));
    const __m256d rise = _mm256_div_pd(_mm256_add_pd(d, _mm256_and_pd(d, noSign)), _mm256_set1_pd(2.0));
    const __m128 next = _mm256_cvtpd_ps(_mm256_add_pd(magnitude, rise));
    if (differ(next, floats)) {
      stepPair(l, pairs[i]);
      stepPair(l, pairs[i + 1]);
      floats = _mm_movelh_ps(l.asFloats, l.asFloats);
      doubles = _mm256_set_m128d(l.asDoubles, l.asDoubles);
    }
  }
  if (i < n) stepPair(l, pairs[i]);
}

}  // namespace

bool Meters::update(const __m128d* pairs, int64_t n) {
  float a = level[0].load(std::memory_order_relaxed);
  float b = level[1].load(std::memory_order_relaxed);
  Levels l;
  l.set(_mm_set_ps(0.0f, 0.0f, a, b));
  if (avx_)
    runAvx(l, pairs, n);
  else
    runSse2(l, pairs, n);
  alignas(16) float stepped[4];
  _mm_store_ps(stepped, l.asFloats);
  // A level is the block's largest magnitude rounded to a float (give or
  // take the odd float step of a tie), or a larger one from before: below
  // a quarter of the largest float it keeps every magnitude of the block,
  // and the sum of two, well below the largest.  A NaN or a value beyond
  // the float range leaves the level non-finite, which fails the
  // comparison too.
  constexpr float kQuarterRange = std::numeric_limits<float>::max() / 4.0f;
  const bool wide = !(stepped[0] < kQuarterRange && stepped[1] < kQuarterRange);
  // A non-finite output would hold a level for good (a level only rises):
  // it starts again from 0.
  for (float& v : stepped)
    if (!std::isfinite(v)) v = 0.0f;
  // A reset the editor made meanwhile stays: the next block raises the
  // level from it.
  level[0].compare_exchange_strong(a, stepped[1], std::memory_order_relaxed);
  level[1].compare_exchange_strong(b, stepped[0], std::memory_order_relaxed);
  return wide;
}
