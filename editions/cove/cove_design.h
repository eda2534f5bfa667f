// What VeloraCove's audio thread runs by, handed over from the design side
// as one unit: the path the settings choose and both stages of every band
// for each of the two paths, at the rate that path runs at.  Coefficients
// and path therefore always change together.
#pragma once

#include "editions/cove/cove_chain.h"
#include "engine/band_restarts.h"
#include "platform/triple_buffer.h"

// VeloraCove's two filtering paths: the band chain at the host rate, or at
// twice the host rate on the interpolated input.
enum CovePath : int { kCovePlain = 0, kCoveTwiceRate = 1 };

struct CoveDesign {
  // The path the settings choose.
  CovePath path = kCovePlain;
  // By path: the bands designed at the host rate and at twice it.  The
  // chosen path's come from the design pass; the other's are designed
  // alongside, for a change of path, while the path left still plays.
  CoveChainCoefficients chains[2]{};
  // The bands and sets that start afresh with this unit, in both paths.
  BandRestarts restarts;
  // How long the chosen path runs unheard when it takes over from the
  // other (CovePathSwitch).
  int64_t warmUp = 0;
  // The flush count of the design pass (the audio state is cleared when it changes).
  uint64_t flushes = 0;
};

using CoveHandover = TripleBuffer<CoveDesign>;

// Every path delays by this many host samples.
inline constexpr int64_t kCoveLatency = 31;
