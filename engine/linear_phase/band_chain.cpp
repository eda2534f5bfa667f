/*
 * Packs each band's coefficients from both sets into two-lane vectors, the first set in the upper
 * lane, and lists the bands runBandChain must run.
 */
#include "engine/linear_phase/band_chain.h"

void BandChainCoefficients::build(const CoefficientTables& t, const int64_t (&types)[2][kNumBands]) {
  activeCount = 0;
  for (int b = 0; b < kNumBands; ++b) {
    const int second = kNumBands + b;
    band[b].b0 = _mm_set_pd(t.b0[b], t.b0[second]);
    band[b].b1 = _mm_set_pd(t.b1[b], t.b1[second]);
    band[b].b2 = _mm_set_pd(t.b2[b], t.b2[second]);
    band[b].a1 = _mm_set_pd(t.a1[b], t.a1[second]);
    band[b].a2 = _mm_set_pd(t.a2[b], t.a2[second]);
    // A band is skipped only when it is bypassed in both sets.
    const bool off = types[0][b] >= kFirstBypass && types[1][b] >= kFirstBypass;
    if (!off) active[activeCount++] = b;
  }
}
