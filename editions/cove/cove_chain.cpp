#include "editions/cove/cove_chain.h"

void CoveChainCoefficients::build(const CoefficientTables& first, const CoefficientTables& second,
                                  const BandTypes& types) {
  for (int b = 0; b < kNumBands; ++b) {
    stage1[b] = CoefficientPair::of(first, b);
    stage2[b] = CoefficientPair::of(second, b);
  }
  activeCount = activeBands(types, active);
}
