/*
 * Packs the two band sets into two-lane coefficient pairs and lists the bands a chain runs,
 * filling one BandChainCoefficients for the audio thread.
 */
#include "engine/band_coefficients.h"

CoefficientPair CoefficientPair::of(const CoefficientTables& t, int b) {
  const int second = kNumBands + b;
  // _mm_set_pd puts its first argument in lane 1, so band 2 reads entry 2 (first set) into lane 1
  // and entry 10 (second set) into lane 0.
  return {_mm_set_pd(t.b0[b], t.b0[second]), _mm_set_pd(t.b1[b], t.b1[second]),
          _mm_set_pd(t.b2[b], t.b2[second]), _mm_set_pd(t.a1[b], t.a1[second]),
          _mm_set_pd(t.a2[b], t.a2[second])};
}

int32_t activeBands(const int64_t (&types)[2][kNumBands], int32_t (&active)[kNumBands]) {
  int32_t count = 0;
  for (int b = 0; b < kNumBands; ++b) {
    // A band is skipped only when both sets bypass it; the list keeps ascending band order.
    const bool off = types[0][b] >= kFirstBypass && types[1][b] >= kFirstBypass;
    if (!off) active[count++] = b;
  }
  return count;
}

void BandChainCoefficients::build(const CoefficientTables& t, const int64_t (&types)[2][kNumBands]) {
  for (int b = 0; b < kNumBands; ++b) band[b] = CoefficientPair::of(t, b);
  activeCount = activeBands(types, active);
}
