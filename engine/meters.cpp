#include "engine/meters.h"

// A level mostly stays what it is, so each pair is stepped from the levels
// as they stand and the levels change only where a step changes them (bit
// for bit): the steps then do not wait on each other, only a change does.
// The lanes do what step does, operation by operation.
void Meters::update(const __m128d* pairs, int64_t n) {
  // Float lane 1 channel A, lane 0 channel B; lanes 2 and 3 zero, as
  // _mm_cvtpd_ps leaves them.
  __m128 levels = _mm_set_ps(0.0f, 0.0f, level[0].load(std::memory_order_relaxed),
                             level[1].load(std::memory_order_relaxed));
  __m128d levelsAsDoubles = _mm_cvtps_pd(levels);
  const __m128d noSign = _mm_castsi128_pd(_mm_set1_epi64x(0x7fffffffffffffff));
  const __m128d two = _mm_set1_pd(2.0);
  for (int64_t i = 0; i < n; ++i) {
    const __m128d magnitude = _mm_and_pd(pairs[i], noSign);
    const __m128d d = _mm_cvtps_pd(_mm_cvtpd_ps(_mm_sub_pd(levelsAsDoubles, magnitude)));
    const __m128d rise = _mm_div_pd(_mm_add_pd(d, _mm_and_pd(d, noSign)), two);
    const __m128 next = _mm_cvtpd_ps(_mm_add_pd(magnitude, rise));
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_castps_si128(next), _mm_castps_si128(levels))) != 0xffff) {
      levels = next;
      levelsAsDoubles = _mm_cvtps_pd(levels);
    }
  }
  alignas(16) float stored[4];
  _mm_store_ps(stored, levels);
  level[0].store(stored[1], std::memory_order_relaxed);
  level[1].store(stored[0], std::memory_order_relaxed);
}
