/*
 * Fills the chain's per-band coefficient pairs from both stage tables and bounds, from the
 * sections' pole radii, how long the chain keeps ringing.
 */
#include "editions/cove/cove_chain.h"

#include <algorithm>
#include <cmath>

namespace {

// The largest magnitude of the roots of z² + a1·z + a2.
double poleRadius(double a1, double a2) {
  const double d = a1 * a1 - 4.0 * a2;
  // Complex roots have |z|² = a2; real ones peak at (|a1| + √d)/2, e.g. a1 = −1, a2 = 0.25 gives
  // 0.5.
  return d < 0.0 ? std::sqrt(a2) : 0.5 * (std::fabs(a1) + std::sqrt(d));
}

// Runs until r^runs falls to 1e-4; `cap` when the section does not decay.
int64_t decayRuns(double r, int64_t cap) {
  if (!(r < 1.0)) return cap;
  if (r < 1e-4) return 1;
  // r = 0.5: ln 1e-4 / ln 0.5 ≈ 13.3, so 14 runs.
  return std::min<int64_t>(cap, static_cast<int64_t>(std::ceil(std::log(1e-4) / std::log(r))));
}

}  // namespace

void CoveChainCoefficients::build(const CoefficientTables& first, const CoefficientTables& second,
                                  const BandTypes& types) {
  for (int b = 0; b < kNumBands; ++b) {
    stage1[b] = CoefficientPair::of(first, b);
    stage2[b] = CoefficientPair::of(second, b);
  }
  activeCount = activeBands(types, active);
}

int64_t CoveChainCoefficients::settlingRuns(int64_t cap) const {
  int64_t runs = 0;
  for (int32_t i = 0; i < activeCount; ++i)
    for (const CoefficientPair* k : {&stage1[active[i]], &stage2[active[i]]}) {
      alignas(16) double a1[2], a2[2];
      _mm_store_pd(a1, k->a1);
      _mm_store_pd(a2, k->a2);
      runs += std::max(decayRuns(poleRadius(a1[0], a2[0]), cap), decayRuns(poleRadius(a1[1], a2[1]), cap));
      // Stops once cap is reached, keeping the sum bounded.
      if (runs >= cap) return cap;
    }
  return runs;
}
