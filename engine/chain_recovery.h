// After each block of a band-chain member: a non-finite input would stay in
// the sections' states for good, and in the resampler rings around them for
// a while; zeroing what went non-finite lets the next block run clean.  The
// rings are swept only when the states were hit, so a clean block costs one
// look at the states.
#pragma once

#include "engine/band_coefficients.h"
#include "engine/resampler.h"

inline void recoverBandChain(BandStates& bands, ResamplerState& rings) {
  if (bands.dropNonFinite()) rings.dropNonFinite();
}
