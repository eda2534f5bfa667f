// What VeloraCove's audio thread runs by, handed over from the design side
// as one unit: both stages of every band and the rate they were designed
// for, which chooses the member.  Coefficients and member therefore always
// change together.
#pragma once

#include "editions/cove/cove_chain.h"
#include "platform/triple_buffer.h"

struct CoveDesign {
  CoveChainCoefficients chain{};
  // Designed at twice the host rate: the double-rate members run.
  bool twiceRate = false;
  // The flush count of the design pass (the audio state is cleared when it changes).
  uint64_t flushes = 0;
};

using CoveHandover = TripleBuffer<CoveDesign>;

// Every path delays by this many host samples.
inline constexpr int64_t kCoveLatency = 31;
